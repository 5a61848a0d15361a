/*
 * Takes the app from launch to its main frame and follows it in and out of the foreground. Launch
 * prepares the database, settings and services, then shows either the launch-ad screen with a
 * timer or the guide, which waits for its button; hideAd and leaveGuide both go on to initSidra,
 * which builds the drawer frame, and showDrawerFrame, which fades it in. A push message that
 * started the app is parked in mymessageunit for the home screen to open. Delayed and stored
 * callbacks hold the delegate weakly, so it must be owned by a shared_ptr.
 */
#include "Shell/App/AppDelegate.h"

#include "platform/base/ProcessContext.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Util/DataTime.h"
#include "Model/Util/SystemUtils.h"
#include "Shell/ADViewController.h"
#include "Shell/Base/AppKeys.h"
#include "Shell/GuideViewController.h"
#include "Shell/Base/HomeScreen.h"
#include "Shell/App/MainStoryboard.h"
#include "Shell/Base/ParentController.h"
#include "Shell/Base/UpdateManager.h"
#include "Shell/VeyCrashCatch.h"
#include "platform/base/Bundle.h"
#include "platform/base/Date.h"
#include "platform/base/Device.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/AccelerationClient.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/PushClient.h"
#include "platform/services/QQApiInterface.h"
#include "platform/services/ShareClient.h"
#include "platform/services/TencentOAuth.h"
#include "platform/services/UserNotifications.h"
#include "platform/services/WXApi.h"
#include "platform/ui/Application.h"
#include "platform/gfx/Color.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <filesystem>
#include <string_view>
#include <system_error>

using base::UserDefaults;

namespace {

// The hand-over runs this long after launch, unless an advertisement is showing.
constexpr double kHandOverDelay = 3.0;
// deallMessage is set again this long after the return to the foreground.
constexpr double kMessageDeallDelay = 6.0;

}

std::shared_ptr<AppDelegate> AppDelegate::shared()
{
    return base::ProcessContext::current().existingService<AppDelegate>();
}

void AppDelegate::setShared(std::shared_ptr<AppDelegate> delegate)
{
    base::ProcessContext::current().install<AppDelegate>(std::move(delegate));
}

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

// The order matters: the push setting gets its default before it is read, and a launch message is
// stored before any screen is made that could look for it. It returns true on every path.
bool AppDelegate::application_didFinishLaunchingWithOptions(ui::Application& /*application*/, const LaunchOptions& launchOptions)
{
    // 1. The app-wide state starts empty.
    m_unused.currentChatUserId.clear();
    city().clear();
    county().clear();
    m_beepSound = UINT32_MAX;
    m_unused.currentAttentionNum = 0;
    m_unused.unreadTimelineNum = 0;
    m_deallMessage = false;

    // 2. The first launch ever is remembered, once.
    auto& defaults = UserDefaults::standard();
    // Written only while absent, so later launches keep the first time.
    if (defaults.object(kAppInstallTimeKey).isNull()) {
        defaults.set(kAppInstallTimeKey, DataTime::getSysTime());
        (void)defaults.synchronize();
    }

    initDB();
    // An inbox an earlier build stored without bound is cut down once, at the first start that
    // finds it, on the background queue, rather than read whole from the settings file at every
    // start.
    MyMessageUnit::trimStoredList();
    // A fatal signal of the last run left its cache wipe to now, before anything reads them.
    VeyCrashCatch::clearCachesAfterCrash();
    initialize();
    services::AnalyticsClient::shared().startWithAppkey(std::string(AppKeys::analyticsKey));
    services::ShareClient::shared().registerApp(std::string(AppKeys::shareKey));
    initializePlat();
    // Comes before the check below: on a first launch the key is unset, pushMessage makes it "yes"
    // and push registration follows in the same launch.
    pushMessage();
    if (defaults.string(kPushMessageKey) == "yes")
        initPushService(launchOptions);
    handleAPNSLaunch(launchOptions);

    m_appLaunchByRemotepush = false;
    launching() = true;
    defaults.set(kNumberTimeKey, "firsttime");

    // A reader past the guide gets the launch-ad screen and a timed hand-over; otherwise no timer
    // is started and the guide stays until its button is pressed.
    if (skipGuide()) {
        initAD();
        adsShowing() = false;
        m_updateManager = UpdateManager::sharedManager();
        m_updateManager->updateTopForumsData();
        std::weak_ptr<AppDelegate> weak = weak_from_this();
        base::RunLoop::main().after(kHandOverDelay, [weak] {
            if (auto self = weak.lock())
                self->hideAd();
        });
    } else {
        initGuide();
    }

    services::AccelerationClient::shared().start();
    m_unused.contactNeedReload = false;
    m_unused.friendNeedReload = false;
    m_unused.categoryNeedReload = false;
    m_unused.newfriendsArray.clear();

    return true;
}

