/*
 * Checks how an HttpNewsList turns a reply into rows, top items, navigation blocks and day groups,
 * and how it stores and replays a list's first page. The fixture's receive passes a body through
 * the fake transport, or straight to the parser when it is over the limit, and the delegate
 * records each call with what the list held at that moment. Stored pages sit in the shared
 * ListPageStore under the list's topKey, question categories in the shared database under an id
 * cut from that key. The flags isAsk, messageTree and needSavedDataInLocal, and the page number,
 * steer how a reply is handled, so tests set them before it arrives.
 */
#include "Model/Request/HttpNewsList.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/AskCatsEntity.h"
#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Util/ListPageStore.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/Paths.h"
#include "platform/base/UserDefaults.h"
#include "support/FakeTransport.h"
#include "support/RecordingDelegate.h"
#include "support/TestData.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::string listReply(const std::string& name)
{
    return testsupport::fixtureText("newslist", name);
}

// Also records what the screen would read of the list at each call.
class ListDelegate : public testsupport::RecordingDelegate {
public:
    // Values copied during the call, so what a test reads here does not change when the list is
    // filled again.
    struct Seen {
        std::string errorLevel;
        size_t rows;
    };
    // Read side by side with calls: seen[0] describes the list during calls[0].
    std::vector<Seen> seen;

    // Empties both lists together, which keeps their indexes in step; index 0 is then the next
    // call.
    void clear()
    {
        calls.clear();
        seen.clear();
    }

protected:
    void recorded(const std::shared_ptr<HttpBase>& request) override
    {
        auto list = std::dynamic_pointer_cast<HttpNewsList>(request);
        // In a helper an ASSERT leaves only this function, not the test. A request of another type
        // is marked as a failure and adds no entry to seen.
        ASSERT_TRUE(list);
        seen.push_back({ list->errorLevel, list->newsListArray.size() });
    }
};

// Gives null when the row is a question. An index past the end throws, as at() checks it.
std::shared_ptr<NewsUnit> newsAt(const HttpNewsList& list, size_t index)
{
    auto* unit = std::get_if<std::shared_ptr<NewsUnit>>(&list.newsListArray.at(index));
    return unit ? *unit : nullptr;
}

// The counterpart of newsAt: null when the row is a news unit.
std::shared_ptr<AskInfoDetailEntity> questionAt(const HttpNewsList& list, size_t index)
{
    auto* question = std::get_if<std::shared_ptr<AskInfoDetailEntity>>(&list.newsListArray.at(index));
    return question ? *question : nullptr;
}

// The funcstr of each news row, "[block]" for an inserted navigation block.
std::vector<std::string> rowIds(const HttpNewsList& list)
{
    std::vector<std::string> ids;
    for (size_t i = 0; i < list.newsListArray.size(); ++i) {
        auto unit = newsAt(list, i);
        // The null test has to come first, because the other branches dereference the unit. A
        // plain row gives "38100", a block "[zt60]" and a question "[question]".
        ids.push_back(!unit ? "[question]" : unit->isNav ? "[" + unit->funcstr + "]" : unit->funcstr);
    }
    return ids;
}

std::vector<std::string> funcstrs(const std::vector<std::shared_ptr<NewsUnit>>& units)
{
    std::vector<std::string> ids;
    for (auto& unit : units)
        ids.push_back(unit->funcstr);
    return ids;
}

// A list reply of rows with the given ids and times, and the given extra members of "variable".
std::string timeline(const std::vector<std::pair<std::string, std::string>>& rows)
{
    // An explicit array, because a default json value is null: without rows the reply would then
    // carry "list": null instead of an empty list.
    auto list = nlohmann::json::array();
    for (auto& [id, time] : rows)
        list.push_back({ { "funcstr", id }, { "ntime", time }, { "title", "t" + id } });
    // Style 4 lies outside one to three, so a list read from this reply ends with newsstyle 0.
    return nlohmann::json { { "variable", { { "list", list }, { "style", 4 }, { "ctime", 77 } } } }.dump();
}

// makeList gives this address to each list it makes, whatever its key, so it is topKey that tells
// the lists of these tests apart.
constexpr const char* kChannelUrl = "http://api.test/kavu/news.php?m=list&cid=3&page=1";

class HttpNewsListTest : public ::testing::Test {
protected:
    // Made in the body because makeList hands over the delegate, which is initialised by then.
    HttpNewsListTest() { request = makeList("topcid3_"); }

    std::shared_ptr<HttpNewsList> makeList(const std::string& topKey)
    {
        auto list = std::make_shared<HttpNewsList>();
        list->url = kChannelUrl;
        list->delegate = delegate;
        list->topKey = topKey;
        list->page = 1;
        return list;
    }

    // The question channel "topcid12_" with its first page stored from questions.json.
    std::shared_ptr<HttpNewsList> storedQuestionChannel()
    {
        auto channel = makeList("topcid12_");
        channel->isAsk = true;
        // Set before the reply arrives: the flags decide how it is read and whether it is stored.
        channel->needSavedDataInLocal = true;
        receive(channel, listReply("questions.json"));
        return channel;
    }

    // Sends the list's request and answers it with `body`, as the network would.
    // Through the transport. A body over the list's limit never comes that way (it fails with
    // -1103), so the parser reads it directly, as it reads a stored page: its own bounds hold too.
    void receive(const std::shared_ptr<HttpNewsList>& list, const std::string& body)
    {
        // A body of exactly replyLimit() bytes still takes the transport; only a longer one is
        // handed over directly.
        if (body.size() > list->replyLimit()) {
            list->handleResult(body);
            return;
        }
        // Starting comes first, so that respond has a request to answer. The loop is then drained,
        // so the delegate has had its call when receive returns and the tests can check it at
        // once.
        list->startAFAsynHttpFormData({ { "key", "" } });
        fake.respond(200, body);
        process.runUntilIdle();
    }
    void receive(const std::string& body) { receive(request, body); }

    static bool hasPage(const std::string& key) { return ListPageStore::shared().page(key).has_value(); }
    // The stored first page of the fixture's list.
    static std::optional<std::string> cache() { return ListPageStore::shared().page("topcid3_"); }

