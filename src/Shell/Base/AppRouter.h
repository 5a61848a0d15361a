#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class HomeScreen;
class LoginViewControllerDelegate;
class MyMessageUnit;

namespace ui {
class NavigationController;
class PanGestureRecognizer;
}

// What a screen asks of the app around it: opening a screen of another part of the app, the
// drawer frame, and the app-wide services of the launch. The composition (Shell/App) provides the
// one the app uses, put in the process context when the storyboard's scenes are registered; a
// screen asks this interface rather than including another part's screen or the app delegate.
// Without one (a screen built alone in a test) nothing opens and nothing is told. Main thread only.
class AppRouter {
public:
    // The storyboard whose scenes the app's screens are made from (ui::ScreenRegistry).
    static constexpr std::string_view kStoryboard = "Main";

    // The router of the current process, or none.
    static std::shared_ptr<AppRouter> current();

    virtual ~AppRouter() = default;

    // --- Screens of other parts ---
    // Pushes the login screen (scene "loginnav"); `delegate` hears of a successful login.
    virtual void openLogin(ui::NavigationController& navigation, std::weak_ptr<LoginViewControllerDelegate> delegate) = 0;
    // Pushes the profile completion a "no_rights" reply asks for.
    virtual void openProfileCompletion(ui::NavigationController& navigation) = 0;

    // --- The drawer frame and the home screen ---
    // The pans that open a drawer (SidraController's mask); 0 without a drawer frame.
    virtual unsigned drawerGestureMask() const = 0;
    virtual void setDrawerGestureMask(unsigned mask) = 0;
    // A pan of the home screen's pager handed on to the drawer frame.
    virtual void drawerPanned(ui::PanGestureRecognizer& recognizer) = 0;
    // Closes an open drawer with its full animation, then calls `closed`; nothing without a
    // drawer frame.
    virtual void closeDrawer(std::function<void()> closed) = 0;
    // The home screen's navigation stack and the home screen, once the drawer frame stands.
    virtual std::shared_ptr<ui::NavigationController> homeNavigationController() const = 0;
    virtual std::shared_ptr<HomeScreen> homeScreen() const = 0;

    // --- The launch's services ---
    // Logs the opening of a web or advertisement item; the reply is not read.
    virtual void logClick(const std::string& title, const std::string& func, const std::string& funcStr) = 0;
    // The push message waiting to be opened by the first channel list, if any.
    virtual std::shared_ptr<MyMessageUnit> waitingPushMessage() const = 0;
    // The launch advertisement is done: the drawer frame takes over.
    virtual void launchAdDone() = 0;
    // The push switch was turned on: push is registered and set up again.
    virtual void pushSwitchedOn() = 0;
};
