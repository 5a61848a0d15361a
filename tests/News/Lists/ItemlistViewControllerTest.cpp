/*
 * Plays a single-list screen through its life inside a real window, tab container and navigation
 * stack, with the network replaced by a transport that the tests answer by hand. The fixture
 * builds the shell once per test; openSingleList pushes a screen, then reply or failLatest settles
 * the request that is waiting. The process loop has to be run between a step and its checks, since
 * the results of pushes, pops and replies are read only after it has run. Stored pages, AppState
 * and the navigation stack carry over from one screen to the next within a test, and several
 * checks rest on that.
 */
#include "News/Lists/ItemlistViewController.h"

#include "Account/AddInfoViewController.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "News/Lists/HomeTableViewController.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/Base/AppState.h"
#include "Shell/App/MainStoryboard.h"
#include "Shell/App/SDTabbarController.h"
#include "Views/PercentActivityView.h"
#include "Views/WaitSingleError.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace {

// Rows are numbered from 300, so singleListPage(3) holds funcstr "300" to "302". The list starts
// as an empty array, so zero rows still give [] under variable.list and not null.
std::string singleListPage(int rows)
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back({ { "funcstr", std::to_string(300 + i) }, { "title", "服务" + std::to_string(i) }, { "func", "news" } });
    return nlohmann::json { { "variable", { { "list", list } } } }.dump();
}

const std::string kNoRights = nlohmann::json { { "level", "no_rights" }, { "error", "error" } }.dump();

// Where a view stands in the window.
ui::Rect inWindow(ui::View& view)
{
    // The conversion starts from the view's own coordinates, hence bounds(); passing frame() would
    // count the view's origin twice. The null target stands for the window.
    return view.convertRectTo(view.bounds(), nullptr);
}

// The single-list screen as the app shows it: pushed on the first tab's navigation stack inside
// the tab container, which makes the views of its tabs 1,024 pt high.
class SingleListScreen : public ::testing::Test {
protected:
    // The order matters: the transport and the stored value are in place before centreWithHome
    // builds the first screens, and the loop is run last so that each test starts from a settled
    // shell.
    SingleListScreen()
    {
        (void)process.transport();
        MainStoryboard::registerScenes();
        base::UserDefaults::standard().set(AppDelegate::kNumberTimeKey, HomeTableViewController::kNumberTimeLater);
        window->makeKeyAndVisible();
        auto container = MainStoryboard::centreWithHome(root);
        window->setRootViewController(container);
        // The cast gives null if the first tab is anything but a navigation controller, and
        // openSingleList uses the pointer unchecked.
        navigation = std::dynamic_pointer_cast<ui::NavigationController>(container->viewControllers().front());
        process.runUntilIdle();
    }

    // Returns with the screen on top and, for a category such as "7", its first request still
    // unanswered. What the list shows at that point can only come from the store.
    std::shared_ptr<ItemlistViewController> openSingleList(const std::string& cid, const std::string& name)
    {
        auto screen = std::make_shared<ItemlistViewController>();
        // The mode and the category are filled in before the push, because bringing the screen up
        // is what builds its list and asks for the page.
        screen->showOneView = true;
        screen->categoryEntity = std::make_shared<NewsCatogoryEntity>();
        screen->categoryEntity->cid = cid;
        screen->categoryEntity->typeName = name;
        navigation->pushViewController(screen, false);
        process.runUntilIdle();
        return screen;
    }

    // Answers the latest request only; an older one still open stays open. The second that passes
    // afterwards lets delayed work finish before the caller checks.
    void reply(const std::string& body)
    {
        fake().respondLatest(200, body);
        process.advance(1.0);
    }

    // Calls the search button's handler directly, as a tap would. The request it sends is left
    // open, so the caller has to settle it with reply or failLatest.
    void search(HomeTableViewController& list, const std::string& words)
    {
        list.searchBar->setText(words);
        list.searchBarSearchButtonClicked(*list.searchBar);
        process.runUntilIdle();
    }

    testsupport::FakeTransport& fake() { return process.transport(); }

    // Declared first, so it is built before the window and the controllers and destroyed after
    // them.
    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> navigation;
};

}

TEST_F(SingleListScreen, IsTheHomeInSingleListModeAndShowsItsListsProgressStrip)
{
    openSingleList("7", "服务");
    // This first visit only fills the store: its three rows are what the second visit shows before
    // its own reply.
    reply(singleListPage(3));
    navigation->popViewControllerAnimated(false);
    process.runUntilIdle();

    auto screen = openSingleList("7", "服务");
    auto list = screen->contentNewsView;
    EXPECT_FALSE(screen->topscrview) << "no pager";
    // The list refers back to its screen through a weak pointer, so the two do not keep each other
    // alive.
    EXPECT_EQ(list->par.lock(), screen);
    ASSERT_EQ(list->listArray.size(), 3u) << "the stored page";
    ASSERT_TRUE(screen->percentActiveView);
    EXPECT_EQ(screen->percentActiveView->superview(), screen->view());
    EXPECT_EQ(screen->percentActiveView->frame(), ui::Rect(0, screen->naviTitleView->frame().maxY(), 320, 2.5));
    EXPECT_FALSE(list->percentActiveView) << "the list has no strip of its own";
    reply(singleListPage(4));
    // The reply takes the strip out of the view tree, while the screen still holds the object. The
    // four new rows replace the three stored ones; appending would give seven.
    EXPECT_FALSE(screen->percentActiveView->superview());
    EXPECT_EQ(list->listArray.size(), 4u);
}

