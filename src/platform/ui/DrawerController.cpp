/*
 * Slides a centre view sideways to uncover a left or a right drawer lying beneath it. The centre
 * container's x is the position (above 0 over the left drawer, below 0 over the right, 0 when
 * closed), and m_openSide names the side that counts as open. Opening and closing go through
 * moveCenter, whose end callback settles m_openSide and the drawer's appearance calls. A pan moves
 * the container directly and, when it ends, hands over to opening or closing. Opening, closing,
 * toggling and replacing a child first finish a pending transition, so that its end callback
 * cannot later overwrite their result.
 */
#include "platform/ui/DrawerController.h"

#include "platform/gfx/AffineTransform.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// How much of a pull beyond a drawer's width moves the centre when stretching.
constexpr double stretchFactor = 0.25;

// The view that holds the centre's view. While a drawer is open it keeps touches from the centre,
// except on a navigation bar, so that they reach the container's closing gestures.
class CenterContainerView final : public View {
public:
    using View::View;
    // A copy of the controller's m_openSide, which setOpenSide keeps in step.
    DrawerSide openSide { DrawerSide::None };
    // Empty unless the centre is a navigation controller; weak, so this view does not keep the bar
    // of a replaced centre alive.
    std::weak_ptr<NavigationBar> navigationBar;

    std::shared_ptr<View> hitTest(Point point) override
    {
        // The ordinary search runs first, so a point that misses this view still misses it while a
        // drawer is open.
        auto hit = View::hitTest(point);
        if (!hit || openSide == DrawerSide::None)
            return hit;
        if (auto bar = navigationBar.lock(); bar && hit->isDescendantOf(bar.get()))
            return hit;
        return weak_from_this().lock();
    }
};

}

// Passes the recognizers' question on to the controller. It can be made in the controller's
// constructor, where the controller has no shared pointer to itself yet.
class DrawerController::Gestures final : public GestureRecognizerDelegate {
public:
    explicit Gestures(DrawerController* owner)
        : m_owner(owner)
    {
    }
    bool gestureRecognizer_shouldReceiveTouch(GestureRecognizer& recognizer, const Touch& touch) override
    {
        return m_owner->shouldReceiveTouch(recognizer, touch);
    }

private:
    DrawerController* m_owner; // owns this object
};

DrawerController::DrawerController()
    : m_gestures(std::make_shared<Gestures>(this))
{
}

DrawerController::DrawerController(std::shared_ptr<ViewController> center, std::shared_ptr<ViewController> left,
    std::shared_ptr<ViewController> right)
    : DrawerController()
{
    // The containers do not exist yet, so these calls only record the children; loadView places
    // the centre's view later.
    setCenterViewController(std::move(center));
    setLeftDrawerViewController(std::move(left));
    setRightDrawerViewController(std::move(right));
}

DrawerController::~DrawerController() = default;

// Children.

std::shared_ptr<ViewController>& DrawerController::slot(DrawerSide side)
{
    // Anything but Left gives the right slot, so None must not be passed here.
    return side == DrawerSide::Left ? m_left : m_right;
}

std::shared_ptr<ViewController> DrawerController::sideDrawerViewController(DrawerSide side) const
{
    switch (side) {
    case DrawerSide::Left:
        return m_left;
    case DrawerSide::Right:
        return m_right;
    // None has no drawer. Callers rely on the null result when they pass m_openSide while
    // everything is closed.
    case DrawerSide::None:
        break;
    }
    return nullptr;
}

