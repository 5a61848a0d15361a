/*
 * Exercises the reader's own question list against a fake transport, with attention to how a
 * stored first page and the network's page take turns. On opening, a stored page is shown at once
 * while page 1 is requested; a usable reply then replaces the rows and the stored copy, whereas an
 * empty, unreadable or failed one leaves the copy alone. Further tests follow paging through the
 * load-more row and the views shown for loading, emptiness and failure. Replies are matched to the
 * list's own requests, because the pictures in the rows use the same transport.
 */
#include "Community/MyQuestionViewController.h"

#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "Model/Util/ListPageStore.h"
#include "Shell/Base/MLNavigationController.h"
#include "Shell/App/MainStoryboard.h"
#include "Views/ExpectionHandleView.h"
#include "Views/PercentActivityView.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// A reply of `count` questions, titled by `prefix` and their index, with `news` items for the
// first section.
std::string minePage(int count, const std::string& prefix = "问", int news = 0)
{
    // Odd rows carry an answer and even ones an empty string, so a page of 3 has one answered
    // question, at index 1.
    auto asked = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        asked.push_back({ { "question", prefix + std::to_string(i) }, { "content", "描述" }, { "username", "泉边读者" },
            { "ask_time", "2015-03-02 08:15:30" }, { "imgs", { "http://p/1.jpg" } }, { "answer", i % 2 ? "答复" : "" } });
    auto top = nlohmann::json::array();
    for (int i = 0; i < news; ++i)
        top.push_back({ { "funcstr", std::to_string(900 + i) }, { "title", "要闻" }, { "func", "news" } });
    // "pages" is 2 whatever the count, so it cannot be what decides on the load-more row: 19
    // questions get none and 20 get one, with the same value here.
    return nlohmann::json { { "data", { { "data", asked }, { "news", top }, { "pages", 2 }, { "cats", nlohmann::json::array() } } } }.dump();
}

// process is declared first because fake refers to its transport. The list screen is created
// directly and not from a storyboard scene, and it sends its request once open() pushes it.
struct MyQuestionsTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& fake = process.transport();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<MLNavigationController> navigation
        = std::make_shared<MLNavigationController>(std::make_shared<ui::ViewController>());
    std::shared_ptr<MyQuestionViewController> mine = std::make_shared<MyQuestionViewController>();

    // Logs in reader 42, which is where the key "userid42_" of the stored pages in the tests comes
    // from.
    MyQuestionsTest()
    {
        MainStoryboard::registerScenes();
        auto user = std::make_shared<LoginUnit>();
        user->uid = 42;
        EXPECT_TRUE(LoginHttp::resetActiveUser({ user }));
        LoginedController::shareInstance().setLoginedState(true);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Finishes the work of showing the window, so that what follows in a test stems from the
        // list screen.
        process.runUntilIdle();
    }

    void open()
    {
        navigation->pushViewController(mine, false);
        process.runUntilIdle();
    }
    // The list's own requests, not the row pictures'.
    std::vector<testsupport::FakeTransport::Request> listRequests() const
    {
        // The result holds copies, and its indexes are not those of the transport's list; use
        // latestListRequest() to reply to a request.
        std::vector<testsupport::FakeTransport::Request> found;
        for (const auto& request : fake.requests())
            if (request.url.find("ask.php") != std::string::npos)
                found.push_back(request);
        return found;
    }
    // Returns an index into the transport's full list, as respondTo and failAt expect. If there is
    // no list request, it records a failure and returns 0, so the test goes on but is marked
    // failed.
    size_t latestListRequest() const
    {
        const auto& all = fake.requests();
        // The test compares before it decrements, so the unsigned index cannot wrap: with 3
        // requests the body sees 2, 1, 0, and with none it is not entered.
        for (size_t i = all.size(); i-- > 0;)
            if (all[i].url.find("ask.php") != std::string::npos)
                return i;
        ADD_FAILURE() << "no list request";
        return 0;
    }
    // Picks the list request by its index, because a row picture requested later would otherwise
    // receive the reply.
    void answer(const std::string& body)
    {
        fake.respondTo(latestListRequest(), 200, body);
        process.runUntilIdle();
    }
    void fail()
    {
        fake.failAt(latestListRequest(), -1001);
        process.runUntilIdle();
    }
    // Section 1 holds the questions, section 0 the news. The count includes the load-more row, so
    // a full page of 20 gives 21.
    int questionRows() { return mine->tableView_numberOfRowsInSection(*mine->tableView, 1); }
    // The tip is created on demand and may be detached or merely hidden, so all three states have
    // to be ruled out.
    bool tipShown() const { return mine->expectionView && mine->expectionView->superview() && !mine->expectionView->isHidden(); }
};

}

