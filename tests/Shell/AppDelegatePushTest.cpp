/*
 * Sends push messages and app addresses to the app delegate and checks what is stored, offered in
 * an alert or opened. Every fixture test starts from a launched, active app whose selected tab
 * shows its root, so the depth of the navigation stack tells whether a screen was opened. A
 * message received while active is stored and offered in an alert, and one received while inactive
 * opens its target directly. Addresses open their screens after a delay, which the tests reach by
 * advancing the clock.
 */
#include "LaunchFixture.h"

#include "Account/LoginViewController.h"
#include "Account/RegistrationViewController.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Request/ApiConfig.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/ItemlistViewController.h"
#include "Shell/Base/AppKeys.h"
#include "Shell/Base/AppState.h"
#include "Shell/GuideViewController.h"
#include "Special/SpecialViewController.h"
#include "platform/net/FormBody.h"
#include "platform/services/TencentOAuth.h"
#include "platform/services/WXApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Builds a message in the nested form the delegate reads, with the text under aps.alert. The id is
// passed as a value and not as a string because it may arrive as a number or as text, and both are
// tested.
base::Value payload(std::string alert, base::Value id, std::string kind, int mid = 0, std::string url = {})
{
    base::Value::Dictionary fields {
        { "aps", base::Value(base::Value::Dictionary { { "alert", base::Value(std::move(alert)) } }) },
        { "mid", base::Value(mid) },
        { "m", base::Value(std::move(kind)) },
        { "id", std::move(id) },
    };
    // A message without an address has no such field at all, rather than an empty one.
    if (!url.empty())
        fields["url"] = base::Value(std::move(url));
    return base::Value(std::move(fields));
}

base::Value article(std::string alert, std::string id, int mid = 0) { return payload(std::move(alert), base::Value(std::move(id)), "news", mid); }

// The app launched, past the guide, active, with the drawer frame on screen.
class AppDelegatePush : public LaunchFixture {
protected:
    // The order counts: the launch sends a request, its empty reply is installed, and only then is
    // the guide left. The final check makes sure that the app is active, since messages are
    // handled differently otherwise.
    AppDelegatePush()
    {
        launch();
        EXPECT_TRUE(transport->respond(200, R"({"variable":{}})"));
        runUntilIdle();
        app->guideviewcontroller()->exit();
        runUntilIdle();
        EXPECT_EQ(ui::Application::shared().applicationState(), ui::ApplicationState::Active);
    }

    std::shared_ptr<ui::NavigationController> navigation() const
    {
        // The stack of the selected tab. The cast gives null for any other kind of controller, and
        // the helpers below use the result unchecked.
        return std::dynamic_pointer_cast<ui::NavigationController>(app->tabController()->selectedViewController());
    }
    std::shared_ptr<ui::ViewController> top() const { return navigation()->topViewController(); }
    size_t depth() const { return navigation()->viewControllers().size(); }

    void receive(const base::Value& message) { app->application_didReceiveRemoteNotification(ui::Application::shared(), message); }
    // The reader taps a notification while the app is not active.
    void tap(const base::Value& message)
    {
        // The state is set before the message is delivered, because the delegate tells a tap from
        // an arrival by it. It is not set back here.
        setState(ui::ApplicationState::Inactive);
        receive(message);
    }
    bool openURL(const std::string& url)
    {
        return app->application_openURL_sourceApplication_annotation(ui::Application::shared(), url, "com.example.source", "");
    }
    std::vector<std::shared_ptr<ui::AlertView>> alerts() const { return ui::Application::shared().visibleAlerts(); }
};

}