// The calls to the children keep a fixed order: the screen change begins, the old child is told it
// will leave, the views are swapped, the screen change finishes, and only then does the old child
// leave and the new one learn that it has moved in.
void DrawerController::setCenterViewController(std::shared_ptr<ViewController> controller)
{
    if (controller == m_center)
        return;
    // A controller that already has a parent is ignored, as is this controller itself; it must be
    // removed from its parent before it can be used here.
    if (controller && (controller.get() == this || controller->parentViewController()))
        return;
    finishPendingTransition();
    // This copy keeps the old controller alive after m_center is replaced, for the calls at the
    // end.
    auto old = m_center;
    bool onScreen = isOnScreen();
    if (onScreen)
        beginScreenChange(old.get(), controller.get(), false);
    if (old) {
        old->willMoveToParentViewController(nullptr);
        // The superview is checked so that a view which has since been placed elsewhere is not
        // pulled out of there.
        if (old->isViewLoaded() && m_centerContainer && old->view()->superview() == m_centerContainer)
            old->view()->removeFromSuperview();
    }
    if (controller)
        addChildViewController(controller);
    m_center = controller;
    if (m_centerContainer) {
        // The cast holds because loadView makes m_centerContainer as this type and nothing else
        // assigns it.
        auto& container = static_cast<CenterContainerView&>(*m_centerContainer);
        auto navigation = std::dynamic_pointer_cast<NavigationController>(m_center);
        // Cleared when the new centre has no bar; otherwise touches would go on being let through
        // to the old one.
        container.navigationBar = navigation ? navigation->navigationBar() : nullptr;
        if (m_center) {
            m_center->view()->setFrame(m_centerContainer->bounds());
            m_centerContainer->addSubview(m_center->view());
        }
    }
    if (onScreen)
        finishScreenChange(old.get(), controller.get());
    if (old)
        old->removeFromParentViewController();
    if (controller)
        controller->didMoveToParentViewController(this);
}

void DrawerController::setLeftDrawerViewController(std::shared_ptr<ViewController> controller)
{
    setSideController(DrawerSide::Left, std::move(controller));
}

void DrawerController::setRightDrawerViewController(std::shared_ptr<ViewController> controller)
{
    setSideController(DrawerSide::Right, std::move(controller));
}

void DrawerController::setSideController(DrawerSide side, std::shared_ptr<ViewController> controller)
{
    // A reference to the member itself, so the old controller has to be copied out before the
    // assignment below.
    auto& current = slot(side);
    if (controller == current)
        return;
    if (controller && (controller.get() == this || controller->parentViewController()))
        return;
    // Must come before m_openSide is read, since the end of a pending move can change which side
    // is open.
    finishPendingTransition();
    auto old = current;
    // Only the open side is on screen.
    bool shown = isOnScreen() && m_openSide == side;
    if (shown)
        beginScreenChange(old.get(), controller.get(), false);
    if (old) {
        old->willMoveToParentViewController(nullptr);
        if (old->isViewLoaded() && m_childContainer && old->view()->superview() == m_childContainer)
            old->view()->removeFromSuperview();
    }
    if (controller)
        addChildViewController(controller);
    current = controller;
    // A closed side's view is not placed now; prepareToPresentDrawer does that when the drawer is
    // next opened.
    if (m_openSide == side && m_childContainer)
        layoutDrawerView(side);
    if (shown)
        finishScreenChange(old.get(), controller.get());
    if (old)
        old->removeFromParentViewController();
    if (controller)
        controller->didMoveToParentViewController(this);
    if (!controller && m_openSide == side) {
        // Nothing left to show on that side.
        setOpenSide(DrawerSide::None);
        if (m_centerContainer) {
            Rect frame = m_centerContainer->frame();
            frame.origin.x = 0;
            m_centerContainer->setFrame(frame);
        }
    }
}

// A drawer on a closed side is left out: it may have a loaded view, but the centre covers it.
std::vector<std::shared_ptr<ViewController>> DrawerController::childViewControllersForAppearance() const
{
    std::vector<std::shared_ptr<ViewController>> shown;
    if (m_center)
        shown.push_back(m_center);
    if (auto drawer = sideDrawerViewController(m_openSide))
        shown.push_back(drawer);
    return shown;
}

// Views.

