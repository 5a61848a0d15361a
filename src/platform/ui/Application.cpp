#include "platform/ui/Application.h"

#include "platform/base/BackgroundQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ProcessContext.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/PangoText.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationNotifications.h"
#include "platform/ui/FontWarmUp.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/Window.h"

#include <time.h>

#include <algorithm>
#include <set>
#include <utility>

namespace ui {

namespace {

// How often the app is looked at for rest while fonts wait for it, and the share of that time
// the main thread may have worked for the app to be resting.
constexpr double kRestCheckSeconds = 0.25;
constexpr double kRestingShare = 0.1;
// The text drawn again aside in a turn after the fonts went: a third of a frame.
constexpr double kWarmUpStepSeconds = 0.006;
// How long a turn waits for the fonts let go to end on the worker: a quarter of a frame.
constexpr double kFontReleaseStepSeconds = 0.004;

double threadProcessorSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs the steps from `at` on, one a turn of the main loop, each again while it answers true.
void stepATurn(std::shared_ptr<std::vector<std::function<bool()>>> steps, size_t at)
{
    if (at >= steps->size())
        return;
    base::RunLoop::main().post([steps, at] {
        const bool more = (*steps)[at]();
        stepATurn(steps, more ? at : at + 1);
    });
}

}

Application::Application() = default;

// The worker finishes what it is giving back before the application goes.
Application::~Application() = default;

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
    ++m_memoryWarnings;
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
    // What the screens ask to load again once the fonts go is the last warning's.
    m_loadAfterFontsGo.clear();
    for (const auto& controller : controllers)
        controller->didReceiveMemoryWarning();

    // The pictures of screens off the window go first, so that the cache's copies are its own.
    WebImage::givePicturesBack();
    ImageCache::shared().clearMemory();
    Image::purgeUnusedNamed();
    TextMeasurer::current().clearCache();

    // The fonts go once the app rests. The heap is not trimmed by hand: the allocator holds the
    // heap's one lock through a trim, 10-40 ms, and the main thread would wait that long at its
    // next malloc; the allocator gives the heap's top back itself as it frees.
    m_fontsAwaitRest = true;
    awaitRest();
}

void Application::awaitRest()
{
    if (m_restCheck.isActive())
        return;
    m_workedUntilCheck = threadProcessorSeconds();
    m_restCheck.start(base::RunLoop::main(), kRestCheckSeconds, true, [this] {
        const double worked = threadProcessorSeconds();
        const bool resting = worked - m_workedUntilCheck < kRestCheckSeconds * kRestingShare;
        m_workedUntilCheck = worked;
        if (resting)
            releaseFontsAtRest();
    });
}

void Application::releaseFontsAtRest()
{
    m_restCheck.stop();
    m_fontsAwaitRest = false;
    // Text laid out from here on loads its fonts again. The fonts let go and the glyphs drawn in
    // them end on the worker, their faces on this thread, where text is drawn; then the text is
    // drawn again and the screens' steps run.
    auto release = PangoText::releaseFontsLater([queue = &givingBackQueue()](std::function<void()> work) {
        queue->post(std::move(work));
    });
    auto steps = std::make_shared<std::vector<std::function<bool()>>>();
    steps->push_back([release] { return release(kFontReleaseStepSeconds); });
    std::vector<std::shared_ptr<View>> windows(m_windows.rbegin(), m_windows.rend());
    auto warmUp = std::make_shared<FontWarmUp>(windows);
    steps->push_back([warmUp] { return warmUp->step(kWarmUpStepSeconds); });
    for (auto& step : std::exchange(m_loadAfterFontsGo, {}))
        steps->push_back(std::move(step));
    stepATurn(std::move(steps), 0);
}

void Application::loadAfterFontsGo(std::function<bool()> step)
{
    if (step)
        m_loadAfterFontsGo.push_back(std::move(step));
}

base::BackgroundQueue& Application::givingBackQueue()
{
    if (!m_givingBack)
        m_givingBack = std::make_unique<base::BackgroundQueue>();
    return *m_givingBack;
}

void Application::waitUntilMemoryGivenBack()
{
    if (m_givingBack)
        m_givingBack->waitUntilIdle();
}

}
