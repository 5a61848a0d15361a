/*
 * Looks a key up in the process context's environment first, then in a built-in table that holds
 * only the compiled-in version, and gives an empty string when neither has it.
 */
#include "platform/base/Bundle.h"

#include "platform/base/ProcessContext.h"

#include <map>

namespace base {

namespace {

const std::map<std::string, std::string, std::less<>>& builtInInfo()
{
    static const std::map<std::string, std::string, std::less<>> info { { "CFBundleShortVersionString", FERROVAL_VERSION } };
    return info;
}

}

std::string Bundle::shortVersion()
{
    return infoValue("CFBundleShortVersionString");
}

std::string Bundle::infoValue(std::string_view key)
{
    // The environment's values stand over the built-in ones.
    const auto& info = ProcessContext::current().environment().info;
    auto it = info.find(key);
    // An entry here wins even when its value is empty.
    if (it != info.end())
        return it->second;
    auto builtIn = builtInInfo().find(key);
    return builtIn == builtInInfo().end() ? std::string() : builtIn->second;
}

}
