#include "Model/Request/HttpMessage.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/UserDefaults.h"
#include "support/RecordingDelegate.h"
#include "support/TestData.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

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

    testsupport::TestProcess process;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<HttpMessage> request = std::make_shared<HttpMessage>();
};

}

TEST_F(HttpMessageTest, PutsNewMessagesInFrontOfTheInboxInReplyOrderAndRaisesTheNumberSeen)
{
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
    const std::pair<const char*, int32_t> cases[] = {
        { "2147483648", 0 }, { "1e12", 0 }, { "\"99999999999999999999\"", 0 }, { "-3", 0 },
        { "2147483647", 2147483647 }, { "\"61\"", 61 },
    };
    int id = 0;
    for (const auto& [mid, expected] : cases) {
        defaults().set(HttpMessage::kMidKey, 60);
        request->handleResult(std::string(R"({"variable":{"list":[{"id":")") + std::to_string(++id) + R"(","title":"t","mid":)" + mid + "}]}}");
        ASSERT_EQ(request->messageArray.size(), 1u) << mid;
        EXPECT_EQ(request->messageArray[0]->mid, expected) << mid;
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

TEST_F(HttpMessageTest, TakesAnEmptyOrNullServerTextAsSuccessAndANullIdAsEmpty)
{
    request->handleResult(inboxReply("null_text.json"));
    EXPECT_EQ(delegate->outcomes(), std::vector<bool> { true });
    ASSERT_EQ(request->messageArray.size(), 1u);
    EXPECT_EQ(request->messageArray[0]->strId, "");
    EXPECT_EQ(request->messageArray[0]->time, SystemUtils::dateByString("2016-03-06"));

    for (const char* body : { R"({"Message": {"messagestr": ""}, "variable": {}})", R"({"variable": {"list": "none"}})", "{}" }) {
        request->handleResult(body);
        EXPECT_EQ(request->resultCode, 0) << body;
        EXPECT_TRUE(request->messageArray.empty()) << body;
    }
    EXPECT_EQ(inboxIds(), std::vector<std::string> { "" });
}

TEST_F(HttpMessageTest, FailsARefusedOrUnreadableReplyAndLeavesTheInboxAsItWas)
{
    MyMessageUnit::reSetMessageArray({ stored("8000", 40) });
    defaults().set(HttpMessage::kMidKey, 40);
    request->handleResult(inboxReply("two_new.json"));
    ASSERT_EQ(request->messageArray.size(), 2u);
    const auto before = defaults().object(MyMessageUnit::kStoreKey);

    struct Case {
        std::string body;
        const char* errorMsg;
    };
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
