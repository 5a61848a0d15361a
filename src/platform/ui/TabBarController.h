#pragma once

#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace ui {

// Tabs of controllers, one of them shown at a time above a tab bar. Switching tabs is immediate:
// the old tab disappears and the new one appears in the platform's order while the tab bar
// controller is on screen.
//
// The selected controller's view fills the content view, which fills the tab bar controller's
// view; the tab bar lies over its bottom edge. While the selected tab is a navigation stack with
// a pushed controller that hides the bottom bar, the tab bar moves down out of sight.
class TabBarController : public ViewController {
public:
    static constexpr size_t noSelection = static_cast<size_t>(-1);

    TabBarController();
    explicit TabBarController(std::vector<std::shared_ptr<ViewController>> controllers);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_controllers; }
    // Empty entries, repeats and controllers of other parents are left out. The selection keeps
    // its index when that tab still exists, else it moves to the first tab.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);

    // noSelection when there are no tabs.
    size_t selectedIndex() const { return m_selected; }
    // An index out of range changes nothing.
    void setSelectedIndex(size_t index);
    std::shared_ptr<ViewController> selectedViewController() const;
    // A controller that is not one of the tabs changes nothing.
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

    const std::shared_ptr<TabBar>& tabBar() const { return m_tabBar; }

protected:
    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const override;

private:
    friend class NavigationController;
    void select(size_t index);
    // Moves the tab bar in or out of sight for the selected tab's stack.
    void layoutTabBar();

    std::vector<std::shared_ptr<ViewController>> m_controllers;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<TabBar> m_tabBar;
    size_t m_selected { noSelection };
};

}
