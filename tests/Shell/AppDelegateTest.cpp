/*
 * Follows the app from process start to termination: the choice between first-run guide and ad
 * screen, the hand-over to the drawer frame, push registration, the database upgrade, the user
 * agent, and trips to the background and back. Most tests first arrange stored state, such as
 * settings, a database version or a program version, and then launch, because the launch acts on
 * what it finds. Ending and starting the process keeps the stored files, which is how later
 * launches are reached. Time moves only when a test advances it, so limits can be checked from
 * both sides. Recorders stand in for the outside services and show what was asked of them.
 */
#include "LaunchFixture.h"

#include "Model/Entity/MyMessageUnit.h"
#include "Model/Util/DataTime.h"
#include "Shell/ADViewController.h"
#include "Shell/Base/AppKeys.h"
#include "Shell/Base/AppState.h"
#include "Shell/GuideViewController.h"
#include "platform/services/WXApi.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/WebView.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Platform = services::ShareClient::Platform;

// The exact mask expected at registration: comparing for equality means that a type missing or
// added fails the first-launch test.
constexpr unsigned kBadgeSoundAlert = services::RemoteNotificationTypeBadge | services::RemoteNotificationTypeSound
    | services::RemoteNotificationTypeAlert;

// Wraps the payload the way a launch receives it, as one entry under the remote-notification key.
AppDelegate::LaunchOptions launchedByPush(base::Value::Dictionary payload)
{
    return base::Value::Dictionary { { services::LaunchOptionsRemoteNotificationKey, base::Value(std::move(payload)) } };
}

class AppDelegateLaunch : public LaunchFixture {
protected:
    // Leaves the first-run guide of a first launch, so that later launches take the ad path.
    void launchAndLeaveTheGuide()
    {
        launch();
        // Stops the helper before a null guide would be dereferenced, should the launch have taken
        // the ad path.
        ASSERT_TRUE(app->guideviewcontroller());
        app->guideviewcontroller()->exit();
    }

    // Starts the process again as the program's version `version`.
    void restartAsVersion(const std::string& version)
    {
        process.environment().info["CFBundleShortVersionString"] = version;
        // Only the process is restarted. The test calls launch() itself, which leaves it room to
        // change settings or the database of the new process first.
        endProcess();
        startProcess(kFirstWallTime);
    }

    // The settings file as the next process will read it.
    base::UserDefaults storedSettings() const { return base::UserDefaults(base::UserDefaults::standard().file()); }

    static bool hasTable(const std::string& name)
    {
        bool exists = false;
        // EXPECT_TRUE is needed because ASSERT_TRUE cannot be used in a function that returns a
        // value. If the database call fails, the test is marked as failed and the table counts as
        // absent.
        EXPECT_TRUE(DataBaseOperations::shareInst().inDatabase([&](SqlDatabase& db) { exists = db.tableExists(name); }));
        return exists;
    }
};

}

