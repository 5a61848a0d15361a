/*
 * Runs the news search through its screens: the search bar, the history panel, the pushed result
 * list and the separate search screen. The fixture puts a list into a navigation controller in a
 * 320 x 568 window and sends requests to a fake transport that tests answer by hand. Each step is
 * followed by runUntilIdle, so that queued work is done before the checks read controllers, frames
 * or the stored history.
 */
#include "News/Lists/HomeTableViewController.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "News/Lists/ItemlistViewController.h"
#include "News/Lists/SearchContentView.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/App/MainStoryboard.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Builds an answer with the rows under variable.list. The ids count up from 500, so three rows
// have 500, 501 and 502.
std::string searchPageOf(int rows)
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back({ { "funcstr", std::to_string(500 + i) }, { "title", "经济新闻" + std::to_string(i) }, { "func", "news" } });
    return nlohmann::json { { "variable", { { "list", list } } } }.dump();
}

std::shared_ptr<NewsCatogoryEntity> channel(const std::string& cid, const std::string& name)
{
    auto entity = std::make_shared<NewsCatogoryEntity>();
    entity->cid = cid;
    entity->typeName = name;
    return entity;
}

class NewsSearch : public ::testing::Test {
protected:
    NewsSearch()
    {
        (void)process.transport();
        MainStoryboard::registerScenes();
        base::UserDefaults::standard().set(AppDelegate::kNumberTimeKey, HomeTableViewController::kNumberTimeLater);
        window->makeKeyAndVisible();
        navigation = std::make_shared<ui::NavigationController>(root);
        window->setRootViewController(navigation);
        root->topForumunit = channel("7", "要闻");
        process.runUntilIdle();
    }

    // Calls the search bar's button handler directly with the text already set, since the handler
    // gets nothing but the bar.
    void search(HomeTableViewController& list, const std::string& text)
    {
        list.searchBar->setText(text);
        list.searchBarSearchButtonClicked(*list.searchBar);
        process.runUntilIdle();
    }
    // History is kept by kind, and this reads the news part. The oldest query comes first.
    std::vector<std::string> history() { return DataBaseOperations::shareInst().getSearchHistoryAction("news"); }
    std::shared_ptr<ItemlistViewController> openNewsSearch()
    {
        // The fields are set before the push, so the screen already has its channel and mode when
        // it appears.
        auto screen = std::make_shared<ItemlistViewController>();
        screen->showOneView = true;
        screen->categoryEntity = channel("-1", "新闻搜索");
        navigation->pushViewController(screen, false);
        process.runUntilIdle();
        return screen;
    }

    // Declared first, so it is built before the window and the controllers and destroyed after
    // them.
    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<HomeTableViewController> root = std::make_shared<HomeTableViewController>();
    // Left empty here because it needs root; the constructor body creates it.
    std::shared_ptr<ui::NavigationController> navigation;
};

}

TEST_F(NewsSearch, QueriesAreStoredOnceNewestFirstAndAListWithoutOwnerOpensNothing)
{
    search(*root, "   ");
    EXPECT_TRUE(history().empty()) << "blanks are no query";

    search(*root, " 经济");
    search(*root, "天气");
    // Repeating a query moves it to the newest place instead of adding a second entry. Its leading
    // blank is kept, although a query of nothing but blanks is dropped.
    search(*root, " 经济");
    EXPECT_EQ(history(), (std::vector<std::string> { "天气", " 经济" }));
    // par is not set on this list, so the search stores the query but pushes no result list and
    // leaves query empty.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(root->query, "");

    root->beginSearchAction(false);
    auto& panel = *root->searchContentView;
    // The panel shows the newest query first, the reverse of the order the database returns.
    EXPECT_EQ(panel.contentArray, (std::vector<std::string> { " 经济", "天气" }));
    // Two queries and one more row below them; a tap on that last row, index 2, clears the
    // history.
    ASSERT_EQ(panel.contentTableView->numberOfRowsInSection(0), 3);

    (void)DataBaseOperations::shareInst().addNewSearchHistoryAction_place("义卖", "activity");
    panel.tableView_didSelectRowAtIndexPath(*panel.contentTableView, { 0, 2 });
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(panel.contentTableView->numberOfRowsInSection(0), 0);
    // Clearing from the news panel must leave the entries of the other kind alone.
    EXPECT_EQ(DataBaseOperations::shareInst().getSearchHistoryAction("activity"), std::vector<std::string> { "义卖" });
}

