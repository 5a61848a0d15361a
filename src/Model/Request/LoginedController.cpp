#include "Model/Request/LoginedController.h"

#include "Model/Request/LoginHttp.h"
#include "platform/base/UserDefaults.h"

#include <memory>
#include <mutex>

namespace {

struct Shared {
    std::mutex mutex;
    std::unique_ptr<LoginedController> controller;
};

// Never destroyed, so nothing at process exit can find it gone.
Shared& shared()
{
    static Shared* instance = new Shared;
    return *instance;
}

}

LoginedController& LoginedController::shareInstance()
{
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    if (!s.controller)
        s.controller.reset(new LoginedController);
    return *s.controller;
}

void LoginedController::resetForTesting()
{
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    s.controller.reset();
}

bool LoginedController::hasLogined()
{
    if (m_logined)
        return true;
    if (LoginHttp::getActiveUser()) {
        m_logined = true;
        return true;
    }
    return false;
}

void LoginedController::setLoginedState(bool logined)
{
    m_logined = logined;
}

bool LoginedController::noLongerAutoLogin() const
{
    return base::UserDefaults::standard().boolValue(kNoLongerAutoLoginKey);
}

void LoginedController::setNoLongerAutoLogin(bool noLonger)
{
    auto& defaults = base::UserDefaults::standard();
    defaults.set(kNoLongerAutoLoginKey, noLonger);
    // A failed write keeps the value in memory; the next successful write carries it.
    (void)defaults.synchronize();
}

void LoginedController::reloadTopForumsDataAfterVipLoginedOrLogOuted()
{
    if (!m_channelSync)
        return;
    // The completion reads the hook when it runs, so a home screen wired in meanwhile is reached.
    m_channelSync([](bool stored) {
        if (!stored)
            return;
        auto& controller = LoginedController::shareInstance();
        if (controller.m_homeChannelsReload)
            controller.m_homeChannelsReload();
    });
}