TEST_F(AppDelegatePush, TheDeviceIsTaggedWithTheSelectedCitysAreaCode)
{
    struct Case {
        const char* city; // nullptr: none stored
        std::set<std::string> tags;
    };
    // Each turn overwrites the tags of the one before. The cities without a code come after those
    // with one, so a tag left standing would show up.
    for (const auto& [city, tags] : { Case { "济南", { "531" } }, Case { "菏泽", { "530" } }, Case { "北京", {} }, Case { nullptr, {} } }) {
        if (city)
            defaults().set("KCURRENTSELECTEDCITY", city);
        else
            defaults().remove("KCURRENTSELECTEDCITY");
        app->application_didRegisterForRemoteNotificationsWithDeviceToken(ui::Application::shared(), "token-1");
        EXPECT_EQ(services::PushClient::shared().deviceToken(), "token-1");
        // Tags must have been set even if the set is empty: an empty set clears the old tag, while
        // setting nothing would keep it.
        ASSERT_TRUE(services::PushClient::shared().tags());
        EXPECT_EQ(*services::PushClient::shared().tags(), tags) << (city ? city : "no city");
    }
}

TEST_F(AppDelegatePush, TheSameArticleTwiceIsStoredAndOfferedOnce)
{
    receive(article("第一条", "12", 7));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().front()->title(), "第一条");
    EXPECT_EQ(alerts().front()->tag(), AppDelegate::kPushAlertTag);
    alerts().front()->clickButtonAtIndex(0);
    EXPECT_EQ(depth(), 1u) << "取消 opens nothing";

    // The id decides, not the text: "12" is stored already, so the second message is refused and
    // the first text stays.
    EXPECT_FALSE(app->saveMyMessage(article("第一条又来", "12")));
    receive(article("第一条又来", "12"));
    EXPECT_TRUE(alerts().empty());
    ASSERT_EQ(MyMessageUnit::getAllMessage().size(), 1u);
    EXPECT_EQ(MyMessageUnit::getAllMessage().front()->content, "第一条");
}

TEST_F(AppDelegatePush, TheSameWebPageTwiceIsStoredOnceAndOfferedTwice)
{
    auto page = payload("网页", base::Value("8"), "web", 3, "http://example.com/p");
    receive(page);
    ASSERT_EQ(alerts().size(), 1u);
    // Closes the first alert, so that the one counted after the second arrival is a new one. An
    // article sent twice gets no second alert, but a web page does.
    alerts().front()->clickButtonAtIndex(0);
    receive(page);
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(MyMessageUnit::getAllMessage().size(), 1u);
}

TEST_F(AppDelegatePush, AMessageWithoutNumberTakesTheNewestStoredNumber)
{
    receive(article("旧", "1", 120));
    alerts().front()->clickButtonAtIndex(0);
    // A number of 0 counts as missing. The newest stored message has 120, so this one gets 120 as
    // well and still comes first in the list.
    receive(article("新", "2", 0));
    auto stored = MyMessageUnit::getAllMessage();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.front()->strId, "2");
    EXPECT_EQ(stored.front()->mid, 120);
}

TEST_F(AppDelegatePush, WhileTheAlertIsUpAnArrivalIsStoredAndTheAlertOpensWhatItShows)
{
    receive(article("甲", "1"));
    // Arrives while the alert for the first is up: it goes into the store, but neither opens a
    // second alert nor changes the title of the one shown.
    receive(article("乙", "2"));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().front()->title(), "甲");
    EXPECT_EQ(MyMessageUnit::getAllMessage().size(), 2u);

    // Button 1 opens the message the alert was made for, not the latest arrival.
    alerts().front()->clickButtonAtIndex(1);
    auto opened = std::dynamic_pointer_cast<NewsDetailViewController>(top());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->inputs.strId, "1");
    EXPECT_EQ(opened->inputs.funcString, "news");
    EXPECT_TRUE(opened->hidesBottomBarWhenPushed());
    // Only the opened message turns read; the one that arrived behind the alert stays unread.
    for (const auto& stored : MyMessageUnit::getAllMessage())
        EXPECT_EQ(stored->isRead, stored->strId == "1") << stored->strId;
}

TEST_F(AppDelegatePush, TheAlertsLabelsStartAtFifteenPointsLeftAligned)
{
    receive(article("一条很长的推送消息", "1"));
    ASSERT_EQ(alerts().size(), 1u);
    auto title = alerts().front()->titleLabel();
    EXPECT_EQ(title->textAlignment(), ui::TextAlignment::Left);
    EXPECT_EQ(title->frame().origin.x, 15);
}

