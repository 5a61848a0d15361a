#pragma once

#include "Shell/ParentController.h"

// The logged-in reader's person centre.
//
// Stand-in until the account screens are built: a plain screen.
class PersonalSettingsViewController : public ParentController {
};
