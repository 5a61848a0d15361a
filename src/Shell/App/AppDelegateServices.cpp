// The services that screens call on the application's delegate, and the replies to their
// requests.

#include "Shell/App/AppDelegate.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "Model/Request/MTRequest.h"
#include "Shell/App/AppKeys.h"
#include "Shell/Base/HomeScreen.h"
#include "Shell/UpdateManager.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/WXApi.h"
#include "platform/ui/Application.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"

using base::Json;

namespace {

// A reply body as JSON; a bare value at the top level is read too, only objects lead anywhere.
nlohmann::json readReply(const std::string& data)
{
    auto parsed = Json::parse(data);
    return parsed ? std::move(*parsed) : nlohmann::json();
}

bool succeeded(const nlohmann::json& reply)
{
    return reply.is_object() && Json::textOr(reply, "status") == "success";
}

// WeChat's API answers a failure with an object carrying a non-zero "errcode".
bool isWeChatError(const nlohmann::json& reply)
{
    return Json::has(reply, "errcode") && Json::int64(reply, "errcode") != 0;
}

}

bool AppDelegate::isExistenceNetwork()
{
    return net::Reachability::isReachable();
}

std::shared_ptr<MTRequest> AppDelegate::makePost(const std::string& url)
{
    auto request = std::make_shared<MTRequest>();
    request->method = "POST";
    request->URL = url;
    return request;
}

// Each service below sends its request with the handler of its reply beside it. A service
// called again puts a new request in its slot, and the previous one's late reply is ignored.

void AppDelegate::feedBackADAction_func_funcStr(const std::string& title, const std::string& func, const std::string& funcStr)
{
    // Only a log entry: its reply is not read.
    feedbackAdRequest = makePost(ApiConfig::rootUrl("ads.php"));
    feedbackAdRequest->setParam_forKey("log", "m");
    feedbackAdRequest->setParam_forKey(title, "title");
    feedbackAdRequest->setParam_forKey(func, "func");
    feedbackAdRequest->setParam_forKey(funcStr, "funcstr");
    feedbackAdRequest->sendAsynchRequest();
}

void AppDelegate::changePersonSexAction(long gender)
{
    genderRequest = makePost(ApiConfig::apiUrl("user.php?m=profile&act=editgender"));
    genderRequest->setParam_forKey(std::to_string(gender), "gender");
    genderRequest->setReplyHandlers(shared_from_this(), [](AppDelegate& self, const std::string& data) {
        const nlohmann::json reply = readReply(data);
        if (!succeeded(reply))
            return;
        // Nobody is logged in any more: there is no user to update.
        auto user = LoginHttp::getActiveUser();
        if (!user)
            return;
        self.loginunit = user;
        self.loginunit->gender = Json::int32(reply, "gender");
        self.resetLoginMeassge({ self.loginunit });
    });
    genderRequest->sendAsynchRequest();
}

void AppDelegate::changePersonInfoAction(const InfoDictionary& info)
{
    changeInfoDic = info;
    infoRequest = makePost(ApiConfig::apiUrl("user.php"));
    infoRequest->setParam_forKey("profile", "m");
    infoRequest->setParam_forKey("editinfos", "act");
    for (const char* key : { "newcity", "newcounty", "realname", "department", "job" }) {
        auto found = info.find(key);
        infoRequest->setParam_forKey(found == info.end() ? std::string() : found->second, key);
    }
    infoRequest->setReplyHandlers(shared_from_this(), [](AppDelegate& self, const std::string& data) {
        const nlohmann::json reply = readReply(data);
        if (!reply.is_object())
            return;
        if (!succeeded(reply)) {
            if (auto window = ui::Application::shared().topWindow())
                ui::Notice::showText(window, Json::textOr(reply, "msg"), ui::Notice::defaultDelay);
            return;
        }
        auto user = LoginHttp::getActiveUser();
        if (!user)
            return;
        self.loginunit = user;
        auto value = [&](const char* key) {
            auto found = self.changeInfoDic.find(key);
            return found == self.changeInfoDic.end() ? std::string() : found->second;
        };
        self.loginunit->city_name = value("newcity");
        self.loginunit->county_name = value("newcounty");
        self.loginunit->realname = value("realname");
        self.loginunit->department = value("department");
        self.loginunit->job = value("job");
        self.resetLoginMeassge({ self.loginunit });
    });
    infoRequest->sendAsynchRequest();
}

void AppDelegate::getHeadUrlAction(std::shared_ptr<ui::Image> image)
{
    headImage = std::move(image);
    if (!loginunit)
        loginunit = LoginHttp::getActiveUser();
    getHeadUrlRequest = makePost(ApiConfig::apiUrl("user.php"));
    getHeadUrlRequest->setParam_forKey("avatar", "m");
    getHeadUrlRequest->setParam_forKey("check", "act");
    getHeadUrlRequest->setParam_forKey(std::to_string(loginunit ? loginunit->uid : 0), "userid");
    getHeadUrlRequest->setParam_forKey(loginunit ? loginunit->auth : std::string(), "auth");
    getHeadUrlRequest->setReplyHandlers(shared_from_this(), [](AppDelegate& self, const std::string& data) {
        const nlohmann::json reply = readReply(data);
        const nlohmann::json* variable = reply.is_object() ? Json::object(reply, "variable") : nullptr;
        std::string address = variable ? Json::textOr(*variable, "uploadapi") : std::string();
        // Without an upload address there is nowhere to send the picture.
        if (!address.empty())
            self.uploadHeadAction(address);
    });
    getHeadUrlRequest->sendAsynchRequest();
}

