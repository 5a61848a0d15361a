#pragma once

#include <cstddef>
#include <memory>

namespace ui {
class NavigationController;
class ViewController;
}

// Going back down the stack to a screen that is further below than the one just beneath, as the
// account roads do when they end: animated, dropping the drag-back entries from the target's
// position on.
class StackReturn {
public:
    // Pops to the screen at `index` (the root for 0).
    static void popTo(ui::NavigationController& navigation, size_t index);
    // Pops to `screen`; to the root when it is no longer on the stack.
    static void popTo(ui::NavigationController& navigation, const std::shared_ptr<ui::ViewController>& screen);
};
