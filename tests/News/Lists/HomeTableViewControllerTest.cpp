/*
 * Follows a channel list from its first drawing to later pages, failures, gates and taps. The
 * fixture opens a list as the root of a navigation stack; its view draws a stored page if the
 * channel has one and sends a request, which the test then answers or fails. A first page from the
 * server is stored and so reappears in the next list of that channel. The tests compare the list's
 * entries with the table's rows, the views laid over it, the addresses asked for and the
 * controllers pushed. A page of 20 rows counts as full and keeps the footer; fewer mean the end.
 */
#include "News/Lists/HomeTableViewController.h"

#include "Account/LoginViewController.h"
#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Request/HttpUpdate.h"
#include "Model/Util/ReadHandler.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/HomeCell.h"
#include "News/Lists/MutilPicTableViewCell.h"
#include "News/Lists/NavsView.h"
#include "News/Lists/NewsListRules.h"
#include "News/Lists/WindowTableViewCell.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/ChooseLocationViewController.h"
#include "Shell/App/MainStoryboard.h"
#include "Views/ExpectionHandleView.h"
#include "Views/PercentActivityView.h"
#include "Views/RivoRefreshTableFooterView.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

// A list reply of `rows` news rows whose titles start with `prefix`, with the cursor `ctime`.
std::string pageOf(int rows, const std::string& prefix = "row", int ctime = 0)
{
    // Ids start at 1000 on each page, so only the title prefix tells the pages of a test apart.
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back({ { "funcstr", std::to_string(1000 + i) }, { "title", prefix + std::to_string(i) }, { "func", "news" } });
    return nlohmann::json { { "variable", { { "list", list }, { "ctime", ctime } } } }.dump();
}

// A reply with a level in place of the list; the controller answers it by pushing another screen.
std::string gate(const std::string& level)
{
    return nlohmann::json { { "level", level }, { "error", "error" } }.dump();
}

// Counts the pushes it was asked to open, and the rows it held each time it sent a request.
class CountingList : public HomeTableViewController {
public:
    int openedPushes = 0;
    std::vector<size_t> rowsWhenAsked;
    // Does not call the base method, so no article is pushed on top of the list under test.
    void openPushMessage() override { ++openedPushes; }
    void getDataFromNetwork() override
    {
        // Noted before the base call sends the request, so the number is what the list already
        // holds while the reply is awaited.
        rowsWhenAsked.push_back(listArray.size());
        HomeTableViewController::getDataFromNetwork();
    }
};

std::string titleAt(HomeTableViewController& list, size_t index)
{
    // at() throws when the index is past the end; a row that is not a NewsUnit gives an empty
    // title.
    const auto& row = list.listArray.at(index);
    auto* news = std::get_if<std::shared_ptr<NewsUnit>>(&row);
    return news ? (*news)->title : std::string();
}

class NewsList : public ::testing::Test {
protected:
    NewsList()
    {
        fake(); // installed before the first request
        MainStoryboard::registerScenes();
        // Each list counts as a later one, so no push is opened unless a test sets the flag back.
        base::UserDefaults::standard().set(AppDelegate::kNumberTimeKey, HomeTableViewController::kNumberTimeLater);
        window->makeKeyAndVisible();
    }

    // A list of channel `cid`, the root of a navigation stack on screen; its view loads, so it
    // draws its stored page and sends its first request.
    std::shared_ptr<CountingList> open(const std::string& cid = "7", int style = 0)
    {
        auto list = std::make_shared<CountingList>();
        list->topForumunit = std::make_shared<NewsCatogoryEntity>();
        // The channel has to be there before the list becomes the root, because the view asks by
        // cid and style as soon as it loads.
        list->topForumunit->cid = cid;
        list->topForumunit->style = style;
        // Replaces the stack of an earlier call, so navigation belongs to the list opened last.
        navigation = std::make_shared<ui::NavigationController>(list);
        window->setRootViewController(navigation);
        process.runUntilIdle();
        return list;
    }