TEST_F(AppDelegatePush, ALaunchMessageKeepsWaitingWhenOthersArrive)
{
    auto launchMessage = std::make_shared<MyMessageUnit>();
    launchMessage->strId = "40";
    launchMessage->isOpenMessage = true;
    // Puts a message in the place where one that launched the app waits to be opened.
    app->setMymessageunit(launchMessage);

    receive(article("后来的", "41"));
    // Compares the pointers: neither the arrival nor opening it through the alert may replace the
    // waiting message or clear its mark.
    EXPECT_EQ(app->mymessageunit(), launchMessage);
    alerts().front()->clickButtonAtIndex(1);
    EXPECT_EQ(std::dynamic_pointer_cast<NewsDetailViewController>(top())->inputs.strId, "41");
    EXPECT_EQ(app->mymessageunit(), launchMessage);
    EXPECT_TRUE(launchMessage->isOpenMessage);
}

TEST_F(AppDelegatePush, ATappedMessageOpensItsTargetByKind)
{
    // The kind "web" takes its target from the address and its share title from the alert text.
    tap(payload("网页", base::Value("9"), "web", 1, "http://example.com/a"));
    auto page = std::dynamic_pointer_cast<CustomWebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->showUrl, "http://example.com/a");
    EXPECT_EQ(page->shareTitle, "网页");
    EXPECT_EQ(page->urlType, 0);
    EXPECT_TRUE(page->ndate.has_value());
    EXPECT_EQ(transport->last().url, ApiConfig::rootUrl("ads.php")) << "the click is logged";
    EXPECT_TRUE(alerts().empty());

    tap(payload("专题", base::Value("33"), "zt"));
    auto topic = std::dynamic_pointer_cast<SpecialViewController>(top());
    ASSERT_TRUE(topic);
    ASSERT_TRUE(topic->newsunit);
    EXPECT_EQ(topic->newsunit->funcstr, "33");

    // A kind not known otherwise is opened as an article, and a numeric id of 12 becomes the text
    // "12".
    tap(payload("新闻", base::Value(12), "other"));
    auto opened = std::dynamic_pointer_cast<NewsDetailViewController>(top());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->inputs.strId, "12");
    // The root and three opened screens: a tapped message is put on top of what is open and does
    // not return to the root first.
    EXPECT_EQ(depth(), 4u);
}

TEST_F(AppDelegatePush, AMessageWhoseArticleIdIsNoNumberOpensNothingAndATopicsIdStaysOneValue)
{
    // Each of these has something other than the digits 0 to 9, or nothing at all: separators,
    // blanks at either end, a line break, a sign, full-width digits. As an article id none may
    // open a screen or send a request.
    const char* hostile[] = {
        "1003&userid=99999&m=vote&act=save#", "a=b", "50%", "1+1", "12 ", " 12", "7\n", "济南 新闻", "１２", "-5", "",
    };
    for (const char* id : hostile) {
        // Taken anew for each id, so that a request sent for any one of them is noticed.
        const size_t sent = transport->requests().size();
        tap(article("新闻", id));
        advance(1.0);
        EXPECT_EQ(depth(), 1u) << id;
        EXPECT_EQ(transport->requests().size(), sent) << id;
    }
    tap(payload("新闻", base::Value("12"), "news"));
    advance(1.0);
    EXPECT_EQ(depth(), 2u) << "a number opens its article";

    for (const char* id : hostile) {
        // Goes back to the root so that the top screen is the one opened in this turn and not the
        // topic before it.
        navigation()->popToRootViewControllerAnimated(false);
        runUntilIdle();
        tap(payload("专题", base::Value(id), "zt"));
        auto topic = std::dynamic_pointer_cast<SpecialViewController>(top());
        ASSERT_TRUE(topic) << id;
        const std::string address = topic->topicAddress(1);
        EXPECT_EQ(address.substr(0, address.find('?')), ApiConfig::apiUrl("news.php")) << id;
        // Decoding the query must give exactly these three fields. With "a=b" as id the result is
        // one field cid holding "a=b"; an id that was not escaped would split into more fields or
        // change its value.
        EXPECT_EQ(net::FormBody::decode(address.substr(address.find('?') + 1)),
            (net::FormBody::Fields { { "m", "zview" }, { "cid", id }, { "page", "1" } }))
            << id;
    }
}