void AppDelegate::initDB()
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Only a missing file leads to the template. symlink_status does not follow links, so a link
    // without a target counts as present, and with the error code a failed lookup does not throw
    // but falls through to the version check.
    if (fs::symlink_status(DataBaseOperations::databasePath(), error).type() == fs::file_type::not_found) {
        // The template carries the tables and the version of this build; a failed copy is
        // ignored and leaves no file.
        (void)DataBaseOperations::installTemplateIfMissing();
        return;
    }

    auto& database = DataBaseOperations::shareInst();
    const std::string stored = database.selectVersionValue();
    const std::string current = base::Bundle::shortVersion();
    // Versions compare part by part as numbers, so 3.10 is newer than 3.9. A version the
    // database cannot supply is older than any.
    bool older = stored.empty() ? !current.empty() : SystemUtils::needUpdated_OldVersion(current, stored);
    if (!older)
        return;
    database.updateVersionAction(current);
    // Every upgrade runs all six, whatever version it starts from, so each has to accept a
    // database that already holds what it adds: going from 3.8 to 3.9 and on to 3.10 runs them
    // twice.
    database.addPostBarAttachInfoDraftTableAction();
    database.addNewsCatogoryTableAction();
    database.addNewsUnSubcribInfoAction();
    database.addDetailInfoTableAction();
    database.addNewsLastCategoryInfoAction();
    database.addAreaInfoTableAction();
}

void AppDelegate::initialize()
{
    // A throw-away web view tells the system's own agent.
    auto probe = std::make_shared<ui::WebView>(ui::Rect { 0, 0, 0, 0 });
    std::string systemAgent = probe->stringByEvaluatingJavaScriptFromString("navigator.userAgent");
    // Worked out at every launch, so it follows a change of system or app version; for 3.10 the
    // agent ends in " nuvaloqt/3.10".
    std::string agent = base::Text::format("%s nuvaloqt/%s", systemAgent.c_str(), base::Bundle::shortVersion().c_str());
    UserDefaults::standard().registerDefaults({ { kUserAgentKey, base::Value(agent) } });
}

void AppDelegate::initializePlat()
{
    // Called after registerApp. Tencent Weibo, QZone and QQ share one app id, so a change to
    // qqAppId reaches all three.
    auto& share = services::ShareClient::shared();
    share.connectSinaWeibo(std::string(AppKeys::sinaWeiboAppKey), std::string(AppKeys::sinaWeiboAppSecret),
        std::string(AppKeys::sinaWeiboRedirectUri));
    share.connectWeChat(std::string(AppKeys::weChatAppId), { services::WXApi::EntryName });
    share.connectTencentWeibo(std::string(AppKeys::qqAppId), std::string(AppKeys::qqAppKey),
        std::string(AppKeys::tencentWeiboRedirectUri));
    share.connectQZone(std::string(AppKeys::qqAppId), std::string(AppKeys::qqAppKey),
        { services::QQApiInterface::EntryName, services::TencentOAuth::EntryName });
    share.connectQQ(std::string(AppKeys::qqAppId), { services::QQApiInterface::EntryName, services::TencentOAuth::EntryName });
    share.connectSMS();
    share.connectMail();
}