    // Stores `body` as the channel's first page, as an earlier run would have.
    void store(const std::string& body, const std::string& cid = "7")
    {
        // The list stores the page itself while it handles the reply, so tests need not know the
        // format or the place of the store.
        auto list = open(cid);
        fake().respondLatest(200, body);
        process.runUntilIdle();
    }

    void answer(const std::string& body)
    {
        fake().respondLatest(200, body);
        process.runUntilIdle();
    }

    testsupport::FakeTransport& fake() { return process.transport(); }

    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(NewsList, TheStoredPageIsDrawnBeforeAnyRequestAndThePageFromTheServerReplacesIt)
{
    store(pageOf(20, "old"));
    size_t sentBefore = fake().requests().size();

    // Built by hand, since open() runs the process until idle and this test looks at the state
    // right after the view has loaded.
    auto list = std::make_shared<CountingList>();
    list->topForumunit = std::make_shared<NewsCatogoryEntity>();
    list->topForumunit->cid = "7";
    // The stored rows are there when the first request leaves.
    list->view();
    ASSERT_EQ(fake().requests().size(), sentBefore + 1);
    EXPECT_EQ(list->rowsWhenAsked, std::vector<size_t> { 20 });
    ASSERT_EQ(list->listArray.size(), 20u);
    EXPECT_EQ(titleAt(*list, 0), "old0");
    EXPECT_EQ(list->tableView->numberOfRowsInSection(1), 20);
    // The progress strip, not the loading view; a stored page never gets the footer.
    ASSERT_TRUE(list->percentActiveView);
    EXPECT_TRUE(list->percentActiveView->superview());
    EXPECT_FALSE(list->waitview && list->waitview->superview());
    EXPECT_FALSE(list->refreshFooterView);

    answer(pageOf(3, "new"));
    // Three rows and not 23: the page from the server replaces the stored one.
    ASSERT_EQ(list->listArray.size(), 3u);
    EXPECT_EQ(titleAt(*list, 0), "new0");
    EXPECT_FALSE(list->percentActiveView->superview());
}

TEST_F(NewsList, WithoutAStoredPageTheLoadingViewRollsUntilTheReply)
{
    auto list = open();
    ASSERT_TRUE(list->waitview);
    EXPECT_TRUE(list->waitview->isRolling());
    // The first page is asked for without a cursor, as no reply has given one yet.
    EXPECT_EQ(fake().last().url, "http://127.0.0.1:8080/kavu/news.php?m=list&cid=7&page=1");
    EXPECT_EQ(fake().last().field("key"), "");
    answer(pageOf(5));
    EXPECT_FALSE(list->waitview->superview());
    EXPECT_EQ(list->tableView->numberOfRowsInSection(1), 5);
}

TEST_F(NewsList, AFullFirstPageFromTheServerGetsTheFooterAndAShorterOneDoesNot)
{
    for (int rows : { 20, 19 }) {
        // A channel of its own per pass keeps the page stored in the first from being drawn in the
        // second.
        auto list = open("f" + std::to_string(rows));
        answer(pageOf(rows));
        EXPECT_EQ(bool(list->refreshFooterView), rows == 20) << rows;
    }
}

TEST_F(NewsList, WithAdsOnEveryFullPageGetsItsOwnAdRowAtItsEnd)
{
    base::UserDefaults::standard().set(HttpUpdate::kShowAdKey, true);
    auto list = open();
    answer(pageOf(20, "a"));
    ASSERT_EQ(list->listArray.size(), 21u);
    auto ad = std::get<std::shared_ptr<NewsUnit>>(list->listArray[20]);
    EXPECT_EQ(ad->intFunc, 18);

    // A tap on the load-more row leaves freshPos at 1 as well; it is set by hand because
    // getMoreData() is called directly.
    list->freshPos = 1;
    list->getMoreData();
    answer(pageOf(20, "b"));
    // 21 from the first page plus 20 and an ad make 42, so b0 is at 21 and the second ad at 41.
    // The short third page adds 19 rows and no ad: 61, with c18 last at index 60.
    ASSERT_EQ(list->listArray.size(), 42u);
    EXPECT_EQ(titleAt(*list, 21), "b0");
    EXPECT_EQ(std::get<std::shared_ptr<NewsUnit>>(list->listArray[41])->intFunc, 18);

    list->getMoreData();
    answer(pageOf(19, "c"));
    ASSERT_EQ(list->listArray.size(), 61u);
    EXPECT_EQ(titleAt(*list, 60), "c18");
}

TEST_F(NewsList, LaterPagesAskWithTheCursorAndAShortPageRemovesTheFooterButKeepsTheRows)
{
    auto list = open();
    answer(pageOf(20, "a", 555));
    ASSERT_TRUE(list->refreshFooterView);

    list->freshPos = 1;
    list->getMoreData();
    // The cursor is the ctime of page 1; this page's own 777 arrives only with the reply.
    EXPECT_EQ(fake().last().url, "http://127.0.0.1:8080/kavu/news.php?m=list&cid=7&page=2&ctime=555");
    answer(pageOf(19, "b", 777));
    EXPECT_FALSE(list->refreshFooterView);
    ASSERT_EQ(list->listArray.size(), 39u);
    EXPECT_EQ(titleAt(*list, 0), "a0");
    // Without the footer the load-more row goes too; with it there would be 40.
    EXPECT_EQ(list->tableView->numberOfRowsInSection(1), 39);
}

TEST_F(NewsList, TheSearchListLoadsNothingUntilAskedAndNeverSendsTheCursor)
{
    auto list = open(NewsListRules::kSearchCid);
    EXPECT_EQ(fake().requests().size(), 0u);
    list->getData();
    // The reply has a cursor, 555, yet the address of page 2 ends without one, unlike that of an
    // ordinary channel.
    answer(pageOf(20, "s", 555));
    list->freshPos = 1;
    list->getMoreData();
    EXPECT_EQ(fake().last().url, "http://127.0.0.1:8080/kavu/news.php?m=list&cid=&page=2");
}

TEST_F(NewsList, AGateOnALaterPageEmptiesTheWholeListAndNeedLoginPushesTheLoginScene)
{
    auto list = open();
    answer(pageOf(20));
    list->freshPos = 1;
    list->getMoreData();
    answer(pageOf(20));
    list->getMoreData();
    // The count goes up when a page is asked for, not when it arrives: page 3 is still unanswered
    // here.
    EXPECT_EQ(list->page, 3);
    answer(gate("need_login"));
    // The 40 rows already shown from two pages go as well, not just the page that was refused.
    EXPECT_TRUE(list->listArray.empty());
    EXPECT_FALSE(list->refreshFooterView);
    EXPECT_EQ(list->tableView->numberOfRowsInSection(1), 0);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().back()));
    // A gate is not a loaded page.
    EXPECT_EQ(list->openedPushes, 0);
}