    testsupport::TestProcess process;
    // A reference into process, so process has to stay declared above it: members are initialised
    // in declaration order.
    testsupport::FakeTransport& fake = process.transport();
    std::shared_ptr<ListDelegate> delegate = std::make_shared<ListDelegate>();
    std::shared_ptr<HttpNewsList> request;
};

}

TEST_F(HttpNewsListTest, ReadsANormalPageIntoRowsTopItemsBlocksAndBanner)
{
    receive(listReply("normal_page.json"));

    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(delegate->calls[0].finished);
    EXPECT_EQ(request->resultCode, 0);
    EXPECT_EQ(request->errorLevel, "");

    // Blocks at 0 and 5 + 1 among the twenty rows.
    auto ids = rowIds(*request);
    ASSERT_EQ(ids.size(), 22u);
    EXPECT_EQ(ids[0], "[zt60]");
    EXPECT_EQ(ids[1], "38100");
    EXPECT_EQ(ids[5], "38104");
    EXPECT_EQ(ids[6], "[http://ad.example.cn/c/9]");
    EXPECT_EQ(ids[7], "38105");
    EXPECT_EQ(ids[21], "38119");

    // Index 1, because the block at 0 pushes the first news row down by one.
    auto first = newsAt(*request, 1);
    EXPECT_EQ(first->title, "市政府召开常务会议研究部署冬季供暖保障工作");
    EXPECT_EQ(first->abstract, "记者从会议上获悉，今年全市将新增集中供热面积四百万平方米，确保居民室温不低于十八度。");
    EXPECT_EQ(first->author, "王晓明");
    EXPECT_EQ(first->ntime, "2015-12-13 08:00:00");
    // The expected date comes from the same helper, so two empty dates would also compare equal;
    // the next line rules that out.
    EXPECT_EQ(first->ndate, SystemUtils::dateByString("2015-12-13 08:00:00"));
    EXPECT_TRUE(first->ndate.has_value());
    EXPECT_EQ(first->thumbImgaeUrl, "http://img.example.cn/upload/2015/12/13/thumb_38100.jpg");
    EXPECT_EQ(first->func, "news");
    EXPECT_EQ(first->intFunc, 23);
    EXPECT_EQ(first->iconStr, ""); // "news" is no icon
    EXPECT_EQ(first->show_type, 1);
    EXPECT_EQ(first->src, "青岚日报");
    EXPECT_EQ(first->good, "0");
    EXPECT_EQ(first->cmtnum, "0");
    EXPECT_EQ(first->showdate, 1);
    EXPECT_EQ(first->show_cmtnum, 1);
    EXPECT_FALSE(first->isNav);

    // Both blocks stand before this row, so row 12, counted from zero, is at 12 + 2 = 14, and row
    // 14 below is at 16.
    auto topic = newsAt(*request, 14); // row 12
    EXPECT_EQ(topic->iconStr, "专题");
    EXPECT_EQ(topic->intFunc, 20);
    auto album = newsAt(*request, 16); // row 14
    EXPECT_EQ(album->intFunc, 19);
    EXPECT_EQ(album->show_type, 2);
    EXPECT_EQ(album->pics.size(), 3u);

    // A block travels in the row list behind a NewsUnit pointer; the cast tells it from a news
    // row.
    auto inserted = std::dynamic_pointer_cast<BlockUnit>(newsAt(*request, 6));
    ASSERT_TRUE(inserted);
    EXPECT_TRUE(inserted->isNav);
    EXPECT_EQ(inserted->position, 5);
    // 0.15 has no exact binary form, so the ratio is compared with a small tolerance.
    EXPECT_FLOAT_EQ(inserted->ratio, 0.15f);
    EXPECT_EQ(inserted->thumbImgaeUrl, "http://img.example.cn/nav/ad9.jpg");
    EXPECT_EQ(inserted->intFunc, 0); // blocks are not coded
    ASSERT_EQ(request->navs_new.size(), 2u);
    // A pointer comparison: the inserted row and the entry in navs_new are one shared object, and
    // a change through either shows in both.
    EXPECT_EQ(request->navs_new[1], inserted);

    // The entries of navs stay out of the row list, which holds only the twenty rows and the two
    // blocks of navs_new.
    ASSERT_EQ(request->navs.size(), 2u);
    EXPECT_EQ(request->navs[0]->func, "list");
    EXPECT_EQ(request->navs[0]->funcstr, "31");
    EXPECT_EQ(request->navs[0]->title, "天气");
    EXPECT_EQ(request->navs[0]->thumbImgaeUrl, "http://img.example.cn/nav/weather.png");
    EXPECT_FLOAT_EQ(request->navs[0]->ratio, 0.25f);
    EXPECT_FALSE(request->navs[0]->isNav);

    // Top items take only the common fields.
    ASSERT_EQ(funcstrs(request->roolArray), (std::vector<std::string> { "38090", "zt52", "http://m.example.cn/vote/2015.html" }));
    auto focus = request->roolArray[0];
    EXPECT_EQ(focus->title, "青岚迎来今冬第一场大雪");
    EXPECT_EQ(focus->abstract, "受冷空气影响，昨夜起全市普降中到大雪。");
    EXPECT_TRUE(focus->ndate.has_value());
    EXPECT_EQ(focus->good, "5");
    EXPECT_EQ(focus->cmtnum, "11");
    EXPECT_EQ(focus->intFunc, 23);
    EXPECT_EQ(focus->author, "");
    EXPECT_EQ(focus->iconStr, "");
    EXPECT_EQ(focus->src, "");
    EXPECT_EQ(focus->show_type, 0);
    EXPECT_EQ(focus->showdate, 0);
    EXPECT_EQ(request->roolArray[1]->pics.size(), 1u);
    EXPECT_EQ(request->roolArray[1]->good, ""); // a count sent as a number
    EXPECT_EQ(request->roolArray[1]->intFunc, 20);

    EXPECT_EQ(request->banner, "http://img.example.cn/banner/city.jpg");
    EXPECT_EQ(request->newsstyle, 2);
    EXPECT_EQ(request->ctime, 1449990000);
    // This list does not set messageTree, so no day groups are built.
    EXPECT_TRUE(request->timeArray.empty());
}