TEST_F(AppDelegateLaunch, FirstLaunchPreparesTheAppAndShowsTheGuide)
{
    launch();

    // The system time is asked for again here, so this is compared before the test moves the
    // clock.
    EXPECT_EQ(storedSettings().string(AppDelegate::kAppInstallTimeKey), DataTime::getSysTime());
    EXPECT_TRUE(std::filesystem::exists(DataBaseOperations::databasePath()));
    EXPECT_EQ(DataBaseOperations::shareInst().selectVersionValue(), base::Bundle::shortVersion());

    // Nothing was stored before, so the launch itself must have written "yes", and the
    // registration below follows from it.
    EXPECT_EQ(defaults().string(AppDelegate::kPushMessageKey), "yes");
    auto& push = *recorders->push;
    EXPECT_EQ(push.registrationCount(), 1);
    EXPECT_EQ(push.registeredTypes(), kBadgeSoundAlert);
    EXPECT_TRUE(push.registeredCategories().empty());
    EXPECT_TRUE(push.isSetUp()) << "the push configuration resource is read";
    EXPECT_FALSE(push.launchOptions().has_value());

    EXPECT_EQ(recorders->analytics->appKey(), AppKeys::analyticsKey);
    EXPECT_EQ(services::ShareClient::shared().appKey(), AppKeys::shareKey);
    std::vector<Platform> platforms;
    for (const auto& connection : services::ShareClient::shared().connections())
        platforms.push_back(connection.platform);
    EXPECT_EQ(platforms, (std::vector { Platform::SinaWeibo, Platform::WeChat, Platform::TencentWeibo, Platform::QZone,
                             Platform::QQ, Platform::SMS, Platform::Mail }));
    EXPECT_EQ(services::WXApi::appId(), AppKeys::weChatAppId);
    EXPECT_EQ(services::AccelerationClient::shared().state(), services::AccelerationClient::State::Running);

    EXPECT_EQ(defaults().string(AppDelegate::kNumberTimeKey), "firsttime");
    EXPECT_EQ(inside().beepSound(), UINT32_MAX);
    EXPECT_EQ(AppState::shared().city, "");
    EXPECT_FALSE(AppState::shared().adsShowing);

    ASSERT_TRUE(app->guideviewcontroller());
    EXPECT_EQ(root(), app->guideviewcontroller());
    EXPECT_FALSE(app->adviewcontroller());
    EXPECT_FALSE(app->updatemanager()) << "the guide path starts no channel synchronisation";

    // launch() returns with the flag still set; it drops only when the loop has run and the app
    // has become active.
    EXPECT_TRUE(AppState::shared().launching) << "until the app is active";
    runUntilIdle();
    EXPECT_FALSE(AppState::shared().launching);

    // Ten seconds is well past the three after which the ad path hands over by itself.
    advance(10.0);
    EXPECT_EQ(root(), app->guideviewcontroller()) << "the guide is left by the reader, never by time";
}

TEST_F(AppDelegateLaunch, LeavingTheGuideStoresItsVersionAndFadesToTheDrawerFrame)
{
    launchAndLeaveTheGuide();

    ASSERT_TRUE(app->drawerController());
    EXPECT_EQ(root(), app->drawerController());
    EXPECT_EQ(app->drawerController()->centerViewController(), app->tabController());
    EXPECT_EQ(app->drawerController()->maximumLeftDrawerWidth(), 225);
    EXPECT_EQ(app->drawerController()->maximumRightDrawerWidth(), 237);
    // Looked up before the clock moves, while the fade is still attached to the window's layer.
    const auto* fade = app->window()->layer().animationForKey("animation");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(storedSettings().string(AppDelegate::kUserHelpVersionKey), base::Bundle::shortVersion());
    EXPECT_TRUE(app->skipGuide());
}

TEST_F(AppDelegateLaunch, TheGuideAndItsFullScreenPagesAreLetGoOnceItIsLeft)
{
    launch();
    // A weak pointer does not keep the guide alive, so it can tell whether the app has dropped its
    // last reference.
    std::weak_ptr<GuideViewController> guide = app->guideviewcontroller();
    ASSERT_FALSE(guide.expired());
    // lock() yields a temporary owner that keeps the guide alive through exit() and is gone at the
    // end of the statement, so the test itself holds nothing afterwards.
    guide.lock()->exit();
    runUntilIdle();
    advance(1.0); // the fade to the drawer frame is over
    EXPECT_EQ(app->guideviewcontroller(), nullptr);
    EXPECT_TRUE(guide.expired()) << "nothing else holds the guide, nor its pages";
}

