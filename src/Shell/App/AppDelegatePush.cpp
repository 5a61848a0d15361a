// Push messages and the addresses the app is opened with: registering the device, storing each
// received notification in the inbox, offering or opening it, and routing opened addresses to
// screens or to the social platforms' clients.

#include "Shell/App/AppDelegate.h"

#include "Account/LoginViewController.h"
#include "Account/RegistrationViewController.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Util/SystemUtils.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/HomeTableViewController.h"
#include "Shell/App/ItemRouting.h"
#include "Shell/Base/AppKeys.h"
#include "Shell/Base/HomeScreen.h"
#include "Shell/Base/MLNavigationController.h"
#include "Shell/App/MainStoryboard.h"
#include "Special/SpecialViewController.h"
#include "platform/base/Date.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/UrlText.h"
#include "platform/services/CallbackUrl.h"
#include "platform/services/PushClient.h"
#include "platform/services/ShareClient.h"
#include "platform/services/TencentOAuth.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PushTransition.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"

#include <map>
#include <set>

using base::Json;
using base::Text;

namespace {

// Settings key whose value is the selected city's name; the push registration turns that name into
// a city code for the device tag.
constexpr const char* kSelectedCityKey = "KCURRENTSELECTEDCITY";
// Buttons count from 0 in the order offerInAlert lists them, "取消" then "查看", so this must follow
// any change to that list.
constexpr int kViewButtonIndex = 1; // "查看" of the push alert

}

// The "id" and "m" values read here are the identity saveMyMessage compares to spot a repeated
// notification, so a change in how they are read changes what counts as a duplicate.
std::shared_ptr<MyMessageUnit> AppDelegate::messageFromPayload(const nlohmann::json& payload)
{
    auto message = std::make_shared<MyMessageUnit>();
    const nlohmann::json* aps = Json::object(payload, "aps");
    message->content = aps ? Json::textOr(*aps, "alert") : std::string();
    // The member is looked up by hand so that an absent id, a null one and one without a text form
    // all end as the empty text. The null test must come before the conversion.
    const nlohmann::json* id = Json::member(payload, "id");
    message->strId = id && !id->is_null() ? Json::textOf(*id).value_or("") : std::string();
    message->mid = Json::int32(payload, "mid");
    message->mtype = Json::textOr(payload, "m");
    message->url = Json::textOr(payload, "url");
    message->time = base::Date::now();
    return message;
}

