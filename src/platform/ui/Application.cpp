#include "platform/ui/Application.h"

#include "platform/base/ProcessContext.h"

#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/PangoText.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationNotifications.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/Window.h"

#include <malloc.h>

#include <algorithm>
#include <set>

namespace ui {

Application& Application::shared()
{
    return base::ProcessContext::current().service<Application>();
}

std::shared_ptr<Window> Application::topWindow() const
{
    return m_windows.empty() ? nullptr : m_windows.back();
}

void Application::showWindow(const std::shared_ptr<Window>& window)
{
    if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
        m_windows.push_back(window);
    sortWindows();
}

void Application::hideWindow(const Window* window)
{
    std::erase_if(m_windows, [window](const auto& w) { return w.get() == window; });
    if (m_keyWindow.lock().get() == window)
        m_keyWindow.reset();
}

void Application::sortWindows()
{
    std::stable_sort(m_windows.begin(), m_windows.end(),
        [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
}

void Application::setDeviceOrientation(InterfaceOrientation orientation)
{
    m_deviceOrientation = orientation;
    if (orientation == m_statusBarOrientation)
        return;
    auto window = keyWindow() ? keyWindow() : topWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root || !root->shouldAutorotate() || !(root->supportedInterfaceOrientations() & interfaceOrientationMaskOf(orientation)))
        return;
    m_statusBarOrientation = orientation;
    auto windows = m_windows;
    for (auto& w : windows)
        w->placeRootView();
}

void Application::setApplicationState(ApplicationState state)
{
    ApplicationState old = m_state;
    if (old == state)
        return;
    m_state = state;
    auto& center = base::NotificationCenter::defaultCenter();
    if (old == ApplicationState::Active)
        center.post(ApplicationWillResignActiveNotification);
    if (old == ApplicationState::Background)
        center.post(ApplicationWillEnterForegroundNotification);
    if (state == ApplicationState::Background)
        center.post(ApplicationDidEnterBackgroundNotification);
    if (state == ApplicationState::Active)
        center.post(ApplicationDidBecomeActiveNotification);
}

void Application::didReceiveMemoryWarning()
{
    base::NotificationCenter::defaultCenter().post(ApplicationDidReceiveMemoryWarningNotification);

    // Gathered before any is called: a controller may change the hierarchy in its call. A child
    // answers its parent's presented controller too, so each is taken once.
    std::vector<std::shared_ptr<ViewController>> controllers;
    std::set<const ViewController*> seen;
    std::vector<std::shared_ptr<ViewController>> pending; // taken from the back
    for (auto window = m_windows.rbegin(); window != m_windows.rend(); ++window)
        pending.push_back((*window)->rootViewController());
    while (!pending.empty()) {
        auto controller = std::move(pending.back());
        pending.pop_back();
        if (!controller || !seen.insert(controller.get()).second)
            continue;
        controllers.push_back(controller);
        if (auto presented = controller->presentedViewController())
            pending.push_back(std::move(presented));
        const auto& children = controller->childViewControllers();
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    for (const auto& controller : controllers)
        controller->didReceiveMemoryWarning();

    // The pictures of screens off the window go first, so that the cache's copies are its own.
    WebImage::givePicturesBack();
    ImageCache::shared().clearMemory();
    Image::purgeUnusedNamed();
    TextMeasurer::current().clearCache();
    // The fonts and the glyphs drawn in them; text laid out from here on loads them again.
    PangoText::releaseFonts();
    malloc_trim(0);
}

}