void AppDelegate::pushMessage()
{
    auto& defaults = UserDefaults::standard();
    base::Value stored = defaults.object(kPushMessageKey);
    // asString gives null for a value that is no text; that, an unset key and any other word all
    // become "yes", while a stored "no" is kept.
    const std::string* text = stored.asString();
    if (!text || (*text != "yes" && *text != "no"))
        defaults.set(kPushMessageKey, "yes");
}

void AppDelegate::initPushService(const LaunchOptions& launchOptions)
{
    auto& push = services::PushClient::shared();
    push.registerForRemoteNotificationTypes(
        services::RemoteNotificationTypeBadge | services::RemoteNotificationTypeSound | services::RemoteNotificationTypeAlert);
    push.setupWithOption(launchOptions);

    // The push switches call this again: the observations are made once.
    using Handler = void (AppDelegate::*)(const base::Notification&);
    // Pairs each notification with its member function; a further push event needs a row here, not
    // another registration block.
    const std::pair<const char*, Handler> observations[] = {
        { services::PushClient::NetworkDidSetupNotification, &AppDelegate::networkDidSetup },
        { services::PushClient::NetworkDidCloseNotification, &AppDelegate::networkDidClose },
        { services::PushClient::NetworkDidRegisterNotification, &AppDelegate::networkDidRegister },
        { services::PushClient::NetworkDidLoginNotification, &AppDelegate::networkDidLogin },
        { services::PushClient::NetworkDidReceiveMessageNotification, &AppDelegate::networkDidReceiveMessage },
    };
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    auto owner = weak.lock();
    for (const auto& [name, handler] : observations) {
        // Removing first keeps a repeated call from delivering a notification twice.
        center.removeObserver(this, name);
        // The handler pointer is captured by value, since the table is gone once this method
        // returns.
        center.addObserver(owner, name, nullptr, [weak, handler](const base::Notification& notification) {
            if (auto self = weak.lock())
                ((*self).*handler)(notification);
        });
    }
}

void AppDelegate::handleAPNSLaunch(const LaunchOptions& launchOptions)
{
    if (!launchOptions)
        return;
    // Any launch with options clears the badge, even one that did not come from a push.
    services::UserNotifications::shared().setApplicationIconBadgeNumber(0);

    auto found = launchOptions->find(services::LaunchOptionsRemoteNotificationKey);
    if (found == launchOptions->end() || !found->second.asDictionary())
        return;
    nlohmann::json payload = found->second.toJson();
    const nlohmann::json* id = base::Json::member(payload, "id");
    // A payload without an id is dropped: no message is stored and the local notifications stay.
    if (!id || id->is_null())
        return;

    auto message = messageFromPayload(payload);
    message->isOpenMessage = true;
    // Stored before the home screen is asked to open it, since openPushMessage takes no argument.
    setMymessageunit(std::move(message));
    clearNotifications();
    // At launch there is no drawer frame yet, so this reaches nothing: the message waits here
    // for the first channel list to show its first page.
    if (auto home = homeScreen())
        home->openPushMessage();
}

void AppDelegate::clearNotifications()
{
    auto& notifications = services::UserNotifications::shared();
    notifications.setApplicationIconBadgeNumber(0);
    notifications.cancelAllLocalNotifications();
}

bool AppDelegate::skipGuide() const
{
    // Any non-empty value will do; the version in it is not compared, so an app update does not
    // bring the guide back.
    return !UserDefaults::standard().string(kUserHelpVersionKey).empty();
}

void AppDelegate::initAD()
{
    auto found = ui::ScreenRegistry::shared().instantiateViewControllerAs<ADViewController>(MainStoryboard::name, "advc");
    // Without the scene no root is set here; the timer started at launch still brings in the
    // drawer frame.
    if (!found)
        return;
    m_adViewController = found.object;
    if (m_window)
        m_window->setRootViewController(m_adViewController);
}

