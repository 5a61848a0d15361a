/*
 * Builds a strip of channel tabs and keeps the selected one in view. Two static functions do the
 * arithmetic, one for the tabs' places and one for the scroll offset, and are checked without a
 * view. On a real strip, setTopItemsArray rebuilds the tabs, and a tap tells the delegate without
 * changing the selection. The selection moves when adjustScrViewOffSetAfterDecelerating is called
 * with the new index, so whoever handles the tap has to make that call.
 */
#include "News/Lists/TopScrollView.h"

#include "Model/Entity/NewsCatogoryEntity.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The cids count from "1" in the order of the names, so they are one ahead of the tab indexes.
std::vector<std::shared_ptr<NewsCatogoryEntity>> channels(const std::vector<std::string>& names)
{
    std::vector<std::shared_ptr<NewsCatogoryEntity>> list;
    for (size_t i = 0; i < names.size(); ++i) {
        auto channel = std::make_shared<NewsCatogoryEntity>();
        channel->cid = std::to_string(i + 1);
        channel->typeName = names[i];
        list.push_back(channel);
    }
    return list;
}

// Keeps the reported tab indexes in order and counts the taps on the add button, so a test can
// also see that nothing was reported.
class TopRecorder : public TopScrollViewDelegate {
public:
    std::vector<int> selected;
    int adds = 0;
    void setTopScrollContent() override { ++adds; }
    void topScrollViewDidSelectedNewItem(int index) override { selected.push_back(index); }
};

TEST(TopScrollViewLayout, TabsAreEighteenPointsACharacterPlusNineFromSevenWithAGapOfThree)
{
    auto layout = TopScrollView::layout({ "头条", "本地", "财经频道" });
    // Two characters give 2 * 18 + 9 = 45 and four give 81. Each tab starts 3 after the one
    // before: 7, then 7 + 45 + 3 = 55, then 103. The content ends 3 after the last tab, 103 + 81 +
    // 3 = 187. Characters are counted, not UTF-8 bytes, and an empty list keeps the left margin of
    // 7.
    EXPECT_EQ(layout.x, (std::vector<double> { 7, 55, 103 }));
    EXPECT_EQ(layout.width, (std::vector<double> { 45, 45, 81 }));
    EXPECT_EQ(layout.contentWidth, 187);
    EXPECT_EQ(TopScrollView::layout({}).contentWidth, 7);
}

