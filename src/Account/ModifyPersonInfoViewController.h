#pragma once

#include "Shell/ParentController.h"

#include <cstdint>

// The one-field editor of the personal settings; with `showType` 1 it asks for the number whose
// password was forgotten.
//
// Stand-in until the personal settings are built: a plain screen with the common title bar and a
// working back button.
class ModifyPersonInfoViewController : public ParentController {
public:
    int32_t showType = 0;

    void viewWillAppear(bool animated) override;
    void backButtonClicked() override { goback(); }

protected:
    void viewDidLoad() override;
};