void AppDelegate::initGuide()
{
    auto found = ui::ScreenRegistry::shared().instantiateViewControllerAs<GuideViewController>(MainStoryboard::name, "guidevc");
    if (!found)
        return;
    m_guideViewController = found.object;
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // The delegate owns the guide and the guide owns this block, so a strong capture would be a
    // cycle.
    m_guideViewController->button1Block = [weak] {
        if (auto self = weak.lock())
            self->leaveGuide();
    };
    if (m_window)
        m_window->setRootViewController(m_guideViewController);
}

// Reached from the launch timer, 3 seconds in, and again when an advertisement ends. An
// advertisement put up after 1 second makes the timer's call return on the flag, and the frame
// comes at 4 seconds. One put up after the frame is in place finds the drawer as root, and its
// call stops there.
void AppDelegate::hideAd()
{
    // The advertisement's own call comes when its time is over.
    if (adsShowing())
        return;
    if (m_drawerController && m_window && m_window->rootViewController() == m_drawerController)
        return;
    InstallCrashCatch();
    // initSidra makes the drawer controller that showDrawerFrame puts up, so it goes first.
    initSidra();
    showDrawerFrame();
    auto navigation = homeNavigationController();
    auto home = navigation && !navigation->viewControllers().empty()
        ? std::dynamic_pointer_cast<ParentController>(navigation->viewControllers().front())
        : nullptr;
    if (home && home->statusView)
        home->statusView->setHidden(false);
}

void AppDelegate::leaveGuide()
{
    ui::Application::shared().setStatusBarHidden(false);
    InstallCrashCatch();
    initSidra();
    showDrawerFrame();
    auto& defaults = UserDefaults::standard();
    // Recorded only after the frame has been put up, so a guide left before its button is pressed
    // comes again at the next launch. skipGuide tests for a non-empty value.
    defaults.set(kUserHelpVersionKey, base::Bundle::shortVersion());
    (void)defaults.synchronize();
    // The guide's full-screen pages are not kept once it is off screen. It is let go in a later
    // turn, as this runs inside the guide's own start button.
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    base::RunLoop::main().post([weak] {
        auto self = weak.lock();
        if (self && self->m_guideViewController && (!self->m_window || self->m_window->rootViewController() != self->m_guideViewController))
            self->m_guideViewController.reset();
    });
}

void AppDelegate::showDrawerFrame()
{
    if (!m_window)
        return;
    ui::Transition fade;
    fade.type = "pageFade";
    fade.subtype = ui::TransitionFade;
    fade.duration = 0.5;
    fade.timing = ui::TimingFunction::easeInEaseOut();
    // Added before the root changes, so that the change itself fades over half a second.
    m_window->layer().addAnimation(fade, "animation");
    m_window->setRootViewController(m_drawerController);
}

void AppDelegate::initSidra()
{
    // Compared as a number: as text "10.3" would sort before "7".
    const double systemVersion = base::Text::doubleValue(base::Device::systemVersion());
    auto& bars = ui::NavigationBar::appearance();
    if (systemVersion >= 7)
        bars.barTintColor = ui::Color::fromRGB255(250, 248, 251);
    else
        bars.backgroundImage = ui::Image::named("navi_top");
    auto& searchButtons = ui::SearchBar::cancelButtonAppearance();
    searchButtons.titleColor = ui::Color::fromRGB255(212, 44, 44);
    searchButtons.titleShadowOffset = ui::Size { 0, 0 };
    bars.titleTextAttributes = {
        .font = ui::Font::systemFont(21),
        .textColor = ui::Color::fromRGB255(212, 44, 44),
        .shadowColor = ui::Color::clearColor(),
        .shadowOffset = ui::Size { 0, 1 },
    };
    ui::Application::shared().setStatusBarHidden(false);
    // The drawers and the centre come from the storyboard; a scene that is missing leaves an
    // empty screen in its place rather than no frame at all.
    auto& registry = ui::ScreenRegistry::shared();
    auto scene = [&](std::string_view identifier) {
        auto found = registry.instantiateViewController(MainStoryboard::name, identifier);
        return found ? found.object : std::make_shared<ui::ViewController>();
    };
    auto left = scene("leftdrawervc");
    auto right = scene("rightdrawervc");
    // A scene that is missing or not a tab bar controller is replaced by a centre built around an
    // empty home screen.
    auto centre = registry.instantiateViewControllerAs<ui::TabBarController>(MainStoryboard::name, "sdtvc");
    m_tabController = centre ? centre.object : MainStoryboard::centreWithHome(std::make_shared<ui::ViewController>());
    m_drawerController = std::make_shared<SidraController>(m_tabController, left, right);
    if (systemVersion >= 6)
        m_drawerController->setRestorationIdentifier("Sidra");
    m_drawerController->setMaximumRightDrawerWidth(237);
    m_drawerController->setMaximumLeftDrawerWidth(225);
    m_drawerController->setShouldStretchDrawer(false);
    m_drawerController->setOpenDrawerGestureModeMask(ui::OpenDrawerGestureAll);
    m_drawerController->setCloseDrawerGestureModeMask(ui::CloseDrawerGestureAll);
    // The frame becomes the root here already; showDrawerFrame, which both callers run next, sets
    // it again under the fade.
    if (m_window) {
        m_window->setBackgroundColor(ui::Color::blackColor());
        m_window->setRootViewController(m_drawerController);
    }
}

