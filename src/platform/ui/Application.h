#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/InterfaceOrientation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace base {
class BackgroundQueue;
}

namespace ui {

class ActionSheet;
class AlertView;
class View;
class Window;

enum class ApplicationState { Active, Inactive, Background };

// The look of the status bar's text, with the platform's values.
enum class StatusBarStyle { Default = 0, LightContent = 1, BlackOpaque = 2 };

// The process's application object: its visible windows, the key window, the first responder,
// the alerts and action sheets on screen, the status bar and the life-cycle state.
class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    static Application& shared();

    // Visible windows back to front: by level, then in the order they were shown.
    const std::vector<std::shared_ptr<Window>>& windows() const { return m_windows; }
    std::shared_ptr<Window> keyWindow() const { return m_keyWindow.lock(); }
    // The front-most visible window, or null.
    std::shared_ptr<Window> topWindow() const;

    std::shared_ptr<View> firstResponder() const { return m_firstResponder.lock(); }

    // Alerts and action sheets on screen, oldest first, so that a test can find and answer them.
    const std::vector<std::shared_ptr<AlertView>>& visibleAlerts() const { return m_alerts; }
    const std::vector<std::shared_ptr<ActionSheet>>& visibleActionSheets() const { return m_actionSheets; }

    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden) { m_statusBarHidden = hidden; }
    StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style) { m_statusBarStyle = style; }

    // How the device is held, and how the interface stands (the status bar's orientation); both
    // portrait at start.
    InterfaceOrientation deviceOrientation() const { return m_deviceOrientation; }
    InterfaceOrientation statusBarOrientation() const { return m_statusBarOrientation; }
    // The device turns. The interface follows when the key window's root controller allows the
    // new orientation (ViewController::shouldAutorotate and supportedInterfaceOrientations): the
    // root view of every visible window is turned and resized to stand that way in its window.
    void setDeviceOrientation(InterfaceOrientation orientation);

    // Inactive at start. Moving to another state posts the platform's notifications for the
    // step, in its order (ApplicationNotifications.h): leaving Active posts will-resign-active,
    // reaching Background did-enter-background, leaving Background will-enter-foreground,
    // reaching Active did-become-active. Setting the present state posts nothing.
    ApplicationState applicationState() const { return m_state; }
    void setApplicationState(ApplicationState state);

    // The process passed the memory the system lets it keep. Posts the did-receive-memory-warning
    // notification, calls didReceiveMemoryWarning once on every view controller reachable from
    // the visible windows' roots (their children and what they present), then empties the caches
    // of what can be made again: the downloaded pictures of views off the window (made again
    // when they are back), the image cache's memory (not its disk store), the named
    // pictures kept only as recent ones, the text measurer's measurements, the text engine's
    // fonts. The fonts let go and their glyphs end on a worker of its own, so that the warning
    // holds the main thread for no more than a frame, but for their faces, which end on the main
    // thread, where text is drawn (see loadAfterFontsGo). The heap is not trimmed by hand: a trim
    // holds the allocator's lock, and the main thread would wait for it at its next malloc.
    void didReceiveMemoryWarning();
    // The text engine's fonts are let go once the app rests after a warning (a quarter of a
    // second in which the main thread worked less than a tenth of the time), not in the
    // warning's turn: text drawn after a release loads its fonts again, tens of milliseconds for
    // a screen of text, which a reader scrolling would feel. The fonts let go end on the worker,
    // their faces after them on the main thread (PangoText::releaseFontsLater); then the text
    // the windows show is drawn again aside (FontWarmUp), top window first, a few milliseconds a
    // turn, and after it what was given here since the warning, in the order given: a step of
    // work a turn, run again while it answers that more is left (a screen off the window that
    // will show soon).
    void loadAfterFontsGo(std::function<bool()> step);
    bool fontsAwaitRest() const { return m_fontsAwaitRest; }
    // How many warnings the app has had.
    uint64_t memoryWarningCount() const { return m_memoryWarnings; }
    // Waits until what the warnings so far handed to their worker is done. For tests and figures.
    void waitUntilMemoryGivenBack();

private:
    friend class Window;
    friend class View;
    friend class AlertView;
    friend class ActionSheet;
    void showWindow(const std::shared_ptr<Window>& window);
    void hideWindow(const Window* window);
    void sortWindows();
    void setKeyWindow(const std::shared_ptr<Window>& window) { m_keyWindow = window; }
    void setFirstResponder(const std::shared_ptr<View>& view) { m_firstResponder = view; }

    std::vector<std::shared_ptr<Window>> m_windows;
    std::weak_ptr<Window> m_keyWindow;
    std::weak_ptr<View> m_firstResponder;
    std::vector<std::shared_ptr<AlertView>> m_alerts;
    std::vector<std::shared_ptr<ActionSheet>> m_actionSheets;
    ApplicationState m_state { ApplicationState::Inactive };
    StatusBarStyle m_statusBarStyle { StatusBarStyle::Default };
    InterfaceOrientation m_deviceOrientation { InterfaceOrientation::Portrait };
    InterfaceOrientation m_statusBarOrientation { InterfaceOrientation::Portrait };
    bool m_statusBarHidden { false };
    // Checks every quarter second, until the app rests, whether it does; then lets the fonts go.
    void awaitRest();
    void releaseFontsAtRest();
    base::BackgroundQueue& givingBackQueue(); // made at the first warning

    uint64_t m_memoryWarnings { 0 };
    bool m_fontsAwaitRest { false };
    base::Timer m_restCheck; // runs only while the fonts await the rest
    double m_workedUntilCheck { 0 }; // the main thread's processor seconds at the last check
    std::vector<std::function<bool()>> m_loadAfterFontsGo;
    std::unique_ptr<base::BackgroundQueue> m_givingBack; // made at the first warning
};

}
