#include "Model/Request/LoginedController.h"

#include "Model/Request/AppShell.h"

#include "Model/Entity/ActiveUser.h"
#include "platform/base/ProcessContext.h"

#include "platform/base/UserDefaults.h"

#include <memory>
#include <mutex>

namespace {


}

LoginedController& LoginedController::shareInstance()
{
    return base::ProcessContext::current().service<LoginedController>(
        [] { return std::shared_ptr<LoginedController>(new LoginedController); });
}

bool LoginedController::hasLogined()
{
    if (m_logined)
        return true;
    if (ActiveUser::get()) {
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
    auto shell = base::ProcessContext::current().existingService<AppShell>();
    if (!shell)
        return;
    // The completion asks for the shell again when it runs: the process may have ended meanwhile.
    shell->synchroniseChannels([](bool stored) {
        if (!stored)
            return;
        if (auto shell = base::ProcessContext::current().existingService<AppShell>())
            shell->reloadHomeChannels();
    });
}