void AppDelegate::uploadHeadAction(const std::string& address)
{
    uploadHeadRequest.reset();
    std::string jpeg = headImage ? headImage->jpegData(0.7) : std::string();
    if (jpeg.empty())
        return;
    uploadHeadRequest = makePost(address);
    uploadHeadRequest->uploadImage = true;
    uploadHeadRequest->mediaType = 0;
    uploadHeadRequest->uploadName = "file";
    uploadHeadRequest->imageData = std::move(jpeg);
    uploadHeadRequest->setReplyHandlers(shared_from_this(), [](AppDelegate& self, const std::string& data) {
        if (!succeeded(readReply(data)))
            return;
        if (self.loginunit && !self.loginunit->avatar.empty())
            ui::ImageCache::shared().removeImage(self.loginunit->avatar);
        base::NotificationCenter::defaultCenter().post(kUpdateHeadImageNotification);
    });
    uploadHeadRequest->sendAsynchRequest();
}

void AppDelegate::getWeiAccessTokeAction(const std::string& code)
{
    weiAccess_tokenRequest = makePost(services::WXApi::apiServer() + "/sns/oauth2/access_token");
    // WeChat is another party: the reader's ids, auth and device sign stay at home.
    weiAccess_tokenRequest->removeAllParams();
    weiAccess_tokenRequest->setParam_forKey(std::string(AppKeys::weChatAppId), "appid");
    weiAccess_tokenRequest->setParam_forKey(std::string(AppKeys::weChatAppSecret), "secret");
    weiAccess_tokenRequest->setParam_forKey(code, "code");
    weiAccess_tokenRequest->setParam_forKey("authorization_code", "grant_type");
    weiAccess_tokenRequest->setReplyHandlers(shared_from_this(), [](AppDelegate& self, const std::string& data) {
        const nlohmann::json reply = readReply(data);
        // A refused code gives no token: there is no profile to ask for.
        if (!reply.is_object() || isWeChatError(reply) || Json::textOr(reply, "access_token").empty())
            return;
        self.weixin_token = Json::textOr(reply, "access_token");
        self.weixin_openid = Json::textOr(reply, "openid");
        self.getWeixinInfoAction();
    });
    weiAccess_tokenRequest->sendAsynchRequest();
}

void AppDelegate::getWeixinInfoAction()
{
    weixin_infoReuqest = makePost(services::WXApi::apiServer() + "/sns/userinfo");
    weixin_infoReuqest->removeAllParams();
    weixin_infoReuqest->setParam_forKey(weixin_token, "access_token");
    weixin_infoReuqest->setParam_forKey(weixin_openid, "openid");
    weixin_infoReuqest->setReplyHandlers(shared_from_this(), [](AppDelegate& self, const std::string& data) {
        const nlohmann::json reply = readReply(data);
        // A refused profile request stores nothing and announces no sign-in.
        if (!reply.is_object() || isWeChatError(reply))
            return;
        base::Value::Dictionary info {
            { "openid", base::Value(self.weixin_openid) },
            { "access_token", base::Value(self.weixin_token) },
            { "nickname", base::Value(Json::textOr(reply, "nickname")) },
            { "sex", base::Value(Json::int32(reply, "sex")) },
        };
        auto& defaults = base::UserDefaults::standard();
        defaults.set(kWeixinInfoKey, base::Value(std::move(info)));
        (void)defaults.synchronize();
        base::NotificationCenter::defaultCenter().post(kWeixinLoginNotification);
    });
    weixin_infoReuqest->sendAsynchRequest();
}

bool AppDelegate::isExistsInMessage(const MyMessageUnit& message)
{
    return MyMessageUnit::isExistsInMessage(message);
}

void AppDelegate::synchroniseChannels(std::function<void(bool stored)> finished)
{
    UpdateManager::sharedManager()->updateTopForumsData(std::move(finished));
}

void AppDelegate::reloadHomeChannels()
{
    if (auto home = homeScreen())
        home->loadLocalData();
}

void AppDelegate::clearUnreadMessageAction()
{
    MyMessageUnit::setMessageReadStatusAction();
}

bool AppDelegate::resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list)
{
    if (list.empty() || !LoginHttp::resetActiveUser(list))
        return false;
    (void)base::UserDefaults::standard().synchronize();
    return true;
}

void AppDelegate::openVCAction(std::shared_ptr<ui::ViewController> controller)
{
    if (!controller || !LoginedController::shareInstance().hasLogined())
        return;
    auto navigation = homeNavigationController();
    if (!navigation)
        return;
    controller->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(std::move(controller), true);
}