TEST_F(AppDelegatePush, ATapWithTheLeftDrawerOpenClosesTheDrawerFirst)
{
    // Opened without animation, so the drawer is fully open when the message is tapped.
    app->drawerController()->openDrawerSide(ui::DrawerSide::Left, false);
    tap(article("新闻", "5"));
    EXPECT_EQ(depth(), 1u) << "nothing opens while the drawer closes";
    // Gives the drawer time to close, after which the message that was held back opens its
    // article.
    advance(1.0);
    EXPECT_EQ(app->drawerController()->openSide(), ui::DrawerSide::None);
    auto opened = std::dynamic_pointer_cast<NewsDetailViewController>(top());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->inputs.strId, "5");
}

TEST_F(AppDelegatePush, WatchNewsAddressesOpenTheirScreenAfterAShortWait)
{
    // The id is what the screen must hold, and the address is what it must request, without the
    // common front part.
    struct Case {
        const char* url;
        const char* kind; // "news", "list", "zt", or nullptr for nothing
        const char* id;
        const char* address; // what the screen loads
        const char* title = nullptr;
    };
    const std::string api = ApiConfig::apiUrl("");
    // A repeated id counts with its last value: "id=1&id=2" opens 2. The id is taken as written
    // while the title is decoded, so a topic id "50%25+1" keeps its escape and is escaped once
    // more in the request, giving "50%2525%2B1". An article id must be a number within range:
    // eleven digits open nothing. A channel without a title gets a single blank.
    const Case cases[] = {
        { "nuvaloqt://watchNews?m=news&id=12", "news", "12", "news.php?m=detail&id=12" },
        // A scheme in any case is the app's.
        { "NUVALOQT://watchNews?m=news&id=13", "news", "13", "news.php?m=detail&id=13" },
        { "NuvaLoqt://watchNews?m=zt&id=8", "zt", "8", "news.php?m=zview&cid=8&page=1" },
        { "nuvaloqt://watchNews?m=news&id=1&id=2", "news", "2", "news.php?m=detail&id=2" },
        // An article's id is a number; any other opens nothing.
        { "nuvaloqt://watchNews?m=news&id=a?b=c", nullptr, nullptr, nullptr },
        { "nuvaloqt://watchNews?m=news&id=3#x y", nullptr, nullptr, nullptr },
        { "nuvaloqt://watchNews?m=news&id=50%25", nullptr, nullptr, nullptr },
        { "nuvaloqt://watchNews?m=news&id=1003%26userid%3D99999", nullptr, nullptr, nullptr },
        { "nuvaloqt://watchNews?m=news&id=12\n", nullptr, nullptr, nullptr },
        { "nuvaloqt://watchNews?m=news&id=99999999999", nullptr, nullptr, nullptr },
        { "nuvaloqt://watchNews?m=news&id=", nullptr, nullptr, nullptr },
        // Topic and channel ids are texts, one value of the request whatever they hold.
        { "nuvaloqt://watchNews?m=zt&id=a?b=c", "zt", "a?b=c", "news.php?m=zview&cid=a%3Fb%3Dc&page=1" },
        { "nuvaloqt://watchNews?m=zt&id=50%25+1", "zt", "50%25+1", "news.php?m=zview&cid=50%2525%2B1&page=1" },
        { "nuvaloqt://watchNews?m=list&id=5#x y\n&title=%E6%B5%8E%E5%8D%97%20%E6%96%B0%E9%97%BB", "list", "5#x y\n",
            "news.php?m=list&cid=5%23x%20y%0A&page=1", "济南 新闻" },
        { "nuvaloqt://watchNews?m=zt&id=7", "zt", "7", "news.php?m=zview&cid=7&page=1" },
        { "nuvaloqt://watchNews?m=list&id=5&title=%E6%B5%8E%E5%8D%97", "list", "5", "news.php?m=list&cid=5&page=1", "济南" },
        { "nuvaloqt://watchNews?m=list&id=5", "list", "5", "news.php?m=list&cid=5&page=1", " " },
        { "nuvaloqt://watchNews?m=video&id=5", nullptr, nullptr, nullptr },
        { "nuvaloqt://watchNews?id=5", nullptr, nullptr, nullptr },
        { "nuvaloqt://watchNews", nullptr, nullptr, nullptr },
        { "nuvaloqt://unknown?m=news&id=5", nullptr, nullptr, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The app's own scheme is always accepted in these cases, even if nothing opens for the
        // address.
        EXPECT_TRUE(openURL(c.url));
        // Stops 0.02 s before the delay ends and then steps 0.04 s, to 0.02 s after it, so the
        // screen has to appear within that gap. The depth of 1 in between also shows that the
        // screen of the previous case has gone.
        advance(AppDelegate::kOpenUrlDelay - 0.02);
        EXPECT_EQ(depth(), 1u);
        advance(0.04);
        if (!c.kind) {
            EXPECT_EQ(depth(), 1u);
            continue;
        }
        ASSERT_EQ(depth(), 2u);
        EXPECT_TRUE(top()->hidesBottomBarWhenPushed());
        if (std::string(c.kind) == "news") {
            auto opened = std::dynamic_pointer_cast<NewsDetailViewController>(top());
            ASSERT_TRUE(opened && opened->inputs.newsunit);
            EXPECT_EQ(opened->inputs.strId, c.id);
            EXPECT_EQ(opened->inputs.newsunit->funcstr, c.id);
            EXPECT_EQ(opened->inputs.funcString, "news");
            // Compares the whole address, so an id that escaped into further fields would show
            // here.
            EXPECT_EQ(opened->detailAddress(), api + c.address);
        } else if (std::string(c.kind) == "zt") {
            auto opened = std::dynamic_pointer_cast<SpecialViewController>(top());
            ASSERT_TRUE(opened && opened->newsunit);
            EXPECT_EQ(opened->newsunit->funcstr, c.id);
            EXPECT_EQ(opened->topicAddress(1), api + c.address);
        } else {
            // The single-list screen, titled with the channel, whose list loads the channel.
            auto opened = std::dynamic_pointer_cast<ItemlistViewController>(top());
            ASSERT_TRUE(opened && opened->categoryEntity && opened->contentNewsView);
            EXPECT_EQ(opened->categoryEntity->cid, c.id);
            EXPECT_EQ(opened->titleLabel->text(), c.title);
            EXPECT_EQ(opened->contentNewsView->listAddress(1), api + c.address);
        }
        // The next address pops back to the root first.
    }
}

TEST_F(AppDelegatePush, HomePopsToTheRootAndOpensNothing)
{
    navigation()->pushViewController(std::make_shared<ui::ViewController>(), false);
    navigation()->pushViewController(std::make_shared<ui::ViewController>(), false);
    EXPECT_TRUE(openURL("nuvaloqt://home"));
    // Checked without advancing the clock: the return to the root does not wait for the delay that
    // opening a screen has. The 5 s that follow would bring out a screen opened late.
    EXPECT_EQ(depth(), 1u);
    advance(5);
    EXPECT_EQ(depth(), 1u);
}

TEST_F(AppDelegatePush, RegisterAndLoginOpenTheirScreens)
{
    EXPECT_TRUE(openURL("nuvaloqt://register"));
    advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<RegistrationViewController>(top()));
    EXPECT_TRUE(openURL("nuvaloqt://login"));
    advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(top()));
    // The registration screen was removed before the login screen was pushed; otherwise the depth
    // would be 3.
    EXPECT_EQ(depth(), 2u);
}

