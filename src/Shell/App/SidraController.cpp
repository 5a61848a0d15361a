/*
 * Moves the centre container sideways to show or leave a drawer, either by animation or by
 * following a finger. A pan stores the centre's frame when it begins, computes each step from that
 * frame, and leaves the end of the gesture to finishPan. The full close chains two animations, the
 * second started from the first one's completion, and marks the drawer closed only after both.
 */
#include "Shell/App/SidraController.h"

#include "Shell/Base/HomeScreen.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

#include <cmath>

namespace {

// The smallest rectangle of whole points that holds `rect`.
ui::Rect integral(ui::Rect rect)
{
    // Rounds the edges, not the size: x 10.4 with width 20.3 ends at 30.7, so the result runs from
    // 10 to 31 and is 21 wide.
    double minX = std::floor(rect.minX());
    double minY = std::floor(rect.minY());
    return { minX, minY, std::ceil(rect.maxX()) - minX, std::ceil(rect.maxY()) - minY };
}

}

SidraController::SidraController(std::shared_ptr<ui::ViewController> center, std::shared_ptr<ui::ViewController> left,
    std::shared_ptr<ui::ViewController> right)
    : ui::DrawerController(std::move(center), std::move(left), std::move(right))
{
}

void SidraController::postEndSearchEdit()
{
    base::NotificationCenter::defaultCenter().post(kEndSearchEditNotification);
}

void SidraController::toggleDrawerSide(ui::DrawerSide side, bool animated, Completion completion)
{
    postEndSearchEdit();
    ui::DrawerController::toggleDrawerSide(side, animated, std::move(completion));
}

bool SidraController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const
{
    return orientation == ui::InterfaceOrientation::Portrait;
}

void SidraController::closeCentralViewKeyboard()
{
    // Asking a controller for its view can load it, so editing is ended only when the view already
    // exists.
    if (const auto& center = centerViewController(); center && center->isViewLoaded())
        center->view()->endEditing(true);
}

// Full close.

void SidraController::closedDrawerWithFullCloseAnimation_completion(bool animated, Completion completion)
{
    const ui::DrawerSide side = openSide();
    if (side == ui::DrawerSide::None)
        return;
    const auto& container = centerContainerView();
    const double width = childControllerContainerView()->bounds().width();
    ui::Rect offScreen = container->frame();
    // With a container 320 wide and the left drawer open, a centre at 270 goes to 320 and has 50
    // points left to travel; with the right drawer open it goes to -320. The duration comes from
    // that remaining distance, not from the whole width.
    offScreen.origin.x = side == ui::DrawerSide::Left ? width : -width;
    const double duration = animationDurationForAnimationDistance(container->frame().minX() - offScreen.minX());
    auto center = centerViewController();
    // The centre disappears in the first animation and appears again in the second. Each begin
    // call is paired with an end call in a later step, and dropping one would leave the appearance
    // callbacks unbalanced.
    if (center)
        center->beginAppearanceTransition(false, animated);

    // The frame is held weakly while the animations run. If it has gone by the end of either one,
    // the rest is skipped and the completion is not called.
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto comeBack = [weak, side, offScreen, animated, completion = std::move(completion)](bool) mutable {
        auto self = std::static_pointer_cast<SidraController>(weak.lock());
        if (!self)
            return;
        auto center = self->centerViewController();
        if (center)
            center->endAppearanceTransition();
        self->centerContainerView()->setFrame(offScreen);
        self->updateDrawerVisualStateForDrawerSide(side, 1.0);
        if (center)
            center->beginAppearanceTransition(true, animated);
        // The drawer goes as the centre comes back, so that it appears again when next opened.
        auto drawer = self->sideDrawerViewController(side);
        if (drawer)
            drawer->beginAppearanceTransition(false, animated);
        const ui::Rect bounds = self->childControllerContainerView()->bounds();
        ui::View::animate(
            self->animationDurationForAnimationDistance(bounds.width()), fullCloseReturnDelay, ui::AnimationCurveEaseInOut,
            [&self, side, bounds] {
                self->centerContainerView()->setFrame(bounds);
                self->updateDrawerVisualStateForDrawerSide(side, 0);
            },
            [weak, side, drawer, completion = std::move(completion)](bool finished) {
                auto self = std::static_pointer_cast<SidraController>(weak.lock());
                if (!self)
                    return;
                if (auto center = self->centerViewController()) {
                    center->endAppearanceTransition();
                    center->didMoveToParentViewController(self.get());
                }
                if (drawer) {
                    drawer->endAppearanceTransition();
                    if (drawer->isViewLoaded())
                        drawer->view()->setHidden(true);
                }
                // The open side is cleared before the completion runs, so the caller's code finds
                // the drawer closed.
                self->resetDrawerVisualStateForDrawerSide(side);
                self->setOpenSide(ui::DrawerSide::None);
                if (completion)
                    completion(finished);
            });
    };
    ui::View::animate(duration, 0, ui::AnimationCurveEaseInOut, [&container, offScreen] { container->setFrame(offScreen); }, std::move(comeBack));
}

