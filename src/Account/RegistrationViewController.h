#pragma once

#include "Shell/ParentController.h"

// The phone registration screen, made from its layout file and pushed; it needs no
// configuration.
//
// Stand-in until the account screens are built.
class RegistrationViewController : public ParentController {
public:
    static constexpr const char* kLayoutName = "RegistrationViewController";
};