void DrawerController::loadView()
{
    // The base class makes the root view, which the containers are added to.
    ViewController::loadView();
    const auto& root = view();
    Rect bounds = root->bounds();
    m_childContainer = std::make_shared<View>(bounds);
    m_childContainer->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    root->addSubview(m_childContainer);
    auto center = std::make_shared<CenterContainerView>(bounds);
    center->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    center->openSide = m_openSide;
    m_centerContainer = center;
    // The centre container and the drawers are siblings in m_childContainer, which lets
    // layoutDrawerView slip a drawer in beneath the centre.
    m_childContainer->addSubview(m_centerContainer);
    if (m_center) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(m_center))
            center->navigationBar = navigation->navigationBar();
        m_center->view()->setFrame(m_centerContainer->bounds());
        m_centerContainer->addSubview(m_center->view());
    }
    // If a side already counts as open, the new views come up in the open position, with the same
    // offsets that openDrawerSide moves to.
    if (m_openSide != DrawerSide::None) {
        layoutDrawerView(m_openSide);
        Rect frame = m_centerContainer->frame();
        frame.origin.x = m_openSide == DrawerSide::Left ? m_maximumLeftWidth : -m_maximumRightWidth;
        m_centerContainer->setFrame(frame);
    }
    setupGestureRecognizers();
}

const std::shared_ptr<View>& DrawerController::centerContainerView()
{
    // Called for its effect: it loads the view, and loadView creates the container returned here.
    view();
    return m_centerContainer;
}

const std::shared_ptr<View>& DrawerController::childControllerContainerView()
{
    view();
    return m_childContainer;
}

// Places a drawer against its edge at its full width, beneath the centre. In a container 375 wide,
// a right drawer of 280 starts at 95. None has no drawer and returns at once.
void DrawerController::layoutDrawerView(DrawerSide side)
{
    auto drawer = sideDrawerViewController(side);
    if (!drawer || !m_childContainer)
        return;
    Rect bounds = m_childContainer->bounds();
    const auto& drawerView = drawer->view();
    if (side == DrawerSide::Left) {
        drawerView->setFrame({ 0, 0, m_maximumLeftWidth, bounds.height() });
        // The flexible margin is on the inner side, so the drawer keeps its width and stays at its
        // own edge when the container is resized.
        drawerView->setAutoresizingMask(FlexibleHeight | FlexibleRightMargin);
    } else {
        drawerView->setFrame({ bounds.width() - m_maximumRightWidth, 0, m_maximumRightWidth, bounds.height() });
        drawerView->setAutoresizingMask(FlexibleHeight | FlexibleLeftMargin);
    }
    if (drawerView->superview() != m_childContainer)
        m_childContainer->insertSubviewBelow(drawerView, m_centerContainer.get());
    drawerView->setHidden(false);
    DrawerSide other = side == DrawerSide::Left ? DrawerSide::Right : DrawerSide::Left;
    // Both drawers lie under the centre and may overlap when they are wide, so only the one being
    // laid out stays visible.
    if (auto otherDrawer = sideDrawerViewController(other); otherDrawer && otherDrawer->isViewLoaded())
        otherDrawer->view()->setHidden(true);
}

// Changes both copies of the open side. Setting m_openSide alone would leave the centre
// container's hitTest working with the old one.
void DrawerController::setOpenSide(DrawerSide side)
{
    m_openSide = side;
    if (m_centerContainer)
        static_cast<CenterContainerView&>(*m_centerContainer).openSide = side;
}

void DrawerController::setMaximumLeftDrawerWidth(double width)
{
    // A negative width counts as 0. While the left side is not open the value is only stored, and
    // the next opening reads it.
    m_maximumLeftWidth = std::max(0.0, width);
    if (m_openSide != DrawerSide::Left || !m_centerContainer)
        return;
    layoutDrawerView(DrawerSide::Left);
    Rect frame = m_centerContainer->frame();
    frame.origin.x = m_maximumLeftWidth;
    m_centerContainer->setFrame(frame);
}

void DrawerController::setMaximumRightDrawerWidth(double width)
{
    m_maximumRightWidth = std::max(0.0, width);
    if (m_openSide != DrawerSide::Right || !m_centerContainer)
        return;
    layoutDrawerView(DrawerSide::Right);
    Rect frame = m_centerContainer->frame();
    // The right drawer is uncovered by moving the centre left, hence the minus sign.
    frame.origin.x = -m_maximumRightWidth;
    m_centerContainer->setFrame(frame);
}

