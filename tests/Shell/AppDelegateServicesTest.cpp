/*
 * Exercises the app delegate's server requests, avatar upload, WeChat sign-in, message matching
 * and screen opening against a fake transport. The fixture launches the app, answers the two
 * requests of the launch and notes how many were sent, so a test can count its own requests or
 * address them by index from that mark. A typical test stores users, calls an action, inspects the
 * last request and answers it with a canned body. The outcome is then read from settings reloaded
 * from storage, the image cache, the inbox or the notifications posted. The loop must run until
 * idle after an answer and before its effects are checked; the fixture's respondLatest does both.
 */
#include "LaunchFixture.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpMessage.h"
#include "Model/Request/LoginHttp.h"
#include "Shell/Base/AppKeys.h"
#include "platform/services/WXApi.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/TabBarController.h"
#include "support/AccountServiceTestApi.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Fields = std::map<std::string, std::string>;

// Turns the form into a map, so comparisons ignore the order of fields. If a key were sent twice
// the last value would win, and the repetition would go unnoticed here.
Fields fieldsOf(const testsupport::FakeTransport::Request& request)
{
    Fields fields;
    for (const auto& [key, value] : request.form)
        fields[key] = value;
    return fields;
}

// Sets just the uid, auth and nickname. Tests below rely on the untouched members: gender reads -1
// and city_name is empty until a change succeeds.
std::shared_ptr<LoginUnit> user(int32_t uid, std::string auth = "auth-token")
{
    auto unit = std::make_shared<LoginUnit>();
    unit->uid = uid;
    unit->auth = std::move(auth);
    unit->nickname = "读者" + std::to_string(uid);
    return unit;
}

// The default userid of 0 makes a message for everybody; a nonzero one addresses it to that reader
// alone.
std::shared_ptr<MyMessageUnit> message(std::string strId, std::string mtype, std::string url = {}, int32_t userid = 0)
{
    auto unit = std::make_shared<MyMessageUnit>();
    unit->strId = std::move(strId);
    unit->mtype = std::move(mtype);
    unit->url = std::move(url);
    unit->userid = userid;
    unit->content = "消息";
    return unit;
}

class AppDelegateServices : public LaunchFixture {
protected:
    AppDelegateServices()
    {
        launch();
        // The guide's start-up check, answered: nothing new, but no channel is stored yet, so the
        // channels are asked for and answered too.
        EXPECT_TRUE(transport->respond(200, R"({"variable":{}})"));
        // The second request is made only once the first reply has been handled, so the loop has
        // to run between the two answers.
        runUntilIdle();
        EXPECT_TRUE(transport->respondLatest(200, R"({"variable":{"class_news":[{"id":"1","typename":"要闻"}]}})"));
        runUntilIdle();
        // Taken after both launch requests, this is also the index of the first request a test
        // sends, which is how respondTo uses it below.
        launchRequests = transport->requests().size();
    }

    // The requests sent since the launch.
    size_t requestsSent() const { return transport->requests().size() - launchRequests; }

    // Stores the users (the last is logged in) as the next process would read them.
    void storeUsers(const std::vector<std::shared_ptr<LoginUnit>>& users)
    {
        // ASSERT_TRUE returns from this helper only. The calling test is marked as failed but
        // carries on with its next statement.
        ASSERT_TRUE(LoginHttp::resetActiveUser(users));
        ASSERT_TRUE(defaults().synchronize());
    }

    // The stored users after a relaunch of the settings store.
    std::vector<std::shared_ptr<LoginUnit>> usersAfterReload()
    {
        defaults().reload();
        return LoginHttp::getAllUser();
    }

    // Answers the newest request with status 200 and lets the app handle it before returning. The
    // result says whether the transport took the answer, not whether the app accepted the body, so
    // even "<html>" is expected to give true.
    bool respondLatest(std::string body)
    {
        bool answered = transport->respondLatest(200, std::move(body));
        runUntilIdle();
        return answered;
    }

    size_t launchRequests = 0;
};

}

TEST_F(AppDelegateServices, TheNetworkTestFollowsTheNetworkPaths)
{
    // Both directions are tried, so an answer that never changes fails one of the two checks.
    process.context().setReachable(false);
    EXPECT_FALSE(AppDelegate::isExistenceNetwork());
    process.context().setReachable(true);
    EXPECT_TRUE(AppDelegate::isExistenceNetwork());
}

