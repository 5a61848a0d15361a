/*
 * Drives a share sheet through its own views on a 320 by 480 window: a panel that waits at the
 * lower edge and slides up, a dimmed button that closes it, and items found by tag. The listener
 * reads the sheet's favourite state while it is being told an index, so its strings show what had
 * already changed by then. Slides end only when the test process moves its clock.
 */
#include "News/Detail/LevelActionSheet.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

struct Listener : LevelActionSheetDelegate {
    std::shared_ptr<LevelActionSheet> sheet;
    std::vector<std::string> heard; // the index and the favourite look when told
    void actionsheetClickedAtIndex(int index) override
    {
        heard.push_back(std::to_string(index) + (sheet->isCollect() ? " 取消" : " 收藏"));
    }
};

struct LevelActionSheetTest : ::testing::Test {
    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 480 });
    std::shared_ptr<LevelActionSheet> sheet = std::make_shared<LevelActionSheet>(ui::Rect { 0, 0, 320, 480 });
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();

    LevelActionSheetTest()
    {
        window->makeKeyAndVisible();
        listener->sheet = sheet;
        sheet->delegate = listener;
    }

    std::shared_ptr<ui::Button> item(int index)
    {
        return std::dynamic_pointer_cast<ui::Button>(sheet->viewWithTag(LevelActionSheet::kItemTagBase + index));
    }
    std::string favouriteLabel()
    {
        return std::dynamic_pointer_cast<ui::Label>(sheet->viewWithTag(LevelActionSheet::kLabelTagBase))->text();
    }
};

}

TEST_F(LevelActionSheetTest, ShowingSlidesThePanelUpAndTheDimmedAreaClosesItWithoutTellingTheDelegate)
{
    EXPECT_EQ(sheet->toolsView->frame().origin.y, 480);
    EXPECT_EQ(sheet->shareRow->contentSize().width, 547) << "a 320-pt screen scrolls the first row";
    sheet->showAction();
    EXPECT_EQ(sheet->superview().get(), window.get());
    EXPECT_EQ(sheet->toolsView->frame().origin.y, 480 - 280);
    EXPECT_DOUBLE_EQ(sheet->backButton->alpha(), 0.4);

    sheet->backButton->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(sheet->toolsView->frame().origin.y, 480);
    // The panel's frame is back at 480 at once, but the sheet leaves the window only when the
    // slide is over, hence a step just past its duration.
    process.advance(LevelActionSheet::kSlideDuration + 0.01);
    EXPECT_FALSE(sheet->superview());
    EXPECT_TRUE(listener->heard.empty());

    sheet->showAction();
    EXPECT_TRUE(sheet->superview()) << "a closed sheet shows again";
}

TEST_F(LevelActionSheetTest, ItemsTellTheirIndexAndTheFavouriteFlipsItsLookFirst)
{
    EXPECT_EQ(favouriteLabel(), "收藏");
    sheet->showAction();
    // The state starts as not collected: 0 and 6 leave it, the first 7 flips it before the
    // delegate hears, 10 finds it flipped, and the second 7 flips it back. The later items still
    // work on a closing sheet because they are looked up in the sheet, not in the window.
    for (int index : { 0, 6, 7, 10, 7 })
        item(index)->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(listener->heard, (std::vector<std::string> { "0 收藏", "6 收藏", "7 取消", "10 取消", "7 收藏" }));

    sheet->setCollectAction(true);
    EXPECT_EQ(favouriteLabel(), "取消");
    process.advance(LevelActionSheet::kSlideDuration + 0.01);
    EXPECT_FALSE(sheet->superview()) << "every item closes the sheet";
}