namespace {

// The pairs of the text after the first "?" of the address, split at "&" and each at its first
// "="; a later pair with the same key wins, and a pair without "=" is left out.
std::map<std::string, std::string> queryPairs(std::string_view url)
{
    std::map<std::string, std::string> pairs;
    const size_t question = url.find('?');
    if (question == std::string_view::npos)
        return pairs;
    // An address ending in "?" is fine: the substring then starts at the end of the view, which is
    // valid and empty.
    for (const auto& pair : Text::split(url.substr(question + 1), "&")) {
        const size_t equals = pair.find('=');
        if (equals != std::string::npos)
            pairs[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    return pairs;
}

// The fallback stands in for a missing key only. A key present with no value, as in "id=", returns
// its empty text.
std::string valueOr(const std::map<std::string, std::string>& pairs, const std::string& key, std::string fallback = {})
{
    auto found = pairs.find(key);
    return found == pairs.end() ? std::move(fallback) : found->second;
}

// The special-topic and article screens take a row as input; this one carries nothing but the id
// in funcstr.
std::shared_ptr<NewsUnit> rowWithFuncstr(const std::string& funcstr)
{
    auto row = std::make_shared<NewsUnit>();
    row->funcstr = funcstr;
    return row;
}

}

// Null before the drawer frame is built, and also when the selected tab is not a navigation stack.
// Callers rely on that null to drop the alert, the opening or the routing.
std::shared_ptr<ui::NavigationController> AppDelegate::selectedNavigationController() const
{
    return m_tabController ? std::dynamic_pointer_cast<ui::NavigationController>(m_tabController->selectedViewController()) : nullptr;
}

void AppDelegate::application_didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& /*application*/, const std::string& token)
{
    auto& push = services::PushClient::shared();
    push.registerDeviceToken(token);
    // The set stays empty when no city is selected or its name has no code; it is still handed to
    // the push client, so the call is made on every registration.
    std::set<std::string> tags;
    const std::string city = base::UserDefaults::standard().string(kSelectedCityKey);
    if (auto code = city.empty() ? std::nullopt : SystemUtils::cityCodeForName(city))
        tags.insert(*code);
    push.setTags(std::move(tags));
}

void AppDelegate::handleAPNSBackRound(const base::Value& payload)
{
    auto message = messageFromPayload(payload.toJson());
    // The flag marks the message as waiting to be opened and is set before the message is
    // published through setMymessageunit. While it stays true, saveMyMessage does not replace this
    // message; openPushMessage clears it. Without a home screen the message simply stays waiting.
    message->isOpenMessage = true;
    setMymessageunit(std::move(message));
    if (auto home = homeScreen())
        home->openPushMessage();
}

bool AppDelegate::saveMyMessage(const base::Value& payload)
{
    auto message = messageFromPayload(payload.toJson());
    // Set before the duplicate check, so the message is available even when this returns false: a
    // tapped notification already in the inbox still opens from here.
    m_received = message;
    // A message opened at launch waits for the first channel list; a later arrival is handled
    // through its own message and leaves it waiting.
    auto keepWaiting = [this] {
        auto current = mymessageunit();
        return current && current->isOpenMessage;
    };
    auto stored = MyMessageUnit::getAllMessage();
    if (message->mtype != "web") {
        for (const auto& known : stored) {
            // The id alone is not enough; the type must match too, so "7" of one type and "7" of
            // another are both kept. A repeat still becomes the handled message unless one is
            // waiting, and the false result keeps it from being offered in the alert.
            if (known->strId == message->strId && known->mtype == message->mtype) {
                if (!keepWaiting())
                    setMymessageunit(message);
                return false;
            }
        }
    }
    // New messages go in at the front of the list, so a message with mid 0 takes the mid of the
    // stored message at the head. This comes before the existence check and the insertion, which
    // both see the final value.
    if (message->mid == 0 && !stored.empty())
        message->mid = stored.front()->mid;
    // Web messages skip the loop above, so this check is what can keep one from being stored
    // again. The result is true either way, and the message can still be offered.
    if (!isExistsInMessage(*message))
        MyMessageUnit::changeMessageArray([&](auto& list) { list.insert(list.begin(), message); });
    if (!keepWaiting())
        setMymessageunit(message);
    return true;
}

void AppDelegate::application_didReceiveRemoteNotification(ui::Application& application, const base::Value& payload)
{
    clearNotifications();
    services::PushClient::shared().handleRemoteNotification(payload);
    // The result of saveMyMessage is ignored on this path, since a tap must open the message
    // whether or not it was new.
    if (m_appLaunchByRemotepush) {
        // The app was not active: the reader tapped the notification, which opens at once.
        saveMyMessage(payload);
        openPushMessage(m_received);
        return;
    }
    if (!saveMyMessage(payload))
        return;
    handleUnreadMsgIndicator();
    // While the alert is on screen, further messages are stored but not offered.
    if (application.applicationState() == ui::ApplicationState::Active && selectedNavigationController()
        && !(m_remotepushAlertView && m_remotepushAlertView->isVisible()))
        offerInAlert(m_received);
}

void AppDelegate::offerInAlert(std::shared_ptr<MyMessageUnit> message)
{
    // Kept apart from m_received, which changes with each arrival. The caller offers only while
    // the alert is not visible, so the message of an alert on screen is not replaced here.
    m_alertMessage = message;
    if (!m_remotepushAlertView) {
        // The delegate is passed weakly because the alert is held by this object; a strong
        // reference would keep both alive for good.
        m_remotepushAlertView = std::make_shared<ui::AlertView>(message->content, std::string(),
            std::weak_ptr<ui::AlertViewDelegate>(weak_from_this()), std::nullopt, std::vector<std::string> { "取消", "查看" });
        m_remotepushAlertView->setTag(kPushAlertTag);
    } else {
        m_remotepushAlertView->setTitle(message->content);
    }
    m_remotepushAlertView->show();
}

void AppDelegate::willPresentAlertView(ui::AlertView& alert)
{
    // Walks the alert's view tree with an explicit stack instead of recursion. The raw pointers
    // stay valid because the walk adds and removes no views.
    std::vector<ui::View*> pending { &alert };
    while (!pending.empty()) {
        ui::View* view = pending.back();
        pending.pop_back();
        // A button's own title stays where the button puts it.
        if (!dynamic_cast<ui::Button*>(view)) {
            for (const auto& subview : view->subviews())
                pending.push_back(subview.get());
        }
        if (auto* label = dynamic_cast<ui::Label*>(view)) {
            label->setTextAlignment(ui::TextAlignment::Left);
            // Only the x position changes: a label at x 40 and 200 wide moves to x 15 and stays
            // 200 wide.
            ui::Rect frame = label->frame();
            frame.origin.x = 15;
            label->setFrame(frame);
        }
    }
}

// Either button empties m_alertMessage, so a message declined with "取消" is not opened by a later
// click; it was stored before being offered.
void AppDelegate::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index)
{
    if (alert.tag() != kPushAlertTag)
        return;
    // The alert opens the message it showed, whatever arrived since.
    auto message = std::exchange(m_alertMessage, nullptr);
    if (index == kViewButtonIndex && message)
        openPushMessage(std::move(message));
}

