/*
 * Keeps one application id per process context, derives the callback scheme from it on demand and
 * matches incoming addresses against that.
 */
#include "platform/services/QQApiInterface.h"

#include "platform/base/ProcessContext.h"
#include "platform/base/Text.h"
#include "platform/services/CallbackUrl.h"

#include <cstdio>

namespace services {

namespace {

// The registered id lives as long as the process context.
struct Registration {
    std::string id;
};

std::string& registeredId()
{
    return base::ProcessContext::current().service<Registration>().id;
}

}

void QQApiInterface::registerApp(std::string appId)
{
    registeredId() = std::move(appId);
}

std::string QQApiInterface::callbackScheme()
{
    if (registeredId().empty())
        return {};
    long long id = base::Text::longLongValue(registeredId());
    char hex[32];
    // Pads to eight digits but never cuts a longer id: "255" gives "QQ000000FF".
    std::snprintf(hex, sizeof hex, "QQ%08llX", static_cast<unsigned long long>(id));
    return hex;
}

bool QQApiInterface::handleOpenURL(std::string_view url)
{
    std::string scheme = callbackScheme();
    // Both sides are lowercased because the scheme is built with uppercase digits.
    return !scheme.empty() && base::Text::lowercase(CallbackUrl::parse(url).scheme) == base::Text::lowercase(scheme);
}

}
