/*
 * Checks PaperIssueLoader without a real screen: a recording screen writes down each call it
 * hears, and the tests compare those lines in order. A request is answered or failed through the
 * fake transport, and settle then carries the reply through the background queue and back to the
 * main loop. Days are stored by letting a loader receive a reply, so the database fills the way it
 * does in use. The recorder reads pages through a plain pointer to a loader, which a test has to
 * point at the loader it is watching before an issue is drawn.
 */
#include "Paper/PaperIssueLoader.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/PaperlistEntity.h"
#include "Shell/Base/AppState.h"
#include "platform/base/BackgroundQueue.h"
#include "support/DataBaseOperationsTestApi.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <future>
#include <set>
#include <utility>

namespace {

// The screen as the loader sees it: every call as one line, in order.
struct RecordingPaperScreen : PaperIssueLoader::Screen {
    std::vector<std::string> heard;
    // Not owned. It has to point at a living loader whenever showIssue can be called, so tests
    // that make another loader and expect an issue line set it again.
    const PaperIssueLoader* loader = nullptr;

    void showIssue() override
    {
        // The pages are written into the line at the moment of the call, so a later change in the
        // loader cannot alter what was heard: one page gives "issue 01/要闻", no pages give just
        // "issue".
        std::string line = "issue";
        for (const auto& page : loader->pages())
            line += " " + page->banci + "/" + page->bname;
        heard.push_back(line);
    }
    void showProgressStrip(bool shown) override { heard.push_back(shown ? "strip" : "strip off"); }
    void showLoadingView(bool shown) override { heard.push_back(shown ? "loading" : "loading off"); }
    void showRetryView(bool shown) override
    {
        // Only showing is recorded. Hiding the retry view leaves no line, so the expected lists do
        // not mention it.
        if (shown)
            heard.push_back("retry");
    }
    void showNotice(const std::string& text) override { heard.push_back("notice " + text); }
    void showDate(const std::string& day) override { heard.push_back("date " + day); }
    void loadEnded() override { heard.push_back("ended"); }
    void pushProfileCompletion() override { heard.push_back("profile"); }
    void clearPages() override { heard.push_back("clear"); }

    // Hands over the lines and leaves the list empty, so each check sees only what was heard since
    // the last one.
    std::vector<std::string> take() { return std::exchange(heard, {}); }
};

// One page with one area, told apart by `bname`. The issue date is 5 March whatever day was asked
// for, so a test that stores another day gets a day and an issue date that differ.
std::string paperReply(const std::string& bname, bool latest = false)
{
    nlohmann::json variable = { { "pdate", "20160305" },
        { "list", { { { "banci", "01" }, { "bname", bname }, { "cover", "http://img/01.jpg" }, { "areas", { { { "points", "0,0;10,0;10,10" }, { "funcstr", "5" } } } } } } } };
    // Only a reply to the request for the latest issue gets the first and last dates here.
    if (latest) {
        variable["paper_min_date"] = "2016-02-28";
        variable["paper_max_date"] = "2016-03-05";
    }
    return nlohmann::json { { "Message", { { "messagestr", "success" } } }, { "variable", variable } }.dump();
}

struct PaperIssueLoaderTest : ::testing::Test {
    // Declared first, so it is built before the loader and destroyed after it. The screen stands
    // before the loader for the same reason.
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport();
    RecordingPaperScreen screen;
    std::shared_ptr<PaperIssueLoader> loader = PaperIssueLoader::create(568, screen);

    PaperIssueLoaderTest() { screen.loader = loader.get(); }