TEST_F(AppDelegateServices, EveryClickLogIsSentAndNoReplyIsRead)
{
    // The same click is logged twice on purpose: two pending requests show that equal logs are not
    // merged and that the second does not cancel the first.
    app->feedBackADAction_func_funcStr("春季车展", "web", "http://news.example/a");
    app->feedBackADAction_func_funcStr("春季车展", "web", "http://news.example/a");

    ASSERT_EQ(transport->pendingCount(), 2u);
    const auto& request = transport->last();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, ApiConfig::rootUrl("ads.php"));
    Fields fields = fieldsOf(request);
    EXPECT_EQ(fields["m"], "log");
    EXPECT_EQ(fields["title"], "春季车展");
    EXPECT_EQ(fields["func"], "web");
    EXPECT_EQ(fields["funcstr"], "http://news.example/a");
    EXPECT_TRUE(fields.count("sign")) << "with the common parameters";
    EXPECT_TRUE(transport->respond(200, R"({"status":"success"})"));
    // No result is checked after this. The point is that a body which is not JSON can be delivered
    // without disturbing the app.
    EXPECT_TRUE(transport->respond(200, "not json"));
    runUntilIdle();
}

TEST_F(AppDelegateServices, AGenderChangeLeavesOnlyTheActiveUserStoredWithTheNewGender)
{
    // The last user in the list is the active one, so the change applies to reader 9, and reader 7
    // is the one expected to vanish from the store.
    storeUsers({ user(7), user(9) });
    app->changePersonSexAction(2);

    const auto& request = transport->last();
    EXPECT_EQ(request.url, ApiConfig::apiUrl("user.php?m=profile&act=editgender"));
    EXPECT_EQ(fieldsOf(request)["gender"], "2");
    // The gender comes back as text here and as a number in the test of the abandoned reply; both
    // have to end up as the integer 2.
    ASSERT_TRUE(respondLatest(R"({"status":"success","gender":"2"})"));

    auto users = usersAfterReload();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0]->uid, 9);
    EXPECT_EQ(users[0]->gender, 2);
    EXPECT_EQ(LoginHttp::getActiveUser()->gender, 2);
}

TEST_F(AppDelegateServices, AGenderReplyThatFailedOrIsNoObjectChangesNothing)
{
    storeUsers({ user(7), user(9) });
    // Three ways to be refused: an object whose status is not success although it carries a
    // gender, valid JSON that is an array, and text that is not JSON.
    for (const char* reply : { R"({"status":"fail","gender":"1"})", R"(["status","success"])", "<html>" }) {
        SCOPED_TRACE(reply);
        app->changePersonSexAction(1);
        ASSERT_TRUE(respondLatest(reply));
        // A successful change would cut the list down to the active user, so two remaining users
        // show that nothing was stored.
        EXPECT_EQ(usersAfterReload().size(), 2u);
    }
}

TEST_F(AppDelegateServices, ANewRequestAbandonsTheReplyOfThePreviousOne)
{
    storeUsers({ user(9) });
    app->changePersonSexAction(1);
    app->changePersonSexAction(2);

    // The older request is answered first, with a gender of its own. Had that reply been applied,
    // the value below would be 1 instead of the unset -1.
    ASSERT_TRUE(transport->respondTo(launchRequests, 200, R"({"status":"success","gender":1})"));
    runUntilIdle();
    EXPECT_EQ(LoginHttp::getActiveUser()->gender, -1) << "the first reply is ignored";
    ASSERT_TRUE(transport->respondTo(launchRequests + 1, 200, R"({"status":"success","gender":2})"));
    runUntilIdle();
    EXPECT_EQ(LoginHttp::getActiveUser()->gender, 2);
}