// Moving.

void DrawerController::setAnimationVelocity(double pointsPerSecond)
{
    // The speed is a divisor in animationDurationForAnimationDistance, so zero and negative values
    // are ignored.
    if (pointsPerSecond > 0)
        m_animationVelocity = pointsPerSecond;
}

double DrawerController::animationDurationForAnimationDistance(double distance) const
{
    // At 1400 points a second a distance of 280, in either direction, takes 0.2 seconds, or the
    // minimum if that is longer.
    return std::max(std::abs(distance) / m_animationVelocity, minimumAnimationDuration);
}

// percentVisible is a fraction: 0 closed, 1 fully open, and above 1 while a pan stretches the
// drawer past its width.
void DrawerController::updateDrawerVisualStateForDrawerSide(DrawerSide side, double percentVisible)
{
    if (m_visualState && side != DrawerSide::None)
        m_visualState(*this, side, percentVisible);
}

// Undoes an alpha or transform that the visual state callback may have left on the drawer. A view
// that is not loaded has nothing to undo and is not loaded for this.
void DrawerController::resetDrawerVisualStateForDrawerSide(DrawerSide side)
{
    auto drawer = sideDrawerViewController(side);
    if (!drawer || !drawer->isViewLoaded())
        return;
    drawer->view()->setAlpha(1);
    drawer->view()->setTransform(AffineTransform());
}

// Begins the drawer's appearance but does not end it; the caller must, either when its animation
// ends or, as uncoverDrawerSide does, at once.
void DrawerController::prepareToPresentDrawer(DrawerSide side, bool animated)
{
    auto drawer = sideDrawerViewController(side);
    if (!drawer)
        return;
    view();
    layoutDrawerView(side);
    resetDrawerVisualStateForDrawerSide(side);
    if (isOnScreen())
        drawer->beginAppearanceTransition(true, animated);
}

void DrawerController::moveCenter(double x, double duration, bool animated, const std::function<void()>& alongside,
    std::function<void(bool)> end)
{
    // Captures the arguments by reference, so it may only run before moveCenter returns.
    auto apply = [&] {
        Rect frame = m_centerContainer->frame();
        frame.origin.x = x;
        m_centerContainer->setFrame(frame);
        if (alongside)
            alongside();
    };
    if (!animated) {
        apply();
        // Without animation the end callback, and with it the caller's completion, runs before
        // this function returns.
        end(true);
        return;
    }
    View::animate(duration, 0, AnimationCurveEaseInOut, apply);
    scheduleTransitionEnd(duration, std::move(end));
}

void DrawerController::openDrawerSide(DrawerSide side, bool animated, Completion completion)
{
    finishPendingTransition();
    auto drawer = sideDrawerViewController(side);
    if (!drawer) {
        if (completion)
            completion(false);
        return;
    }
    // Loads the view if needed, as m_centerContainer is used below without a null check.
    view();
    if (m_openSide != DrawerSide::None && m_openSide != side) {
        // The other side closes at once.
        DrawerSide other = m_openSide;
        auto otherDrawer = sideDrawerViewController(other);
        if (otherDrawer && isOnScreen()) {
            // Begin and end are sent back to back because the other drawer has no closing
            // animation of its own; the centre slides from where it is straight to the new side.
            otherDrawer->beginAppearanceTransition(false, false);
            otherDrawer->endAppearanceTransition();
        }
        resetDrawerVisualStateForDrawerSide(other);
        setOpenSide(DrawerSide::None);
    }
    // After a pan the side is already open and has had its preparation, so only the rest of the
    // way is animated.
    if (m_openSide != side)
        prepareToPresentDrawer(side, animated);
    double target = side == DrawerSide::Left ? m_maximumLeftWidth : -m_maximumRightWidth;
    double duration = animationDurationForAnimationDistance(m_centerContainer->frame().minX() - target);
    // Weak, so a pending animation does not keep the controller alive. If it is gone by the end,
    // the completion is not called.
    std::weak_ptr<ViewController> weak = weak_from_this();
    moveCenter(target, duration, animated, [this, side] { updateDrawerVisualStateForDrawerSide(side, 1.0); },
        [weak, side, drawer, completion = std::move(completion)](bool finished) {
            auto self = std::static_pointer_cast<DrawerController>(weak.lock());
            if (!self)
                return;
            // The side counts as open only from here on. Until then m_openSide is None, so code
            // that needs the settled value finishes the pending transition first.
            self->setOpenSide(side);
            drawer->endAppearanceTransition();
            if (completion)
                completion(finished);
        });
}

