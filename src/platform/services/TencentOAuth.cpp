/*
 * Keeps the login's application id and the addresses it accepted in one state object per process
 * context.
 */
#include "platform/services/TencentOAuth.h"

#include "platform/base/ProcessContext.h"
#include "platform/services/CallbackUrl.h"

namespace services {

namespace {

struct State {
    std::string appId;
    std::vector<std::string> handled;
};

// What the interface keeps lives as long as the process context.
State& state()
{
    return base::ProcessContext::current().service<State>();
}

}

void TencentOAuth::registerApp(std::string appId)
{
    state().appId = std::move(appId);
}

std::string TencentOAuth::callbackScheme()
{
    return state().appId.empty() ? std::string() : "tencent" + state().appId;
}

bool TencentOAuth::handleOpenURL(std::string_view url)
{
    std::string scheme = callbackScheme();
    // The empty scheme is refused first, so nothing can match before an id is registered.
    if (scheme.empty() || CallbackUrl::parse(url).scheme != scheme)
        return false;
    // Stores a copy, as the view may not outlive the call.
    state().handled.emplace_back(url);
    return true;
}

const std::vector<std::string>& TencentOAuth::handledUrls()
{
    return state().handled;
}

}