void AppDelegate::openPushMessageToDetailview()
{
    openPushMessage(mymessageunit());
}

void AppDelegate::openPushMessage(std::shared_ptr<MyMessageUnit> message)
{
    // The target screen is settled before anything is marked. If the message or the top screen is
    // missing, the message stays unread and, if it was waiting, keeps waiting.
    auto navigation = selectedNavigationController();
    auto top = navigation ? navigation->topViewController() : nullptr;
    if (!message || !top)
        return;
    message->isRead = true;
    // Opened here, a waiting launch message is not opened again by the first channel list.
    message->isOpenMessage = false;
    MyMessageUnit::setReadStatus(*message);
    reSetTabBarStatusAction();

    if (m_drawerController && m_drawerController->openSide() != ui::DrawerSide::None) {
        // The push happens in the completion block, after the drawer has closed. The delegate and
        // the screen are held weakly, so nothing opens if either is gone by then; the message is
        // held strongly to survive the wait.
        std::weak_ptr<AppDelegate> weak = weak_from_this();
        std::weak_ptr<ui::ViewController> weakTop = top;
        m_drawerController->closeDrawerAnimated(true, [weak, weakTop, message](bool) {
            auto self = weak.lock();
            auto controller = weakTop.lock();
            if (self && controller)
                self->viewController_openPushMsg(*controller, *message);
        });
    } else {
        viewController_openPushMsg(*top, *message);
    }
    // With an open drawer this does not wait for the completion block above.
    if (m_drawerController && m_drawerController->presentedViewController())
        m_drawerController->dismissViewControllerAnimated(false);
}

// A controller outside a navigation stack opens nothing, although openPushMessage has already
// marked the message read.
void AppDelegate::viewController_openPushMsg(ui::ViewController& controller, const MyMessageUnit& message)
{
    // The web page is shown under the notification's text.
    if (auto navigation = controller.navigationController())
        ItemRouting::open(ItemRouting::forMessage(message, message.content, {}), *navigation);
}

