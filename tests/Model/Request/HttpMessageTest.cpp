/*
 * Hands reply bodies straight to HttpMessage::handleResult and checks the result in the request's
 * own fields, the outcomes the delegate recorded, the inbox read back through MyMessageUnit, and
 * the number stored under HttpMessage::kMidKey. The inbox and that number live in UserDefaults and
 * outlast a single call, so a test sets them before the reply it checks, and later replies in the
 * same test build on earlier ones. messageArray holds just what the last good reply added, while
 * the inbox also holds what came before.
 */
#include "Model/Request/HttpMessage.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/UserDefaults.h"
#include "support/RecordingDelegate.h"
#include "support/TestData.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string inboxReply(const std::string& name)
{
    return testsupport::fixtureText("message", name);
}

using testsupport::RecordingDelegate;

std::shared_ptr<MyMessageUnit> stored(const std::string& strId, int32_t mid)
{
    auto message = std::make_shared<MyMessageUnit>();
    message->strId = strId;
    message->content = "旧消息 " + strId;
    message->collectUrl = "";
    message->mid = mid;
    return message;
}

std::vector<std::string> inboxIds()
{
    std::vector<std::string> ids;
    for (auto& message : MyMessageUnit::getAllMessage())
        ids.push_back(message->strId);
    return ids;
}

class HttpMessageTest : public ::testing::Test {
protected:
    HttpMessageTest() { request->delegate = delegate; }

    void logIn(int32_t uid)
    {
        auto user = std::make_shared<LoginUnit>();
        user->uid = uid;
        ASSERT_TRUE(LoginHttp::resetActiveUser({ user }));
    }

    base::UserDefaults& defaults() { return base::UserDefaults::standard(); }

    // Declared first so that it is built before the delegate and the request and destroyed after
    // them.
    testsupport::TestProcess process;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<HttpMessage> request = std::make_shared<HttpMessage>();
};

}

TEST_F(HttpMessageTest, PutsNewMessagesInFrontOfTheInboxInReplyOrderAndRaisesTheNumberSeen)
{
    // The stored number 50 lies below the reply's 57, so both the merge and the raise show: 9001
    // and 9000 go in front of 8000, and 50 becomes 57.
    MyMessageUnit::reSetMessageArray({ stored("8000", 40) });
    defaults().set(HttpMessage::kMidKey, 50);

    request->handleResult(inboxReply("two_new.json"));
    EXPECT_EQ(delegate->outcomes(), std::vector<bool> { true });
    EXPECT_EQ(request->resultCode, 0);

    ASSERT_EQ(request->messageArray.size(), 2u); // the item that is not an object is skipped
    auto& notice = *request->messageArray[0];
    EXPECT_EQ(notice.strId, "9001");
    EXPECT_EQ(notice.content, "您的提问有了新回复");
    EXPECT_EQ(notice.mtype, "news");
    EXPECT_EQ(notice.time, SystemUtils::dateByString("2016-03-05 08:07:09"));
    EXPECT_EQ(notice.mid, 57);
    EXPECT_EQ(notice.func, "notice");
    EXPECT_EQ(notice.userid, 0); // nobody is logged in
    EXPECT_FALSE(notice.isRead);
    auto& broadcast = *request->messageArray[1];
    EXPECT_EQ(broadcast.strId, "9000"); // a number as its text
    EXPECT_EQ(broadcast.mtype, "zt");
    EXPECT_EQ(broadcast.time, SystemUtils::dateByString("2016-03-04 20:00"));
    EXPECT_EQ(broadcast.mid, 56);
    EXPECT_EQ(broadcast.func, ""); // other kinds are for everybody
    EXPECT_EQ(broadcast.userid, 0);

    // Written at once: a relaunch finds the merged inbox and the new number.
    defaults().reload();
    EXPECT_EQ(inboxIds(), (std::vector<std::string> { "9001", "9000", "8000" }));
    EXPECT_EQ(defaults().integer(HttpMessage::kMidKey), 57);
}

TEST_F(HttpMessageTest, AWebMessageKeepsItsAddress)
{
    request->handleResult(R"({"variable":{"list":[
        {"id":"","title":"读者节","m":"web","url":"http://127.0.0.1:8080/web/a.html","mid":3},
        {"id":"5","title":"没有地址","m":"web","mid":2}]}})");
    ASSERT_EQ(request->messageArray.size(), 2u);
    EXPECT_EQ(request->messageArray[0]->url, "http://127.0.0.1:8080/web/a.html");
    EXPECT_EQ(request->messageArray[1]->url, "");
}