TEST_F(NewsList, AnEmptyFirstPageFromTheServerShowsTheTipAndNoOldRows)
{
    auto list = open();
    // Rows are put on screen first, so that the empty reply has something to clear.
    answer(pageOf(5));
    ASSERT_EQ(list->tableView->numberOfRowsInSection(1), 5);
    list->getData();
    answer(pageOf(0));
    EXPECT_TRUE(list->expectionView && list->expectionView->superview());
    EXPECT_EQ(list->tableView->numberOfRowsInSection(1), 0);
}

TEST_F(NewsList, AChannelOfAStyleWithoutAListAsksNothingAndShowsTheEmptyTip)
{
    // Counted before open(), as the opening itself is what must send nothing.
    const size_t sent = fake().requests().size();
    auto list = open("9", 7);
    EXPECT_EQ(fake().requests().size(), sent) << "there is no address to ask";
    ASSERT_TRUE(list->waitview);
    // No reply will ever come to remove the loading view, so the list has to stop it by itself.
    EXPECT_FALSE(list->waitview->isRolling());
    EXPECT_FALSE(list->waitview->superview());
    EXPECT_TRUE(list->expectionView && list->expectionView->superview());
    EXPECT_EQ(list->tableView->numberOfRowsInSection(1), 0);

    // A pull-down asks nothing either, and the header closes.
    list->rivoRefreshTableHeaderDidTriggerRefresh(0);
    process.runUntilIdle();
    EXPECT_EQ(fake().requests().size(), sent);
    // Again no reply ends the reload. With the flag left set, taps on rows would be ignored.
    EXPECT_FALSE(list->reloading);
    EXPECT_TRUE(list->expectionView && list->expectionView->superview());
}

