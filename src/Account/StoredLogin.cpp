#include "Account/StoredLogin.h"

#include "Model/Request/LoginHttp.h"
#include "platform/base/UserDefaults.h"

bool StoredLogin::resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list)
{
    if (list.empty() || !LoginHttp::resetActiveUser(list))
        return false;
    (void)base::UserDefaults::standard().synchronize();
    return true;
}
