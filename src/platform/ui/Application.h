#pragma once

#include <memory>
#include <vector>

namespace ui {

class View;
class Window;

// The process's application object: its visible windows, the key window, the first responder
// and the status bar.
class Application {
public:
    static Application& shared();
    // Drops every window and the first responder, for the next test.
    static void resetForTesting();

    // Visible windows back to front: by level, then in the order they were shown.
    const std::vector<std::shared_ptr<Window>>& windows() const { return m_windows; }
    std::shared_ptr<Window> keyWindow() const { return m_keyWindow.lock(); }
    // The front-most visible window, or null.
    std::shared_ptr<Window> topWindow() const;

    std::shared_ptr<View> firstResponder() const { return m_firstResponder.lock(); }

    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden) { m_statusBarHidden = hidden; }

private:
    friend class Window;
    friend class View;
    void showWindow(const std::shared_ptr<Window>& window);
    void hideWindow(const Window* window);
    void sortWindows();
    void setKeyWindow(const std::shared_ptr<Window>& window) { m_keyWindow = window; }
    void setFirstResponder(const std::shared_ptr<View>& view) { m_firstResponder = view; }

    std::vector<std::shared_ptr<Window>> m_windows;
    std::weak_ptr<Window> m_keyWindow;
    std::weak_ptr<View> m_firstResponder;
    bool m_statusBarHidden { false };
};

}