    // The transport's answer, its reading on the background queue and the result on the main loop.
    void settle()
    {
        process.runUntilIdle();
        // The wait comes after the loop has handed the reply to the queue; waiting first could
        // find the queue idle and return too soon.
        process.context().service<base::BackgroundQueue>().waitUntilIdle();
        process.runUntilIdle();
    }
    void answer(const std::string& body)
    {
        // The reply goes to the newest request. A failed ASSERT leaves only this helper, and the
        // calling test runs on.
        ASSERT_TRUE(transport.respondLatest(200, body));
        settle();
    }
    // A new loader on `day`, its stored copy read and drawn, what the screen heard taken.
    std::shared_ptr<PaperIssueLoader> openStoredDay(const std::string& day)
    {
        auto shown = PaperIssueLoader::create(568, screen);
        screen.loader = shown.get();
        shown->setShowTime(day);
        shown->startLoadDataWithRollingWait();
        process.runUntilIdle();
        // Drops the lines of the stored copy, so the caller sees only what its own reply causes.
        // The request sent by the opening is still unanswered on return.
        screen.take();
        return shown;
    }
    // The day stored as a reply of the server would store it.
    void storeDay(const std::string& day, const std::string& bname)
    {
        // The recorder is not pointed at this loader, so its issue line would list another
        // loader's pages; the lines are thrown away below.
        auto stored = PaperIssueLoader::create(568, screen);
        stored->setShowTime(day);
        stored->getData();
        answer(paperReply(bname));
        screen.take();
    }
};

}

TEST_F(PaperIssueLoaderTest, TheFirstOpeningAsksForTheLatestIssueAndTakesItsDate)
{
    loader->startLoadDataWithRollingWait();
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "loading" }));
    // An empty date asks for the latest issue. The day becomes known only from the reply, which
    // the last checks cover.
    EXPECT_EQ(transport.last().field("date"), "");
    EXPECT_EQ(transport.last().field("w"), "622");
    EXPECT_TRUE(loader->reloading());
    answer(paperReply("要闻", true));
    // A reply that was read ends the load first and draws after it. A transport failure reports
    // "ended" at the very start, as other tests here expect.
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "strip off", "loading off", "date 2016-03-05", "ended", "issue 01/要闻" }));
    EXPECT_EQ(loader->showTime(), "2016-03-05");
    EXPECT_FALSE(loader->reloading());
}

TEST_F(PaperIssueLoaderTest, AStoredDayIsDrawnUnderTheStripOnceReadThenReplaced)
{
    // The day before carries the same issue date: its areas stay its own.
    storeDay("2016-03-04", "前");
    // Both days now hold one area under issue date 5 March. Areas looked up by issue date instead
    // of by day would come to two in the size check below.
    storeDay("2016-03-05", "旧");
    loader->setShowTime("2016-03-05");
    loader->startLoadDataWithRollingWait();
    EXPECT_TRUE(loader->readingStoredDay());
    process.runUntilIdle();
    EXPECT_FALSE(loader->readingStoredDay());
    // With a copy to draw, the strip shows that a request is running and the loading view stays
    // away.
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "issue 01/旧", "strip" }));
    ASSERT_EQ(loader->pages().size(), 1u);
    EXPECT_EQ(loader->pages()[0]->areas.size(), 1u) << "the stored areas come with their page";
    // The day is kept with dashes and sent without them.
    EXPECT_EQ(transport.last().field("date"), "20160305");
    answer(paperReply("新"));
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "strip off", "loading off", "date 2016-03-05", "ended", "issue 01/新" }));
}

TEST_F(PaperIssueLoaderTest, TheReadingOfAnOlderRequestIsDroppedAfterADateChange)
{
    loader->setShowTime("2016-03-04");
    loader->getData();
    // The reply arrives and is handed to the queue, held behind a job that waits; before its
    // reading comes back, the reader picks another day.
    auto& queue = process.context().service<base::BackgroundQueue>();
    std::promise<void> release;
    // share() gives a future that can be copied along with the lambda. Should an ASSERT leave the
    // test early, the promise is destroyed, which ends the wait, so the queue is not left blocked.
    queue.post([held = release.get_future().share()] { held.wait(); });
    ASSERT_TRUE(transport.respondLatest(200, paperReply("四日")));
    process.runUntilIdle();
    loader->setShowTime("2016-03-05");
    loader->getData();
    // Must come before waitUntilIdle, which would otherwise wait for a job that nothing lets go.
    release.set_value();
    queue.waitUntilIdle();
    process.runUntilIdle();
    screen.take();
    EXPECT_TRUE(loader->pages().empty()) << "the older day's pages do not show under the newer day";
    // The request for 5 March is still open. The older reading must not mark it as finished.
    EXPECT_TRUE(loader->reloading());
    // Fails the newer request. Its end must not bring back the pages of 4 March either.
    ASSERT_TRUE(transport.failLatest(-1001));
    settle();
    EXPECT_TRUE(loader->pages().empty());
    EXPECT_EQ(loader->showTime(), "2016-03-05");
    EXPECT_EQ(DataBaseOperations::shareInst().getPaperListInfoAction("2016-03-04").size(), 1u) << "the older day is still stored";
}