TEST_F(HttpNewsListTest, ALaterPageReplacesRowsAndHeadWithWhatItCarries)
{
    receive(listReply("normal_page.json"));
    request->page = 2;
    receive(listReply("last_page.json"));

    ASSERT_EQ(delegate->calls.size(), 2u);
    EXPECT_TRUE(delegate->calls[1].finished);
    EXPECT_EQ(rowIds(*request), (std::vector<std::string> { "38120", "38121", "38122", "38123" }));
    // The head is replaced along with the rows, even by nothing. A second page of questions
    // behaves differently and keeps the top items.
    EXPECT_TRUE(request->roolArray.empty());
    EXPECT_TRUE(request->navs.empty());
    EXPECT_TRUE(request->navs_new.empty());
    EXPECT_EQ(request->banner, "");
    EXPECT_EQ(request->newsstyle, 3);
    EXPECT_EQ(request->ctime, 1449800000); // a numeric text
    // A news reply leaves page as the caller set it; a question reply can overwrite it.
    EXPECT_EQ(request->page, 2);
}

TEST_F(HttpNewsListTest, InsertsNavigationBlocksAtTheirPositionCountingEarlierBlocks)
{
    // Block k goes in at its position plus k, counted in the list as built so far. For { 2, 0 }:
    // b0 at 2 + 0 = 2 gives r1, r2, [b0], r3; then b1 at 0 + 1 = 1 gives r1, [b1], r2, [b0], r3.
    // An index below zero or past the end puts the block last.
    struct Case {
        std::vector<nlohmann::json> positions;
        std::vector<std::string> order;
    } cases[] = {
        { { 0, 0 }, { "[b0]", "[b1]", "r1", "r2", "r3" } },
        { { 10 }, { "r1", "r2", "r3", "[b0]" } },
        { { 3 }, { "r1", "r2", "r3", "[b0]" } },
        { { -1 }, { "r1", "r2", "r3", "[b0]" } },
        { { 1, 1 }, { "r1", "[b0]", "[b1]", "r2", "r3" } },
        { { 2, 0 }, { "r1", "[b1]", "r2", "[b0]", "r3" } },
        { { "x", nullptr }, { "[b0]", "[b1]", "r1", "r2", "r3" } }, // no position reads as 0
        { { 2147483647, 2147483647 }, { "r1", "r2", "r3", "[b0]", "[b1]" } },
    };
    // In the last case the second block's index is 2147483647 + 1, which no 32-bit int can hold.
    // The sum has to be made in a wider type, as signed overflow is undefined.
    for (const auto& c : cases) {
        auto blocks = nlohmann::json::array();
        for (size_t k = 0; k < c.positions.size(); ++k)
            blocks.push_back({ { "funcstr", "b" + std::to_string(k) }, { "position", c.positions[k] } });
        // A brace list whose elements are all pairs starting with a string becomes a JSON object,
        // and other lists become arrays. That makes each row here an object and the three rows
        // together an array.
        auto reply = nlohmann::json { { "variable",
            { { "list", { { { "funcstr", "r1" }, { "title", "t" } }, { { "funcstr", "r2" }, { "title", "t" } }, { { "funcstr", "r3" }, { "title", "t" } } } },
                { "navs_new", blocks } } } };
        // The parsed reply goes straight in, with no transport or stored text involved. The
        // request is reused over the cases, so each reply must fully replace the rows of the one
        // before.
        ASSERT_TRUE(request->resolveData(reply));
        EXPECT_EQ(rowIds(*request), c.order) << reply.dump();
    }
}

TEST_F(HttpNewsListTest, PlacesManyBlocksWhereInsertingThemOneAfterAnotherWould)
{
    // Random positions, in and out of range, in no order, against inserting into a plain list.
    std::mt19937 random(7);
    // The fixed seed lets a failure be repeated with the same positions, at least with the same
    // standard library: the distribution's mapping may differ between libraries.
    for (size_t rows : { 0u, 1u, 40u, 300u }) {
        auto list = nlohmann::json::array();
        std::vector<std::string> expected;
        for (size_t i = 0; i < rows; ++i) {
            list.push_back({ { "funcstr", "r" + std::to_string(i) }, { "title", "t" } });
            expected.push_back("r" + std::to_string(i));
        }
        auto blocks = nlohmann::json::array();
        // From below the start to past the end. As k is added to the position, -3 stays below zero
        // only for the first three blocks: -3 + 2 = -1, but -3 + 3 = 0.
        std::uniform_int_distribution<int> position(-3, static_cast<int>(rows) + 5);
        for (size_t k = 0; k < 200; ++k) {
            int at = position(random);
            blocks.push_back({ { "funcstr", "b" + std::to_string(k) }, { "position", at } });
            // The plain model that the parser's result is held against: position plus the number
            // of earlier blocks, summed in 64 bits.
            int64_t index = at + static_cast<int64_t>(k);
            auto block = "[b" + std::to_string(k) + "]";
            // An index equal to the size is still in range: inserting at end() appends, which is
            // what the other branch does too.
            if (index < 0 || index > static_cast<int64_t>(expected.size()))
                expected.push_back(block);
            else
                expected.insert(expected.begin() + index, block);
        }
        auto reply = nlohmann::json { { "variable", { { "list", list }, { "navs_new", blocks } } } };
        ASSERT_TRUE(request->resolveData(reply));
        EXPECT_EQ(rowIds(*request), expected) << rows << " rows";
    }
}

