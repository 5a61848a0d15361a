// The services that screens call on the application's delegate.

#include "Shell/App/AppDelegate.h"

#include "Model/Entity/MyMessageUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/MTRequest.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/HomeScreen.h"
#include "Shell/Base/UpdateManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/NavigationController.h"

// Answers from the platform's reachability at the moment of the call; nothing is cached here, so
// two calls in a row may differ.
bool AppDelegate::isExistenceNetwork()
{
    return net::Reachability::isReachable();
}

// The request comes back filled but unsent: the caller adds its parameters and then starts it, as
// the click log below does.
std::shared_ptr<MTRequest> AppDelegate::makePost(const std::string& url)
{
    auto request = std::make_shared<MTRequest>();
    request->method = "POST";
    request->URL = url;
    // Caps the reply at the limit shared through ApiConfig, so a request made here needs no limit
    // of its own.
    request->replyLimit = ApiConfig::maxActionReplyBytes;
    return request;
}

// A click log called again puts a new request in its slot: the previous one's reply was never
// read anyway.

void AppDelegate::feedBackADAction_func_funcStr(const std::string& title, const std::string& func, const std::string& funcStr)
{
    // Only a log entry: its reply is not read.
    m_feedbackAdRequest = makePost(ApiConfig::rootUrl("ads.php"));
    // The value comes first and the key second: this line sends log=m, and a title "Spring sale"
    // goes out as title=Spring sale. Swapping the two still compiles, as both are strings.
    m_feedbackAdRequest->setParam_forKey("log", "m");
    m_feedbackAdRequest->setParam_forKey(title, "title");
    m_feedbackAdRequest->setParam_forKey(func, "func");
    m_feedbackAdRequest->setParam_forKey(funcStr, "funcstr");
    // Sent last, once all four parameters are in. The member keeps the request owned after this
    // method returns.
    m_feedbackAdRequest->sendAsynchRequest();
}

// The account's services live in AccountService; the delegate's names forward there.

void AppDelegate::changePersonSexAction(long gender)
{
    AccountService::shared().changePersonSexAction(gender);
}

void AppDelegate::changePersonInfoAction(const InfoDictionary& info)
{
    AccountService::shared().changePersonInfoAction(info);
}

void AppDelegate::getHeadUrlAction(std::shared_ptr<ui::Image> image)
{
    AccountService::shared().getHeadUrlAction(std::move(image));
}

void AppDelegate::uploadHeadAction(const std::string& address)
{
    AccountService::shared().uploadHeadAction(address);
}

void AppDelegate::getWeiAccessTokeAction(const std::string& code)
{
    AccountService::shared().getWeiAccessTokeAction(code);
}

void AppDelegate::getWeixinInfoAction()
{
    AccountService::shared().getWeixinInfoAction();
}

bool AppDelegate::isExistsInMessage(const MyMessageUnit& message)
{
    return MyMessageUnit::isExistsInMessage(message);
}

// `finished` is handed on to the update manager, which reports through its flag whether the table
// was stored.
void AppDelegate::synchroniseChannels(std::function<void(bool stored)> finished)
{
    UpdateManager::sharedManager()->updateTopForumsData(std::move(finished));
}

void AppDelegate::reloadHomeChannels()
{
    // Without a home screen there is no list to refresh, and the call does nothing.
    if (auto home = homeScreen())
        home->loadLocalData();
}

void AppDelegate::clearUnreadMessageAction()
{
    MyMessageUnit::setMessageReadStatusAction();
}

bool AppDelegate::resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list)
{
    return AccountService::shared().resetLoginMeassge(list);
}

// Opens a screen meant for signed-in users on the home's navigation. A null controller, a
// signed-out account or a missing home navigation ends the call silently, so the caller can't tell
// from it whether anything opened.
void AppDelegate::openVCAction(std::shared_ptr<ui::ViewController> controller)
{
    if (!controller || !AccountService::shared().isLoggedIn())
        return;
    auto navigation = homeNavigationController();
    if (!navigation)
        return;
    // Has to come before the push: the next line gives the pointer away.
    controller->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(std::move(controller), true);
}