TEST_F(AppDelegateLaunch, LaterLaunchKeepsTheInstallTimeAndHandsOverFromTheAdAfterThreeSeconds)
{
    launchAndLeaveTheGuide();
    std::string installTime = defaults().string(AppDelegate::kAppInstallTimeKey);

    // The second launch is a day later (86400 seconds), so an install time written anew would
    // differ from the one saved above.
    relaunch(kFirstWallTime + 86400);

    EXPECT_EQ(defaults().string(AppDelegate::kAppInstallTimeKey), installTime);
    ASSERT_TRUE(app->adviewcontroller());
    EXPECT_EQ(root(), app->adviewcontroller());
    EXPECT_FALSE(app->guideviewcontroller());
    EXPECT_EQ(app->updatemanager(), UpdateManager::sharedManager());
    EXPECT_EQ(app->updatemanager()->topForumsRequestCount(), 1) << "the ad path starts the channel synchronisation";

    // The limit is approached from below: the ad is still the root at 2.9 seconds and the frame
    // has replaced it at 2.9 + 0.1 = 3.0.
    advance(2.9);
    EXPECT_EQ(root(), app->adviewcontroller());
    advance(0.1);
    ASSERT_TRUE(app->drawerController());
    EXPECT_EQ(root(), app->drawerController());
    auto home = std::dynamic_pointer_cast<ui::NavigationController>(app->tabController()->viewControllers().at(0));
    EXPECT_TRUE(home) << "the first tab holds the home screen's navigation stack";

    // The hand-over runs once per launch: a later call leaves the frame as it is.
    auto frame = app->drawerController();
    app->adviewcontroller()->hideAd();
    EXPECT_EQ(app->drawerController(), frame);
}

TEST_F(AppDelegateLaunch, AnAdvertisementOnScreenHoldsTheHandOverUntilTheAdScreenCalls)
{
    // A guide seen with an older version still counts as seen.
    restartAsVersion("3.10");
    defaults().set(AppDelegate::kUserHelpVersionKey, "1.0");
    launch();
    ASSERT_EQ(root(), app->adviewcontroller());

    advance(1.0);
    AppState::shared().adsShowing = true; // an advertisement arrived
    // 1.0 + 2.0 reaches the three seconds at which the hand-over would normally come; the flag set
    // after the first second holds it back.
    advance(2.0);
    EXPECT_EQ(root(), app->adviewcontroller());

    advance(1.0);
    // With an advertisement showing, time alone does not end the wait. This call both clears the
    // flag and brings up the frame.
    app->adviewcontroller()->hideAd();
    EXPECT_FALSE(AppState::shared().adsShowing);
    EXPECT_EQ(root(), app->drawerController());
}