TEST_F(NewsSearch, AResultListDrawsItsStoredFirstPageAtOnce)
{
    // With par set, a search pushes a result list, unlike in the test above.
    root->par = root;
    search(*root, "经济");
    auto first = std::dynamic_pointer_cast<HomeTableViewController>(navigation->topViewController());
    // The second condition matters because root is of the same class: the cast would also succeed
    // if nothing had been pushed.
    ASSERT_TRUE(first && first != root);
    EXPECT_TRUE(first->fromSearch);
    EXPECT_EQ(first->query, "经济");
    EXPECT_EQ(process.transport().last().field("key"), "经济");
    // This answer supplies the three rows that the second search must show without an answer of
    // its own.
    ASSERT_TRUE(process.transport().respondLatest(200, searchPageOf(3)));
    process.runUntilIdle();
    (void)navigation->popToRootViewControllerAnimated(false);
    process.runUntilIdle();

    search(*root, "经济");
    auto second = std::dynamic_pointer_cast<HomeTableViewController>(navigation->topViewController());
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(second->listArray.size(), 3u) << "before the server answers";
}

TEST_F(NewsSearch, TheNewsSearchOpensEditingAndCancelBeforeASearchClosesIt)
{
    // Counted before the screen opens, so a request sent by opening it would show up as a
    // difference.
    size_t sent = process.transport().requests().size();
    auto screen = openNewsSearch();
    EXPECT_EQ(screen->titleLabel->text(), "新闻搜索");
    auto list = screen->contentNewsView;
    EXPECT_TRUE(list->listArray.empty());
    EXPECT_EQ(process.transport().requests().size(), sent) << "nothing loads before a query";
    EXPECT_TRUE(list->searchBar->isEditing());
    EXPECT_TRUE(list->searchContentView->superview());

    // No query has run yet, so Cancel leaves the whole screen and root is on top again.
    list->searchBarCancelButtonClicked(*list->searchBar);
    process.runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(NewsSearch, AfterTheSlideInAndOutTheListFillsTheSpaceBelowTheTitleBar)
{
    auto screen = openNewsSearch();
    auto list = screen->contentNewsView;
    // While searching, the list starts right below the top 20 points and takes the rest of the
    // window: 568 - 20 = 548.
    EXPECT_EQ(list->view()->frame(), (ui::Rect { 0, 20, 320, 548 })) << "slid in";
    EXPECT_LT(screen->naviTitleView->frame().maxY(), 20.5);

    search(*list, "经济");
    EXPECT_TRUE(list->fromSearch);
    EXPECT_EQ(process.transport().last().field("key"), "经济");
    // The search brings the title bar back: it takes 44 from y = 20, so the list starts at 64.
    EXPECT_EQ(screen->naviTitleView->frame(), (ui::Rect { 0, 20, 320, 44 }));
    EXPECT_EQ(list->view()->frame(), (ui::Rect { 0, 64, 320, screen->view()->frame().height() - 64 }));
    // The table must follow the new size of its view, or it would keep the height it had while
    // slid in.
    EXPECT_EQ(list->tableView->frame(), list->view()->bounds());

    // After a search, Cancel only leaves the search mode.
    list->beginSearchAction(true);
    list->searchBarCancelButtonClicked(*list->searchBar);
    process.runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), screen);
    // The list is back below the title bar, at the place it had before the search mode was entered
    // again.
    EXPECT_EQ(list->view()->frame().origin.y, 64);
}