TEST_F(NewsList, AnEmptyStoredPageShowsNothingSpecial)
{
    // An empty page is stored too. Drawn from the store it gets no tip, because the request is
    // still open and may bring rows; the tip is for an empty page that the server has just sent.
    store(pageOf(0));
    auto list = std::make_shared<CountingList>();
    list->topForumunit = std::make_shared<NewsCatogoryEntity>();
    list->topForumunit->cid = "7";
    list->view();
    EXPECT_FALSE(list->expectionView);
    EXPECT_TRUE(list->percentActiveView && list->percentActiveView->superview());
}

TEST_F(NewsList, AFailureShowsTheNoticeOverShownRowsOrTheFailureViewWhenNothingIsStored)
{
    // First page, nothing stored: the failure view, whose retry asks for page 1 again.
    auto list = open();
    fake().failLatest(net::UrlError::NotConnectedToInternet);
    process.runUntilIdle();
    ASSERT_TRUE(list->waitviewrequestfail);
    EXPECT_EQ(list->waitviewrequestfail->errLabel()->text(), "抱歉，无法与服务端连接");
    list->waitviewrequestfail->btn()->sendActions(ui::ControlEvent::TouchUpInside);
    // The retry takes the failure view away at once, not with the reply, and the loading view
    // takes over.
    EXPECT_FALSE(list->waitviewrequestfail);
    EXPECT_TRUE(list->waitview->isRolling());
    EXPECT_EQ(fake().last().url, "http://127.0.0.1:8080/kavu/news.php?m=list&cid=7&page=1");
    // This page is stored, which turns the next failure into the case with a copy.
    answer(pageOf(20, "a"));

    // First page with a stored copy: the copy is drawn again under the notice.
    list->getData();
    fake().failLatest(net::UrlError::Unknown);
    process.runUntilIdle();
    EXPECT_FALSE(list->waitviewrequestfail);
    ASSERT_TRUE(list->hud);
    EXPECT_TRUE(list->hud->isShowing());
    EXPECT_EQ(list->hud->text(), "数据请求失败");
    EXPECT_EQ(list->listArray.size(), 20u);
    process.advance(HomeTableViewController::kNoticeDelay);
    EXPECT_FALSE(list->hud->isShowing());
}

// A notice a closed screen left on the list's window, or on a window in front of it, gives way.
TEST_F(NewsList, ItsNoticeTakesThePlaceOfOneLeftOverIt)
{
    // With a stored page the failure gives a notice; without one the failure view would come
    // instead.
    store(pageOf(3));
    auto front = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    front->setHidden(false);
    for (const auto& host : { window, front }) {
        auto list = open();
        auto left = ui::Notice::showText(host, "连接失败，请检查网络", 2.0);
        fake().failLatest(net::UrlError::NotConnectedToInternet);
        process.runUntilIdle();
        ASSERT_TRUE(list->hud && list->hud->isShowing());
        EXPECT_FALSE(left->isShowing()) << (host == window ? "its window" : "a window in front");
    }
}

TEST_F(NewsList, AFailedLaterPageIsAskedForAgainByTheNextPull)
{
    auto list = open();
    answer(pageOf(20, "a"));
    list->freshPos = 1;
    list->getMoreData();
    fake().failLatest(net::UrlError::TimedOut);
    process.runUntilIdle();
    // A notice, not the failure view, though the page count is back at 1.
    EXPECT_FALSE(list->waitviewrequestfail);
    EXPECT_TRUE(list->hud && list->hud->isShowing());
    // The failed page is taken off the count, so the next call goes from 1 to 2 again instead of
    // skipping to 3.
    EXPECT_EQ(list->page, 1);
    list->getMoreData();
    // The & behind the number keeps page 20 from matching and asks for a further parameter after
    // it.
    EXPECT_NE(fake().last().url.find("&page=2&"), std::string::npos) << fake().last().url;
}

