/*
 * Answers who is logged in and runs the requests that change the account. Each request is built by
 * makePost, placed in its own slot and sent with a reply handler, which stops on a failed reply
 * and otherwise updates the stored user, announces the result or starts the next step. Two flows
 * are chains: getHeadUrlAction obtains the address for uploadHeadAction, and
 * getWeiAccessTokeAction obtains the token and id that getWeixinInfoAction sends. Members carry
 * what a later step or a handler needs, so those chains have to be entered at their first method.
 */
#include "Shell/Base/AccountService.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/LoginedController.h"
#include "Model/Request/MTRequest.h"
#include "Shell/Base/AppKeys.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/services/WXApi.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"

using base::Json;

namespace {

// A reply body as JSON; a bare value at the top level is read too, only objects lead anywhere.
nlohmann::json readReply(const std::string& data)
{
    // A body that cannot be parsed becomes a null value, which the is_object checks of the
    // handlers turn away like any other non-object.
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
    // An object without "errcode", or with the value 0, counts as no error.
    return Json::has(reply, "errcode") && Json::int64(reply, "errcode") != 0;
}

std::shared_ptr<MTRequest> makePost(const std::string& url)
{
    auto request = std::make_shared<MTRequest>();
    request->method = "POST";
    request->URL = url;
    // Bounds the reply size for each request built here, including the ones to WeChat's server.
    request->replyLimit = ApiConfig::maxActionReplyBytes;
    return request;
}

}

AccountService& AccountService::shared()
{
    return base::ProcessContext::current().service<AccountService>();
}

bool AccountService::isLoggedIn() const
{
    // The model's flag is set by a login and cleared by the logout; a reader stored by an
    // earlier run sets it on this first question.
    return LoginedController::shareInstance().hasLogined();
}

std::shared_ptr<LoginUnit> AccountService::loggedInUser() const
{
    return ActiveUser::get();
}

void AccountService::didLogIn(std::shared_ptr<LoginUnit> user)
{
    m_loginunit = std::move(user);
}

bool AccountService::resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list)
{
    // The empty list is tested first, so store is not called with it. A list that store refuses
    // also gives false, and the settings are then not written out.
    if (list.empty() || !ActiveUser::store(list))
        return false;
    (void)base::UserDefaults::standard().synchronize();
    return true;
}

void AccountService::logOut()
{
    // Read before the clear, because the VIP test at the end needs the reader who is leaving. The
    // channel list is fetched last, once the logged-out state is in place.
    const auto reader = ActiveUser::get();
    // The model keeps the stored list in memory: it must forget the reader too.
    ActiveUser::clear();
    auto& logins = LoginedController::shareInstance();
    logins.setLoginedState(false);
    logins.setNoLongerAutoLogin(true);
    (void)base::UserDefaults::standard().synchronize();
    if (reader && reader->vip == 1)
        logins.reloadTopForumsDataAfterVipLoginedOrLogOuted();
}

// Each request below is sent with the handler of its reply beside it.

void AccountService::changePersonSexAction(long gender)
{
    m_genderRequest = makePost(ApiConfig::operation("user.php", "profile").add("act", "editgender").str());
    m_genderRequest->setParam_forKey(std::to_string(gender), "gender");
    // shared_from_this requires that a shared_ptr owns the service; on an object made without one
    // it throws std::bad_weak_ptr.
    m_genderRequest->setReplyHandlers(shared_from_this(), [](AccountService& self, const std::string& data) {
        const nlohmann::json reply = readReply(data);
        if (!succeeded(reply))
            return;
        // Nobody is logged in any more: there is no user to update.
        auto user = self.loggedInUser();
        if (!user)
            return;
        // Starts from the stored user as it is now, so the other fields are written back with
        // their current values. The gender comes from the reply, not from the value that was sent.
        self.m_loginunit = user;
        self.m_loginunit->gender = Json::int32(reply, "gender");
        (void)self.resetLoginMeassge({ self.m_loginunit });
    });
    m_genderRequest->sendAsynchRequest();
}

void AccountService::changePersonInfoAction(const InfoDictionary& info)
{
    // Kept because the handler takes the new values from here, not from the reply.
    m_changeInfoDic = info;
    m_infoRequest = makePost(ApiConfig::apiUrl("user.php"));
    m_infoRequest->setParam_forKey("profile", "m");
    m_infoRequest->setParam_forKey("editinfos", "act");
    // All five fields go out each time. With only "job" given as "Editor", the other four are sent
    // empty, and on success the handler empties them in the stored user too, so the caller must
    // pass unchanged values as well.
    for (const char* key : { "newcity", "newcounty", "realname", "department", "job" }) {
        auto found = info.find(key);
        m_infoRequest->setParam_forKey(found == info.end() ? std::string() : found->second, key);
    }
    m_infoRequest->setReplyHandlers(shared_from_this(), [](AccountService& self, const std::string& data) {
        const nlohmann::json reply = readReply(data);
        if (!reply.is_object())
            return;
        // An object with another status shows its message in the top window, if there is one; a
        // body that is no object is dropped without a notice.
        if (!succeeded(reply)) {
            if (auto window = ui::Application::shared().topWindow())
                ui::Notice::showText(window, Json::textOr(reply, "msg"), ui::Notice::defaultDelay);
            return;
        }
        auto user = self.loggedInUser();
        if (!user)
            return;
        self.m_loginunit = user;
        auto value = [&](const char* key) {
            auto found = self.m_changeInfoDic.find(key);
            return found == self.m_changeInfoDic.end() ? std::string() : found->second;
        };
        self.m_loginunit->city_name = value("newcity");
        self.m_loginunit->county_name = value("newcounty");
        self.m_loginunit->realname = value("realname");
        self.m_loginunit->department = value("department");
        self.m_loginunit->job = value("job");
        (void)self.resetLoginMeassge({ self.m_loginunit });
    });
    m_infoRequest->sendAsynchRequest();
}

