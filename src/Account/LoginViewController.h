#pragma once

#include "Shell/ParentController.h"

// The login screen, scene "loginnav" of the main storyboard.
//
// Stand-in until the account screens are built.
class LoginViewController : public ParentController {
public:
    static constexpr const char* kSceneId = "loginnav";
};
