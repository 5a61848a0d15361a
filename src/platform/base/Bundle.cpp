#include "platform/base/Bundle.h"

#include "platform/base/ProcessContext.h"

#include <map>
#include <mutex>

namespace base {

namespace {

std::map<std::string, std::string, std::less<>> builtInInfo()
{
    return { { "CFBundleShortVersionString", FERROVAL_VERSION } };
}

struct BundleState {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> info = builtInInfo();
};

// One process's values.
BundleState& state()
{
    return ProcessContext::current().service<BundleState>();
}

}

std::string Bundle::shortVersion()
{
    return infoValue("CFBundleShortVersionString");
}

std::string Bundle::infoValue(std::string_view key)
{
    BundleState& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.info.find(key);
    return it == s.info.end() ? std::string() : it->second;
}

void Bundle::setInfoValue(const std::string& key, const std::string& value)
{
    BundleState& s = state();
    std::lock_guard lock(s.mutex);
    s.info[key] = value;
}


}
