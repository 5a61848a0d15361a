#pragma once

#include "Shell/ParentController.h"

// The printed edition's home screen, reached from the home's right title-bar button by a reader
// who is logged in. Until the printed edition is built it shows only its title bar.
class PaperHomeViewController : public ParentController {
public:
    static constexpr const char* kTitle = "数字报";

protected:
    void viewDidLoad() override;
    void backButtonClicked() override;
};
