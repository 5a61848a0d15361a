/*
 * Passes both calls straight to the shared AccountService, keeping no state and returning its
 * result unchanged.
 */
#include "Account/StoredLogin.h"

#include "Shell/Base/AccountService.h"

bool StoredLogin::resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list)
{
    return AccountService::shared().resetLoginMeassge(list);
}

void StoredLogin::logOut()
{
    AccountService::shared().logOut();
}