// The stored copy is read on the queue, not on the main loop; a failure heard meanwhile waits for
// it, so that it finds the copy on screen.
TEST_F(PaperIssueLoaderTest, AStoredDayIsReadOffTheMainLoopAndAFailureIsHeardBehindIt)
{
    storeDay("2016-03-05", "旧");
    auto& queue = process.context().service<base::BackgroundQueue>();
    std::promise<void> release;
    queue.post([held = release.get_future().share()] { held.wait(); });
    loader->setShowTime("2016-03-05");
    loader->startLoadDataWithRollingWait();
    // The failure arrives while the queue is held, before the loader knows whether a copy exists.
    // Handled at once, it would find no pages and lead to the retry view instead of the notice.
    ASSERT_TRUE(transport.failLatest(-1009));
    EXPECT_TRUE(screen.take().empty()) << "nothing is drawn before the copy is read";
    EXPECT_TRUE(loader->readingStoredDay());
    release.set_value();
    settle();
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "issue 01/旧", "strip", "ended", "strip off", "loading off", "notice 连接失败，请检查网络" }));

    // With no copy stored, the loading view shows once the reading found none.
    auto other = PaperIssueLoader::create(568, screen);
    screen.loader = other.get();
    other->setShowTime("2016-03-01");
    other->startLoadDataWithRollingWait();
    process.runUntilIdle();
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "loading" }));
}

// What is on screen decides how the same failure is told: pages already drawn stay and get a
// notice, while an empty screen gets the retry view.
TEST_F(PaperIssueLoaderTest, ATransportFailureShowsANoticeOverAStoredCopyAndTheRetryViewOverNothing)
{
    storeDay("2016-03-05", "旧");
    loader->setShowTime("2016-03-05");
    loader->startLoadDataWithRollingWait();
    process.runUntilIdle();
    screen.take();
    ASSERT_TRUE(transport.failLatest(-1009));
    settle();
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "ended", "strip off", "loading off", "notice 连接失败，请检查网络" }));
    EXPECT_EQ(loader->pages().size(), 1u);

    auto empty = PaperIssueLoader::create(568, screen);
    empty->setShowTime("2016-03-01");
    // getData asks the server without drawing a stored copy first, so this loader has nothing on
    // screen when the failure comes.
    empty->getData();
    screen.take();
    ASSERT_TRUE(transport.failLatest(-1009));
    settle();
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "ended", "strip off", "loading off", "retry" }));
    empty->getData();
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "loading" })) << "the retry asks again";
}

TEST_F(PaperIssueLoaderTest, NoRightsOpensTheProfileLaterAndTheReturnClosesOrReloads)
{
    loader->setShowTime("2016-03-05");
    loader->getData();
    answer(R"({"level":"no_rights","error":"请完善资料"})");
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "loading", "strip off", "loading off", "date 2016-03-05", "ended" })) << "not redrawn";
    EXPECT_TRUE(loader->goCommitInfo());
    EXPECT_EQ(loader->errorStirng(), "请完善资料");
    // Nothing at 0.4 s and the profile by 0.5 s: the push is delayed, and these two steps hold the
    // delay between those bounds.
    process.advance(0.4);
    EXPECT_TRUE(screen.take().empty());
    process.advance(0.1);
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "profile" }));

    auto& state = AppState::shared();
    // The first return without completed details closes the paper. That answer is given once; the
    // next call finds nothing pending and returns Show.
    EXPECT_EQ(loader->appearing(state), PaperIssueLoader::Appearance::Close) << "backed out of the profile";
    EXPECT_EQ(loader->appearing(state), PaperIssueLoader::Appearance::Show);

    state.setInfoCommit(true);
    const size_t sent = transport.requests().size();
    // Reload uses up the flag in AppState and sends exactly one request, for the same day. Left
    // set, the flag would make the next appearance load again.
    EXPECT_EQ(loader->appearing(state), PaperIssueLoader::Appearance::Reload);
    EXPECT_FALSE(state.infoCommit());
    EXPECT_EQ(transport.requests().size(), sent + 1);
    EXPECT_EQ(transport.last().field("date"), "20160305");
    process.runUntilIdle(); // no stored copy of the day is found
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "clear", "loading" }));
}

