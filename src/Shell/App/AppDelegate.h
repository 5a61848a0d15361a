#pragma once

#include "Model/Request/AppShell.h"
#include "Model/Request/RequestSlot.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/AppState.h"
#include "Shell/Base/LaunchSettingsKeys.h"
#include "Shell/App/SidraController.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/services/WXApiDelegate.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ADViewController;
class GuideViewController;
class HomeScreen;
class LoginUnit;
class MTRequest;
class MyMessageUnit;
class UpdateManager;

namespace base {
struct Notification;
}

namespace testsupport {
class AppDelegateTestApi;
}

namespace ui {
class AlertView;
class Application;
class Image;
class NavigationController;
class TabBarController;
class ViewController;
class Window;
}

// The application's delegate: the launch, the answers to the application's life-cycle events,
// the app-wide state that couples screens of different parts of the app, and a few services that
// screens call (the network test, the click log, the inbox's mark-all-read). The account's
// services keep their names here and forward to AccountService.
//
// There is one per process, reached through shared(). Main thread only.
class AppDelegate : public AppShell,
                    public services::WXApiDelegate,
                    public ui::AlertViewDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    // The launch options: a dictionary, or none when the app was started plainly. A push
    // notification that launched the app is under services::LaunchOptionsRemoteNotificationKey.
    using LaunchOptions = std::optional<base::Value::Dictionary>;
    // The profile values of changePersonInfoAction, by the request's field names.
    using InfoDictionary = AccountService::InfoDictionary;

    // Settings keys of the launch.
    static constexpr const char* kAppInstallTimeKey = "AppInstallTime";
    static constexpr const char* kPushMessageKey = LaunchSettingsKeys::kPushMessageKey;
    static constexpr const char* kNumberTimeKey = LaunchSettingsKeys::kNumberTimeKey;
    static constexpr const char* kUserAgentKey = "UserAgent";
    static constexpr const char* kUserHelpVersionKey = "UserHelpVersion";
    static constexpr const char* kWeixinInfoKey = AccountService::kWeixinInfoKey;
    // Notifications posted by the delegate (no object).
    static constexpr const char* kWillEnterForegroundNotification = "applicationWillEnterForeground";
    static constexpr const char* kUpdateHeadImageNotification = AccountService::kUpdateHeadImageNotification;
    static constexpr const char* kWeixinLoginNotification = AccountService::kWeixinLoginNotification;
    static constexpr const char* kQueryAppPaySuccessNotification = "QueryAppPaySuccessNoti";
    // The app's own URL scheme, and the waits before an address opened with it is routed.
    static constexpr const char* kAppScheme = "nuvaloqt";
    static constexpr double kOpenUrlDelay = 0.3;
    static constexpr double kOpenUrlDelayWhileLaunching = 3.5;
    // The tag of the alert that offers an arriving push message.
    static constexpr int kPushAlertTag = 500;

    // The application's delegate; null before the program made one.
    static std::shared_ptr<AppDelegate> shared();
    static void setShared(std::shared_ptr<AppDelegate> delegate);

    AppDelegate();
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // --- Launch ---
    // The launch sequence, in its fixed order; always true.
    bool application_didFinishLaunchingWithOptions(ui::Application& application, const LaunchOptions& launchOptions);
    // Copies the database template into place, or upgrades an older database.
    void initDB();
    // Registers the web user agent "<system agent> nuvaloqt/<app version>".
    void initialize();
    // Connects the seven share platforms to the share client.
    void initializePlat();
    // "PUSHMESSAGE" becomes "yes" unless it holds "yes" or "no".
    void pushMessage();
    // Registers for push and sets the push client up; also called by the push switches.
    void initPushService(const LaunchOptions& launchOptions);
    // Remembers the push message that launched the app, to be opened by the first channel list.
    void handleAPNSLaunch(const LaunchOptions& launchOptions);
    // The icon badge goes to 0 and the scheduled local notifications are cancelled.
    void clearNotifications();
    // Declared for setting up the service clients; does nothing and nothing calls it.
    void initServiceClients() { }

    // --- Launch screens and the hand-over to the drawer frame ---
    // Whether the first-run guide was seen before ("UserHelpVersion" holds a text).
    bool skipGuide() const;
    // The launch-ad screen (scene "advc") becomes the window's root.
    void initAD();
    // The first-run guide (scene "guidevc") becomes the window's root.
    void initGuide();
    // The hand-over from the launch-ad screen to the drawer frame, at most once per launch and
    // not while an advertisement is showing.
    void hideAd();
    // Builds the drawer frame and makes it the window's root.
    void initSidra();

    // --- Life cycle ---
    void applicationWillResignActive(ui::Application& application);
    void applicationDidEnterBackground(ui::Application& application);
    void applicationWillEnterForeground(ui::Application& application);
    void applicationDidBecomeActive(ui::Application& application);
    void applicationWillTerminate(ui::Application& application);
    void resetMessageDeallStatus() { m_deallMessage = true; }
    // A failed push registration is ignored.
    void application_didFailToRegisterForRemoteNotificationsWithError(ui::Application& /*application*/, int /*error*/) { }
    // The push client's connection events: observed, and ignored.
    void networkDidSetup(const base::Notification& /*notification*/) { }
    void networkDidClose(const base::Notification& /*notification*/) { }
    void networkDidRegister(const base::Notification& /*notification*/) { }
    void networkDidLogin(const base::Notification& /*notification*/) { }
    void networkDidReceiveMessage(const base::Notification& /*notification*/) { }

    // --- Push messages and opened addresses (AppDelegatePush.cpp) ---
    // Hands the token to the push client and tags the device with the selected city's code.
    void application_didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application, const std::string& token);
    // A notification while the app runs: stored, then opened at once when the reader tapped it
    // (the app was not active), or offered in the push alert when the app is in use.
    void application_didReceiveRemoteNotification(ui::Application& application, const base::Value& payload);
    // Makes the payload the message being handled and asks the home screen to open it.
    void handleAPNSBackRound(const base::Value& payload);
    // Stores the message in the inbox; false when the same message (not a web page) was known.
    // The message becomes the one being handled, unless a launch message still waits to open.
    bool saveMyMessage(const base::Value& payload);
    // Opens the message being handled on the selected tab.
    void openPushMessageToDetailview();
    // Opens the message on the selected tab: marks it read, closes an open drawer first, and
    // dismisses what the drawer frame presents. Nothing without a navigation stack to push on.
    void openPushMessage(std::shared_ptr<MyMessageUnit> message);
    // Pushes the message's target on the controller's navigation stack.
    void viewController_openPushMsg(ui::ViewController& controller, const MyMessageUnit& message);
    // The push alert: its labels left-aligned at x 15; "查看" opens the message it shows.
    void willPresentAlertView(ui::AlertView& alert) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    // An address the app was opened with: the app's scheme is routed after a wait, WeChat's and
    // QQ's callbacks go to their interfaces, anything else to the share client.
    bool application_openURL_sourceApplication_annotation(
        ui::Application& application, const std::string& url, const std::string& sourceApplication, const std::string& annotation);
    bool application_handleOpenURL(ui::Application& application, const std::string& url);
    // Routes an address of the app's scheme by its host ("register", "login", "watchNews").
    void openUrlScheme(const std::string& url);
    // Every percent escape replaced by the UTF-8 character it encodes; nothing else changes.
    static std::string URLDecodedString(std::string_view text);

    // --- Services for screens ---
    // Whether any network path is up.
    static bool isExistenceNetwork();
    // Logs the opening of a web or advertisement item; the reply is not read.
    void feedBackADAction_func_funcStr(const std::string& title, const std::string& func, const std::string& funcStr);
    // The account's services: each forwards to AccountService, which owns their requests and
    // state.
    void changePersonSexAction(long gender);
    void changePersonInfoAction(const InfoDictionary& info);
    void getHeadUrlAction(std::shared_ptr<ui::Image> image);
    void uploadHeadAction(const std::string& address);
    void getWeiAccessTokeAction(const std::string& code);
    void getWeixinInfoAction();

    // Whether the stored inbox already holds the message (MyMessageUnit::isExistsInMessage).
    static bool isExistsInMessage(const MyMessageUnit& message);

    // --- What the model asks of the shell ---
    // The channel synchronisation of the update manager.
    void synchroniseChannels(std::function<void(bool stored)> finished) override;
    // The home screen in the drawer frame, when there is one, re-reads the stored channels.
    void reloadHomeChannels() override;
    // Marks every inbox message of the reader read.
    void clearUnreadMessageAction();
    // AccountService::resetLoginMeassge.
    bool resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list);
    // Called by the push handling; they do nothing.
    void reSetTabBarStatusAction() { }
    void handleUnreadMsgIndicator() { }
    // Pushes the screen on the home screen's navigation stack when somebody is logged in.
    void openVCAction(std::shared_ptr<ui::ViewController> controller);
    // The home screen: the first controller of the first tab's navigation stack, once the drawer
    // frame is built; none before, or while the placeholder home stands in.
    std::shared_ptr<HomeScreen> homeScreen() const;
    // The navigation controller of the home screen: the first tab's; none before the drawer frame.
    std::shared_ptr<ui::NavigationController> homeNavigationController() const;

    // The push message being handled; also read off the main thread, so it is guarded.
    std::shared_ptr<MyMessageUnit> mymessageunit() const;
    void setMymessageunit(std::shared_ptr<MyMessageUnit> message);

    // --- What the launch built ---
    // The app's one window; set by the program before the launch.
    const std::shared_ptr<ui::Window>& window() const { return m_window; }
    void setWindow(std::shared_ptr<ui::Window> window) { m_window = std::move(window); }
    // The drawer frame and its centre, once initSidra built them.
    const std::shared_ptr<SidraController>& drawerController() const { return m_drawerController; }
    const std::shared_ptr<ui::TabBarController>& tabController() const { return m_tabController; }
    // The channel synchronisation the launch-ad path started; none on the guide's path.
    const std::shared_ptr<UpdateManager>& updatemanager() const { return m_updateManager; }
    // The launch screens: the launch-ad screen, and the first-run guide until it is left.
    const std::shared_ptr<ADViewController>& adviewcontroller() const { return m_adViewController; }
    const std::shared_ptr<GuideViewController>& guideviewcontroller() const { return m_guideViewController; }

    // The app-wide values the screens share live in AppState; the delegate's names forward there.
    static std::string& showCategoryId() { return AppState::shared().showCategoryId; }
    static bool& inGroupPic() { return AppState::shared().inGroupPic; }
    static std::string& city() { return AppState::shared().city; }
    static std::string& county() { return AppState::shared().county; }
    static bool reloadCategory() { return AppState::shared().reloadCategory(); }
    static bool infoCommit() { return AppState::shared().infoCommit(); }
    static bool& categoryLoaded() { return AppState::shared().categoryLoaded; }
    static bool& adsShowing() { return AppState::shared().adsShowing; }
    static bool& launching() { return AppState::shared().launching; }

