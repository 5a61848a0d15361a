#pragma once

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class Image;
class PanGestureRecognizer;

// A stack of controllers of which the top one is shown, under a navigation bar.
//
// Every change of the stack is made at once: the stack, the bar's items and the parent links are
// in their new state when the call returns. What takes time is the screen change: the old top's
// view slides out and the new one in, and the old view leaves and the did… appearance calls
// come on the main run loop `transitionDuration` seconds later (at once without animation, or
// when the navigation controller is not on screen). A new change finishes a running one first.
//
// The top controller's view fills the navigation controller's view; the bar lies over it below
// the status bar. Subclasses may override the stack operations and call these to do the work.
class NavigationController : public ViewController {
public:
    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_stack; }
    std::shared_ptr<ViewController> topViewController() const;
    // What is presented over the stack, else the top controller.
    std::shared_ptr<ViewController> visibleViewController() const;

    // A controller that is already on a stack or has another parent is not pushed.
    virtual void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // The popped controller; null (and nothing happens) when only the root is left.
    virtual std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    // Pops every controller above `controller` and returns them, bottom first; empty when it is
    // not on the stack or already on top.
    virtual std::vector<std::shared_ptr<ViewController>> popToViewController(
        const std::shared_ptr<ViewController>& controller, bool animated);
    virtual std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    // Replaces the stack; empty entries, repeats and controllers of other parents are left out.
    // Animated as a push when the new top was not on the stack, else as a pop.
    virtual void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    // A picture of the controller's view as it shows now, for a transition to slide away
    // (Snapshot::ofView); a subclass may draw it in pixels it keeps.
    virtual std::shared_ptr<Image> pictureOfView();

    const std::shared_ptr<NavigationBar>& navigationBar() const { return m_navigationBar; }
    bool isNavigationBarHidden() const { return m_navigationBar->isHidden(); }
    void setNavigationBarHidden(bool hidden, bool animated);

    // The platform's back gesture: a pan from the left edge of the screen that pops the top
    // controller when it is let go beyond half the width. Disable it to use another gesture.
    const std::shared_ptr<PanGestureRecognizer>& interactivePopGestureRecognizer() const { return m_interactivePop; }

    static constexpr double transitionDuration = 0.35;
    // How far from the left edge the back gesture may start, in points.
    static constexpr double backGestureEdge = 20;

protected:
    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const override;

private:
    enum class Direction { Forward, Backward };
    std::vector<std::shared_ptr<ViewController>> popToIndex(size_t index, bool animated);
    // Takes its controllers by value: an appearance call it makes may change the stack again, and
    // what this change works on stays alive until it ends.
    void changeTop(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool animated,
        Direction direction, std::vector<std::shared_ptr<ViewController>> removed,
        std::vector<std::shared_ptr<ViewController>> added);
    void stackDidChange();
    void handleBackGesture(PanGestureRecognizer& recognizer);

    std::vector<std::shared_ptr<ViewController>> m_stack;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<NavigationBar> m_navigationBar;
    std::shared_ptr<PanGestureRecognizer> m_interactivePop;
};

}