TEST_F(PaperIssueLoaderTest, AFailedOrUnreadableReplyShowsNoPagesWithItsText)
{
    struct Case {
        const char* body;
        const char* error;
    };
    for (const Case& c : { Case { R"({"Message":{"messagestr":"fail","messageval":"这一天没有出版的报纸"}})", "这一天没有出版的报纸" },
             Case { "<html>", "" } }) {
        loader->setShowTime("2016-03-01");
        loader->getData();
        answer(c.body);
        EXPECT_TRUE(loader->pages().empty()) << c.body;
        EXPECT_EQ(loader->errorMessage(), c.error) << c.body;
        // The last line is a bare "issue": the screen is told to draw even with no pages, so that
        // it can show the error text or an empty state.
        EXPECT_EQ(screen.take().back(), "issue") << c.body;
    }
}

// A stored copy on screen outranks a reply without an issue: the pages and the stored rows stay,
// and at most a notice is added.
TEST_F(PaperIssueLoaderTest, ADrawnDayStaysWhenAReplyBringsNoIssue)
{
    struct Case {
        const char* body;
        std::vector<std::string> heard;
    };
    // The first entry must remain the unreadable reply, because the second loop compares with its
    // lines.
    const Case cases[] = {
        { "<html>", { "strip off", "loading off", "date 2016-03-05", "ended", "notice 数据请求失败" } },
        { R"({"Message":{"messagestr":"fail","messageval":"服务器维护中"}})",
            { "strip off", "loading off", "date 2016-03-05", "ended", "notice 服务器维护中" } },
        { R"({"level":"no_rights"})", { "strip off", "loading off", "date 2016-03-05", "ended" } },
    };
    // Successes that carry no issue read as replies that cannot be read.
    const char* noIssue[] = {
        R"({"Message":{"messagestr":"success"},"variable":{"pdate":"20160305","list":[]}})",
        R"({"Message":{"messagestr":"success"},"variable":{"pdate":"20160305"}})",
        R"({"Message":{"messagestr":"success"},"variable":{"pdate":"20160305","list":"01"}})",
        R"({"Message":{"messagestr":"success"},"variable":{"pdate":"20160305","list":[{"bname":"空"},{"areas":[]}]}})",
        R"({"Message":{"messagestr":"success"},"variable":{"pdate":1e30,"list":[{"banci":"01","cover":""}]}})",
        R"({"Message":{"messagestr":"success"},"variable":{"pdate":"昨天","list":[{"banci":"01","cover":""}]}})",
    };
    // Stored once for both loops. Each round opens the day afresh, so a reply that damaged the
    // stored rows would show in its own checks or in the next round.
    storeDay("2016-03-05", "旧");
    for (const auto& c : cases) {
        auto shown = openStoredDay("2016-03-05");
        answer(c.body);
        EXPECT_EQ(screen.take(), c.heard) << c.body;
        ASSERT_EQ(shown->pages().size(), 1u) << c.body;
        EXPECT_EQ(shown->pages()[0]->bname, "旧") << c.body;
        EXPECT_EQ(DataBaseOperations::shareInst().getPaperListInfoAction("2016-03-05").size(), 1u) << c.body;
    }
    for (const char* body : noIssue) {
        auto shown = openStoredDay("2016-03-05");
        answer(body);
        // The last two replies do carry a page but a date that cannot be used, a huge number and a
        // word. They are refused as a whole, just like an empty list.
        EXPECT_EQ(screen.take(), cases[0].heard) << body;
        ASSERT_EQ(shown->pages().size(), 1u) << body;
        EXPECT_EQ(shown->pages()[0]->bname, "旧") << body;
        const auto stored = DataBaseOperations::shareInst().getPaperListInfoAction("2016-03-05");
        ASSERT_EQ(stored.size(), 1u) << body;
        EXPECT_EQ(stored[0]->bname, "旧") << body;
        EXPECT_EQ(stored[0]->pdate, "20160305") << body;
    }
}

