/*
 * Hands construction to the base navigation controller, with or without a root screen.
 */
#include "Shell/MLNavigationController.h"

MLNavigationController::MLNavigationController() = default;

MLNavigationController::MLNavigationController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(std::move(root))
{
}