TEST_F(MyQuestionsTest, AStoredFirstPageShowsAtOnceUnderTheStripThenTheNetworkPageReplacesIt)
{
    // Stored before open(), since the screen reads the page when it opens.
    ASSERT_TRUE(ListPageStore::shared().store("userid42_", minePage(3, "旧")));
    open();
    EXPECT_EQ(questionRows(), 3) << "the stored page, before any reply";
    ASSERT_TRUE(mine->percentActiveView);
    EXPECT_EQ(mine->percentActiveView->frame(), (ui::Rect { 0, 64, 320, 2.5 }));
    // With stored rows on screen, the thin strip shows the progress; the large loading view is
    // either not created or not rolling.
    EXPECT_FALSE(mine->waitview && mine->waitview->isRolling());
    ASSERT_EQ(listRequests().size(), 1u);
    EXPECT_EQ(listRequests()[0].url, "http://127.0.0.1:8080/kavu/ask.php?m=mine&page=1");
    EXPECT_EQ(listRequests()[0].field("key"), "");

    answer(minePage(2, "新", 1));
    // Two rows and not five: the network's first page replaces the stored one.
    EXPECT_EQ(questionRows(), 2);
    EXPECT_EQ(mine->tableView_numberOfRowsInSection(*mine->tableView, 0), 1);
    auto stored = ListPageStore::shared().page("userid42_");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("新0"), std::string::npos) << "the network's first page is stored for the reader";
    EXPECT_EQ(mine->tableView->frame(), (ui::Rect { 0, 64, 320, 568 - 64 }));
    EXPECT_FALSE(mine->searchBar);
    EXPECT_FALSE(mine->questionBar) << "no ask bar on the reader's own list";
}

TEST_F(MyQuestionsTest, AFullPageAddsTheLoadMoreRowAndAShortOneNone)
{
    open();
    EXPECT_TRUE(mine->waitview && mine->waitview->isRolling()) << "nothing stored: the rolling loading view";
    // The view is 94 high and centred in the space below the 64 point bar: 64 + (504 - 94) / 2 =
    // 269.
    EXPECT_EQ(mine->waitview->frame().minY(), 64 + (568 - 64 - 94) / 2.0);
    answer(minePage(19));
    EXPECT_FALSE(mine->refreshFooterView);
    EXPECT_EQ(questionRows(), 19);

    // Asks for the first page again, so the following reply replaces the 19 rows.
    mine->getData();
    answer(minePage(20));
    ASSERT_TRUE(mine->refreshFooterView);
    EXPECT_EQ(questionRows(), 21);
    // Rows count from 0, so the 20 questions occupy 0 to 19 and the load-more row is row 20.
    EXPECT_EQ(mine->tableView_heightForRowAtIndexPath(*mine->tableView, { 1, 20 }), 70);

    // While a load runs the load-more row does nothing; afterwards it asks for page 2.
    const size_t sent = listRequests().size();
    // Marks a load as running but sends nothing itself, as the unchanged request count below
    // shows.
    mine->reloadTableViewDataSource();
    mine->tableView_didSelectRowAtIndexPath(*mine->tableView, { 1, 20 });
    EXPECT_EQ(listRequests().size(), sent);
    // Ends the running state; until then a tap on the load-more row is ignored, which prevents the
    // same page from being requested twice.
    mine->doneLoadingTableViewData();
    mine->tableView_didSelectRowAtIndexPath(*mine->tableView, { 1, 20 });
    ASSERT_EQ(listRequests().size(), sent + 1);
    EXPECT_EQ(listRequests().back().url, "http://127.0.0.1:8080/kavu/ask.php?m=mine&page=2");
}