// The stored copy of a full day is read back with as many pages and areas as a reply keeps.
TEST_F(PaperIssueLoaderTest, AStoredDayIsReadBackWithinTheBounds)
{
    auto list = nlohmann::json::array();
    // Ten pages too many, each with ten areas too many, so both limits have to cut.
    for (size_t p = 0; p < PaperlistEntity::kMaxPagesPerDay + 10; ++p) {
        auto areas = nlohmann::json::array();
        // The id carries the page and the area: page index 2 starts at "2000". Ids stay distinct
        // as long as a page here has no more than 1000 areas.
        for (size_t a = 0; a < PaperlistEntity::kMaxAreasPerPage + 10; ++a)
            areas.push_back({ { "points", "0,0;100,0;100,100;0,100" }, { "funcstr", std::to_string(p * 1000 + a) }, { "title", "文章标题" } });
        list.push_back({ { "banci", std::to_string(p + 1) }, { "bname", "版" }, { "cover", "http://img/p.jpg" }, { "areas", areas } });
    }
    const std::string body = nlohmann::json { { "Message", { { "messagestr", "success" } } },
        { "variable", { { "pdate", "20160305" }, { "list", list } } } }.dump();
    loader->setShowTime("2016-03-05");
    loader->getData();
    answer(body);
    screen.take();

    const auto pages = PaperIssueReader::readStored("2016-03-05");
    ASSERT_EQ(pages.size(), PaperlistEntity::kMaxPagesPerDay);
    for (size_t p = 0; p < pages.size(); ++p) {
        const auto& page = *pages[p];
        // Pages must come back in the order of the reply. Sorted as text, "10" would stand before
        // "2".
        EXPECT_EQ(page.banci, std::to_string(p + 1));
        ASSERT_EQ(page.areas.size(), PaperlistEntity::kMaxAreasPerPage) << page.banci;
        EXPECT_EQ(page.areas.front()->funcstr, std::to_string(p * 1000)) << page.banci;
        // The reply's areas carry no page number of their own, so this value must come from the
        // page that holds them.
        EXPECT_EQ(page.areas.back()->banci, page.banci);
    }
}

TEST_F(PaperIssueLoaderTest, OfflineTheLatestIssueFallsBackToTheLatestStoredDay)
{
    storeDay("2016-03-04", "四日");
    storeDay("2016-03-05", "五日");
    loader->startLoadDataWithRollingWait();
    screen.take();
    ASSERT_TRUE(transport.failLatest(-1009));
    settle();
    // Of the two stored days the later one is drawn, and the loader takes over its date. The copy
    // is drawn before the notice, which then appears over pages and not over an empty screen.
    EXPECT_EQ(screen.take(),
        (std::vector<std::string> { "ended", "strip off", "loading off", "issue 01/五日", "date 2016-03-05", "notice 连接失败，请检查网络" }));
    EXPECT_EQ(loader->showTime(), "2016-03-05") << "the pickers and the list start from it";
}

TEST_F(PaperIssueLoaderTest, ADayLeftBeforeItsReplyCameIsStored)
{
    loader->setShowTime("2016-03-05");
    loader->getData();
    screen.take();
    // The reader leaves while the request is open. The recorder's pointer is not cleared, so from
    // here on an issue line must not be asked for; the last check expects no call at all.
    loader.reset();
    answer(paperReply("五日"));
    const auto stored = DataBaseOperations::shareInst().getPaperListInfoAction("2016-03-05");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->bname, "五日");
    EXPECT_TRUE(screen.take().empty()) << "nobody is told";
}

