/*
 * Runs a login on a screen nobody sees and waits for its outcome as that screen's delegate.
 */
#include "Account/PasswordRelogin.h"

#include "Account/AccountNotice.h"
#include "Account/StoredLogin.h"
#include "platform/base/ProcessContext.h"

void PasswordRelogin::start(const std::string& phone, const std::string& password)
{
    // The login screen holds its delegate only weakly, so the process-wide service is what keeps
    // the receiver alive until the reply.
    auto relogin = base::ProcessContext::current().sharedService<PasswordRelogin>();
    auto login = std::make_shared<LoginViewController>();
    // Set before the login starts, because a failure is reported to the delegate only for a
    // background login.
    login->isLoginInBackground = true;
    login->delegate = std::static_pointer_cast<LoginViewControllerDelegate>(relogin);
    relogin->m_login = login;
    login->loginUser_passWord_thirdpart(phone, password, LoginViewController::kPhoneAccount);
}

void PasswordRelogin::succesChangeAccount()
{
    m_login.reset();
}

void PasswordRelogin::faildChangeAccount()
{
    m_login.reset();
    StoredLogin::logOut();
    AccountNotice::show(kFailedText);
}