private:
    // Leaving the first-run guide: the block the guide runs.
    void leaveGuide();
    // Shows the drawer frame in the window with the 0.5 s fade.
    void showDrawerFrame();
    // A new form POST to the address.
    std::shared_ptr<MTRequest> makePost(const std::string& url);

    // A message built from a push payload, received now; an absent or null "id" is the empty text.
    static std::shared_ptr<MyMessageUnit> messageFromPayload(const nlohmann::json& payload);
    // The selected tab as a navigation stack, or none.
    std::shared_ptr<ui::NavigationController> selectedNavigationController() const;
    // Shows the push alert for the message, made on first use and reused after.
    void offerInAlert(std::shared_ptr<MyMessageUnit> message);

    friend class testsupport::AppDelegateTestApi;

    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<SidraController> m_drawerController;
    std::shared_ptr<ui::TabBarController> m_tabController;
    std::shared_ptr<UpdateManager> m_updateManager;
    std::shared_ptr<ADViewController> m_adViewController;
    std::shared_ptr<GuideViewController> m_guideViewController;
    bool m_appLaunchByRemotepush = false; // the app is not active: a notification now was tapped
    bool m_deallMessage = false; // set again a while after the return to the foreground
    bool m_enterBackGround = false; // the app is in the background
    uint32_t m_beepSound = 0;
    std::shared_ptr<ui::AlertView> m_remotepushAlertView; // the push alert, made on first use
    RequestSlot<MTRequest> m_feedbackAdRequest;
    // State the delegate declares and the launch resets, which nothing else reads or writes.
    struct Unused {
        bool friendNeedReload = false;
        bool contactNeedReload = false;
        bool categoryNeedReload = false;
        std::vector<base::Value> newfriendsArray;
        std::string currentChatUserId;
        bool isInConversation = false;
        std::string conveniceQuery;
        bool needRefreshOrderList = false;
        bool doExchange = false;
        bool needReloadPostList = false;
        int32_t currentAttentionNum = 0;
        int32_t unreadTimelineNum = 0;
        bool circleNeedRefresh = false;
    } m_unused;

    std::shared_ptr<MyMessageUnit> m_alertMessage; // what the push alert offers
    std::shared_ptr<MyMessageUnit> m_received; // built from the last payload saveMyMessage read
    mutable std::mutex m_messageMutex;
    std::shared_ptr<MyMessageUnit> m_mymessageunit;
};