TEST_F(AppDelegateServices, AFailedProfileChangeShowsTheServersWordsForTwoSecondsAndKeepsTheUser)
{
    runUntilIdle();
    storeUsers({ user(9) });
    // Only two values are given, which leaves the others, such as newcounty, to be filled in as
    // empty fields.
    app->changePersonInfoAction({ { "newcity", "济南" }, { "realname", "王芳" } });

    Fields fields = fieldsOf(transport->last());
    EXPECT_EQ(transport->last().url, ApiConfig::apiUrl("user.php"));
    EXPECT_EQ(fields["m"], "profile");
    EXPECT_EQ(fields["act"], "editinfos");
    EXPECT_EQ(fields["newcity"], "济南");
    EXPECT_EQ(fields["realname"], "王芳");
    // Presence is checked before the value because operator[] adds a missing key with an empty
    // string, which would let the next check pass even if the field had not been sent.
    ASSERT_TRUE(fields.count("newcounty"));
    EXPECT_EQ(fields["newcounty"], "") << "a missing value is sent empty";

    ASSERT_TRUE(respondLatest(R"({"status":"fail","msg":"修改失败"})"));
    auto notice = ui::Notice::noticeOn(*ui::Application::shared().topWindow());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), "修改失败");
    // The clock stops just short of the limit and then reaches it: 1.9 seconds still shows the
    // notice, 1.9 + 0.1 = 2.0 does not.
    advance(1.9);
    EXPECT_TRUE(notice->isShowing());
    advance(0.1);
    EXPECT_FALSE(notice->isShowing());
    EXPECT_EQ(usersAfterReload().at(0)->city_name, "");
}

TEST_F(AppDelegateServices, ASuccessfulProfileChangeStoresTheValuesSent)
{
    storeUsers({ user(7), user(9) });
    app->changePersonInfoAction({ { "newcity", "青岛" }, { "newcounty", "市南区" }, { "realname", "王芳" },
        { "department", "编辑部" }, { "job", "记者" } });
    // The reply holds nothing but a status, so the values found in the store can only be the ones
    // the request was given. They change names on the way: newcity ends up in city_name and
    // newcounty in county_name.
    ASSERT_TRUE(respondLatest(R"({"status":"success"})"));

    auto users = usersAfterReload();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0]->city_name, "青岛");
    EXPECT_EQ(users[0]->county_name, "市南区");
    EXPECT_EQ(users[0]->realname, "王芳");
    EXPECT_EQ(users[0]->department, "编辑部");
    EXPECT_EQ(users[0]->job, "记者");
}