TEST_F(HttpMessageTest, AMessageNumberBeyondTheRangeIsNoNumberAndLeavesTheNumberSeen)
{
    // Each pair is the raw JSON for mid and the number the message should get. The inner quotes
    // send the number as text, which is read too, so the text 61 gives 61. One past the largest
    // int32_t, 2147483648, gives 0, and so does -3.
    const std::pair<const char*, int32_t> cases[] = {
        { "2147483648", 0 }, { "1e12", 0 }, { "\"99999999999999999999\"", 0 }, { "-3", 0 },
        { "2147483647", 2147483647 }, { "\"61\"", 61 },
    };
    // Each reply needs an id of its own; with a repeated id the inbox would already hold the
    // message and messageArray would be empty.
    int id = 0;
    for (const auto& [mid, expected] : cases) {
        defaults().set(HttpMessage::kMidKey, 60);
        request->handleResult(std::string(R"({"variable":{"list":[{"id":")") + std::to_string(++id) + R"(","title":"t","mid":)" + mid + "}]}}");
        ASSERT_EQ(request->messageArray.size(), 1u) << mid;
        EXPECT_EQ(request->messageArray[0]->mid, expected) << mid;
        // The number seen is put back to 60 on each pass and moves only for a larger one: 61
        // replaces 60, while a message that got 0 leaves 60.
        EXPECT_EQ(defaults().integer(HttpMessage::kMidKey), expected > 60 ? expected : 60) << mid;
    }
}

TEST_F(HttpMessageTest, AddressesANoticeToTheLoggedInUserAndNeverLowersTheNumberSeen)
{
    logIn(7);
    defaults().set(HttpMessage::kMidKey, 100);

    request->handleResult(inboxReply("two_new.json"));
    ASSERT_EQ(request->messageArray.size(), 2u);
    EXPECT_EQ(request->messageArray[0]->userid, 7);
    EXPECT_EQ(request->messageArray[1]->userid, 0);
    EXPECT_EQ(defaults().integer(HttpMessage::kMidKey), 100);

    ASSERT_EQ(MyMessageUnit::filterUserMsg(7).size(), 2u);
    ASSERT_EQ(MyMessageUnit::filterUserMsg(8).size(), 1u); // the broadcast only
}

TEST_F(HttpMessageTest, SkipsTheMessagesTheInboxAlreadyHolds)
{
    // The reply's first message, of the same kind, for everybody.
    auto known = stored("9001", 57);
    known->mtype = "news";
    MyMessageUnit::reSetMessageArray({ known });

    // 9001 is dropped as known, so 9000 is the first new message and its 56 becomes the number
    // seen, though the reply also carries 57.
    request->handleResult(inboxReply("two_new.json"));
    ASSERT_EQ(request->messageArray.size(), 1u);
    EXPECT_EQ(request->messageArray[0]->strId, "9000");
    EXPECT_TRUE(MyMessageUnit::isExistsInMessage(*request->messageArray[0])); // now in the inbox too
    EXPECT_EQ(inboxIds(), (std::vector<std::string> { "9000", "9001" }));
    EXPECT_EQ(defaults().integer(HttpMessage::kMidKey), 56); // the first new message's number

    // A reply of known messages only leaves the inbox and the number as they were.
    request->handleResult(inboxReply("two_new.json"));
    EXPECT_TRUE(request->messageArray.empty());
    EXPECT_EQ(inboxIds(), (std::vector<std::string> { "9000", "9001" }));
    EXPECT_EQ(delegate->outcomes(), (std::vector<bool> { true, true }));
}

TEST_F(HttpMessageTest, TakesAnEmptyOrNullServerTextAsSuccessAndSkipsAMessageWithoutId)
{
    // The only item has a null id: nothing would tell it from the next fetch's copy of it.
    request->handleResult(inboxReply("null_text.json"));
    EXPECT_EQ(delegate->outcomes(), std::vector<bool> { true });
    EXPECT_TRUE(request->messageArray.empty());

    for (const char* body : { R"({"Message": {"messagestr": ""}, "variable": {}})", R"({"variable": {"list": "none"}})", "{}" }) {
        request->handleResult(body);
        EXPECT_EQ(request->resultCode, 0) << body;
        EXPECT_TRUE(request->messageArray.empty()) << body;
    }
    EXPECT_TRUE(inboxIds().empty());
}

TEST_F(HttpMessageTest, SkipsItemsWithoutWhatAMessageNeedsOrWithIdsOfTheWrongKind)
{
    // Each pair is one item and the strId it should end up with, or nullptr when it must be
    // skipped. The empty id passes for the web item, which brings an address, but not for the
    // plain one. Accepted ids have to differ from each other, as the inbox carries over from one
    // case to the next.
    const std::pair<const char*, const char*> cases[] = {
        { R"({"id":"7","title":"有编号"})", "7" },
        { R"({"id":8,"title":"数字编号"})", "8" },
        { R"({"id":"","title":"网页","m":"web","url":"http://127.0.0.1/a.html"})", "" },
        { R"({"title":"没有编号"})", nullptr },
        { R"({"id":"","title":"空编号"})", nullptr },
        { R"({"id":"9"})", nullptr },
        { R"({"id":"10","title":""})", nullptr },
        { R"({"id":1e308,"title":"浮点"})", nullptr },
        { R"({"id":"1e+308","title":"浮点文字"})", nullptr },
        { R"({"id":-9223372036854775808,"title":"负数"})", nullptr },
        { R"({"id":"-9223372036854775808","title":"负数文字"})", nullptr },
        { R"({"id":{"a":1},"title":"对象"})", nullptr },
        { R"({"id":"11","title":"坏日期","ntime":"-9223372036854775808"})", "11" },
    };
    for (const auto& [item, id] : cases) {
        request->handleResult(std::string(R"({"variable":{"list":[)") + item + "]}}");
        EXPECT_EQ(request->resultCode, 0) << item;
        if (!id) {
            EXPECT_TRUE(request->messageArray.empty()) << item;
            continue;
        }
        ASSERT_EQ(request->messageArray.size(), 1u) << item;
        EXPECT_EQ(request->messageArray[0]->strId, id) << item;
    }
    // Looks at the message of the last case, so the item with the bad date has to stay at the end
    // of the table: a skipped item there would leave messageArray empty and index 0 out of range.
    EXPECT_FALSE(request->messageArray[0]->time) << "a date that is no date is none";

    // Fetched again and again, the same reply adds nothing.
    const auto before = inboxIds();
    // 7 is in the inbox from the first case, and the item with a null id is skipped outright; if
    // it were stored, it could add a copy on each of the three fetches.
    for (int fetch = 0; fetch < 3; ++fetch)
        request->handleResult(R"({"variable":{"list":[{"id":"7","title":"有编号"},{"id":null,"title":"无编号"}]}})");
    EXPECT_EQ(inboxIds(), before);
}

TEST_F(HttpMessageTest, TheInboxKeepsItsNewestMessagesOnly)
{
    std::string list;
    // The reply lists id 1 first, as the newest, and runs 50 past the limit, so ids 1 to
    // kMaxStored fill the inbox exactly and neither the last 50 nor the stored message has room.
    for (size_t id = 1; id <= MyMessageUnit::kMaxStored + 50; ++id)
        list += (list.empty() ? "" : ",") + std::string(R"({"id":")") + std::to_string(id) + R"(","title":"消息"})";
    MyMessageUnit::reSetMessageArray({ stored("old", 1) });
    request->handleResult(R"({"variable":{"list":[)" + list + "]}}");
    EXPECT_EQ(request->messageArray.size(), MyMessageUnit::kMaxStored);
    const auto ids = inboxIds();
    ASSERT_EQ(ids.size(), MyMessageUnit::kMaxStored);
    EXPECT_EQ(ids.front(), "1");
    EXPECT_EQ(ids.back(), std::to_string(MyMessageUnit::kMaxStored)) << "the oldest went, the stored one among them";
}

TEST_F(HttpMessageTest, ADamagedInboxOrLoginRecordIsKeptAsideAndSaidSo)
{
    // Well-formed JSON, but neither element is a usable record: one names an unknown class and the
    // other is a bare number. Both keys get the same bytes so that the copies can be compared with
    // one string below.
    const std::string damaged = R"([{"$class": "Nothing known"}, 3])";
    for (const char* key : { MyMessageUnit::kStoreKey, ActiveUser::kStoredUsersKey })
        defaults().set(key, base::Value::Data(damaged.begin(), damaged.end()));

    // Capturing has to start before the first read, because it is reading the records that moves
    // them aside and writes the notices.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(MyMessageUnit::getAllMessage().empty());
    EXPECT_FALSE(ActiveUser::get());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("moved the unreadable inbox under MY_MESSAGE aside"), std::string::npos) << said;
    EXPECT_NE(said.find("moved the unreadable login record under LOGIN_MEASSGE aside"), std::string::npos) << said;
    EXPECT_TRUE(defaults().data(MyMessageUnit::kStoreKey).empty());
    EXPECT_TRUE(defaults().data(ActiveUser::kStoredUsersKey).empty());

    // The copies are files beside the defaults file with .corrupt- in their names. Other files
    // there are passed over, and the count of 2 makes sure that one record's copy has not replaced
    // the other's.
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(defaults().file().parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") == std::string::npos)
            continue;
        ++kept;
        std::ifstream in(entry.path());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged) << name;
    }
    EXPECT_EQ(kept, 2);

    // The inbox goes on from empty.
    request->handleResult(inboxReply("two_new.json"));
    EXPECT_EQ(inboxIds().size(), 2u);
}

TEST_F(HttpMessageTest, FailsARefusedOrUnreadableReplyAndLeavesTheInboxAsItWas)
{
    MyMessageUnit::reSetMessageArray({ stored("8000", 40) });
    defaults().set(HttpMessage::kMidKey, 40);
    request->handleResult(inboxReply("two_new.json"));
    ASSERT_EQ(request->messageArray.size(), 2u);
    // Taken after the good reply, so the comparison at the end covers the merged inbox of three
    // messages and not just the one stored first.
    const auto before = defaults().object(MyMessageUnit::kStoreKey);

    struct Case {
        std::string body;
        const char* errorMsg;
    };
    // A refusal has its own text, while a body that cannot be read, an empty one or one with an
    // array at the top gets the general one.
    for (const auto& [body, errorMsg] : { Case { inboxReply("refused.json"), "参数错误" }, Case { inboxReply("not_json.html"), "数据请求失败" },
             Case { "", "数据请求失败" }, Case { R"([{"id": "1"}])", "数据请求失败" } }) {
        request->handleResult(body);
        EXPECT_EQ(request->resultCode, -1) << body;
        EXPECT_EQ(request->errorMsg, errorMsg) << body;
        EXPECT_EQ(request->messageArray.size(), 2u) << body; // the last good reply's
    }
    EXPECT_EQ(delegate->outcomes(), (std::vector<bool> { true, false, false, false, false }));
    EXPECT_EQ(defaults().object(MyMessageUnit::kStoreKey), before);
    EXPECT_EQ(defaults().integer(HttpMessage::kMidKey), 57);
}

TEST_F(HttpMessageTest, ReadsNoFurtherThanTheNewestItemsTheInboxKeeps)
{
    // A reply of more items than the inbox keeps, whose newest ones are all stored already: the
    // older ones past them could not stay, and must not go in front of the newer ones.
    auto reply = [](size_t count) {
        std::string list;
        for (size_t id = 1; id <= count; ++id)
            list += (list.empty() ? "" : ",") + std::string(R"({"id":")") + std::to_string(id) + R"(","title":"消息)" + std::to_string(id) + R"("})";
        return R"({"variable":{"list":[)" + list + "]}}";
    };
    request->handleResult(reply(MyMessageUnit::kMaxStored));
    ASSERT_EQ(inboxIds().size(), MyMessageUnit::kMaxStored);

    // This reply repeats the ids of the first and adds 300 that the inbox has never seen, so an
    // empty messageArray shows that reading stopped at the limit and not that each item was known.
    request->handleResult(reply(MyMessageUnit::kMaxStored + 300));
    EXPECT_EQ(request->resultCode, 0);
    EXPECT_TRUE(request->messageArray.empty());
    const auto ids = inboxIds();
    ASSERT_EQ(ids.size(), MyMessageUnit::kMaxStored);
    EXPECT_EQ(ids.front(), "1");
    EXPECT_EQ(ids.back(), std::to_string(MyMessageUnit::kMaxStored));
}

TEST_F(HttpMessageTest, KeepsOfATitleWhatTheInboxStores)
{
    // The title is 7.8 million bytes long. Both the message in messageArray and the one read back
    // from the inbox must equal storedContent of it, so what the request hands out does not differ
    // from what is stored.
    const std::string title(7'800'000, 'x');
    request->handleResult(R"({"variable":{"list":[{"id":"1","title":")" + title + R"(","m":"news"}]}})");
    ASSERT_EQ(request->messageArray.size(), 1u);
    EXPECT_EQ(request->messageArray[0]->content, MyMessageUnit::storedContent(title));
    const auto all = MyMessageUnit::getAllMessage();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->content, MyMessageUnit::storedContent(title));
    EXPECT_LE(defaults().data(MyMessageUnit::kStoreKey).size(), MyMessageUnit::kMaxStoredBytes);
}
