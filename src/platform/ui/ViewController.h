#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/InterfaceOrientation.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class DrawerController;
class NavigationController;
class NavigationItem;
class TabBarController;
class View;
class Window;

// Where a controller stands in its appearance: the calls come in pairs, will… then did….
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

// Owns one screen's view and hears when it comes on screen and goes off it.
//
// The view is loaded lazily: the first call of view() runs loadView and then viewDidLoad, once.
//
// Appearance calls come in the platform's order. When one screen replaces another (push, pop,
// a tab switch, a new window root):
//     old viewWillDisappear, new viewWillAppear, old viewDidDisappear, new viewDidAppear;
// when one is presented over another:
//     presenting viewWillDisappear, presented viewWillAppear, presented viewDidAppear,
//     presenting viewDidDisappear;
// and when it is dismissed:
//     presented viewWillDisappear, presenting viewWillAppear, presenting viewDidAppear,
//     presented viewDidDisappear.
// The will… calls come at once; the did… calls at once for a change without animation, and on the
// main run loop after the transition's duration for an animated one. A controller only hears
// these calls while its container is on screen; a container passes its own calls on to the
// children it shows (see childViewControllersForAppearance).
//
// Controllers are always held by std::shared_ptr (make them with std::make_shared). A controller
// keeps its children alive and refers to its parent without owning it; a container may take its
// children in its constructor.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // --- The view ---
    // Loads the view on first access.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return m_view != nullptr; }
    // Replaces the view without loading (viewDidLoad is not called for it).
    void setView(std::shared_ptr<View> view);

    std::string title() const { return m_title; }
    // Also the navigation item's title.
    void setTitle(std::string title);
    std::string restorationIdentifier() const { return m_restorationIdentifier; }
    void setRestorationIdentifier(std::string identifier) { m_restorationIdentifier = std::move(identifier); }

    // --- Appearance ---
    virtual void viewWillAppear(bool /*animated*/) { }
    virtual void viewDidAppear(bool /*animated*/) { }
    virtual void viewWillDisappear(bool /*animated*/) { }
    virtual void viewDidDisappear(bool /*animated*/) { }
    // Manual appearance transitions, for containers that move their children themselves:
    // begin calls viewWillAppear or viewWillDisappear, end the matching did… call. A begin that
    // would repeat the present direction, and an end without a begin, do nothing.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    AppearanceState appearanceState() const { return m_appearance; }
    // Appeared, or on its way there.
    bool isOnScreen() const { return m_appearance == AppearanceState::Appeared || m_appearance == AppearanceState::Appearing; }

    // --- Rotation ---
    // When the device turns, the interface follows only if the key window's root controller
    // answers YES here and supports the new orientation (Application::setDeviceOrientation).
    virtual bool shouldAutorotate() const { return true; }
    virtual unsigned supportedInterfaceOrientations() const { return InterfaceOrientationMaskAllButUpsideDown; }
    // The older per-orientation question, which screens still answer; the window asks the two
    // above.
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const
    {
        return orientation == InterfaceOrientation::Portrait;
    }

    // --- Parent and children ---
    std::shared_ptr<ViewController> parentViewController() const;
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return m_children; }
    // Calls willMoveToParentViewController(this) on the child; the caller calls
    // didMoveToParentViewController when the child's view is in place. A child of another
    // controller moves here.
    void addChildViewController(std::shared_ptr<ViewController> child);
    // Calls didMoveToParentViewController(nullptr); the caller calls willMove… before.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* /*parent*/) { }
    virtual void didMoveToParentViewController(ViewController* /*parent*/) { }

    // The nearest container of each kind above this controller, or null.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;
    std::shared_ptr<DrawerController> drawerController() const;

    // --- Navigation ---
    // Made on first use.
    const std::shared_ptr<NavigationItem>& navigationItem();
    // Whether the platform may inset scroll views under the bars. Nothing here insets them; the
    // flag is kept for the screens that turn it off.
    bool automaticallyAdjustsScrollViewInsets() const { return m_automaticallyAdjustsScrollViewInsets; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { m_automaticallyAdjustsScrollViewInsets = adjusts; }
    // A controller with this set hides the tab bar while it is on a navigation stack in a tab.
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    // --- Presentation ---
    // Shows the controller over the whole window. The presenting controller is the root of this
    // controller's hierarchy (a container's child presents through its container). Like the
    // platform, a presenter that already presents something, or a controller that already has
    // a parent or a presenter, is refused: nothing happens and the completion is not called.
    // The completion runs on the main run loop when the transition has ended.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated, std::function<void()> completion = {});
    // Called on a presenter, dismisses what it presents (with everything that presents in turn);
    // called on a presented controller or one of its children, dismisses that presentation.
    // Nothing to dismiss: nothing happens and the completion is not called.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    // What this controller or one of its parents presents, or null.
    std::shared_ptr<ViewController> presentedViewController() const;
    // The controller that presented this one or one of its parents, or null.
    std::shared_ptr<ViewController> presentingViewController() const;

    static constexpr double presentationDuration = 0.4;
    // Whether a presented controller hides its presenter. One that does not (an alert) is laid
    // over it without sliding in, and the presenter stays on screen: it hears no disappearance
    // when this one is presented nor appearance when it goes.
    virtual bool coversPresenter() const { return true; }

    // The reader's escape (the window's Escape key): a screen that is closed otherwise than by going
    // back (a picture preview with its own close) closes itself and answers true. The base answers
    // false, and the screen's stack goes back.
    virtual bool accessibilityPerformEscape() { return false; }

    // --- Memory ---
    // The process passed the memory the system lets it keep (Application::didReceiveMemoryWarning):
    // a screen lets go of what it can make again. The base does nothing.
    virtual void didReceiveMemoryWarning() { }

protected:
    // Makes the view: the base makes a plain view of the screen's size. An override sets it
    // with setView and does not call the base.
    virtual void loadView();
    // After the view was loaded.
    virtual void viewDidLoad() { }

    // The children that hear this controller's appearance calls: by default those whose views
    // are inside this controller's view.
    virtual std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const;

    // One animated step of a container that ends on the main run loop after its duration, with
    // finished = true. A new step finishes the one still running first (its end runs at once with
    // finished = false), so the stack and views are never left half way.
    void scheduleTransitionEnd(double seconds, std::function<void(bool finished)> end);
    void finishPendingTransition() { runPendingTransitionEnd(false); }

    // The two halves of a screen change (old viewWillDisappear, new viewWillAppear; then old
    // viewDidDisappear, new viewDidAppear). Either controller may be null.
    static void beginScreenChange(ViewController* from, ViewController* to, bool animated);
    static void finishScreenChange(ViewController* from, ViewController* to);

private:
    friend class Window;
    ViewController* rootAncestor();
    void dismissPresented(bool animated, std::function<void()> completion);
    // Ends a presentation or dismissal: `end` runs when the animation ends (at once when not
    // animated), then the caller's completion (on the next run-loop turn when not animated).
    void finishPresentationChange(bool animated, std::function<void()> end, std::function<void()> completion);
    void runPendingTransitionEnd(bool finished);

    ViewController* m_parent { nullptr }; // the parent owns this controller and clears it
    std::vector<std::shared_ptr<ViewController>> m_children;
    std::shared_ptr<View> m_view;
    std::shared_ptr<NavigationItem> m_navigationItem;
    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    std::shared_ptr<std::function<void(bool)>> m_pendingEnd;
    base::TaskHandle m_pendingTask;
    std::string m_title;
    std::string m_restorationIdentifier;
    AppearanceState m_appearance { AppearanceState::Disappeared };
    bool m_appearanceAnimated { false };
    bool m_loadingView { false };
    bool m_hidesBottomBarWhenPushed { false };
    bool m_automaticallyAdjustsScrollViewInsets { true };
};

}