TEST_F(AppDelegatePush, AnAddressThatLaunchedTheAppWaitsLonger)
{
    // With this mark the longer delay applies. The same steps of 0.02 s before and after it show
    // that the shorter one wasn't used.
    AppState::shared().launching = true;
    EXPECT_TRUE(openURL("nuvaloqt://watchNews?m=news&id=12"));
    advance(AppDelegate::kOpenUrlDelayWhileLaunching - 0.02);
    EXPECT_EQ(depth(), 1u);
    advance(0.04);
    EXPECT_TRUE(std::dynamic_pointer_cast<NewsDetailViewController>(top()));
}

TEST_F(AppDelegatePush, OtherSchemesGoToTheirClients)
{
    const std::string wechat(AppKeys::weChatAppId);
    const size_t before = transport->requests().size();
    // The code is escaped in the address and must be decoded before it is sent on: "%41B1" becomes
    // "AB1".
    EXPECT_TRUE(openURL(wechat + "://oauth?code=%41B1&state=x"));
    ASSERT_EQ(transport->requests().size(), before + 1);
    EXPECT_EQ(transport->last().url, services::WXApi::apiServer() + "/sns/oauth2/access_token");
    EXPECT_EQ(transport->last().field("code"), "AB1");
    // Accepted, but without a value there is no code to exchange, so the request count stays at
    // one more than before.
    EXPECT_TRUE(openURL(wechat + "://oauth?code"));
    EXPECT_EQ(transport->requests().size(), before + 1) << "a first pair without value asks nothing";

    int paid = 0;
    auto observing = std::make_shared<int>(0);
    // The callback only counts. The count is checked right after the address is opened, so the
    // notification has to be posted within that call.
    base::NotificationCenter::defaultCenter().addObserver(observing, AppDelegate::kQueryAppPaySuccessNotification, nullptr,
        [&](const base::Notification&) { ++paid; });
    EXPECT_TRUE(openURL(wechat + "://pay?ret=0"));
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(openURL(wechat + "://other"));

    // The address has to reach the client unchanged, with its path and query.
    const std::string qq = services::TencentOAuth::callbackScheme() + "://qzapp/mqzone/0?x=1";
    EXPECT_TRUE(openURL(qq));
    ASSERT_FALSE(services::TencentOAuth::handledUrls().empty());
    EXPECT_EQ(services::TencentOAuth::handledUrls().back(), qq);

    // No client claims this scheme, so the answer is false, unlike the unknown hosts under known
    // schemes above.
    EXPECT_FALSE(openURL("unknownscheme://anything")) << "the share client's answer";
    EXPECT_EQ(depth(), 1u);
}