TEST_F(HttpNewsListTest, ReadsValuesOfTheWrongKindAsDefaults)
{
    // The row has the id and title it needs to be listed; its other fields are of the wrong kinds.
    auto reply = nlohmann::json::parse(listReply("wrong_kinds.json"));
    reply["variable"]["list"][0]["funcstr"] = "7";
    reply["variable"]["list"][0]["title"] = "t";
    const auto body = reply.dump();
    // Seeded with one item, so the empty check below proves that the reply cleared the list and
    // not that it had been empty from the start.
    request->roolArray = { std::make_shared<NewsUnit>() };
    receive(body);

    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(delegate->calls[0].finished);
    ASSERT_EQ(request->newsListArray.size(), 1u); // elements that are not objects are skipped
    // Only the id and the title differ from a default unit, so a wrong-kind value taken into
    // another compared field makes the comparison fail.
    NewsUnit expected;
    expected.funcstr = "7";
    expected.title = "t";
    EXPECT_EQ(*newsAt(*request, 0), expected);
    EXPECT_TRUE(request->roolArray.empty());
    EXPECT_TRUE(request->navs.empty());
    EXPECT_TRUE(request->navs_new.empty());
    EXPECT_EQ(request->banner, "");
    EXPECT_EQ(request->newsstyle, 0);
    EXPECT_EQ(request->ctime, 0);

    // The same reply read as a question list: its list of questions is no array, so it cannot be
    // read and changes nothing.
    auto questions = makeList("topcid9_");
    questions->isAsk = true;
    auto top = std::make_shared<NewsUnit>();
    questions->roolArray = { top };
    // Seeded so that an untouched list can be told from an emptied one. Shared pointers compare by
    // address, so the very same item must still be there.
    questions->newsListArray = { top };
    receive(questions, body);
    ASSERT_EQ(delegate->calls.size(), 2u);
    EXPECT_FALSE(delegate->calls[1].finished);
    EXPECT_EQ(questions->newsListArray, std::vector<HttpNewsList::Row> { top });
    EXPECT_EQ(questions->page, 1);
    EXPECT_EQ(questions->roolArray, std::vector<std::shared_ptr<NewsUnit>> { top });
    // Categories are filed under the id in the key, so "topcid9_" is looked up as "9".
    EXPECT_TRUE(DataBaseOperations::shareInst().getAskCatsInfoAction("9").empty());
}

TEST_F(HttpNewsListTest, ReportsAGateAsSuccessWithItsLevelAndChangesNothingElse)
{
    // Storing is on so that there is a copy to lose, and so that a gate would be stored if nothing
    // held it back.
    request->needSavedDataInLocal = true;
    receive(listReply("normal_page.json"));
    auto stored = cache();
    // Copies the pointers, not the units. The later comparisons therefore ask for the same objects
    // in the same order.
    auto rows = request->newsListArray;
    auto top = request->roolArray;

    struct Case {
        const char* fixture;
        const char* level;
        const char* error;
    } cases[] = {
        { "need_login.json", "need_login", "请先登录后再查看" },
        { "no_rights.json", "no_rights", "请先完善个人资料" },
    };
    for (const auto& c : cases) {
        delegate->clear();
        receive(listReply(c.fixture));
        ASSERT_EQ(delegate->calls.size(), 1u) << c.fixture;
        EXPECT_TRUE(delegate->calls[0].finished) << c.fixture;
        EXPECT_EQ(delegate->calls[0].resultCode, 0) << c.fixture;
        // Taken from the delegate's record and not from the request: the level must already be set
        // when the delegate is called, since that is when a screen reads it.
        EXPECT_EQ(delegate->seen[0].errorLevel, c.level) << c.fixture;
        EXPECT_EQ(request->errorString, c.error) << c.fixture;
        EXPECT_EQ(request->newsListArray, rows) << c.fixture;
        EXPECT_EQ(request->roolArray, top) << c.fixture;
        EXPECT_EQ(request->ctime, 1449990000) << c.fixture;
        EXPECT_EQ(cache(), stored) << c.fixture; // a gate is never stored
    }

    // The next list reply clears the level.
    receive(listReply("last_page.json"));
    EXPECT_EQ(request->errorLevel, "");
    EXPECT_EQ(request->newsListArray.size(), 4u);
}

TEST_F(HttpNewsListTest, FailsAnUnreadableReplyAndKeepsRowsAndStoredCopy)
{
    request->needSavedDataInLocal = true;
    receive(listReply("normal_page.json"));
    auto stored = cache();
    auto rows = request->newsListArray;

    // isAsk picks the mode in which the body is read. The last case sends a good news page, which
    // fails only because question mode looks for "data".
    struct Case {
        const char* name;
        std::string body;
        bool isAsk;
    } cases[] = {
        { "not JSON", listReply("not_json.html"), false },
        { "empty body", "", false },
        { "array", "[{\"variable\":{\"list\":[]}}]", false },
        { "bare number", "3", false },
        { "no variable", "{\"list\":[]}", false },
        { "variable not an object", "{\"variable\":[]}", false },
        { "no list", "{\"variable\":{\"focus\":[]}}", false },
        { "list not an array", "{\"variable\":{\"list\":{\"0\":{}}}}", false },
        { "an empty level is no gate", "{\"level\":\"\",\"error\":\"\"}", false },
        { "question data not an object", "{\"data\":[]}", true },
        { "question list without data", listReply("normal_page.json"), true },
    };
    for (const auto& c : cases) {
        delegate->clear();
        // Set anew for each case on the one request. The last two cases leave it true, so it has
        // to be reset after the loop.
        request->isAsk = c.isAsk;
        receive(c.body);
        ASSERT_EQ(delegate->calls.size(), 1u) << c.name;
        EXPECT_FALSE(delegate->calls[0].finished) << c.name;
        EXPECT_EQ(request->resultCode, -1) << c.name;
        EXPECT_EQ(request->errorMsg, "数据请求失败") << c.name;
        EXPECT_EQ(request->errorLevel, "") << c.name;
        EXPECT_EQ(request->newsListArray, rows) << c.name;
        EXPECT_EQ(request->ctime, 1449990000) << c.name;
        // Storing is still on here, so the copy survives because a failed reply is not stored, not
        // because storing was off.
        EXPECT_EQ(cache(), stored) << c.name;
    }

    // A failed transfer never reaches the parser and leaves the stored copy too.
    request->isAsk = false;
    request->startAFAsynHttpFormData({});
    fake.fail(net::UrlError::NotConnectedToInternet);
    process.runUntilIdle();
    // A text of its own, different from the one for an unreadable reply, which shows that the
    // transfer failed and not the parsing.
    EXPECT_EQ(request->errorMsg, "抱歉，无法与服务端连接");
    EXPECT_EQ(cache(), stored);
}