TEST_F(AppDelegateServices, TheAvatarGoesToTheAddressTheServerNamesAndRefreshesTheCachedPicture)
{
    auto reader = user(9, "a9");
    reader->avatar = "http://img.example/avatar/9.jpg";
    storeUsers({ reader });
    // A picture is cached under the avatar's address beforehand, so that its absence at the end
    // proves the upload removed it.
    ui::ImageCache::shared().store(reader->avatar, ui::Image::filled(ui::Color::redColor(), { 4, 4 }));
    int announced = 0;
    // This object merely identifies the observer; the test does not read its value. The count is
    // kept in announced, which the handler changes by reference.
    auto observing = std::make_shared<int>(0);
    base::NotificationCenter::defaultCenter().addObserver(observing, AppDelegate::kUpdateHeadImageNotification, nullptr,
        [&](const base::Notification&) { ++announced; });

    // The upload takes two steps. This call only asks the server where to send the picture; the
    // reply to it triggers the upload itself, and the reply to that clears the cached picture and
    // posts the notification.
    app->getHeadUrlAction(ui::Image::filled(ui::Color::blueColor(), { 8, 8 }));
    Fields fields = fieldsOf(transport->last());
    EXPECT_EQ(fields["m"], "avatar");
    EXPECT_EQ(fields["act"], "check");
    EXPECT_EQ(fields["userid"], "9");
    EXPECT_EQ(fields["auth"], "a9");

    ASSERT_TRUE(respondLatest(R"({"variable":{"uploadapi":"http://upload.example/avatar.php?uid=9"}})"));
    const auto& upload = transport->last();
    EXPECT_EQ(upload.url, "http://upload.example/avatar.php?uid=9");
    // A missing header becomes an empty string, in which the search finds nothing, so the check
    // fails instead of reading an absent value.
    EXPECT_NE(upload.header("Content-Type").value_or("").find("multipart/form-data"), std::string::npos);
    EXPECT_NE(upload.body.find("name=\"file\""), std::string::npos);
    EXPECT_NE(upload.body.find("\xFF\xD8\xFF"), std::string::npos) << "the picture travels as JPEG";

    ASSERT_TRUE(respondLatest(R"({"status":"success"})"));
    EXPECT_FALSE(ui::ImageCache::shared().imageFromMemory(reader->avatar));
    EXPECT_EQ(announced, 1);
}

TEST_F(AppDelegateServices, AnAvatarAddressReplyWithoutAddressUploadsNothing)
{
    storeUsers({ user(9) });
    app->getHeadUrlAction(ui::Image::filled(ui::Color::blueColor(), { 8, 8 }));
    ASSERT_TRUE(respondLatest(R"({"variable":{}})"));
    // The one request counted is the question for the address; an upload would have made it two.
    EXPECT_EQ(requestsSent(), 1u);
}

// The two WeChat requests go to WeChat's API: the reader's id, auth, token and device sign must
// not travel with them.
TEST_F(AppDelegateServices, TheWeChatSignInSendsOnlyWeChatsOwnFields)
{
    int announced = 0;
    auto observing = std::make_shared<int>(0);
    base::NotificationCenter::defaultCenter().addObserver(observing, AppDelegate::kWeixinLoginNotification, nullptr,
        [&](const base::Notification&) { ++announced; });
    // A reader is logged in so that there is an id and an auth which could wrongly be sent along.
    storeUsers({ user(9) });

    app->getWeiAccessTokeAction("CODE-1");
    EXPECT_EQ(transport->last().url, services::WXApi::apiServer() + "/sns/oauth2/access_token");
    // The whole map is compared rather than single fields, so any extra field fails the test, the
    // common parameters included.
    EXPECT_EQ(fieldsOf(transport->last()), (Fields { { "appid", std::string(AppKeys::weChatAppId) },
                                              { "code", "CODE-1" },
                                              { "grant_type", "authorization_code" },
                                              { "secret", std::string(AppKeys::weChatAppSecret) } }));

    // The token and openid of this reply are exactly what the profile request must carry, and that
    // request goes out without a further call from the test.
    ASSERT_TRUE(respondLatest(R"({"access_token":"T-5","openid":"O-6","expires_in":7200})"));
    EXPECT_EQ(transport->last().url, services::WXApi::apiServer() + "/sns/userinfo");
    EXPECT_EQ(fieldsOf(transport->last()), (Fields { { "access_token", "T-5" }, { "openid", "O-6" } }));

    ASSERT_TRUE(respondLatest(R"({"openid":"O-6","nickname":"山东读者","sex":"1"})"));
    defaults().reload();
    // The stored dictionary joins both replies: the token comes from the first, since the second
    // has none, and the nickname from the second. The sex arrives as the text "1" and is stored as
    // a number.
    EXPECT_EQ(defaults().dictionary(AppDelegate::kWeixinInfoKey), (base::Value::Dictionary {
                                                                      { "openid", base::Value("O-6") },
                                                                      { "access_token", base::Value("T-5") },
                                                                      { "nickname", base::Value("山东读者") },
                                                                      { "sex", base::Value(1) },
                                                                  }));
    EXPECT_EQ(announced, 1);
}

TEST_F(AppDelegateServices, ARefusedWeChatSignInStoresNothingAndAnnouncesNothing)
{
    int announced = 0;
    auto observing = std::make_shared<int>(0);
    base::NotificationCenter::defaultCenter().addObserver(observing, AppDelegate::kWeixinLoginNotification, nullptr,
        [&](const base::Notification&) { ++announced; });

    app->getWeiAccessTokeAction("OLD-CODE");
    // The refusal comes with status 200, so it can be recognised only from the body, which has an
    // errcode and no token.
    ASSERT_TRUE(respondLatest(R"({"errcode":40029,"errmsg":"invalid code"})"));
    EXPECT_EQ(requestsSent(), 1u) << "no token, no profile request";

    // The token and openid are planted directly, because the refused sign-in above supplied none.
    // This lets the profile request be sent and refused on its own.
    testsupport::AccountServiceTestApi account(AccountService::shared());
    account.setWeixinToken("T");
    account.setWeixinOpenid("O");
    app->getWeixinInfoAction();
    ASSERT_TRUE(respondLatest(R"({"errcode":42001,"errmsg":"access_token expired"})"));
    EXPECT_TRUE(defaults().dictionary(AppDelegate::kWeixinInfoKey).empty());
    EXPECT_EQ(announced, 0);
}

TEST_F(AppDelegateServices, StoringAnEmptyUserListIsRefusedAndKeepsTheStoredUsers)
{
    storeUsers({ user(9) });
    EXPECT_FALSE(app->resetLoginMeassge({}));
    EXPECT_EQ(usersAfterReload().size(), 1u);
    // The test does not synchronise the settings itself, so the reload finds two users only if the
    // call has written them.
    EXPECT_TRUE(app->resetLoginMeassge({ user(3), user(4) }));
    EXPECT_EQ(usersAfterReload().size(), 2u) << "written to the settings file at once";
}

// Known messages match on id and kind together (web messages on their addresses); a message
// without id is never known; the addressee rule lets broadcasts match everybody.
TEST_F(AppDelegateServices, AMessageIsKnownByItsIdAndKindOrItsAddress)
{
    MyMessageUnit::reSetMessageArray({
        message("12", "news"),
        message("", "news"), // a push without id, stored earlier
        message("7", "web", "http://news.example/live"),
        message("30", "news", {}, 5), // a notice to reader 5
    });
    struct Case {
        const char* what;
        std::shared_ptr<MyMessageUnit> candidate;
        bool known;
    };
    // Each candidate is held against the four stored messages. For a web candidate with an address
    // only the address counts: the live page is known without an id, while another address is
    // unknown despite id 7. Without an address it falls back to id and kind. Notice 30 is stored
    // for reader 5, so a copy for 5 or for everybody (0) matches and one for 6 does not.
    const Case cases[] = {
        { "the same article", message("12", "news"), true },
        { "a topic with the article's id", message("12", "zt"), false },
        { "a push without id", message("", "news"), false },
        { "a web page at the same address", message("", "web", "http://news.example/live"), true },
        { "a web page at another address with the same id", message("7", "web", "http://news.example/other"), false },
        { "a web item without address, by id", message("7", "web"), true },
        { "a web item with neither", message("", "web"), false },
        { "a notice to the same reader", message("30", "news", {}, 5), true },
        { "a notice to another reader", message("30", "news", {}, 6), false },
        { "the same id for everybody", message("30", "news", {}, 0), true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppDelegate::isExistsInMessage(*c.candidate), c.known) << c.what;
}

TEST_F(AppDelegateServices, TheInboxFetchSkipsOnlyTheMessagesTheInboxHolds)
{
    MyMessageUnit::reSetMessageArray({ message("12", "news") });
    auto request = std::make_shared<HttpMessage>();
    // Of the four entries, the first matches the stored id 12 and kind news and is dropped. The
    // second shares the id but has kind zt, so it stays.
    request->handleResult(R"({"variable":{"list":[
        {"id":"12","m":"news","title":"已有的文章"},
        {"id":"12","m":"zt","title":"同号的专题"},
        {"id":null,"m":"news","title":"无编号一"},
        {"id":null,"m":"news","title":"无编号二"}]}})");
    // An entry's title is read back as the message's content. Comparing the whole list also
    // catches a surplus or doubled entry.
    std::vector<std::string> titles;
    for (const auto& item : request->messageArray)
        titles.push_back(item->content);
    // Messages without id are skipped: nothing would tell them from the next fetch's copies.
    EXPECT_EQ(titles, (std::vector<std::string> { "同号的专题" }));
}

