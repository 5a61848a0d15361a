#pragma once

#include "Account/LoginViewController.h"

#include <memory>
#include <string>

// Once the reader's password has changed the server no longer takes the stored auth, so the
// reader is logged in again, unseen, with the number and the new password (a login in the
// background on a login screen that is never shown). A success stores the new user as any login
// does; a failure logs the reader out and says so, rather than leave a reader who looks logged in
// while every request is refused.
//
// The process keeps one, which holds the unseen login until its reply arrives; a new start drops
// the login under way.
class PasswordRelogin : public LoginViewControllerDelegate {
public:
    static constexpr const char* kFailedText = "密码已修改，请用新密码重新登录";

    static void start(const std::string& phone, const std::string& password);

    void succesChangeAccount() override;
    void faildChangeAccount() override;

private:
    std::shared_ptr<LoginViewController> m_login;
};
