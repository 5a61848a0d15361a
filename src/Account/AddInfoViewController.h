#pragma once

#include "Shell/ParentController.h"

// The profile-completion screen.
//
// Stand-in until the account screens are built: a plain screen. The drag-back navigation takes
// no picture when one is pushed and removes none when it is popped.
class AddInfoViewController : public ParentController {
};