TEST_F(HttpNewsListTest, SkipsRowsThatCannotBeOpenedAndKeepsTheStoredPageWhenNoneIsLeft)
{
    request->needSavedDataInLocal = true;
    receive(listReply("normal_page.json"));
    const auto stored = cache();
    const auto rows = rowIds(*request);
    const auto good = nlohmann::json { { "funcstr", "42" }, { "title", "好" }, { "func", "news" } };

    // Takes JSON values and not strings, so that numbers and arrays can stand where texts belong.
    auto row = [](nlohmann::json funcstr, nlohmann::json title) { return nlohmann::json { { "funcstr", funcstr }, { "title", title } }; };
    // Each item lacks a usable id or a usable title. The explicit length in std::string("t\0", 2)
    // keeps the NUL, at which a plain literal would be cut. The lengths 513 and 2049 are one over
    // the limits that their names give.
    const std::pair<const char*, nlohmann::json> junk[] = {
        { "numbers for texts", row(5, 6) },
        { "no title", nlohmann::json { { "funcstr", "5" } } },
        { "no id", nlohmann::json { { "title", "t" } } },
        { "empty texts", row("", "") },
        { "a title ending in NUL", row("5", std::string("t\0", 2)) },
        { "an id with a NUL", row(std::string("5\0", 2), "t") },
        { "a title over 512 units", row("5", std::string(513, 't')) },
        { "a 3 MB title", row("5", std::string(3 << 20, 't')) },
        { "an id over 2048 units", row(std::string(2049, '5'), "t") },
        { "arrays", row(nlohmann::json::array({ "5" }), nlohmann::json::array({ "t" })) },
    };
    for (const auto& [name, item] : junk) {
        delegate->clear();
        receive(nlohmann::json { { "variable", { { "list", { item, item } }, { "ctime", 5 } } } }.dump());
        ASSERT_EQ(delegate->calls.size(), 1u) << name;
        // Rows were sent and none can be used, so the reply fails and both the screen and the
        // stored page stay. A list that is empty to begin with succeeds, as the end of this test
        // shows.
        EXPECT_FALSE(delegate->calls[0].finished) << name;
        EXPECT_EQ(request->resultCode, -1) << name;
        EXPECT_EQ(rowIds(*request), rows) << name;
        EXPECT_EQ(cache(), stored) << name;

        // Beside a usable row it is dropped, from the rows and from the stored page.
        delegate->clear();
        receive(nlohmann::json { { "variable", { { "list", { item, good } }, { "focus", { item, good } } } } }.dump());
        ASSERT_EQ(delegate->calls.size(), 1u) << name;
        EXPECT_TRUE(delegate->calls[0].finished) << name;
        EXPECT_EQ(rowIds(*request), std::vector<std::string> { "42" }) << name;
        EXPECT_EQ(funcstrs(request->roolArray), std::vector<std::string> { "42" }) << name;
        // The replay fills the same request again, so the checks after it see the rows of the
        // stored page and no longer those from the network.
        ASSERT_TRUE(request->readLocalList()) << name;
        EXPECT_EQ(rowIds(*request), std::vector<std::string> { "42" }) << name;
        EXPECT_EQ(funcstrs(request->roolArray), std::vector<std::string> { "42" }) << name;

        // Brings the rows and the stored page back to what `rows` and `stored` hold, since the
        // good row above replaced both. Without it the next case would compare against the wrong
        // state.
        receive(listReply("normal_page.json"));
    }

    // An empty page is a page: it is shown and stored.
    delegate->clear();
    receive(R"({"variable":{"list":[]}})");
    EXPECT_TRUE(delegate->calls.at(0).finished);
    EXPECT_TRUE(request->newsListArray.empty());
}

TEST_F(HttpNewsListTest, QuestionCategoriesWithoutAnIdAndANameKeepTheStoredOnes)
{
    auto& database = DataBaseOperations::shareInst();
    AskCatsEntity old;
    old.catid = "1";
    old.catname = "旧分类";
    // Filed under "12", the id that the key "topcid12_" gives, so the channel's replies work on
    // the same set.
    database.addNewAskCatsInfoAction_cid(old, "12");
    auto categories = [&] {
        std::vector<std::string> names;
        for (auto& category : database.getAskCatsInfoAction("12"))
            names.push_back(category->catid + ":" + category->catname);
        return names;
    };
    auto channel = makeList("topcid12_");
    channel->isAsk = true;

    // The cases run in order on one database. The first three hold no category with both an id and
    // a name, so the old one stays. In the last, the name sent as the number 3 is not taken, but
    // the id 5 is read as "5", and that single category replaces the old one.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        { R"([1, "x", null])", { "1:旧分类" } },
        { R"([{"catid": true, "catname": "三"}, {"catid": "3"}, {"catname": "三"}, {"catid": "3", "catname": ""}, {"catid": "", "catname": "三"}])", { "1:旧分类" } },
        { R"([{"catid": "3", "catname": "三\u0000"}, {"catid": {}, "catname": []}])", { "1:旧分类" } },
        { R"([{"catid": "3", "catname": 3}, {"catid": 5, "catname": "五"}])", { "5:五" } },
    };
    for (const auto& [cats, expected] : cases) {
        // The empty question list makes the reply readable. With an unreadable one the categories
        // would not be touched at all and the cases would show nothing.
        receive(channel, std::string(R"({"data":{"cats":)") + cats + R"(,"data":[],"pages":1,"news":[]}})");
        EXPECT_EQ(categories(), expected) << cats;
    }
}