// Pan.

void SidraController::setupGestureRecognizers()
{
    ui::DrawerController::setupGestureRecognizers();
    setPan(panGestureRecognizer());
}

void SidraController::panGestureCallback(ui::PanGestureRecognizer& recognizer)
{
    using State = ui::GestureRecognizerState;
    closeCentralViewKeyboard();
    postEndSearchEdit();
    switch (recognizer.state()) {
    case State::Began:
        // followPan adds the translation to this frame, so it must be taken before the first step
        // and left alone until the gesture ends.
        m_startingPanRect = centerContainerView()->frame();
        followPan(recognizer);
        break;
    case State::Changed:
        followPan(recognizer);
        break;
    case State::Ended:
    case State::Cancelled:
        m_startingPanRect = {};
        finishPan(recognizer);
        break;
    default:
        break;
    }
}

void SidraController::followPan(ui::PanGestureRecognizer& recognizer)
{
    const auto& container = centerContainerView();
    ui::Rect frame = m_startingPanRect;
    // The translation counts from the start of the gesture: from a start at 0, translations of 120
    // and then 150 ask for 120 and then 150, not 270. The container's constraints may then alter
    // the value.
    frame.origin.x = roundedOriginXForDrawerConstraints(frame.minX() + recognizer.translationInView(container.get()).x);
    frame = integral(frame);
    const double x = frame.minX();
    if (x < 0)
        return; // the right drawer opens only by the toggle
    ui::DrawerSide visible = ui::DrawerSide::None;
    double percent = 0;
    if (x > 0) {
        visible = ui::DrawerSide::Left;
        // The share of the drawer uncovered: x 140 with a maximum width of 280 gives 0.5. At x 0
        // the side stays None with 0 percent, and the home screen is not told of the step.
        percent = x / maximumLeftDrawerWidth();
        panMore_direction(recognizer, false);
    }
    if (visible != openSide())
        uncoverDrawerSide(visible);
    updateDrawerVisualStateForDrawerSide(visible, percent);
    // Setting the centre point moves the container without resizing it; its top is then put back
    // to 0, so the pan shifts it only sideways.
    container->setCenter(frame.center());
    ui::Rect placed = container->frame();
    placed.origin.y = 0;
    container->setFrame(placed);
}

void SidraController::panMore_direction(ui::PanGestureRecognizer& recognizer, bool direction)
{
    auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(centerViewController());
    auto navigation = tabs ? std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController()) : nullptr;
    // An empty stack must be ruled out before front() is called below. A centre built in another
    // way ends here too, and the pan is not passed on.
    if (!navigation || navigation->viewControllers().empty())
        return;
    if (auto home = std::dynamic_pointer_cast<HomeScreen>(navigation->viewControllers().front()))
        home->panMore_direction(recognizer, direction);
}
