#pragma once

#include "platform/ui/TabBarController.h"

#include <memory>
#include <vector>

// The centre of the drawer frame: a tab container whose tab bar is never shown. Each time it
// appears the tab bar is hidden and moved to the zero rectangle, and the content is made as high
// as the screen, so that the selected tab fills the screen and the screens pushed in it are laid
// out by what the reader sees (not by a taller container, whose bottom lies off the screen). Tabs
// change only in code.
class SDTabbarController : public ui::TabBarController {
public:
    static double contentHeight();

    using ui::TabBarController::TabBarController;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
};