// Page 2 asked for by the footer fails: the rows stay, and so does the footer, whose tap and
// the load-more row ask for page 2 again; when it comes, it is appended.
TEST_F(NewsList, AFailedLaterPageKeepsTheRowsAndTheFooterThatAsksForItAgain)
{
    struct Case {
        const char* name;
        // Gets the transport as an argument, so the entries need no capture of the fixture.
        std::function<void(testsupport::FakeTransport&)> fail;
    };
    // They fail at different depths: no connection, a bad status, a body that does not parse, JSON
    // without the list, and a list whose row has a number as title. The last must not pass for a
    // short page, which would remove the footer.
    const Case cases[] = {
        { "offline", [](testsupport::FakeTransport& fake) { fake.failLatest(net::UrlError::NotConnectedToInternet); } },
        { "timed out", [](testsupport::FakeTransport& fake) { fake.failLatest(net::UrlError::TimedOut); } },
        { "a server error", [](testsupport::FakeTransport& fake) { fake.respondLatest(502, "<html>bad gateway</html>"); } },
        { "a reply that is not JSON", [](testsupport::FakeTransport& fake) { fake.respondLatest(200, "<html>"); } },
        { "a reply without its list", [](testsupport::FakeTransport& fake) { fake.respondLatest(200, R"({"variable":7})"); } },
        { "a list of unusable rows", [](testsupport::FakeTransport& fake) { fake.respondLatest(200, R"({"variable":{"list":[{"title":5}]}})"); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // From the second pass on channel 7 has a stored page, which gets no footer; the reply
        // below brings it.
        auto list = open();
        answer(pageOf(20, "a", 555));
        ASSERT_TRUE(list->refreshFooterView);

        list->refreshFooterView->tapLoad();
        EXPECT_EQ(fake().last().url, "http://127.0.0.1:8080/kavu/news.php?m=list&cid=7&page=2&ctime=555");
        c.fail(fake());
        process.runUntilIdle();
        ASSERT_EQ(list->listArray.size(), 20u);
        EXPECT_EQ(titleAt(*list, 19), "a19");
        ASSERT_TRUE(list->refreshFooterView) << "the footer stays";
        EXPECT_TRUE(list->refreshFooterView->superview());
        // Back to normal, or the footer would still be showing a load that has ended.
        EXPECT_EQ(list->refreshFooterView->getCurrentState(), RivoRefreshNormal);
        // The items have indexes 0 to 19, so index 20 is the load-more row tapped further down.
        EXPECT_EQ(list->tableView->numberOfRowsInSection(1), 21) << "with the load-more row";

        // The footer asks again; so does the load-more row after a second failure.
        const size_t sent = fake().requests().size();
        list->refreshFooterView->tapLoad();
        ASSERT_EQ(fake().requests().size(), sent + 1);
        EXPECT_EQ(fake().last().url, "http://127.0.0.1:8080/kavu/news.php?m=list&cid=7&page=2&ctime=555");
        c.fail(fake());
        process.runUntilIdle();
        ASSERT_TRUE(list->refreshFooterView);
        list->tableView_didSelectRowAtIndexPath(*list->tableView, { 1, 20 });
        ASSERT_EQ(fake().requests().size(), sent + 2);
        EXPECT_EQ(fake().last().url, "http://127.0.0.1:8080/kavu/news.php?m=list&cid=7&page=2&ctime=555");
        answer(pageOf(20, "b", 777));
        // The two failures leave no gap and no double: b0 follows a19 directly.
        ASSERT_EQ(list->listArray.size(), 40u);
        EXPECT_EQ(titleAt(*list, 20), "b0");
        EXPECT_TRUE(list->refreshFooterView);
    }
}

TEST_F(NewsList, OnlyTheFirstListOfARunOpensTheWaitingPushHalfASecondAfterItsFirstPage)
{
    base::UserDefaults::standard().set(AppDelegate::kNumberTimeKey, HomeTableViewController::kNumberTimeFirst);
    store(pageOf(3)); // a first list, whose page leaves the flag spent
    base::UserDefaults::standard().set(AppDelegate::kNumberTimeKey, HomeTableViewController::kNumberTimeFirst);

    auto first = std::make_shared<CountingList>();
    first->topForumunit = std::make_shared<NewsCatogoryEntity>();
    first->topForumunit->cid = "7";
    first->view(); // the stored page counts as the first page
    // Spent as soon as the page is drawn and not when the push opens, so another list shown within
    // the half second does not open it again.
    EXPECT_EQ(base::UserDefaults::standard().string(AppDelegate::kNumberTimeKey), HomeTableViewController::kNumberTimeLater);
    process.advance(0.4);
    EXPECT_EQ(first->openedPushes, 0);
    process.advance(0.1);
    EXPECT_EQ(first->openedPushes, 1);

    // Channel 8 has no stored page, so here the reply is the first page, and the flag is spent
    // already.
    auto second = open("8");
    answer(pageOf(3));
    process.advance(1.0);
    EXPECT_EQ(second->openedPushes, 0);
    answer(pageOf(3));
    process.advance(1.0);
    EXPECT_EQ(first->openedPushes, 1);
}

TEST_F(NewsList, NoRightsPushesProfileCompletionAndBackingOutClosesAPushedList)
{
    auto root = open("1");
    answer(pageOf(1));
    auto pushed = std::make_shared<CountingList>();
    pushed->topForumunit = std::make_shared<NewsCatogoryEntity>();
    pushed->topForumunit->cid = "2";
    navigation->pushViewController(pushed, false);
    process.runUntilIdle();
    answer(gate("no_rights"));
    EXPECT_TRUE(pushed->goCommitInfo);
    ASSERT_EQ(navigation->viewControllers().size(), 3u);
    // Closing the profile screen brings the pushed list back. With goCommitInfo set it takes this
    // as the user backing out, clears the flag and leaves too, so of the three controllers just
    // the root remains.
    navigation->popViewControllerAnimated(false);
    process.advance(1.0);
    EXPECT_FALSE(pushed->goCommitInfo);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}


// A full first page with a focus item and one row of each kind: a plain row (funcstr 1000), a
// multi-picture row, a big-picture card, a web row, then plain rows; a navigation block is put
// at position 1.
std::string mixedPage()
{
    // Twenty plain rows are made first and rows 1 to 3 then changed, so the page is full and the
    // footer comes. The block at position 1 pushes these three on by one: the table has the
    // pictures at row 2, the card at 3 and the web row at 4.
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 20; ++i)
        list.push_back({ { "funcstr", std::to_string(1000 + i) }, { "title", "row" + std::to_string(i) }, { "func", "news" } });
    list[1]["pics"] = { "a.jpg", "b.jpg", "c.jpg" };
    list[2]["show_type"] = 2;
    list[3]["func"] = "web";
    list[3]["funcstr"] = "http://example.org/page";
    nlohmann::json focus = { { { "funcstr", "900" }, { "title", "焦点" }, { "func", "news" } } };
    nlohmann::json navs = { { { "position", 1 }, { "ratio", 0.25 }, { "func", "news" }, { "funcstr", "800" }, { "title", "导航" } } };
    return nlohmann::json { { "variable", { { "list", list }, { "focus", focus }, { "navs_new", navs } } } }.dump();
}

TEST_F(NewsList, TheTableShowsTheChannelHeadAndEachItemInTheCellOfItsKind)
{
    auto list = open();
    answer(mixedPage());
    auto& table = *list->tableView;
    ASSERT_EQ(table.numberOfSections(), 2);
    ASSERT_EQ(table.numberOfRowsInSection(0), 2);
    ASSERT_EQ(table.numberOfRowsInSection(1), 22); // 20 rows, the block and the load-more row

    const struct {
        int section;
        int row;
        const char* identifier;
        // Null where the identifier alone is checked. The lambdas below capture nothing, so they
        // convert to this pointer type.
        bool (*isCell)(const std::shared_ptr<ui::TableViewCell>&);
    } rows[] = {
        { 0, 0, "CellAddsPic", nullptr },
        { 0, 1, "CellAbstract", nullptr },
        { 1, 0, "CellOne", [](auto& cell) { return bool(std::dynamic_pointer_cast<HomeCell>(cell)); } },
        { 1, 1, "CellIdNaviview", nullptr },
        { 1, 2, "CellMP", [](auto& cell) { return bool(std::dynamic_pointer_cast<MutilPicTableViewCell>(cell)); } },
        { 1, 3, "CellWindow", [](auto& cell) { return bool(std::dynamic_pointer_cast<WindowTableViewCell>(cell)); } },
        { 1, 21, "CellFresh", nullptr },
    };
    for (const auto& expected : rows) {
        // Asked for directly, as rows further down, such as 21, need not be on screen.
        auto cell = list->tableView_cellForRowAtIndexPath(table, { expected.section, expected.row });
        ASSERT_TRUE(cell) << expected.identifier;
        EXPECT_EQ(cell->reuseIdentifier(), expected.identifier);
        if (expected.isCell) {
            EXPECT_TRUE(expected.isCell(cell)) << expected.identifier;
        }
    }
    EXPECT_EQ(table.rectForRowAtIndexPath({ 0, 0 }).height(), 160);
    EXPECT_EQ(table.rectForRowAtIndexPath({ 1, 0 }).height(), 87);
    EXPECT_FLOAT_EQ(table.rectForRowAtIndexPath({ 1, 1 }).height(), 96.25);
    EXPECT_EQ(table.rectForRowAtIndexPath({ 1, 21 }).height(), 70);
}

TEST_F(NewsList, TappingARowMarksItReadAndOpensItsArticleOnTheOwnersStack)
{
    auto list = open();
    answer(mixedPage());
    auto& table = *list->tableView;

    struct {
        const char* name;
        ui::IndexPath path;
        const char* opened; // the article id pushed, or none
        bool markedRead;
    } taps[] = {
        { "headline", { 0, 1 }, "900", false },
        { "news row", { 1, 0 }, "1000", true },
        // An address names no article: nothing is recorded, so id 0 stays unread.
        { "web row", { 1, 4 }, nullptr, false },
    };
    for (const auto& tap : taps) {
        // Without the way back, the web row's check could find the article an earlier tap had
        // pushed.
        navigation->popToRootViewControllerAnimated(false);
        process.runUntilIdle();
        list->tableView_didSelectRowAtIndexPath(table, tap.path);
        process.advance(1.0);
        auto article = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
        if (tap.opened) {
            ASSERT_TRUE(article) << tap.name;
            EXPECT_EQ(article->inputs.strId, tap.opened) << tap.name;
            EXPECT_EQ(article->inputs.funcString, "news") << tap.name;
            EXPECT_EQ(list->selectNewsId, tap.opened) << tap.name;
        } else {
            EXPECT_FALSE(article) << tap.name;
        }
        const int id = base::Text::intValue(tap.opened ? tap.opened : "0");
        EXPECT_EQ(list->hasRead(id), tap.markedRead) << tap.name;
    }
    EXPECT_FALSE(list->hasRead(900));
}

TEST_F(NewsList, IdsFromTheChannelAndFromAReplyStayOneValueOfEveryRequestTheyGoInto)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Put into the address as it stands, this id would end at the &, add a second m and cut the
    // page off behind the #. The parsed pairs show that it stays one value.
    const std::string cid = "7&m=vote#";
    const std::string id = "1003&userid=99999&m=vote&act=save#";
    auto list = open(cid);
    EXPECT_EQ(fake().last().query(), (Pairs { { "m", "list" }, { "cid", cid }, { "page", "1" } }));
    nlohmann::json row { { "funcstr", id }, { "title", "济南 新闻" }, { "func", "news" } };
    answer(nlohmann::json { { "variable", { { "list", { row } } } } }.dump());

    list->tableView_didSelectRowAtIndexPath(*list->tableView, { 1, 0 });
    process.advance(1.0);
    auto article = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(article);
    EXPECT_EQ(fake().last().query(), (Pairs { { "m", "detail" }, { "id", id } }));
    nlohmann::json detail { { "id", id }, { "title", "标题" }, { "ntime", "2016-03-05 08:07:09" }, { "text", "正文" } };
    answer(nlohmann::json { { "variable", detail } }.dump());
    process.advance(1.0);
    // The id from the row goes on into a further request, for the comments, and must be escaped
    // there as well.
    EXPECT_EQ(fake().last().query(), (Pairs { { "m", "comment" }, { "newsid", id }, { "func", "news" }, { "page", "1" }, { "userid", "" } }));
}