void DrawerController::closeDrawerAnimated(bool animated, Completion completion)
{
    finishPendingTransition();
    view();
    // Noted now, because the end callback needs the side that was open when closing began. With
    // None there is no drawer, but the centre still goes to 0 and the completion still runs.
    DrawerSide side = m_openSide;
    auto drawer = sideDrawerViewController(side);
    if (drawer && isOnScreen())
        drawer->beginAppearanceTransition(false, animated);
    double duration = animationDurationForAnimationDistance(m_centerContainer->frame().minX());
    std::weak_ptr<ViewController> weak = weak_from_this();
    moveCenter(0, duration, animated, [this, side] { updateDrawerVisualStateForDrawerSide(side, 0); },
        [weak, side, drawer, completion = std::move(completion)](bool finished) {
            auto self = std::static_pointer_cast<DrawerController>(weak.lock());
            if (!self)
                return;
            if (drawer) {
                drawer->endAppearanceTransition();
                if (drawer->isViewLoaded())
                    drawer->view()->setHidden(true);
            }
            self->resetDrawerVisualStateForDrawerSide(side);
            self->setOpenSide(DrawerSide::None);
            if (completion)
                completion(finished);
        });
}

void DrawerController::toggleDrawerSide(DrawerSide side, bool animated, Completion completion)
{
    // A drawer still on its way open counts as None until its move is finished, and would be
    // opened again instead of closed.
    finishPendingTransition();
    if (side != DrawerSide::None && m_openSide == DrawerSide::None)
        openDrawerSide(side, animated, std::move(completion));
    else if (side != DrawerSide::None && m_openSide == side)
        closeDrawerAnimated(animated, std::move(completion));
    else if (completion)
        completion(false);
}

// Gestures.

void DrawerController::setupGestureRecognizers()
{
    // The view holds the recognizers and they hold these closures, so a strong pointer here would
    // keep the controller alive through its own view.
    std::weak_ptr<ViewController> weak = weak_from_this();
    m_pan = std::make_shared<PanGestureRecognizer>();
    m_pan->setDelegate(m_gestures);
    m_pan->addTarget(this, [weak](GestureRecognizer& recognizer) {
        if (auto self = std::static_pointer_cast<DrawerController>(weak.lock()))
            self->panGestureCallback(static_cast<PanGestureRecognizer&>(recognizer));
    });
    view()->addGestureRecognizer(m_pan);
    m_tap = std::make_shared<TapGestureRecognizer>();
    m_tap->setDelegate(m_gestures);
    m_tap->addTarget(this, [weak](GestureRecognizer& recognizer) {
        if (auto self = std::static_pointer_cast<DrawerController>(weak.lock()))
            self->tapGestureCallback(static_cast<TapGestureRecognizer&>(recognizer));
    });
    view()->addGestureRecognizer(m_tap);
}

bool DrawerController::isTouchInCenterNavigationBar(const Touch& touch) const
{
    auto navigation = std::dynamic_pointer_cast<NavigationController>(m_center);
    // Checked first so that a touch does not cause the centre's view to be loaded.
    if (!navigation || !navigation->isViewLoaded())
        return false;
    const auto& bar = navigation->navigationBar();
    if (bar->isHidden() || !bar->superview())
        return false;
    return bar->bounds().containsPoint(touch.locationInView(bar.get()));
}