std::shared_ptr<ui::NavigationController> AppDelegate::homeNavigationController() const
{
    // Null until initSidra has built the tabs, so callers check the result.
    if (!m_tabController || m_tabController->viewControllers().empty())
        return nullptr;
    return std::dynamic_pointer_cast<ui::NavigationController>(m_tabController->viewControllers().front());
}

std::shared_ptr<HomeScreen> AppDelegate::homeScreen() const
{
    auto navigation = homeNavigationController();
    if (!navigation || navigation->viewControllers().empty())
        return nullptr;
    // Takes the bottom of the stack, not its top: screens pushed over the home screen do not
    // change the answer.
    return std::dynamic_pointer_cast<HomeScreen>(navigation->viewControllers().front());
}

void AppDelegate::applicationWillResignActive(ui::Application& /*application*/)
{
    // True from leaving the active state until applicationDidBecomeActive, so it also covers the
    // background and the way back.
    m_appLaunchByRemotepush = true;
}

void AppDelegate::applicationDidEnterBackground(ui::Application& /*application*/)
{
    // A push message still waiting to be opened does not survive a stay in the background.
    auto empty = std::make_shared<MyMessageUnit>();
    // An empty message rather than null, so readers of mymessageunit still find an object, with
    // isOpenMessage false.
    empty->isOpenMessage = false;
    setMymessageunit(std::move(empty));
    m_enterBackGround = true;
}

void AppDelegate::applicationWillEnterForeground(ui::Application& /*application*/)
{
    m_enterBackGround = false;
    services::AccelerationClient::shared().activate();
    // Goes false on the return and is set again by the delayed call below, 6 seconds later.
    m_deallMessage = false;
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    base::RunLoop::main().after(kMessageDeallDelay, [weak] {
        if (auto self = weak.lock())
            self->resetMessageDeallStatus();
    });
    // Posted after the flags above are set, so observers see the app as out of the background.
    base::NotificationCenter::defaultCenter().post(kWillEnterForegroundNotification);
    services::UserNotifications::shared().setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationDidBecomeActive(ui::Application& /*application*/)
{
    m_appLaunchByRemotepush = false;
    launching() = false;
}

void AppDelegate::applicationWillTerminate(ui::Application& /*application*/)
{
    services::AccelerationClient::shared().stop();
}

std::shared_ptr<MyMessageUnit> AppDelegate::mymessageunit() const
{
    std::lock_guard lock(m_messageMutex);
    // The copy is made under the lock and keeps the message alive for the caller even if another
    // replaces it; the message's own fields are not guarded.
    return m_mymessageunit;
}

void AppDelegate::setMymessageunit(std::shared_ptr<MyMessageUnit> message)
{
    std::lock_guard lock(m_messageMutex);
    m_mymessageunit = std::move(message);
}