namespace {

// The day `n` days after 2016-01-01, "yyyy-MM-dd".
std::string dayAfter(int n)
{
    // The sum is made in days and turned back into a date, so month ends and the leap day of 2016
    // come out right: 59 gives 2016-02-29 and 100 gives 2016-04-10.
    const std::chrono::year_month_day day { std::chrono::sys_days { std::chrono::year { 2016 } / 1 / 1 } + std::chrono::days { n } };
    // Ten characters and the closing zero.
    char text[11];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(day.year()), unsigned(day.month()), unsigned(day.day()));
    return text;
}

// The days with stored pages, and those with stored areas.
std::pair<std::set<std::string>, std::set<std::string>> storedDays()
{
    // The days beyond the bound are dropped on the database's worker.
    testsupport::DataBaseOperationsTestApi(DataBaseOperations::shareInst()).finishBackgroundWork();
    // Pages and areas are gathered apart, so a day dropped from one table but left in the other
    // fails the comparison. A row without a day enters as an empty string, which no expected set
    // contains.
    std::pair<std::set<std::string>, std::set<std::string>> days;
    (void)DataBaseOperations::shareInst().inDatabase([&](SqlDatabase& database) {
        (void)database.executeQuery("select distinct showtime from PaperListInfo", {},
            [&](const SqlRow& row) { days.first.insert(row.stringForColumn("showtime").value_or("")); });
        (void)database.executeQuery("select distinct showtime from PaperAreaInfo", {},
            [&](const SqlRow& row) { days.second.insert(row.stringForColumn("showtime").value_or("")); });
    });
    return days;
}

// `count` days in a row starting at dayAfter(first), so daysFrom(5, 3) holds 6, 7 and 8 January
// 2016.
std::set<std::string> daysFrom(int first, int count)
{
    std::set<std::string> days;
    for (int n = first; n < first + count; ++n)
        days.insert(dayAfter(n));
    return days;
}

}

// However many days the reader visits, a month of them stays stored: the newest, the day just
// stored and the day on screen.
TEST_F(PaperIssueLoaderTest, StoredDaysStayWithinTheirBoundOldestFirstSaveTheDayOnScreen)
{
    const int bound = int(PaperlistEntity::kMaxStoredDays);
    // Days 0 to bound + 4 are stored one after another. Days 0 to 4 have to go, which leaves
    // `bound` days from day 5 on.
    for (int n = 0; n < bound + 5; ++n)
        storeDay(dayAfter(n), "版");
    EXPECT_EQ(storedDays(), std::pair(daysFrom(5, bound), daysFrom(5, bound))) << "the oldest five went";

    // A day older than every stored one, asked for, stays: the oldest of the others goes.
    storeDay("2015-06-01", "旧");
    // Day 5 makes room for the new one: bound - 1 days from day 6, plus 2015-06-01, is the full
    // bound again.
    auto expected = daysFrom(6, bound - 1);
    expected.insert("2015-06-01");
    EXPECT_EQ(storedDays(), std::pair(expected, expected));

    // A reply heard for a screen that has gone stores its day: the day on screen, the oldest
    // stored, stays all the same.
    auto gone = PaperIssueLoader::create(568, screen);
    // Day 100 has to be later than every day stored above, which holds while the bound is below
    // 96.
    gone->setShowTime(dayAfter(100));
    gone->getData();
    // Remembered now because opening the other day sends a request of its own, after which the
    // latest request is no longer this one.
    const size_t goneRequest = transport.requests().size() - 1;
    gone.reset();
    auto shown = openStoredDay("2015-06-01");
    ASSERT_EQ(shown->pages().size(), 1u);
    ASSERT_TRUE(transport.respondTo(goneRequest, 200, paperReply("百日")));
    settle();
    // By age 2015-06-01 would be the first to go, but it is on screen, so the next oldest, day 6,
    // is dropped for day 100.
    expected.erase(dayAfter(6));
    expected.insert(dayAfter(100));
    EXPECT_EQ(storedDays(), std::pair(expected, expected));
    EXPECT_EQ(PaperIssueReader::readStored("2015-06-01").size(), 1u);
}