TEST_F(NewsList, ATapOnTheLoadMoreRowAppendsTheNextPageAndATapWhileReloadingDoesNothing)
{
    auto list = open();
    answer(mixedPage());
    const size_t sent = fake().requests().size();
    list->reloading = true;
    // Row 21 is the load-more row and row 0 an article; neither sends a request while reloading,
    // and the article stays unread.
    list->tableView_didSelectRowAtIndexPath(*list->tableView, { 1, 21 });
    list->tableView_didSelectRowAtIndexPath(*list->tableView, { 1, 0 });
    EXPECT_EQ(fake().requests().size(), sent);
    EXPECT_FALSE(list->hasRead(1000));

    list->reloading = false;
    list->tableView_didSelectRowAtIndexPath(*list->tableView, { 1, 21 });
    ASSERT_EQ(fake().requests().size(), sent + 1);
    EXPECT_EQ(list->freshPos, 1);
    answer(pageOf(5, "more"));
    // 20 rows and the block make 21 entries, so the 5 new ones bring 26 and more0 is at index 21.
    // The load-more row isn't an entry.
    EXPECT_EQ(list->listArray.size(), 26u);
    EXPECT_EQ(titleAt(*list, 21), "more0");
}

TEST_F(NewsList, ATappedNavigationBlockOpensItsArticle)
{
    auto list = open();
    answer(mixedPage());
    auto cell = list->tableView_cellForRowAtIndexPath(*list->tableView, { 1, 1 });
    // The cell comes back as a plain table cell, so the view is found by its type among the
    // subviews.
    std::shared_ptr<NavsView> navs;
    for (auto& view : cell->contentView()->subviews())
        if (auto found = std::dynamic_pointer_cast<NavsView>(view))
            navs = found;
    ASSERT_TRUE(navs);
    // Taps the first item of the block, whose funcstr in the page is 800.
    navs->action(0);
    process.advance(1.0);
    auto article = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->inputs.strId, "800");
}