// A "no_rights" reply sends the reader to profile completion on the screen's stack. Backing out
// closes the single list; with the profile completed the list loads again and stays, also on
// later returns.
TEST_F(SingleListScreen, BackingOutOfProfileCompletionClosesItAndCompletingItReloadsTheList)
{
    // Both rounds share one navigation stack. Backing out comes first because it ends with the
    // root on top again, whereas the completed round leaves its screen there.
    for (bool completed : { false, true }) {
        SCOPED_TRACE(completed ? "completed" : "backed out");
        auto screen = openSingleList("7", "服务");
        reply(kNoRights);
        ASSERT_TRUE(std::dynamic_pointer_cast<AddInfoViewController>(navigation->topViewController()));
        // The flag is raised on the outer screen and not on the list inside it, as the screen is
        // what has to close or reload on return.
        EXPECT_TRUE(screen->goCommitInfo);
        EXPECT_FALSE(screen->contentNewsView->goCommitInfo);

        // Set before the pop, since the return is when it is read. It is false afterwards in both
        // rounds, so one completion serves one return.
        AppState::shared().setInfoCommit(completed);
        // Counted before the pop, so sent + 1 means that the return caused exactly one reload.
        const size_t sent = fake().requests().size();
        navigation->popViewControllerAnimated(false);
        process.advance(1.0);
        EXPECT_FALSE(screen->goCommitInfo);
        EXPECT_FALSE(AppState::shared().infoCommit());
        if (!completed) {
            EXPECT_EQ(navigation->topViewController(), root);
            continue;
        }
        EXPECT_EQ(navigation->topViewController(), screen);
        ASSERT_EQ(fake().requests().size(), sent + 1);
        EXPECT_NE(fake().last().url.find("cid=7&page=1"), std::string::npos) << fake().last().url;

        // An unrelated screen is pushed and popped. With goCommitInfo already cleared, this return
        // must not be taken for backing out.
        navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
        process.runUntilIdle();
        navigation->popViewControllerAnimated(false);
        process.advance(1.0);
        EXPECT_EQ(navigation->topViewController(), screen) << "a later return";
    }
}

// The screen is as high as the phone's, and the news search's results, failure view and notice
// stand within it.
TEST_F(SingleListScreen, TheNewsSearchResultsAndNoticesFitTheScreen)
{
    const ui::Rect screenArea { 0, 0, 320, 568 };
    auto screen = openSingleList("-1", "新闻搜索");
    auto list = screen->contentNewsView;
    EXPECT_EQ(screen->view()->frame().height(), 568);

    // Nothing stored for the words: the failure view.
    search(*list, "经济");
    // The 64 pt above the list and its 504 pt make up the window's 568.
    EXPECT_EQ(inWindow(*list->view()), ui::Rect(0, 64, 320, 504));
    EXPECT_EQ(inWindow(*list->tableView), ui::Rect(0, 64, 320, 504));
    fake().failLatest(net::UrlError::NotConnectedToInternet);
    process.runUntilIdle();
    ASSERT_TRUE(list->waitviewrequestfail && list->waitviewrequestfail->superview());
    EXPECT_TRUE(screenArea.containsRect(inWindow(*list->waitviewrequestfail))) << inWindow(*list->waitviewrequestfail).maxY();

    // Its retry brings a long page, whose last row scrolls into view.
    list->failButtonClicked();
    reply(singleListPage(25));
    auto& table = *list->tableView;
    table.setContentOffset(table.maximumContentOffset());
    table.layoutIfNeeded();
    // Section 1 holds the list's rows. The 25 items take indexes 0 to 24, and a row added by the
    // list itself can only raise the last index.
    const int lastRow = table.numberOfRowsInSection(1) - 1;
    ASSERT_GE(lastRow, 24);
    EXPECT_LE(table.convertRectTo(table.rectForRowAtIndexPath({ 1, lastRow }), nullptr).maxY(), 568);

    // The same words again, failing over the stored results: the notice.
    search(*list, "经济");
    fake().failLatest(net::UrlError::NotConnectedToInternet);
    process.runUntilIdle();
    auto notice = ui::Notice::noticeOn(*list->view());
    ASSERT_TRUE(notice && notice->isShowing());
    EXPECT_TRUE(screenArea.containsRect(inWindow(*notice->box()))) << inWindow(*notice->box()).minY();
}
