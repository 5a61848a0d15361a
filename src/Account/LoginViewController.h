#pragma once

#include "Shell/ParentController.h"

#include <memory>

// Told by the login screen of a successful login, just before it closes itself.
class LoginViewControllerDelegate {
public:
    virtual ~LoginViewControllerDelegate() = default;
    virtual void succesChangeAccount() { }
    // Part of the interface; the login screen never sends it.
    virtual void faildChangeAccount() { }
};

// The login screen, scene "loginnav" of the storyboard "Main".
//
// Stand-in until the account screens are built: a plain screen that holds its delegate. Backing
// out sends nothing.
class LoginViewController : public ParentController {
public:
    static constexpr const char* kSceneId = "loginnav";
    std::weak_ptr<LoginViewControllerDelegate> delegate;
};
