#include "Account/StoredLogin.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "platform/base/UserDefaults.h"

bool StoredLogin::resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list)
{
    if (list.empty() || !LoginHttp::resetActiveUser(list))
        return false;
    (void)base::UserDefaults::standard().synchronize();
    return true;
}

void StoredLogin::logOut()
{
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
