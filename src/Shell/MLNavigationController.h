#pragma once

#include "platform/ui/NavigationController.h"

#include <memory>

// The navigation controller of the centre: pushes and pops with a picture of each screen beneath
// the top one, so that a rightward pan can drag the top screen back over it.
class MLNavigationController : public ui::NavigationController {
public:
    MLNavigationController();
    explicit MLNavigationController(std::shared_ptr<ui::ViewController> root);
};
