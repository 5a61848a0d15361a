#pragma once

// Told by the login screen of a successful login, once the new user is stored and the app counts
// as logged in, before the push registration and the close.
class LoginViewControllerDelegate {
public:
    virtual ~LoginViewControllerDelegate() = default;
    virtual void succesChangeAccount() { }
    // Sent only by a login in the background (`isLoginInBackground`), which nobody can try again;
    // a shown screen stays open after a failure and tells nobody.
    virtual void faildChangeAccount() { }
};