TEST(AppDelegateUrlDecoding, EveryEscapeBecomesItsUtf8Character)
{
    struct Case {
        const char* text;
        const char* decoded;
    };
    // What can't be decoded stays as written: a lone percent sign, "%zz", and "%E6%B5", which is
    // only two of the three bytes of a character. A plus sign is not turned into a blank. Text
    // that is already decoded passes unchanged.
    for (const auto& [text, decoded] : { Case { "%E6%B5%8E%E5%8D%97", "济南" }, Case { "a+b%20c", "a+b c" },
             Case { "100%", "100%" }, Case { "%zz%41", "%zzA" }, Case { "%E6%B5", "%E6%B5" }, Case { "济南", "济南" } })
        EXPECT_EQ(AppDelegate::URLDecodedString(text), decoded) << text;
}

TEST_F(AppDelegatePush, AMessageHandedInFromTheBackgroundWaitsAsTheMessageToOpen)
{
    const size_t before = depth();
    // The message is kept whole, with its text, id, number and kind, and marked as one to open,
    // instead of being offered.
    app->handleAPNSBackRound(article("后台", "55", 3));
    auto message = app->mymessageunit();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->content, "后台");
    EXPECT_EQ(message->strId, "55");
    EXPECT_EQ(message->mid, 3);
    EXPECT_EQ(message->mtype, "news");
    EXPECT_TRUE(message->isOpenMessage);
    EXPECT_TRUE(alerts().empty()) << "not offered in the alert";
    // Only a lower bound: handing in the message must not take screens off the stack.
    EXPECT_GE(depth(), before);
}