TEST_F(HttpNewsListTest, AQuestionListThatCannotBeReadKeepsTheRowsTheStoredPageAndTheCategories)
{
    auto& database = DataBaseOperations::shareInst();
    auto categories = [&] { return database.getAskCatsInfoAction("12").size(); };
    auto channel = storedQuestionChannel();
    const auto stored = ListPageStore::shared().page("topcid12_");
    // Without this check two empty optionals would compare equal below and the test would pass
    // with nothing stored.
    ASSERT_TRUE(stored);
    const auto rows = channel->newsListArray;
    ASSERT_EQ(rows.size(), 2u);
    // Two to begin with, while a replacement would leave only category 9; the count alone shows
    // whether one took place.
    ASSERT_EQ(categories(), 2u);

    // Each carries a category that would replace the stored ones, were the reply read.
    auto reply = [](const std::string& list) {
        return R"({"data":{"cats":[{"catid":"9","catname":"新"}],"pages":1,"news":[],"data":)" + list + "}}";
    };
    // The first five have no array of questions to read. The others have one, but no row in it has
    // a usable question or content; a name with an answer is not enough.
    const std::pair<const char*, std::string> cases[] = {
        { "list an object", reply(R"({"0":{"question":"问","content":"内容"}})") },
        { "list a string", reply(R"("none")") },
        { "list null", reply("null") },
        { "no list", R"({"data":{"cats":[{"catid":"9","catname":"新"}],"pages":1}})" },
        { "data null", R"({"data":null})" },
        { "rows without fields", reply("[{},{}]") },
        { "rows null", reply("[null,null]") },
        { "numbers for texts", reply(R"([{"question":5,"content":6,"username":7}])") },
        { "null texts", reply(R"([{"question":null,"content":null}])") },
        { "empty texts", reply(R"([{"question":"","content":""}])") },
        { "a question with a NUL", reply(R"([{"question":"问\u0000"}])") },
        { "an answer alone", reply(R"([{"username":"读者","answer":"答复"}])") },
    };
    for (const auto& [name, body] : cases) {
        delegate->clear();
        receive(channel, body);
        ASSERT_EQ(delegate->calls.size(), 1u) << name;
        EXPECT_FALSE(delegate->calls[0].finished) << name;
        EXPECT_EQ(channel->resultCode, -1) << name;
        EXPECT_EQ(channel->errorMsg, "数据请求失败") << name;
        EXPECT_EQ(channel->newsListArray, rows) << name;
        EXPECT_EQ(ListPageStore::shared().page("topcid12_"), stored) << name;
        EXPECT_EQ(categories(), 2u) << name;
    }
}

TEST_F(HttpNewsListTest, AQuestionListSkipsRowsWithoutAQuestionOrContentAndAnEmptyOneKeepsTheStoredPage)
{
    auto channel = storedQuestionChannel();
    const auto stored = ListPageStore::shared().page("topcid12_");
    ASSERT_TRUE(stored);

    // Unusable rows beside usable ones are dropped, from the rows and from the stored page; a
    // question or a content alone is enough.
    auto questions = [](const HttpNewsList& list) {
        // Meant for lists of questions only: questionAt gives null for a news row and is
        // dereferenced here.
        std::vector<std::string> texts;
        for (size_t i = 0; i < list.newsListArray.size(); ++i)
            texts.push_back(questionAt(list, i)->question + "|" + questionAt(list, i)->content);
        return texts;
    };
    // Question and content joined by a bar, so an empty side shows which of the two was missing.
    const std::vector<std::string> expected { "问一|", "|只有内容" };
    // Six rows go in: an empty object, a question, a bare number, an object of wrong kinds, a
    // content alone and a question of 513 units. Only the second and the fifth are left.
    receive(channel, R"({"data":{"pages":1,"data":[{}, {"question":"问一"}, 5, {"question":7,"content":[]},
        {"content":"只有内容"}, {"question":")" + std::string(513, 'x') + R"("}]}})");
    ASSERT_TRUE(delegate->calls.back().finished);
    EXPECT_EQ(questions(*channel), expected);
    ASSERT_TRUE(channel->readLocalList());
    EXPECT_EQ(questions(*channel), expected);
    const auto mended = ListPageStore::shared().page("topcid12_");
    ASSERT_TRUE(mended);
    // Searches the stored text itself. The replayed rows would not tell whether the overlong
    // question was dropped when storing or only when reading.
    EXPECT_EQ(mended->find(std::string(513, 'x')), std::string::npos);

    // An empty first page is shown, and the stored page stays for the next start.
    delegate->clear();
    receive(channel, R"({"data":{"cats":[],"data":[],"pages":1,"news":[]}})");
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(delegate->calls[0].finished);
    EXPECT_TRUE(channel->newsListArray.empty());
    // Compared with the two-question page, because that one has replaced the fixture's page in the
    // store.
    EXPECT_EQ(ListPageStore::shared().page("topcid12_"), mended);
}

TEST_F(HttpNewsListTest, KeepsOnlyStylesOneToThree)
{
    EXPECT_EQ(HttpNewsList::style(1), 1);
    EXPECT_EQ(HttpNewsList::style(3), 3);
    EXPECT_EQ(HttpNewsList::style(0), 0);
    EXPECT_EQ(HttpNewsList::style(4), 0);
    EXPECT_EQ(HttpNewsList::style(-1), 0);
}

TEST_F(HttpNewsListTest, GroupsDayModeRowsByDayAcrossPagesAndStartsAgainOnPageOne)
{
    request->messageTree = true;
    request->needSavedDataInLocal = true;
    receive(timeline({ { "a", "2015-05-02 10:00:00" }, { "b", "2015-05-01 23:00:00" }, { "c", "2015-05-01 08:00:00" } }));
    // page decides whether the day groups go on or start again, so it has to be set before the
    // reply is read.
    request->page = 2;
    // Keeps page two out of the store. The replay at the end of this test counts on the stored
    // copy still being the first page.
    request->needSavedDataInLocal = false;
    receive(timeline({ { "d", "2015-05-01 07:00:00" }, { "e", "2015-04-30 22:00:00" } }));

    // Days stand in the order in which their first row came. The first row of page two belongs to
    // 2015-05-01, which is already listed, so only 2015-04-30 is added.
    EXPECT_EQ(request->timeArray, (std::vector<std::string> { "2015-05-02", "2015-05-01", "2015-04-30" }));
    // b and c came with page one, d with page two: a later row joins the end of its day's group.
    EXPECT_EQ(funcstrs(request->timeDic["2015-05-01"]), (std::vector<std::string> { "b", "c", "d" }));
    EXPECT_EQ(funcstrs(request->timeDic["2015-04-30"]), std::vector<std::string> { "e" });
    EXPECT_EQ(rowIds(*request), (std::vector<std::string> { "d", "e" })); // this page's rows only
    EXPECT_TRUE(request->timeInArrayAction("2015-05-02"));
    EXPECT_FALSE(request->timeInArrayAction("2015-05-03"));
    EXPECT_EQ(newsAt(*request, 0)->ntime, "2015-05-01 07:00:00");
    EXPECT_FALSE(newsAt(*request, 0)->ndate.has_value()); // day rows carry no date
    EXPECT_EQ(request->newsstyle, 0); // 4
    EXPECT_EQ(request->ctime, 77);

    // Page 1 again, from the network and from the stored copy, starts both afresh.
    request->page = 1;
    receive(timeline({ { "f", "2015-05-03 09:00:00" } }));
    EXPECT_EQ(request->timeArray, std::vector<std::string> { "2015-05-03" });
    EXPECT_EQ(request->timeDic.size(), 1u);

    // Storing was off when f arrived, so the copy is still the page with a, b and c. Its two days
    // take the place of f's day and are not added to it.
    ASSERT_TRUE(request->readLocalList());
    EXPECT_EQ(request->timeArray, (std::vector<std::string> { "2015-05-02", "2015-05-01" }));
    EXPECT_EQ(funcstrs(request->timeDic["2015-05-01"]), (std::vector<std::string> { "b", "c" }));
    EXPECT_EQ(request->timeDic.size(), 2u);
}