// A latest issue that does not come, with nothing on screen, draws the latest day stored with a
// notice, as offline; with nothing stored the screen shows no issue.
TEST_F(PaperIssueLoaderTest, ALatestIssueReplyWithoutAnIssueDrawsTheLatestStoredDay)
{
    std::string deep = R"({"Message":{"messagestr":"success"},"variable":{"pdate":"20160305","list":)";
    // A well-formed document whose list is 100000 arrays deep; the two braces close `variable` and
    // the whole. Reading it level by level with recursion would cost stack for each bracket, yet
    // it has to end as an ordinary unreadable reply.
    deep += std::string(100000, '[') + std::string(100000, ']') + "}}";
    struct Case {
        std::string body;
        std::string notice;
    };
    const Case cases[] = {
        { R"({"Message":{"messagestr":"success"},"variable":{"paper_max_date":"2016-03-06","pdate":"20160306","list":[]}})", PaperIssueLoader::kUnreadable },
        { R"({"Message":{"messagestr":"success"},"variable":{"paper_max_date":"2016-03-06","list":[{},{},{}]}})", PaperIssueLoader::kUnreadable },
        { R"({"Message":{"messagestr":"success"},"variable":{"paper_max_date":"2016-03-06","pdate":"20160306","list":[{"banci":{},"cover":[]},{"banci":1.5,"cover":"c"},7,"01",null]}})",
            PaperIssueLoader::kUnreadable },
        { R"({"Message":{"messagestr":"success"},"variable":{"paper_max_date":20160306,"pdate":true,"list":{"banci":"01"}}})", PaperIssueLoader::kUnreadable },
        { R"({"Message":"success","variable":[]})", PaperIssueLoader::kUnreadable },
        { R"({"Message":{"messagestr":"success"},"variable":{"paper_max_date":[],"list":[]}})", PaperIssueLoader::kUnreadable },
        { R"([])", PaperIssueLoader::kUnreadable },
        { deep, PaperIssueLoader::kUnreadable },
        { R"({"Message":{"messagestr":"fail","messageval":"服务器维护中"}})", "服务器维护中" },
    };
    // With nothing stored, one loader can serve all cases: its day stays empty, so each round asks
    // for the latest issue again. The dates named in the replies are not taken over, hence the
    // line "date " without a day.
    for (const Case& c : cases) {
        loader->startLoadDataWithRollingWait();
        answer(c.body);
        EXPECT_EQ(screen.take(), (std::vector<std::string> { "loading", "strip off", "loading off", "date ", "ended", "issue" }))
            << "nothing stored: " << c.body.substr(0, 200);
    }

    storeDay("2016-03-04", "四日");
    storeDay("2016-03-05", "五日");
    for (const Case& c : cases) {
        // A new loader for each case, because the fallback sets the day to 5 March and a reused
        // loader would no longer ask for the latest issue.
        auto latest = PaperIssueLoader::create(568, screen);
        screen.loader = latest.get();
        latest->startLoadDataWithRollingWait();
        answer(c.body);
        // The stored day's date is already shown before the load ends. The notice comes last, with
        // the server's own text where it sent one.
        EXPECT_EQ(screen.take(),
            (std::vector<std::string> { "loading", "strip off", "loading off", "date 2016-03-05", "ended", "issue 01/五日", "notice " + c.notice }))
            << c.body.substr(0, 200);
        EXPECT_EQ(latest->showTime(), "2016-03-05") << "the pickers and the list start from it";
        EXPECT_EQ(PaperIssueReader::readStored("2016-03-05").size(), 1u) << "the stored day stays as it was";
    }

    // The profile gate draws nothing in its place: the screen goes on to the profile.
    auto gated = PaperIssueLoader::create(568, screen);
    screen.loader = gated.get();
    gated->startLoadDataWithRollingWait();
    answer(R"({"level":"no_rights"})");
    // Two days are stored by now, yet neither is drawn and no notice appears. The profile itself
    // is not in the list because its delay has not passed.
    EXPECT_EQ(screen.take(), (std::vector<std::string> { "loading", "strip off", "loading off", "date ", "ended" }));
    EXPECT_TRUE(gated->pages().empty());
}