bool AppDelegate::application_openURL_sourceApplication_annotation(
    ui::Application& /*application*/, const std::string& url, const std::string& sourceApplication, const std::string& annotation)
{
    const auto parts = services::CallbackUrl::parse(url);
    // Schemes are compared without regard to case: "NUVALOQT://" is the app's scheme too.
    const std::string scheme = Text::lowercase(parts.scheme);
    if (scheme == kAppScheme) {
        if (auto navigation = selectedNavigationController()) {
            if (auto dragBack = std::dynamic_pointer_cast<MLNavigationController>(navigation))
                dragBack->popToRootViewControllerAnimatedAction(false);
            else
                navigation->popToRootViewControllerAnimated(false);
        }
        if (parts.host != "home") {
            std::weak_ptr<AppDelegate> weak = weak_from_this();
            // The wait is chosen when the address arrives: 3.5 s while launching, otherwise 0.3 s.
            // The block copies the address, since the reference does not outlive this call.
            base::RunLoop::main().after(launching() ? kOpenUrlDelayWhileLaunching : kOpenUrlDelay, [weak, url] {
                if (auto self = weak.lock())
                    self->openUrlScheme(url);
            });
        }
        return true;
    }
    // The app id is lowercased as well because the scheme already was; an id with capitals would
    // otherwise not match.
    if (scheme == Text::lowercase(AppKeys::weChatAppId)) {
        if (parts.host == "oauth") {
            // The access code is taken by position, not by key: "code=abc&state=1" gives "abc". A
            // first pair without "=" requests nothing, yet the address counts as handled.
            const auto pairs = Text::split(URLDecodedString(parts.query), "&");
            const auto first = Text::split(pairs.front(), "=");
            if (first.size() > 1)
                getWeiAccessTokeAction(first[1]);
            return true;
        }
        if (parts.host == "pay") {
            base::NotificationCenter::defaultCenter().post(kQueryAppPaySuccessNotification);
            return true;
        }
        if (parts.host == "platformId=wechat")
            return services::ShareClient::shared().handleOpenURL(url, sourceApplication, annotation, shared_from_this());
        return true;
    }
    // A prefix test, because the scheme carries more text after "tencent". The result is true
    // whatever the client makes of the address.
    if (Text::hasPrefix(scheme, "tencent")) {
        services::TencentOAuth::handleOpenURL(url);
        return true;
    }
    // shared_from_this needs the delegate to be owned by a shared_ptr, as it is when installed
    // through setShared.
    return services::ShareClient::shared().handleOpenURL(url, sourceApplication, annotation, shared_from_this());
}

bool AppDelegate::application_handleOpenURL(ui::Application& /*application*/, const std::string& url)
{
    // No scheme is examined on this entry point; the app's own addresses are not routed from here.
    return services::ShareClient::shared().handleOpenURL(url, shared_from_this());
}

void AppDelegate::openUrlScheme(const std::string& url)
{
    // Looked up afresh because this runs after a wait, during which the selected tab may have
    // changed.
    auto navigation = selectedNavigationController();
    if (!navigation)
        return;
    const auto host = services::CallbackUrl::parse(url).host;
    auto& registry = ui::ScreenRegistry::shared();
    // Registration is loaded from its own layout, whereas login is a scene of the main storyboard.
    // If either cannot be loaded, nothing is pushed.
    if (host == "register") {
        if (auto found = registry.loadViewController(RegistrationViewController::kLayoutName))
            navigation->pushViewController(found.object, true);
        return;
    }
    if (host == "login") {
        if (auto found = registry.instantiateViewController(MainStoryboard::name, LoginViewController::kSceneId))
            navigation->pushViewController(found.object, true);
        return;
    }
    if (host != "watchNews")
        return;

    // Values other than the title are used as they stand; an article's id must be a number.
    const auto pairs = queryPairs(url);
    // A missing "m" gives the empty text, which matches no branch below, so nothing opens.
    const std::string kind = valueOr(pairs, "m");
    const std::string id = valueOr(pairs, "id");
    if (kind == "zt") {
        auto topic = std::make_shared<SpecialViewController>();
        topic->newsunit = rowWithFuncstr(id);
        topic->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(topic, true);
    } else if (kind == "list") {
        // The channel's list on the single-list screen, as a "list" row opens it.
        auto item = std::make_shared<NewsUnit>();
        item->func = "list";
        item->funcstr = id;
        auto title = pairs.find("title");
        // An absent title becomes a single space, while "title=" stays empty. The title is decoded
        // here, after the pairs were split, so an escaped "&" or "=" inside it does not break it
        // apart.
        item->title = title == pairs.end() ? " " : URLDecodedString(title->second);
        ItemRouting::open(ItemRouting::forItem(item, {}), *navigation);
    } else if (kind == "news" && ItemRouting::isArticleId(id)) {
        auto article = std::make_shared<NewsDetailViewController>();
        // The id goes in twice, as strId and as the row's funcstr. A non-numeric id such as "abc"
        // fails the branch condition and never gets here.
        article->inputs = { .strId = id, .funcString = "news", .newsunit = rowWithFuncstr(id), .newsStyle = 0 };
        article->setHidesBottomBarWhenPushed(true);
        ui::PushTransition::push(*navigation, article);
    }
}

std::string AppDelegate::URLDecodedString(std::string_view text)
{
    return net::UrlText::decoded(text);
}
