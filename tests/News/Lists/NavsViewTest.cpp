/*
 * Checks how a strip of navigation blocks divides its width and when a tap on a block reaches the
 * delegate. A single tap is held back for 0.2 s, while a second touch-down on the same block
 * reports at once and replaces the waiting report. The tap tests move the process clock by hand
 * and read the order of reports from the recording delegate.
 */
#include "News/Lists/NavsView.h"

#include "Model/Entity/BlockUnit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

// Each block's funcstr is its index, which is how a recorded tap names its block.
std::vector<std::shared_ptr<BlockUnit>> blocks(size_t count, float ratio)
{
    std::vector<std::shared_ptr<BlockUnit>> navs;
    for (size_t i = 0; i < count; ++i) {
        auto block = std::make_shared<BlockUnit>();
        block->ratio = ratio;
        block->funcstr = std::to_string(i);
        block->thumbImgaeUrl = "http://127.0.0.1:1/nav" + std::to_string(i) + ".jpg";
        navs.push_back(block);
    }
    return navs;
}

struct RecordingNavsDelegate : NavsViewDelegate {
    std::vector<std::string> tapped;
    void navsDidClicked(const std::shared_ptr<BlockUnit>& block) override { tapped.push_back(block->funcstr); }
};

// One block gets 320 - 2 * 14 = 292 pt, its height is 292 * 0.25 = 73, and 10 pt above and below
// make 93. Three blocks share what four 14 pt gaps leave: (320 - 56) / 3 = 88, so they start 88 +
// 14 = 102 pt apart.
TEST(NavsViewGeometryTest, BlocksShareTheWidthAndTheRowIsTallerThanTheView)
{
    testsupport::TestProcess process;
    auto one = NavsView::initWithNavs(blocks(1, 0.25f));
    EXPECT_EQ(one->blockWidth(), 292);
    EXPECT_EQ(one->blockHeight(), 73);
    EXPECT_EQ(one->frame(), Rect(0, 0, 320, 93));
    EXPECT_EQ(NavsView::navsheight(blocks(1, 0.25f)), 96.25f);
    one->reloadData();
    ASSERT_EQ(one->subviews().size(), 2u);
    EXPECT_EQ(one->subviews()[0]->frame(), Rect(14, 10, 292, 73));
    EXPECT_EQ(one->subviews()[1]->tag(), 100);

    auto three = NavsView::initWithNavs(blocks(3, 0.5f));
    three->reloadData();
    ASSERT_EQ(three->subviews().size(), 6u);
    EXPECT_EQ(three->blockWidth(), 88);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(three->subviews()[2 * i]->frame().minX(), 14 + 102 * i);

    // A new list takes effect at the next reload, at the size fixed at creation.
    three->navs = blocks(1, 1);
    three->reloadData();
    ASSERT_EQ(three->subviews().size(), 2u);
    // A strip created for this list would make the block 292 by 292; here it keeps 88 by 44.
    EXPECT_EQ(three->subviews()[0]->frame(), Rect(14, 10, 88, 44));
}

class NavsViewTapTest : public ::testing::Test {
protected:
    testsupport::TestProcess process;
    std::shared_ptr<RecordingNavsDelegate> delegate { std::make_shared<RecordingNavsDelegate>() };
    std::shared_ptr<NavsView> view;

    void SetUp() override
    {
        view = NavsView::initWithNavs(blocks(3, 0.5f));
        view->delegate = delegate;
        view->reloadData();
    }
    // Each block adds two subviews, the second being its button, so block 2 has its button at
    // position 5. The cast is unchecked and relies on that order.
    ui::Button& button(int index) { return static_cast<ui::Button&>(*view->subviews()[static_cast<size_t>(2 * index + 1)]); }
    // The tap count travels with the touch-down: a double tap is a touch with 1 followed by one
    // with 2.
    void tap(int index, int tapCount)
    {
        button(index).touchBegan({ 5, 5 }, tapCount);
        button(index).touchEnded({ 5, 5 });
    }
};

TEST_F(NavsViewTapTest, ASingleTapReportsItsBlockAfterTheDelay)
{
    tap(2, 1);
    process.advance(0.19);
    EXPECT_TRUE(delegate->tapped.empty());
    process.advance(0.01);
    EXPECT_EQ(delegate->tapped, std::vector<std::string> { "2" });
}

TEST_F(NavsViewTapTest, ADoubleTapReportsOnceAtTheSecondTouchDown)
{
    tap(1, 1);
    process.advance(0.1);
    // Only 0.1 s has passed, so the first tap's report is still waiting. It must be dropped here,
    // or the second that follows would add another "1".
    button(1).touchBegan({ 5, 5 }, 2);
    EXPECT_EQ(delegate->tapped, std::vector<std::string> { "1" });
    button(1).touchEnded({ 5, 5 });
    process.advance(1.0);
    EXPECT_EQ(delegate->tapped, std::vector<std::string> { "1" });

    // The next single tap reports again, after the delay.
    tap(1, 1);
    process.advance(0.2);
    EXPECT_EQ(delegate->tapped, (std::vector<std::string> { "1", "1" }));
}

TEST_F(NavsViewTapTest, ARepeatOnOneBlockLeavesAnotherBlocksReport)
{
    tap(0, 1);
    tap(2, 1);
    // Drops the waiting report of block 2 alone. Block 2 is therefore recorded first, and block 0
    // follows when its own 0.2 s are over.
    button(2).touchBegan({ 5, 5 }, 2);
    button(2).touchEnded({ 5, 5 });
    process.advance(0.2);
    EXPECT_EQ(delegate->tapped, (std::vector<std::string> { "2", "0" }));
}

TEST_F(NavsViewTapTest, APendingReportDiesWithTheView)
{
    tap(0, 1);
    // Releases the fixture's reference while the report waits. The delegate lives on, so a late
    // report would be recorded.
    view.reset();
    process.advance(0.2);
    EXPECT_TRUE(delegate->tapped.empty());
}

}