// Decides whether the pan or the tap may have a touch, from where it falls on the centre and from
// the mask for opening or closing. One matching flag is enough.
bool DrawerController::shouldReceiveTouch(GestureRecognizer& recognizer, const Touch& touch)
{
    if (!m_centerContainer)
        return false;
    // Measured in the container's own coordinates, so the bar and bezel zones move along with the
    // centre when it is slid aside.
    Point inCenter = touch.locationInView(m_centerContainer.get());
    Rect centerBounds = m_centerContainer->bounds();
    bool onCenter = centerBounds.containsPoint(inCenter);
    bool onBar = onCenter && isTouchInCenterNavigationBar(touch);
    bool onBezel = onCenter && (inCenter.x <= bezelRange || inCenter.x >= centerBounds.width() - bezelRange);
    // A closure, so the caller's function is asked only if the custom flag is set and none of the
    // other flags has matched.
    auto custom = [&] { return m_shouldRecognizeTouch && m_shouldRecognizeTouch(*this, recognizer, touch); };
    bool isPan = &recognizer == m_pan.get();
    bool isTap = &recognizer == m_tap.get();

    if (m_openSide == DrawerSide::None) {
        unsigned mask = m_openMask;
        // With both drawers closed there is nothing for a tap to close.
        if (!isPan)
            return false;
        return ((mask & OpenDrawerGesturePanningNavigationBar) && onBar) || ((mask & OpenDrawerGesturePanningCenterView) && onCenter)
            || ((mask & OpenDrawerGestureBezelPanningCenterView) && onBezel) || ((mask & OpenDrawerGestureCustom) && custom());
    }
    unsigned mask = m_closeMask;
    if (isPan) {
        // With a drawer open, a touch off the centre counts as one on the drawer.
        return ((mask & CloseDrawerGesturePanningNavigationBar) && onBar) || ((mask & CloseDrawerGesturePanningCenterView) && onCenter)
            || ((mask & CloseDrawerGestureBezelPanningCenterView) && onBezel)
            || ((mask & CloseDrawerGesturePanningDrawerView) && !onCenter) || ((mask & CloseDrawerGestureCustom) && custom());
    }
    if (isTap) {
        return ((mask & CloseDrawerGestureTapNavigationBar) && onBar) || ((mask & CloseDrawerGestureTapCenterView) && onCenter)
            || ((mask & CloseDrawerGestureCustom) && custom());
    }
    return false;
}

// Limits a wanted position to what the drawers allow. With a left drawer 280 wide, 320 becomes 280
// + 40 * 0.25 = 290 when stretching and 280 otherwise; without a left drawer it becomes 0.
double DrawerController::roundedOriginXForDrawerConstraints(double originX) const
{
    double x = originX;
    if (!m_left)
        x = std::min(x, 0.0);
    if (!m_right)
        x = std::max(x, 0.0);
    if (x > m_maximumLeftWidth)
        x = m_maximumLeftWidth + (m_shouldStretchDrawer ? (x - m_maximumLeftWidth) * stretchFactor : 0);
    if (x < -m_maximumRightWidth)
        x = -m_maximumRightWidth + (m_shouldStretchDrawer ? (x + m_maximumRightWidth) * stretchFactor : 0);
    // Whole points also make the centre land on exactly 0, which panGestureCallback takes as
    // closed.
    return std::round(x);
}