TEST_F(NewsList, TheAreaHeadOfAListOnItsOwnPushesThePickerInHomeModeOnItsOwnStack)
{
    auto list = open("2");
    list->topForumunit->typeName = "本地";
    answer(pageOf(3));
    ASSERT_GT(list->tableView_heightForHeaderInSection(*list->tableView, 1), 0);
    auto head = list->tableView_viewForHeaderInSection(*list->tableView, 1);
    ASSERT_TRUE(head);
    // The city button and the transparent button over the label and the arrow.
    for (auto button : { head->subviews().front(), head->subviews().back() }) {
        // The cast does not check: both buttons are found by their place, first and last, so a
        // view added at either end of the head breaks this.
        std::static_pointer_cast<ui::Button>(button)->sendActions(ui::ControlEvent::TouchUpInside);
        process.advance(1);
        auto picker = std::dynamic_pointer_cast<ChooseLocationViewController>(navigation->topViewController());
        ASSERT_TRUE(picker);
        EXPECT_FALSE(picker->choosePersonArea);
        EXPECT_TRUE(picker->hidesBottomBarWhenPushed());
        EXPECT_EQ(list->par.lock(), list) << "its own owner";
        // Closed again, so the second button has to push a picker of its own.
        navigation->popViewControllerAnimated(false);
        process.runUntilIdle();
    }
}

}

