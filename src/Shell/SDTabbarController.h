#pragma once

#include "platform/ui/TabBarController.h"

#include <memory>
#include <vector>

// The centre of the drawer frame: a tab container whose tab bar is never shown. Each time it
// appears the tab bar is hidden and moved to the zero rectangle, and the content is made
// contentHeight high, so that the selected tab fills the screen. Tabs change only in code.
class SDTabbarController : public ui::TabBarController {
public:
    static constexpr double contentHeight = 1024;

    using ui::TabBarController::TabBarController;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
};
