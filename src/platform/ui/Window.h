#pragma once

#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"

#include <optional>

namespace ui {

class ViewController;

// Levels order windows front to back: alerts above the status bar above normal windows.
inline constexpr double WindowLevelNormal = 0;
inline constexpr double WindowLevelStatusBar = 1000;
inline constexpr double WindowLevelAlert = 2000;

// The root of a view tree on screen. A window is listed by the Application while it is visible;
// its frame is in screen coordinates.
class Window : public View {
public:
    Window();
    explicit Window(Rect frame);

    // Shows the window and makes it the key window.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    // Hiding takes the window off the application's list (and from being key).
    void setHidden(bool hidden) override;

    double windowLevel() const { return m_windowLevel; }
    void setWindowLevel(double level);

    // The controller whose view fills the window. A new root's view replaces the old root's; while
    // the window is visible the old root disappears and the new one appears, without animation, as
    // does the root when the window is shown or hidden. In landscape the root view is turned a
    // quarter about the window's centre, its bounds as wide as the window is high.
    const std::shared_ptr<ViewController>& rootViewController() const { return m_rootViewController; }

    // The keyboard, while it is up over the window, takes the touches that land on it: a touch
    // that lifts on the key it went down on presses that key for the first responder
    // (Keyboard::press), and the window draws again.
    std::shared_ptr<View> hitTest(Point point) override;
    bool touchesBegan(const std::vector<const Touch*>& touches) override;
    void touchesEnded(const std::vector<const Touch*>& touches) override;
    void touchesCancelled(const std::vector<const Touch*>& touches) override;
    void setRootViewController(std::shared_ptr<ViewController> controller);

private:
    friend class Application;
    // Fills the window with the root controller's view (when it is in the window), turned to the
    // interface orientation.
    void placeRootView();
    void placeRootView(View& view);
    // The key under a point of the window while the keyboard is up over it.
    std::optional<Keyboard::Key> keyboardKeyAt(Point point) const;

    std::shared_ptr<ViewController> m_rootViewController;
    double m_windowLevel { WindowLevelNormal };
    std::optional<Keyboard::Key> m_pressedKey; // the key a touch went down on
};

}