TEST(TopScrollViewLayout, TheStripScrollsSoThatTheTabAndItsCutOffNeighboursShow)
{
    // Six tabs of 45 pt: x 7, 55, 103, 151, 199, 247; content 295; strip 150 wide.
    const auto layout = TopScrollView::layout({ "一二", "一二", "一二", "一二", "一二", "一二" });
    // Tab 2 spans 103 to 148 and is in view from 0, but tab 3 ends at 196, so the strip moves 45 +
    // 3 = 48. The end is 295 - 150 = 145, whereas the last tab's right edge gives 292 - 150 = 142.
    // Going back from 120, tab 2 starts left of the edge and gets 2 * 45 - 48 = 42, while tab 3 is
    // in view with tab 2 cut off and gets 120 - 48 = 72.
    struct Case {
        const char* what;
        size_t tab;
        double from;
        double to;
    } cases[] = {
        { "all of it and its neighbours in view", 1, 0, 0 },
        { "its right neighbour cut off, not the last: on by 3 + its width", 2, 0, 48 },
        { "past the right edge, the next the last: the end", 4, 0, 145 },
        { "the next-to-last with the last cut off: the end", 4, 100, 145 },
        { "the last past the right edge: its right edge on the strip's", 5, 0, 142 },
        { "tab 1 with tab 0 partly hidden at the left: the start", 1, 20, 0 },
        { "left of the left edge: its width times its index, back by 3 + the previous width", 2, 120, 42 },
        { "the previous cut off, not the first: back by 3 + its width", 3, 120, 72 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TopScrollView::offsetFor(layout, c.tab, c.from, 150), c.to) << c.what;
}

class TopScrollViewTest : public ::testing::Test {
protected:
    testsupport::TestProcess process;
    std::shared_ptr<TopScrollView> bar = std::make_shared<TopScrollView>(ui::Rect { 0, 44, 320, 36 });
    std::shared_ptr<TopRecorder> recorder = std::make_shared<TopRecorder>();
};

TEST_F(TopScrollViewTest, TheLocalTabReadsTheChosenCityAndKeepsItsWidth)
{
    // The city has to be stored before the tabs are built, since the title of the local tab is
    // read then.
    base::UserDefaults::standard().set(TopScrollView::kSelectedCityKey, std::string("济南"));
    bar->setTopItemsArray(channels({ "头条", "本地" }));

    ASSERT_TRUE(bar->tab(0) && bar->tab(1));
    EXPECT_EQ(bar->tab(0)->frame(), (ui::Rect { 7, 0, 45, 36 }));
    EXPECT_EQ(bar->tab(1)->frame(), (ui::Rect { 55, 0, 45, 36 }));
    // The last tab ends at 55 + 45 = 100, and the closing gap of 3 makes 103.
    EXPECT_EQ(bar->scrollView->contentSize().width, 103);
    EXPECT_EQ(bar->tab(1)->title(), "济南");
    // The strip remembers which tab is the local one, although its title is now the city's name.
    EXPECT_EQ(bar->localBtnIndex, 1);
    EXPECT_TRUE(bar->tab(0)->isSelected());
}

TEST_F(TopScrollViewTest, ARebuildKeepsTheSelectionInRangeAndOneAddButton)
{
    bar->setTopItemsArray(channels({ "一", "二", "三", "四" }));
    // Selects the last of four tabs, an index that the shorter list below no longer has.
    bar->adjustScrViewOffSetAfterDecelerating(3);
    auto add = bar->addBtn;

    bar->setTopItemsArray(channels({ "一", "二" }));

    // Index 3 is brought down to the last tab left, index 1, rather than back to the first.
    EXPECT_EQ(bar->selectedIndex, 1);
    EXPECT_TRUE(bar->tab(1)->isSelected());
    EXPECT_FALSE(bar->tab(2)) << "the old tabs are gone";
    // The add button outlives the rebuild as the same object. The count below makes sure it was
    // not put into the view a second time.
    EXPECT_EQ(bar->addBtn, add);
    int adds = 0;
    for (const auto& view : bar->subviews())
        adds += view == add;
    EXPECT_EQ(adds, 1);
}

TEST_F(TopScrollViewTest, ATapOnlyTellsTheDelegateAndThePagerMovesTheSelection)
{
    bar->topdelegate = recorder;
    bar->setTopItemsArray(channels({ "一", "二", "三" }));

    // Tab 0 is selected from the start, so its tap is ignored and the delegate hears of tab 2
    // alone.
    bar->tab(0)->sendActions(ui::ControlEvent::TouchUpInside);
    bar->tab(2)->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(recorder->selected, (std::vector<int> { 2 })) << "the selected tab does nothing";
    EXPECT_EQ(bar->selectedIndex, 0);

    // Stands in for the pager coming to rest on page 2. This call moves the selection and swaps
    // the fonts, 17 for the selected tab and 14 for the others checked.
    bar->adjustScrViewOffSetAfterDecelerating(2);
    EXPECT_EQ(bar->selectedIndex, 2);
    EXPECT_FALSE(bar->tab(0)->isSelected());
    EXPECT_TRUE(bar->tab(2)->isSelected());
    EXPECT_EQ(bar->tab(2)->font().size, 17);
    EXPECT_EQ(bar->tab(0)->font().size, 14);

    // The add button has its own delegate call, so the list of selected tabs must not grow.
    bar->addBtn->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(recorder->adds, 1);
    EXPECT_EQ(recorder->selected.size(), 1u);
}

}