TEST_F(AppDelegateServices, MarkingTheInboxReadCoversTheReadersMessagesOnly)
{
    storeUsers({ user(5) });
    auto mine = message("1", "news", {}, 5);
    mine->func = "notice";
    auto others = message("2", "news", {}, 6);
    others->func = "notice";
    MyMessageUnit::reSetMessageArray({ message("3", "news"), mine, others });

    app->clearUnreadMessageAction();
    std::vector<bool> read;
    for (const auto& stored : MyMessageUnit::getAllMessage())
        read.push_back(stored->isRead);
    // The order is that of storing: the broadcast, the notice to reader 5, the notice to reader 6.
    // With reader 5 active, the first two become read and the third stays unread.
    EXPECT_EQ(read, (std::vector { true, true, false }));
}

TEST_F(AppDelegateServices, AScreenIsOpenedOnTheHomeStackOnlyForALoggedInReader)
{
    // The launch has only got as far as the first-run guide, so the tabs are set up directly
    // instead of leaving the guide.
    app->initSidra();
    auto home = std::dynamic_pointer_cast<ui::NavigationController>(app->tabController()->viewControllers().at(0));
    ASSERT_TRUE(home);

    app->openVCAction(std::make_shared<ui::ViewController>());
    // The single controller is the home screen itself: with no user stored, the call pushed
    // nothing.
    EXPECT_EQ(home->viewControllers().size(), 1u);

    storeUsers({ user(9) });
    auto screen = std::make_shared<ui::ViewController>();
    app->openVCAction(screen);
    EXPECT_EQ(home->topViewController(), screen);
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
}