void AccountService::getHeadUrlAction(std::shared_ptr<ui::Image> image)
{
    m_headImage = std::move(image);
    // A reader already held is used as is; the store is asked only when none is. With nobody in
    // either place the request still goes out, with userid 0 and an empty auth.
    if (!m_loginunit)
        m_loginunit = loggedInUser();
    m_getHeadUrlRequest = makePost(ApiConfig::apiUrl("user.php"));
    m_getHeadUrlRequest->setParam_forKey("avatar", "m");
    m_getHeadUrlRequest->setParam_forKey("check", "act");
    m_getHeadUrlRequest->setParam_forKey(std::to_string(m_loginunit ? m_loginunit->uid : 0), "userid");
    m_getHeadUrlRequest->setParam_forKey(m_loginunit ? m_loginunit->auth : std::string(), "auth");
    m_getHeadUrlRequest->setReplyHandlers(shared_from_this(), [](AccountService& self, const std::string& data) {
        const nlohmann::json reply = readReply(data);
        const nlohmann::json* variable = reply.is_object() ? Json::object(reply, "variable") : nullptr;
        std::string address = variable ? Json::textOr(*variable, "uploadapi") : std::string();
        // Without an upload address there is nowhere to send the picture.
        if (!address.empty())
            self.uploadHeadAction(address);
    });
    m_getHeadUrlRequest->sendAsynchRequest();
}

void AccountService::uploadHeadAction(const std::string& address)
{
    // Cleared before the picture is checked, so that an early return below does not leave an
    // earlier upload in the slot.
    m_uploadHeadRequest.reset();
    std::string jpeg = m_headImage ? m_headImage->jpegData(0.7) : std::string();
    if (jpeg.empty())
        return;
    m_uploadHeadRequest = makePost(address);
    m_uploadHeadRequest->uploadImage = true;
    m_uploadHeadRequest->mediaType = 0;
    m_uploadHeadRequest->uploadName = "file";
    m_uploadHeadRequest->imageData = std::move(jpeg);
    m_uploadHeadRequest->setReplyHandlers(shared_from_this(), [](AccountService& self, const std::string& data) {
        if (!succeeded(readReply(data)))
            return;
        // The old picture leaves the cache before the notification goes out; otherwise a listener
        // that loads the same avatar address again could be given the old one.
        if (self.m_loginunit && !self.m_loginunit->avatar.empty())
            ui::ImageCache::shared().removeImage(self.m_loginunit->avatar);
        base::NotificationCenter::defaultCenter().post(kUpdateHeadImageNotification);
    });
    m_uploadHeadRequest->sendAsynchRequest();
}

void AccountService::getWeiAccessTokeAction(const std::string& code)
{
    m_weiAccessTokenRequest = makePost(services::WXApi::apiServer() + "/sns/oauth2/access_token");
    // WeChat is another party: the reader's ids, auth and device sign stay at home.
    m_weiAccessTokenRequest->removeAllParams();
    // The parameters are set after removeAllParams, which would otherwise drop them as well.
    m_weiAccessTokenRequest->setParam_forKey(std::string(AppKeys::weChatAppId), "appid");
    m_weiAccessTokenRequest->setParam_forKey(std::string(AppKeys::weChatAppSecret), "secret");
    m_weiAccessTokenRequest->setParam_forKey(code, "code");
    m_weiAccessTokenRequest->setParam_forKey("authorization_code", "grant_type");
    m_weiAccessTokenRequest->setReplyHandlers(shared_from_this(), [](AccountService& self, const std::string& data) {
        const nlohmann::json reply = readReply(data);
        // A refused code gives no token: there is no profile to ask for.
        if (!reply.is_object() || isWeChatError(reply) || Json::textOr(reply, "access_token").empty())
            return;
        // Both values must be stored before the next call, which reads them from the members.
        self.m_weixinToken = Json::textOr(reply, "access_token");
        self.m_weixinOpenid = Json::textOr(reply, "openid");
        self.getWeixinInfoAction();
    });
    m_weiAccessTokenRequest->sendAsynchRequest();
}

void AccountService::getWeixinInfoAction()
{
    m_weixinInfoRequest = makePost(services::WXApi::apiServer() + "/sns/userinfo");
    m_weixinInfoRequest->removeAllParams();
    m_weixinInfoRequest->setParam_forKey(m_weixinToken, "access_token");
    m_weixinInfoRequest->setParam_forKey(m_weixinOpenid, "openid");
    m_weixinInfoRequest->setReplyHandlers(shared_from_this(), [](AccountService& self, const std::string& data) {
        const nlohmann::json reply = readReply(data);
        // A refused profile request stores nothing and announces no sign-in.
        if (!reply.is_object() || isWeChatError(reply))
            return;
        // The openid and token come from the first exchange; only the nickname and sex are taken
        // from this reply. The entry is stored before the notification is posted, so a listener
        // can read it at once.
        base::Value::Dictionary info {
            { "openid", base::Value(self.m_weixinOpenid) },
            { "access_token", base::Value(self.m_weixinToken) },
            { "nickname", base::Value(Json::textOr(reply, "nickname")) },
            { "sex", base::Value(Json::int32(reply, "sex")) },
        };
        auto& defaults = base::UserDefaults::standard();
        defaults.set(kWeixinInfoKey, base::Value(std::move(info)));
        (void)defaults.synchronize();
        base::NotificationCenter::defaultCenter().post(kWeixinLoginNotification);
    });
    m_weixinInfoRequest->sendAsynchRequest();
}