TEST_F(HttpNewsListTest, GroupsRowsWithoutAFullTimeUnderWhatTheirTimeHas)
{
    request->messageTree = true;
    receive(listReply("timeline_no_time.json"));

    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(delegate->calls[0].finished);
    // All eight rows are listed, with a full time or without one; a missing time affects only the
    // group.
    EXPECT_EQ(request->newsListArray.size(), 8u);
    // Ten UTF-16 units, never bytes: "2015年12月13" keeps its last character whole.
    EXPECT_EQ(request->timeArray, (std::vector<std::string> { "", "2015-12", "2015-12-13", "20151213", "2015年12月13" }));
    // Rows whose time gives an empty key share one group, in the order in which they came.
    EXPECT_EQ(funcstrs(request->timeDic[""]), (std::vector<std::string> { "1", "2", "5", "8" }));
    EXPECT_EQ(funcstrs(request->timeDic["2015-12"]), std::vector<std::string> { "3" });
    EXPECT_EQ(funcstrs(request->timeDic["20151213"]), std::vector<std::string> { "6" });
    EXPECT_EQ(request->newsstyle, 3);
}

TEST_F(HttpNewsListTest, ReadsAQuestionListAndStoresItsCategoriesUnderTheChannel)
{
    auto& database = DataBaseOperations::shareInst();
    AskCatsEntity old;
    old.catid = "1";
    old.catname = "旧分类";
    database.addNewAskCatsInfoAction_cid(old, "12");
    // The same category under a second id, to show later that a reply replaces only the categories
    // of its own channel.
    database.addNewAskCatsInfoAction_cid(old, "13");

    // The id is what stands between "topcid" and the underscore, here 12; the text after the
    // underscore plays no part in it. Other tests pair such a key with an address for cid=3 and
    // still find the categories under 12.
    auto channel = makeList("topcid12_学校");
    channel->url = "http://api.test/kavu/ask.php?m=index&cid=12&page=1";
    channel->isAsk = true;
    receive(channel, listReply("questions.json"));

    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(delegate->calls[0].finished);
    auto categories = [&](const std::string& cid) {
        std::vector<std::string> names;
        for (auto& category : database.getAskCatsInfoAction(cid))
            names.push_back(category->catid + ":" + category->catname);
        return names;
    };
    // The reply's categories replace the old one instead of joining it, while channel 13 keeps its
    // own.
    EXPECT_EQ(categories("12"), (std::vector<std::string> { "3:交通出行", "5:教育医疗" }));
    EXPECT_EQ(categories("13"), std::vector<std::string> { "1:旧分类" });

    ASSERT_EQ(channel->newsListArray.size(), 2u);
    auto first = questionAt(*channel, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->question, "东湖区的公交线路什么时候调整？");
    EXPECT_EQ(first->username, "海边的风");
    EXPECT_EQ(first->imgs.size(), 2u);
    EXPECT_EQ(first->answer_username, "市交通局");
    EXPECT_EQ(questionAt(*channel, 1)->userid, "88");
    // A question reply overwrites page: it was 1 when the request went out and is 3 now. The
    // caller has to set it again before asking for another page, as this test does below.
    EXPECT_EQ(channel->page, 3);
    ASSERT_EQ(channel->roolArray.size(), 1u);
    // Top items of a question list also take author, icon and showdate, which those of a news page
    // leave at their defaults.
    EXPECT_EQ(channel->roolArray[0]->author, "本报记者");
    EXPECT_EQ(channel->roolArray[0]->iconStr, "热点");
    EXPECT_EQ(channel->roolArray[0]->showdate, 1);
    EXPECT_TRUE(channel->roolArray[0]->ndate.has_value());
    EXPECT_EQ(channel->roolArray[0]->intFunc, 23);

    // A second page without questions adds nothing and keeps the top items.
    channel->page = 2;
    receive(channel, R"({"data":{"data":[],"pages":3,"news":[]}})");
    EXPECT_TRUE(channel->newsListArray.empty());
    EXPECT_EQ(channel->roolArray.size(), 1u);
    // This reply has no "cats" at all, and that leaves the stored categories alone.
    EXPECT_EQ(categories("12").size(), 2u);

    // The user's own questions file their categories under "userid" and the id.
    auto mine = makeList("userid7_");
    mine->isAsk = true;
    receive(mine, listReply("questions.json"));
    EXPECT_EQ(categories("userid7").size(), 2u);
    EXPECT_EQ(categories("12").size(), 2u);
}