TEST_F(AppDelegateLaunch, ThePushSwitchIsNormalisedAndDecidesTheRegistration)
{
    struct Case {
        const char* what;
        base::Value stored;
        std::string expected;
        bool registers;
    };
    // Only the text "no" switches push off. An absent value, another word and even a boolean false
    // are all rewritten to "yes" and lead to a registration.
    const Case cases[] = {
        { "absent", base::Value(), "yes", true },
        { "no", base::Value("no"), "no", false },
        { "yes", base::Value("yes"), "yes", true },
        { "another word", base::Value("off"), "yes", true },
        { "a value of the wrong kind", base::Value(false), "yes", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        defaults().set(AppDelegate::kPushMessageKey, c.stored);
        // The value has to reach the file, because the relaunch reads its settings from there.
        ASSERT_TRUE(defaults().synchronize());
        relaunch(kFirstWallTime);
        EXPECT_EQ(defaults().string(AppDelegate::kPushMessageKey), c.expected);
        EXPECT_EQ(services::PushClient::shared().isRegisteredForRemoteNotifications(), c.registers);
        // The count is 1 in every registering round, not a running total, so the recorder starts
        // afresh with each process.
        EXPECT_EQ(recorders->push->setupCount(), c.registers ? 1 : 0);
    }
}

// The database is open before the launch in these tests, so opening makes no table during the
// launch: only the upgrade's create-if-missing steps can bring a dropped table back.
TEST_F(AppDelegateLaunch, TheDatabaseIsUpgradedOnlyWhenItsVersionIsOlderThanTheApp)
{
    struct Case {
        std::string stored;
        std::string app;
        std::string expected;
        bool upgraded;
    };
    // The database is upgraded only if its version is lower, part by part: 3.9 is older than 3.10
    // because 9 is less than 10, and 3.10 is older than 3.10.1, which has a further part. A
    // database at 4.0 is newer than the app and keeps its version.
    const Case cases[] = {
        { "3.9", "3.10", "3.10", true }, // compared as numbers, not as text
        { "3.10", "3.10", "3.10", false },
        { "4.0", "3.10", "4.0", false },
        { "3.10", "3.10.1", "3.10.1", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored + " against " + c.app);
        restartAsVersion(c.app);
        auto& database = DataBaseOperations::shareInst();
        // This changes the version row that already exists. Without such a row it would store
        // nothing, as the next test shows.
        ASSERT_TRUE(database.updateVersionAction(c.stored));
        // The dropped table serves as the marker: it is back after the launch exactly when the
        // upgrade steps ran. The inner ASSERT_TRUE leaves only the lambda.
        ASSERT_TRUE(database.inDatabase([](SqlDatabase& db) { ASSERT_TRUE(db.executeUpdate("drop table AreaTable")); }));

        launch();
        EXPECT_EQ(database.selectVersionValue(), c.expected);
        EXPECT_EQ(hasTable("AreaTable"), c.upgraded);
    }
}

TEST_F(AppDelegateLaunch, ADatabaseWithoutVersionRunsTheUpgradeStepsAtEveryLaunch)
{
    // The row is removed but the table stays. With no row to change, the upgrade cannot record its
    // version, so the next launch finds none again and repeats the steps.
    ASSERT_TRUE(DataBaseOperations::shareInst().inDatabase([](SqlDatabase& db) { ASSERT_TRUE(db.executeUpdate("delete from Version")); }));
    for (int launchCount = 1; launchCount <= 2; ++launchCount) {
        SCOPED_TRACE(launchCount);
        // The first round uses the process the fixture has already started; only the second needs
        // a new one.
        if (launchCount > 1) {
            endProcess();
            startProcess(kFirstWallTime + 60.0);
        }
        // Dropped again in each round, since the previous launch has put the table back.
        ASSERT_TRUE(DataBaseOperations::shareInst().inDatabase([](SqlDatabase& db) { ASSERT_TRUE(db.executeUpdate("drop table AreaTable")); }));

        launch();
        EXPECT_TRUE(hasTable("AreaTable"));
        EXPECT_EQ(DataBaseOperations::shareInst().selectVersionValue(), "") << "setting the version inserts no row";
    }
}

TEST_F(AppDelegateLaunch, WebViewsSendTheRegisteredUserAgent)
{
    restartAsVersion("3.10");
    launch();
    const std::string expected = ui::WebView::systemUserAgent() + " nuvaloqt/3.10";
    EXPECT_EQ(ui::WebView::userAgent(), expected);

    auto page = std::make_shared<ui::WebView>();
    page->loadRequest({ "http://news.example/page.html", {} });
    runUntilIdle();
    ASSERT_FALSE(transport->requests().empty());
    // Checks the header of a real page request, not just the value the getter reports.
    EXPECT_EQ(transport->last().header("User-Agent"), expected);

    // A registered default, never stored: a later launch of the same program registers it
    // afresh, once.
    restartAsVersion("3.10");
    launch();
    EXPECT_TRUE(storedSettings().object(AppDelegate::kUserAgentKey).isNull());
    // The expected text has the suffix once, so a launch that appended it to an agent already
    // extended would fail here.
    EXPECT_EQ(ui::WebView::userAgent(), expected);
}

TEST_F(AppDelegateLaunch, APushThatLaunchedTheAppWaitsUntilTheAppGoesToTheBackground)
{
    auto& notifications = services::UserNotifications::shared();
    notifications.setApplicationIconBadgeNumber(4);
    // Due an hour after the launch, so its absence below means it was cancelled and not that it
    // had fired.
    notifications.scheduleLocalNotification({ "稍后提醒", kFirstWallTime + 3600 });
    // The id is given as a number and mid as text, the reverse of how the message holds them: 12
    // must become "12" and "120" must become 120.
    auto options = launchedByPush({
        { "aps", base::Value(base::Value::Dictionary { { "alert", base::Value("济南今日新闻") } }) },
        { "id", base::Value(12) },
        { "mid", base::Value("120") },
        { "m", base::Value("news") },
    });
    launch(options);

    auto message = app->mymessageunit();
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->isOpenMessage);
    EXPECT_EQ(message->strId, "12");
    EXPECT_EQ(message->mid, 120);
    EXPECT_EQ(message->mtype, "news");
    EXPECT_EQ(message->content, "济南今日新闻");
    EXPECT_EQ(notifications.applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(notifications.scheduledLocalNotifications().empty());
    EXPECT_EQ(services::PushClient::shared().launchOptions(), options) << "the push client is set up with the options";

    runUntilIdle();
    setState(ui::ApplicationState::Background);
    // Going to the background does not leave a null message. The remembered one gives way to a
    // blank, with an empty id and the open flag off.
    ASSERT_TRUE(app->mymessageunit());
    EXPECT_FALSE(app->mymessageunit()->isOpenMessage);
    EXPECT_EQ(app->mymessageunit()->strId, "");
    EXPECT_TRUE(inside().enterBackGround());
}

TEST_F(AppDelegateLaunch, APushWithoutIdRemembersNothingButClearsTheBadge)
{
    // An id that is null and one that is absent must be treated alike.
    const base::Value::Dictionary payloads[] = {
        { { "id", base::Value() }, { "m", base::Value("news") } },
        { { "m", base::Value("news") } },
    };
    double wallTime = kFirstWallTime;
    for (const auto& payload : payloads) {
        // No app exists in the first round, which uses the process already running. Later rounds
        // restart it, each a minute on, as the argument raises wallTime before passing it.
        if (app) {
            endProcess();
            startProcess(wallTime += 60);
        }
        services::UserNotifications::shared().setApplicationIconBadgeNumber(2);
        launch(launchedByPush(payload));
        EXPECT_FALSE(app->mymessageunit());
        EXPECT_EQ(services::UserNotifications::shared().applicationIconBadgeNumber(), 0);
    }
}

TEST_F(AppDelegateLaunch, ReturningToTheForegroundActivatesTheProxyPostsAndClearsTheBadgeEachTime)
{
    launch();
    runUntilIdle();
    int posted = 0;
    auto observing = std::make_shared<int>(0);
    base::NotificationCenter::defaultCenter().addObserver(observing, AppDelegate::kWillEnterForegroundNotification, nullptr,
        [&](const base::Notification&) { ++posted; });
    auto& notifications = services::UserNotifications::shared();
    auto& acceleration = *recorders->acceleration;

    notifications.setApplicationIconBadgeNumber(3);
    setState(ui::ApplicationState::Background);
    // This flag is raised by going to the background, even though no push was involved, and is
    // lowered again on the return.
    EXPECT_TRUE(inside().appLaunchByRemotepush());
    EXPECT_TRUE(inside().enterBackGround());

    advance(2.0);
    setState(ui::ApplicationState::Active);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(notifications.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(acceleration.activationCount(), 1);
    EXPECT_FALSE(inside().enterBackGround());
    EXPECT_FALSE(inside().appLaunchByRemotepush());
    EXPECT_FALSE(inside().deallMessage());
    // deallMessage stays false for six seconds after the return: still false at 5.9, true at 5.9 +
    // 0.1 = 6.0.
    advance(5.9);
    EXPECT_FALSE(inside().deallMessage());
    advance(0.1);
    EXPECT_TRUE(inside().deallMessage());

    // A second round trip with a new badge shows that the post, the clearing and the activation
    // happen at each return, not just at the first.
    notifications.setApplicationIconBadgeNumber(7);
    setState(ui::ApplicationState::Background);
    advance(30.0);
    setState(ui::ApplicationState::Active);
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(notifications.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(acceleration.activationCount(), 2);

    // Ending the app must also stop the acceleration client, which has been running since the
    // launch.
    ApplicationMain::terminate();
    EXPECT_EQ(acceleration.state(), services::AccelerationClient::State::Stopped);
}
