/*
 * Pops a navigation stack to a screen given by index or by pointer. The pointer form only works
 * out an index and passes it on; the index form picks the pop that suits the kind of controller.
 */
#include "Account/StackReturn.h"

#include "Shell/Base/MLNavigationController.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

void StackReturn::popTo(ui::NavigationController& navigation, size_t index)
{
    const auto& stack = navigation.viewControllers();
    if (stack.empty())
        return;
    // An index beyond the top is held to it: 7 on a stack of 3 becomes 2.
    index = std::min(index, stack.size() - 1);
    // A copy, so the target stays valid while the pop changes the stack.
    const auto target = stack[index];
    if (auto drag = dynamic_cast<MLNavigationController*>(&navigation)) {
        if (index == 0)
            drag->popToRootViewControllerAnimatedAction(true);
        else
            drag->popToViewController_animated_index(target, true, static_cast<int>(index));
    } else {
        navigation.popToViewController(target, true);
    }
}

void StackReturn::popTo(ui::NavigationController& navigation, const std::shared_ptr<ui::ViewController>& screen)
{
    const auto& stack = navigation.viewControllers();
    const auto found = std::find(stack.begin(), stack.end(), screen);
    // A null screen also gives 0, the root.
    popTo(navigation, found == stack.end() || !screen ? 0 : size_t(found - stack.begin()));
}