TEST_F(HttpNewsListTest, ReplaysTheStoredFirstPageThroughTheDelegateBeforeReturning)
{
    // With nothing stored the answer is false and the delegate hears nothing.
    EXPECT_FALSE(request->readLocalList());
    EXPECT_TRUE(delegate->calls.empty());

    request->needSavedDataInLocal = true;
    receive(listReply("normal_page.json"));
    auto network = request->newsListArray;
    auto top = request->roolArray;

    // A new launch: the page is read back from its own file, not from the settings.
    base::UserDefaults::standard().reload();
    EXPECT_TRUE(base::UserDefaults::standard().object(HttpNewsList::kCacheKey).isNull());
    // A second list object with the same key. It has only the key in common with the first, so its
    // rows can come from nowhere but the store.
    auto screen = makeList("topcid3_");
    delegate->clear();
    ASSERT_TRUE(screen->readLocalList());
    // The loop has not been run since the clear, so this call was made inside readLocalList.
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(delegate->calls[0].finished);
    EXPECT_EQ(delegate->seen[0].rows, 22u);
    ASSERT_EQ(screen->newsListArray.size(), network.size());
    for (size_t i = 0; i < network.size(); ++i) {
        // Blocks are compared as BlockUnit on both sides. A comparison through NewsUnit references
        // is chosen by their static type and could pass over fields that only a block has, such as
        // its position.
        auto block = std::dynamic_pointer_cast<BlockUnit>(newsAt(*screen, i));
        if (block)
            EXPECT_EQ(*block, *std::dynamic_pointer_cast<BlockUnit>(newsAt(*request, i))) << i;
        else
            EXPECT_EQ(*newsAt(*screen, i), *newsAt(*request, i)) << i;
    }
    ASSERT_EQ(screen->roolArray.size(), top.size());
    EXPECT_EQ(*screen->roolArray[0], *top[0]);
    EXPECT_EQ(screen->ctime, 1449990000);
    EXPECT_EQ(fake.requests().size(), 1u); // the replay sent nothing

    // Another list has no copy yet.
    delegate->clear();
    EXPECT_FALSE(makeList("topcid4_")->readLocalList());
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(HttpNewsListTest, KeepsOneStoredCopyPerListReplacedByItsNextFirstPage)
{
    request->needSavedDataInLocal = true;
    receive(listReply("normal_page.json"));
    // The page is stored under the whole key, text after the underscore included, whereas the
    // question categories use only the id within it.
    auto other = makeList("topcid4_体育");
    other->needSavedDataInLocal = true;
    receive(other, listReply("last_page.json"));
    EXPECT_TRUE(hasPage("topcid3_"));
    EXPECT_TRUE(hasPage("topcid4_体育"));

    // Later pages are not stored; the next first page replaces the copy.
    request->needSavedDataInLocal = false;
    receive(R"({"variable":{"list":[{"funcstr":"p2","title":"t"}]}})");
    auto afterPage2 = makeList("topcid3_");
    ASSERT_TRUE(afterPage2->readLocalList());
    // 22 rows are the fixture's first page with its two blocks, so the single row "p2" did not get
    // into the store.
    EXPECT_EQ(afterPage2->newsListArray.size(), 22u);
    request->needSavedDataInLocal = true;
    receive(R"({"variable":{"list":[{"funcstr":"new","title":"t"}]}})");

    auto replay = makeList("topcid3_");
    ASSERT_TRUE(replay->readLocalList());
    EXPECT_EQ(rowIds(*replay), std::vector<std::string> { "new" });
    auto otherReplay = makeList("topcid4_体育");
    ASSERT_TRUE(otherReplay->readLocalList());
    EXPECT_EQ(otherReplay->newsListArray.size(), 4u);

    // A copy that cannot be rebuilt, or that its mode cannot read, is no copy.
    delegate->clear();
    // Both texts are put into the store directly, past the list's own checks: the first is JSON
    // but no object, the second is cut off.
    ASSERT_TRUE(ListPageStore::shared().store("topcid5_", "[1, 2]"));
    ASSERT_TRUE(ListPageStore::shared().store("topcid6_", "{\"variable\":"));
    EXPECT_FALSE(makeList("topcid5_")->readLocalList());
    EXPECT_FALSE(makeList("topcid6_")->readLocalList());
    auto asQuestions = makeList("topcid3_");
    // The stored page is good; only the mode keeps it from being read. In all three cases the
    // delegate hears nothing, unlike the replay of an article, which reports a broken text as a
    // failure.
    asQuestions->isAsk = true;
    EXPECT_FALSE(asQuestions->readLocalList());
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(HttpNewsListTest, AHundredThousandRowFirstPageIsShownButLeavesTheStoredCopyAndSettingsAsTheyWere)
{
    request->needSavedDataInLocal = true;
    receive(listReply("last_page.json"));
    const auto before = cache();
    // Makes sure that there is a copy, since the comparison after the relaunch would also hold
    // between two empty values.
    ASSERT_TRUE(before);

    std::string body = R"({"variable":{"list":[)";
    // The comma goes before each row but the first, so the array has none trailing. A row takes
    // about 33 bytes, which makes the body some 3.3 million bytes long.
    for (int i = 0; i < 100000; ++i)
        body += (i ? "," : "") + std::string(R"({"funcstr":"n)") + std::to_string(i) + R"(","title":"t"})";
    body += "]}}";
    receive(body);
    // The limit on a stored page does not shorten what is shown: all the rows are in the list.
    EXPECT_EQ(request->newsListArray.size(), 100000u);

    // The page is over what one stored page may hold: the next start reads the copy before, and
    // the settings file holds no list at all.
    process.relaunch(1450086400.0);
    EXPECT_EQ(cache(), before);
    auto replay = makeList("topcid3_");
    ASSERT_TRUE(replay->readLocalList());
    EXPECT_EQ(replay->newsListArray.size(), 4u);
    EXPECT_TRUE(base::UserDefaults::standard().object("NewsTableCache").isNull());
    // With an error_code file_size does not throw when the file is absent. The check below then
    // counts the size as 0, so having no settings file passes as well.
    std::error_code error;
    auto settingsBytes = std::filesystem::file_size(base::Paths::library() / "Preferences" / "defaults.json", error);
    EXPECT_LT(error ? 0 : settingsBytes, 64u * 1024);
}

TEST_F(HttpNewsListTest, ReplayingTheStoredPageClearsALevelLeftByAGate)
{
    request->needSavedDataInLocal = true;
    receive(listReply("normal_page.json"));
    request->needSavedDataInLocal = false;
    receive(listReply("need_login.json"));
    ASSERT_EQ(request->errorLevel, "need_login");

    // The screen redraws from its stored copy: that is a list, not another gate.
    delegate->clear();
    ASSERT_TRUE(request->readLocalList());
    ASSERT_EQ(delegate->calls.size(), 1u);
    // Read from the delegate's record: the level has to be gone before the delegate is called, or
    // the screen would take the replayed list for another gate.
    EXPECT_EQ(delegate->seen[0].errorLevel, "");
    EXPECT_EQ(delegate->seen[0].rows, 22u);

    // Even a replay that finds nothing leaves no stale gate behind.
    auto empty = makeList("topcid8_");
    // Set by hand in place of a gate reply, on a key that has no stored page.
    empty->errorLevel = "no_rights";
    EXPECT_FALSE(empty->readLocalList());
    EXPECT_EQ(empty->errorLevel, "");
}