TEST_F(MyQuestionsTest, AnEmptyNetworkPageShowsTheTipAndAnEmptyStoredPageDoesNot)
{
    ASSERT_TRUE(ListPageStore::shared().store("userid42_", minePage(0)));
    open();
    // The stored page says nothing about what the server has now, so the tip waits for the reply.
    EXPECT_FALSE(tipShown()) << "an empty stored page";
    answer(minePage(0));
    ASSERT_TRUE(tipShown());
    EXPECT_EQ(mine->expectionView->frame(), (ui::Rect { 0, 0, 320, 568 - 146 }));
    EXPECT_EQ(questionRows(), 0);
}

// A stored page may be overwritten only by a reply that yields questions; otherwise one bad answer
// would cost the reader the list shown at the next start.
TEST_F(MyQuestionsTest, AnUnreadableOrEmptyReplyLeavesTheReadersStoredPage)
{
    const auto stored = minePage(3, "旧");
    ASSERT_TRUE(ListPageStore::shared().store("userid42_", stored));
    open();
    ASSERT_EQ(questionRows(), 3);

    // Questions as an object, and rows without a question or content: the stored rows stay.
    for (const char* junk : { R"({"data":{"data":{"0":{"question":"新"}},"pages":1}})", R"({"data":{"data":[{},{"question":5}],"pages":1}})" }) {
        answer(junk);
        EXPECT_EQ(questionRows(), 3) << junk;
        EXPECT_EQ(ListPageStore::shared().page("userid42_"), stored) << junk;
        // Sends a fresh request for the next round to answer. The one sent in the last round is
        // answered by the empty page after the loop.
        mine->getData();
    }

    // No questions: the tip shows, and the next start still opens on the stored page.
    answer(minePage(0));
    EXPECT_TRUE(tipShown());
    // Unlike the unreadable replies, a valid empty page does clear the rows on screen, though not
    // the stored copy.
    EXPECT_EQ(questionRows(), 0);
    EXPECT_EQ(ListPageStore::shared().page("userid42_"), stored);
}

// With nothing to show, a failure puts up the retry view; once rows are on screen, a short notice
// is enough and the rows stay.
TEST_F(MyQuestionsTest, FailuresShowTheRetryViewWithoutAStoredPageAndANoticeOtherwise)
{
    open();
    fail();
    ASSERT_TRUE(mine->waitviewrequestfail);
    EXPECT_TRUE(mine->waitviewrequestfail->superview());
    EXPECT_FALSE(mine->waitviewrequestfail->errLabel()->text().empty());

    // Retrying removes the view and requests the list again, which gives the next answer() a
    // pending request.
    mine->failButtonClicked();
    EXPECT_FALSE(mine->waitviewrequestfail && mine->waitviewrequestfail->superview());
    answer(minePage(20));

    // A failed later page is told for two seconds and asked again as the same page.
    mine->freshPos = 1;
    mine->getMoreData();
    // The page number goes up when the request is sent, not when it is answered, so a failure has
    // to take it back.
    EXPECT_EQ(mine->page, 2);
    fail();
    EXPECT_EQ(mine->page, 1);
    auto notice = ui::Notice::noticeOn(*mine->view());
    ASSERT_TRUE(notice && notice->isShowing());
    // 1.5 seconds and then 2.1 in total enclose the two seconds the notice lasts.
    process.advance(1.5);
    EXPECT_TRUE(notice->isShowing());
    process.advance(0.6);
    EXPECT_FALSE(notice->isShowing());
    mine->freshPos = 1;
    mine->getMoreData();
    // Page 2 again and not 3; without the step back, a failed page would be skipped for good.
    EXPECT_EQ(listRequests().back().url, "http://127.0.0.1:8080/kavu/ask.php?m=mine&page=2");
    // The 20 questions and the load-more row are still there, so the reader can try again.
    EXPECT_EQ(questionRows(), 21);
}
