/*
 * Lays out a channel's sub-categories as a grid of icons, three to a row, and follows it from
 * request to tapped icon. The layout and parsing rules are checked as static functions without a
 * window, the rest on a controller shown in a navigation stack. There the controller asks for the
 * classes of its category, parses the reply into itemArray, shows the icons in table rows and
 * pushes a list for the tapped one. The reloading flag and the retry view carry the state of a
 * load between the steps.
 */
#include "News/Lists/SudokuViewController.h"

#include "Model/Entity/NewsCatogoryEntity.h"
#include "News/Lists/ItemlistViewController.h"
#include "Views/WaitSingleError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

const char* kReply = R"({"variable":{"imgurl":"http://img/","class_news":[
    {"id":"51","upid":"5","typename":"美食","style":"0","icon":"a.png"},
    {"id":"52","upid":"5","typename":"旅游","style":"0","icon":"b.png"}]}})";

class Grid : public ::testing::Test {
protected:
    // Returns a grid that is on screen with its first request still unanswered. The category must
    // be set before the window shows the grid, because the title and the cid in the request come
    // from it.
    std::shared_ptr<SudokuViewController> open()
    {
        (void)process.transport();
        auto grid = std::make_shared<SudokuViewController>();
        grid->categoryEntity = std::make_shared<NewsCatogoryEntity>();
        grid->categoryEntity->cid = "5";
        grid->categoryEntity->typeName = "生活";
        navigation = std::make_shared<ui::NavigationController>(grid);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        process.runUntilIdle();
        return grid;
    }
    // Counts every request whose address contains the text, answered or not; each match adds its
    // true as 1.
    size_t requestsTo(const std::string& part)
    {
        size_t count = 0;
        for (const auto& request : process.transport().requests())
            count += request.url.find(part) != std::string::npos;
        return count;
    }

    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::NavigationController> navigation;
};

}

TEST(SudokuLayout, FiveIconsMakeTwoRowsWithTheirLines)
{
    // One row more adds 126 points, and a grid with icons has 10 on top: 2 * 126 + 10 = 262 and
    // 126 + 10 = 136. An empty grid takes no height at all, not even the 10.
    EXPECT_EQ(SudokuViewController::gridHeight(5), 262);
    EXPECT_EQ(SudokuViewController::gridHeight(3), 136);
    EXPECT_EQ(SudokuViewController::gridHeight(0), 0);
    // Icon 4 is column 1 of row 1. Each step is the icon's size plus a line of 0.5, so x = 106 +
    // 0.5 and y = 126 + 0.5.
    EXPECT_EQ(SudokuViewController::itemFrame(4), (ui::Rect { 106.5, 126.5, 106, 126 }));
    // The vectors are compared element by element, so the order counts as well: the top line
    // first, then each row's upright lines followed by the line beneath it. There is no upright
    // after the third icon, and a missing icon gets none.
    const std::vector<ui::Rect> expected {
        { 0, 0, 320, 0.5 }, // across the top
        { 106, 0, 0.5, 126 }, // after the first icon
        { 212.5, 0, 0.5, 126 }, // after the second
        { 0, 126, 320, 0.5 }, // under the first row
        { 106, 126.5, 0.5, 126 }, // after the fourth
        { 212.5, 126.5, 0.5, 126 }, // after the fifth
        { 0, 252.5, 320, 0.5 }, // under the unfinished second row
    };
    EXPECT_EQ(SudokuViewController::lineFrames(5, 320), expected);
    // With three icons the line under the first row is also the last one. An extra closing line
    // belongs to an unfinished row alone.
    EXPECT_EQ(SudokuViewController::lineFrames(3, 320).back(), (ui::Rect { 0, 126, 320, 0.5 })) << "a full row gets no second line";
}

TEST(SudokuLayout, TheReplyGivesSubCategoriesInOrderAndAnythingElseNone)
{
    auto items = SudokuViewController::parseReply(kReply);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->cid, "51");
    EXPECT_EQ(items[0]->typeName, "美食");
    EXPECT_EQ(items[0]->icon, "http://img/a.png");
    EXPECT_EQ(items[1]->cid, "52");
    // Covers an empty body, text that is not JSON, an empty list, an array where an object belongs
    // and an array at the top. Each must give an empty result rather than an exception.
    for (const char* body : { "", "not json", R"({"variable":{"class_news":[]}})", R"({"variable":[]})", R"([1])" })
        EXPECT_TRUE(SudokuViewController::parseReply(body).empty()) << body;
}

TEST_F(Grid, ItAsksForTheChannelsSubCategoriesAndATappedIconOpensItsList)
{
    auto grid = open();
    EXPECT_EQ(grid->titleLabel->text(), "生活");
    const auto& request = process.transport().requests().back();
    EXPECT_NE(request.url.find("news.php?m=class"), std::string::npos) << request.url;
    EXPECT_EQ(request.field("cid"), "5");
    ASSERT_TRUE(process.transport().respondLatest(200, kReply));
    process.runUntilIdle();
    // Asserted because the steps below need the second icon to exist.
    ASSERT_EQ(grid->itemArray.size(), 2u);
    // Two icons fit in one table row, as a row holds up to three.
    EXPECT_EQ(grid->contentTableView->numberOfRowsInSection(0), 1);

    // The last icon, found by its tag.
    auto cell = grid->tableView_cellForRowAtIndexPath(*grid->contentTableView, { 0, 0 });
    // Tags count from kItemTagBase by position in itemArray, so base + 1 is the second item, whose
    // cid 52 is expected on the opened list.
    auto button = std::dynamic_pointer_cast<ui::Button>(cell->contentView()->viewWithTag(SudokuViewController::kItemTagBase + 1));
    ASSERT_TRUE(button);
    button->sendActions(ui::ControlEvent::TouchUpInside);
    process.runUntilIdle();
    auto list = std::dynamic_pointer_cast<ItemlistViewController>(navigation->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->categoryEntity->cid, "52");
    EXPECT_TRUE(list->showOneView);
}

TEST_F(Grid, APullWhileLoadingOnlyEndsThePullAndAFailureWithoutIconsOffersARetry)
{
    auto grid = open();
    // The request sent on opening is still running, and reloading says so.
    EXPECT_TRUE(grid->reloading);
    // A pull during a load must not send a second request, yet it has to clear reloading so that
    // the pulled header can close.
    grid->rivoRefreshTableHeaderDidTriggerRefresh(0);
    EXPECT_EQ(requestsTo("m=class"), 1u);
    EXPECT_FALSE(grid->reloading);

    ASSERT_TRUE(process.transport().respondLatest(500, ""));
    // The running request still answers: an unreadable reply changes nothing.
    process.runUntilIdle();
    EXPECT_TRUE(grid->itemArray.empty());

    // Sends the second request. A transport failure while itemArray is empty brings up the retry
    // view, which the unreadable reply above did not have to do.
    grid->getDataAction();
    ASSERT_TRUE(process.transport().failLatest(-1009));
    process.runUntilIdle();
    ASSERT_TRUE(grid->waitviewrequestfail && grid->waitviewrequestfail->superview());
    EXPECT_EQ(grid->waitviewrequestfail->errLabel()->text(), "数据获取失败，点击重试");
    grid->waitviewrequestfail->btn()->sendActions(ui::ControlEvent::TouchUpInside);
    // Three requests so far: the one on opening, the one from getDataAction and this retry. The
    // tap sends it and takes the retry view away at once, without waiting for the process to run.
    EXPECT_EQ(requestsTo("m=class"), 3u);
    EXPECT_FALSE(grid->waitviewrequestfail->superview());
}
