/*
 * Keeps a list of tabs and a selected index, and shows the selected tab's view inside a content
 * view under the tab bar. Tab changes go through setViewControllers or select, which wrap the
 * exchange of views in beginScreenChange and finishScreenChange while on screen. Before the view
 * is loaded they record only the list and the index, and loadView later puts the selected view in
 * place. Each path ends in layoutTabBar, because whether the bar is in sight depends on the
 * selected tab.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace ui {

TabBarController::TabBarController()
{
    Rect screen = Screen::main().bounds();
    // Made here rather than in loadView, so that tabBar() can be styled before the view is loaded;
    // loadView fits it to the real bounds.
    m_tabBar = std::make_shared<TabBar>(Rect(0, screen.height() - TabBar::height, screen.width(), TabBar::height));
    m_tabBar->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
}

TabBarController::TabBarController(std::vector<std::shared_ptr<ViewController>> controllers)
    : TabBarController()
{
    setViewControllers(std::move(controllers));
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers)
{
    std::vector<std::shared_ptr<ViewController>> tabs;
    for (auto& c : controllers) {
        if (!c || c.get() == this || std::find(tabs.begin(), tabs.end(), c) != tabs.end())
            continue;
        if (auto parent = c->parentViewController(); parent && parent.get() != this)
            continue;
        tabs.push_back(std::move(c));
    }
    auto old = selectedViewController();
    bool onScreen = isOnScreen();
    // The index is kept, not the controller: with tab 2 selected, a new list of two tabs selects
    // 0. noSelection is the largest size_t, so it fails the comparison and also ends at 0.
    size_t index = tabs.empty() ? noSelection : (m_selected < tabs.size() ? m_selected : 0);
    auto now = index == noSelection ? nullptr : tabs[index];
    // When the same controller stays at the selected index, its view is left where it is and no
    // screen change is announced.
    bool changes = old != now;

    if (onScreen && changes)
        beginScreenChange(old.get(), now.get(), false);
    if (changes && old && old->isViewLoaded() && m_contentView && old->view()->superview() == m_contentView)
        old->view()->removeFromSuperview();
    std::vector<std::shared_ptr<ViewController>> removed;
    for (auto& c : m_controllers) {
        if (std::find(tabs.begin(), tabs.end(), c) == tabs.end())
            removed.push_back(c);
    }
    std::vector<std::shared_ptr<ViewController>> added;
    for (auto& c : tabs) {
        if (std::find(m_controllers.begin(), m_controllers.end(), c) == m_controllers.end())
            added.push_back(c);
    }
    // Leaving controllers are told before the list changes and detached only after the screen
    // change has finished, so the old tab is still a child while it disappears.
    for (auto& c : removed)
        c->willMoveToParentViewController(nullptr);
    for (auto& c : added)
        addChildViewController(c);
    m_controllers = std::move(tabs);
    m_selected = index;
    if (changes && now && m_contentView) {
        now->view()->setFrame(m_contentView->bounds());
        m_contentView->addSubview(now->view());
    }
    if (onScreen && changes)
        finishScreenChange(old.get(), now.get());
    for (auto& c : removed)
        c->removeFromParentViewController();
    for (auto& c : added)
        c->didMoveToParentViewController(this);
    layoutTabBar();
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const
{
    return m_selected < m_controllers.size() ? m_controllers[m_selected] : nullptr;
}

void TabBarController::setSelectedIndex(size_t index)
{
    if (index < m_controllers.size())
        select(index);
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller)
{
    auto it = std::find(m_controllers.begin(), m_controllers.end(), controller);
    if (controller && it != m_controllers.end())
        select(size_t(it - m_controllers.begin()));
}

void TabBarController::select(size_t index)
{
    // Choosing the present tab again does nothing. Both callers have checked that the index is in
    // range, which the lookup below relies on.
    if (index == m_selected)
        return;
    auto old = selectedViewController();
    auto now = m_controllers[index];
    bool onScreen = isOnScreen();
    if (onScreen)
        beginScreenChange(old.get(), now.get(), false);
    m_selected = index;
    if (m_contentView) {
        if (old && old->isViewLoaded() && old->view()->superview() == m_contentView)
            old->view()->removeFromSuperview();
        now->view()->setFrame(m_contentView->bounds());
        m_contentView->addSubview(now->view());
    }
    if (onScreen)
        finishScreenChange(old.get(), now.get());
    layoutTabBar();
}

void TabBarController::loadView()
{
    ViewController::loadView();
    const auto& root = view();
    Rect bounds = root->bounds();
    m_contentView = std::make_shared<View>(bounds);
    m_contentView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    root->addSubview(m_contentView);
    m_tabBar->setFrame({ 0, bounds.height() - TabBar::height, bounds.width(), TabBar::height });
    // Added after the content view so that the bar lies on top of it.
    root->addSubview(m_tabBar);
    if (auto selected = selectedViewController()) {
        selected->view()->setFrame(m_contentView->bounds());
        m_contentView->addSubview(selected->view());
    }
    layoutTabBar();
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childViewControllersForAppearance() const
{
    if (auto selected = selectedViewController())
        return { selected };
    return {};
}

void TabBarController::layoutTabBar()
{
    if (!isViewLoaded())
        return;
    bool hiddenByPush = false;
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(selectedViewController())) {
        const auto& stack = navigation->viewControllers();
        // The root, at position 0, is skipped; the min keeps the start within an empty stack. One
        // hiding controller anywhere above the root is enough, even when it is not the top one.
        hiddenByPush = std::any_of(stack.begin() + std::min<long>(1, long(stack.size())), stack.end(),
            [](const auto& c) { return c->hidesBottomBarWhenPushed(); });
    }
    Rect frame = m_tabBar->frame();
    double bottom = view()->bounds().height();
    // In a view 568 high the 49-high bar sits at 519, or at 568, just past the edge, when hidden.
    frame.origin.y = hiddenByPush ? bottom : bottom - frame.height();
    m_tabBar->setFrame(frame);
}

}