void DrawerController::panGestureCallback(PanGestureRecognizer& recognizer)
{
    using State = GestureRecognizerState;
    switch (recognizer.state()) {
    case State::Began:
        // Later positions are worked out from this frame and the whole translation, not from the
        // last position, so limiting and rounding do not add up over the pan.
        m_startingPanRect = m_centerContainer->frame();
        // The movement made before the pan was recognized is applied at once.
        [[fallthrough]];
    case State::Changed: {
        Rect frame = m_startingPanRect;
        frame.origin.x = roundedOriginXForDrawerConstraints(frame.minX() + recognizer.translationInView(m_centerContainer.get()).x);
        // The sign of the position names the drawer in view, so one pan can cross 0 and go from
        // one drawer to the other.
        DrawerSide visible = frame.minX() > 0 ? DrawerSide::Left : frame.minX() < 0 ? DrawerSide::Right : DrawerSide::None;
        // At 140 points over a left drawer 280 wide this is 0.5.
        double percent = visible == DrawerSide::Left ? frame.minX() / m_maximumLeftWidth
            : visible == DrawerSide::Right                ? -frame.minX() / m_maximumRightWidth
                                                          : 0;
        // Done before the frame is set, so that the drawer lies in place when the centre uncovers
        // it.
        if (visible != m_openSide)
            uncoverDrawerSide(visible);
        updateDrawerVisualStateForDrawerSide(visible, percent);
        m_centerContainer->setFrame(frame);
        break;
    }
    case State::Ended:
    case State::Cancelled:
        m_startingPanRect = {};
        finishPan(recognizer);
        break;
    default:
        break;
    }
}

// Switches drawers in the middle of a pan. Appearance calls are sent in complete pairs because the
// finger, not an animation, does the moving. With None the old drawer goes and no other comes.
void DrawerController::uncoverDrawerSide(DrawerSide side)
{
    if (auto old = sideDrawerViewController(m_openSide); old && isOnScreen()) {
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
    }
    if (auto drawer = sideDrawerViewController(side)) {
        prepareToPresentDrawer(side, false);
        drawer->endAppearanceTransition();
    }
    setOpenSide(side);
}

void DrawerController::finishPan(PanGestureRecognizer& recognizer)
{
    // Measured in the container that stays still, not in the centre that moves with the finger.
    double velocity = recognizer.velocityInView(m_childContainer.get()).x;
    std::weak_ptr<ViewController> weak = weak_from_this();
    std::weak_ptr<GestureRecognizer> gesture = recognizer.weak_from_this();
    finishAnimationForPanGestureWithXVelocity(velocity, [weak, gesture](bool) {
        auto self = std::static_pointer_cast<DrawerController>(weak.lock());
        auto recognizer = gesture.lock();
        if (self && self->m_gestureCompletion && recognizer)
            self->m_gestureCompletion(*self, *recognizer);
    });
}

void DrawerController::tapGestureCallback(TapGestureRecognizer& recognizer)
{
    // The side can have closed between the touch and the end of the tap, in which case there is
    // nothing to do.
    if (recognizer.state() != GestureRecognizerState::Ended || m_openSide == DrawerSide::None)
        return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto tap = m_tap;
    closeDrawerAnimated(true, [weak, tap](bool) {
        auto self = std::static_pointer_cast<DrawerController>(weak.lock());
        if (self && self->m_gestureCompletion && tap)
            self->m_gestureCompletion(*self, *tap);
    });
}

// A fast release follows its direction; a slow one goes to the nearer end. With a left drawer 280
// wide, a slow release at 150 opens it and one at 100 closes it, while a fast rightward release at
// 100 still opens it.
void DrawerController::finishAnimationForPanGestureWithXVelocity(double xVelocity, Completion completion)
{
    double x = centerContainerView()->frame().minX();
    double threshold = panVelocityXAnimationThreshold;
    switch (m_openSide) {
    case DrawerSide::Left:
        if (xVelocity > threshold || (xVelocity >= -threshold && x >= m_maximumLeftWidth / 2))
            openDrawerSide(DrawerSide::Left, true, std::move(completion));
        else
            closeDrawerAnimated(true, std::move(completion));
        return;
    case DrawerSide::Right:
        // The mirror image: leftward speed is negative and opens the right drawer, whose open
        // positions are below 0.
        if (xVelocity < -threshold || (xVelocity <= threshold && x <= -m_maximumRightWidth / 2))
            openDrawerSide(DrawerSide::Right, true, std::move(completion));
        else
            closeDrawerAnimated(true, std::move(completion));
        return;
    case DrawerSide::None:
        break;
    }
    // The pan ended with no drawer in view; closing still runs the completion, so the gesture is
    // reported as finished.
    closeDrawerAnimated(true, std::move(completion));
}

}
