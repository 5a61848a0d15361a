/*
 * Keeps one application id per process context and turns callback addresses into responses for a
 * delegate. handleOpenURL compares the address's scheme with the id that registerApp stored, so
 * registration has to come first: until then each address is refused.
 */
#include "platform/services/WXApi.h"

#include "platform/base/Text.h"
#include "platform/base/ProcessContext.h"
#include "platform/services/CallbackUrl.h"

namespace services {

namespace {

struct State {
    std::string appId;
};

// What the interface keeps lives as long as the process context.
State& state()
{
    return base::ProcessContext::current().service<State>();
}

}

bool WXApi::registerApp(std::string appId)
{
    state().appId = std::move(appId);
    return !state().appId.empty();
}

const std::string& WXApi::appId()
{
    return state().appId;
}

bool WXApi::handleOpenURL(std::string_view url, const std::shared_ptr<WXApiDelegate>& delegate)
{
    auto parts = CallbackUrl::parse(url);
    // The empty check keeps an address without a scheme from matching an id that was not
    // registered. Lowercasing both sides lets "WXab" match "wxAB".
    if (appId().empty() || base::Text::lowercase(parts.scheme) != base::Text::lowercase(appId()))
        return false;
    WXBaseResp response;
    if (parts.host == "oauth") {
        response.kind = WXBaseResp::Kind::SendAuth;
        response.code = parts.queryValue("code").value_or("");
        response.state = parts.queryValue("state").value_or("");
    } else if (parts.host == "pay") {
        response.kind = WXBaseResp::Kind::Pay;
    } else if (parts.host != "platformId=wechat") {
        return true; // ours, but nothing to report
    }
    // A share has set no kind by here and keeps the default, SendMessage.
    response.errCode = base::Text::intValue(parts.queryValue("ret").value_or("0"));
    if (delegate)
        delegate->onResp(response);
    return true;
}

const std::string& WXApi::apiServer()
{
    static const std::string server = "https://api.weixin.qq.com";
    return server;
}

}
