#include "Shell/Base/MLNavigationController.h"

#include "Shell/Base/ParentController.h"
#include "Views/PlayerSlider.h"
#include "platform/ui/Application.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FontWarmUp.h"
#include "platform/ui/PickerView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/WebImage.h"

#include <algorithm>
#include <chrono>

namespace {

// The text of the screen beneath drawn again aside in a turn after the fonts went: a third of a frame.
constexpr double kFontsStepSeconds = 0.006;

// Whether the screen leaves a drag-back note for the one beneath; any screen not built on the
// base screen does.
bool notesScreenBeneath(const std::shared_ptr<ui::ViewController>& controller)
{
    auto screen = std::dynamic_pointer_cast<ParentController>(controller);
    return !screen || screen->notesScreenBeneathForDragBack();
}

void post(const char* name, std::shared_ptr<void> object = nullptr)
{
    base::NotificationCenter::defaultCenter().post(name, std::move(object));
}

}

MLNavigationController::Release MLNavigationController::releaseFor(double d)
{
    if (d > kCloseDistance)
        return Release::Close;
    if (d > 0)
        return Release::Restore;
    return Release::Stay;
}

MLNavigationController::DragLook MLNavigationController::dragLook(float x)
{
    const float clamped = std::clamp(x, 0.0f, kDragRange);
    return { clamped, 0.95f + clamped / 6400.0f, 0.4f - clamped / 800.0f };
}

MLNavigationController::MLNavigationController() = default;

MLNavigationController::MLNavigationController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(std::move(root))
{
}

MLNavigationController::~MLNavigationController()
{
    if (backgroundView)
        backgroundView->removeFromSuperview();
}

void MLNavigationController::viewDidAppear(bool animated)
{
    ui::NavigationController::viewDidAppear(animated);
    // The drag-back replaces the platform's edge swipe, which would compete for the same pans.
    interactivePopGestureRecognizer()->setEnabled(false);
}

// --- The stack ---

void MLNavigationController::pushViewController(std::shared_ptr<ui::ViewController> controller, bool animated)
{
    std::shared_ptr<ui::ViewController> beneath;
    if (!viewControllers().empty() && notesScreenBeneath(controller))
        beneath = topViewController();
    const size_t before = viewControllers().size();
    ui::NavigationController::pushViewController(std::move(controller), animated);
    // A screen the platform refuses (already on a stack) gets no entry either.
    if (beneath && viewControllers().size() > before)
        screenShotsList.push_back(beneath);
}

std::shared_ptr<ui::ViewController> MLNavigationController::popViewControllerAnimated(bool animated)
{
    if (viewControllers().size() > 1 && notesScreenBeneath(topViewController()) && !screenShotsList.empty())
        screenShotsList.pop_back();
    keepPictureAWhile();
    return ui::NavigationController::popViewControllerAnimated(animated);
}

std::vector<std::shared_ptr<ui::ViewController>> MLNavigationController::popToViewController(
    const std::shared_ptr<ui::ViewController>& controller, bool animated)
{
    const auto& stack = viewControllers();
    const auto found = std::find(stack.begin(), stack.end(), controller);
    if (found == stack.end())
        return {};
    return popToViewController_animated_index(controller, animated, int(found - stack.begin()));
}

std::vector<std::shared_ptr<ui::ViewController>> MLNavigationController::popToRootViewControllerAnimated(bool animated)
{
    screenShotsList.clear();
    keepPictureAWhile();
    return ui::NavigationController::popToRootViewControllerAnimated(animated);
}

std::vector<std::shared_ptr<ui::ViewController>> MLNavigationController::popToViewController_animated_index(
    const std::shared_ptr<ui::ViewController>& controller, bool animated, int index)
{
    // Compared unsigned, so that a negative index drops nothing.
    if (static_cast<size_t>(index) < screenShotsList.size())
        screenShotsList.erase(screenShotsList.begin() + index, screenShotsList.end());
    keepPictureAWhile();
    return ui::NavigationController::popToViewController(controller, animated);
}

std::vector<std::shared_ptr<ui::ViewController>> MLNavigationController::popToRootViewControllerAnimatedAction(bool animated)
{
    return popToRootViewControllerAnimated(animated);
}

void MLNavigationController::removePusherWhenPushViewController_direction(std::shared_ptr<ui::ViewController> controller, bool direction)
{
    ui::NavigationController::popViewControllerAnimated(false);
    ui::Transition transition;
    transition.type = ui::TransitionMoveIn;
    transition.subtype = direction ? ui::TransitionFromBottom : ui::TransitionFromTop;
    transition.duration = kReplaceTransitionDuration;
    transition.timing = ui::TimingFunction::defaultCurve();
    view()->layer().addAnimation(transition, "transition");
    ui::NavigationController::pushViewController(std::move(controller), false);
}

void MLNavigationController::removePusherWhenPushViewController_Animated(std::shared_ptr<ui::ViewController> controller, bool animated)
{
    ui::NavigationController::popViewControllerAnimated(false);
    ui::NavigationController::pushViewController(std::move(controller), animated);
}

std::shared_ptr<ui::Image> MLNavigationController::pictureOfScreenBeneath()
{
    auto screen = screenShotsList.empty() ? nullptr : screenShotsList.back().lock();
    if (!screen)
        return nullptr;
    const auto& own = view();
    own->layoutIfNeeded();
    const ui::Rect area = ui::Snapshot::areaOf(*own);
    if (area.isEmpty())
        return nullptr;
    const auto& screenView = screen->view();
    auto paint = [&](ui::Painter& painter) { paintScreen(painter, *screenView, area); };
    // Pictures the screen gave back on a memory warning are not decoded here: their stand-ins
    // are drawn, and the picture is drawn again when they are back.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ui::WebImage::RestoringLater restoring([weak] {
        if (auto self = std::static_pointer_cast<MLNavigationController>(weak.lock()))
            self->pictureCameBack();
    });
    // The last picture's pixels are drawn again once no one shows it (a drag in progress keeps
    // its whole picture): each drag-back would otherwise take a screenful of fresh pages.
    if (drawInKeptPicture(area.size, paint)) {
        m_picture->retaken(*screenView);
        return m_picture;
    }
    auto picture = ui::Renderer::draw(area.size, ui::Screen::main().scale(), paint);
    m_picture = std::make_shared<ui::Snapshot>(std::move(*picture), *screenView);
    return m_picture;
}

std::shared_ptr<ui::Image> MLNavigationController::pictureOfView()
{
    if (keptPictureIsFree() && ui::Snapshot::retake(*m_picture, *view()))
        return m_picture;
    return ui::NavigationController::pictureOfView();
}

void MLNavigationController::paintScreen(ui::Painter& painter, ui::View& screenView, ui::Rect area)
{
    // The screen lies at the top left of this controller's view, whether it is in it now (a push
    // still sliding) or not, with the bar over it.
    const auto& bar = navigationBar();
    const bool withBar = !isNavigationBarHidden() && bar->superview() == view();
    painter.translate(-area.minX(), -area.minY());
    painter.save();
    ui::Renderer::render(screenView, painter);
    painter.restore();
    if (withBar) {
        painter.save();
        painter.translate(bar->frame().minX(), bar->frame().minY());
        ui::Renderer::render(*bar, painter);
        painter.restore();
    }
}

bool MLNavigationController::drawInKeptPicture(ui::Size size, const std::function<void(ui::Painter&)>& paint)
{
    // Only pixels no one shows are drawn again (a drag in progress keeps its whole picture).
    return keptPictureIsFree() && m_picture->size() == size
        && m_picture->scale() == ui::Screen::main().scale() && ui::Renderer::redraw(*m_picture, paint);
}

void MLNavigationController::pictureCameBack()
{
    // Pictures that come together are drawn in once.
    if (m_redrawPosted)
        return;
    m_redrawPosted = true;
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    base::RunLoop::main().post([weak] {
        auto self = std::static_pointer_cast<MLNavigationController>(weak.lock());
        if (!self)
            return;
        self->m_redrawPosted = false;
        // Only a drag-back under way shows the picture; the next one draws it afresh anyway.
        auto beneath = self->screenShotsList.empty() ? nullptr : self->screenShotsList.back().lock();
        const auto& shownView = self->m_lastScreenShotView;
        auto shown = shownView ? std::dynamic_pointer_cast<ui::Snapshot>(shownView->image()) : nullptr;
        if (!shown || !beneath || !beneath->isViewLoaded() || !shown->isOf(beneath->view().get()))
            return;
        if (auto picture = self->pictureOfScreenBeneath())
            shownView->setImage(std::move(picture));
    });
}

void MLNavigationController::didReceiveMemoryWarning()
{
    ui::NavigationController::didReceiveMemoryWarning();
    auto beneath = screenShotsList.empty() ? nullptr : screenShotsList.back().lock();
    if (!isViewLoaded() || !view()->window() || !beneath || !beneath->isViewLoaded())
        return;
    // Once the fonts go and the window's text is drawn again, the screen a drag-back draws next
    // loads its text's fonts again too, so that a drag-back does not wait for them. Its pictures
    // are not drawn: those given back stay given back until it is shown.
    auto warmUp = std::make_shared<ui::FontWarmUp>(std::vector<std::shared_ptr<ui::View>> { beneath->view() });
    ui::Application::shared().loadAfterFontsGo([warmUp] { return warmUp->step(kFontsStepSeconds); });
}

// --- The drag-back pan ---

void MLNavigationController::addNavPanGesture()
{
    if (recognizer)
        return;
    recognizer = std::make_shared<ui::PanGestureRecognizer>();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    recognizer->addTarget(this, [weak](ui::GestureRecognizer& pan) {
        if (auto self = std::static_pointer_cast<MLNavigationController>(weak.lock()))
            self->paningGestureReceive(static_cast<ui::PanGestureRecognizer&>(pan));
    });
    recognizer->setDelegate(std::static_pointer_cast<MLNavigationController>(shared_from_this()));
    view()->addGestureRecognizer(recognizer);
}

void MLNavigationController::removeNavPanGesture()
{
    if (!recognizer)
        return;
    // Taken away mid-drag, the pan ends without telling its targets: the drag-back it was moving
    // slides back in place.
    const auto state = recognizer->state();
    const bool dragging = isMoving && !isLeftDrag && (state == ui::GestureRecognizerState::Began || state == ui::GestureRecognizerState::Changed);
    view()->removeGestureRecognizer(recognizer);
    recognizer.reset();
    if (dragging)
        slideTo(0, kSlideDuration, &MLNavigationController::finishRestoring);
}

bool MLNavigationController::gestureRecognizer_shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch)
{
    // A slider's thumb and a picker's wheels follow the finger themselves.
    if (std::dynamic_pointer_cast<PlayerSlider>(touch.view()))
        return false;
    for (auto view = touch.view(); view; view = view->superview()) {
        if (std::dynamic_pointer_cast<ui::PickerView>(view) || std::dynamic_pointer_cast<ui::DatePicker>(view))
            return false;
    }
    return true;
}

void MLNavigationController::paningGestureReceive(ui::PanGestureRecognizer& pan)
{
    if (m_blackgroundView && m_blackgroundView->superview())
        m_blackgroundView->removeFromSuperview();
    if (viewControllers().size() < 2 || !canDragBack)
        return;
    const ui::Point location = pan.locationInView(nullptr);
    // A pan handed over after it began still gets its picture.
    if (!backgroundView) {
        view()->endEditing(true);
        prepareToAnimated();
    }

    switch (pan.state()) {
    case ui::GestureRecognizerState::Began:
        if (navigationInEdite) {
            if (pan.translationInView(view().get()).x < 0) {
                isLeftDrag = true;
            } else {
                isLeftDrag = false;
                post(kEditeOverNotification);
            }
        }
        if (isLeftDrag) {
            post(kEditeGesturePassNotification, pan.shared_from_this());
        } else {
            view()->endEditing(true);
            post(kEndSearchEditNotification);
            isMoving = true;
            m_startTouch = location;
            prepareToAnimated();
        }
        break;
    case ui::GestureRecognizerState::Ended:
    case ui::GestureRecognizerState::Cancelled:
        if (handlePanEnd(pan, location))
            return;
        break;
    default:
        break;
    }
    if (!isLeftDrag && isMoving)
        moveViewWithX(float(location.x - m_startTouch.x));
}

bool MLNavigationController::handlePanEnd(ui::PanGestureRecognizer& pan, ui::Point location)
{
    // The end of a pan handed to the edit-mode list is the list's.
    if (isLeftDrag)
        return false;
    mlnavigationPanEnded(pan);
    if (pan.state() == ui::GestureRecognizerState::Cancelled) {
        slideTo(0, kSlideDuration, &MLNavigationController::finishRestoring);
        return true;
    }
    switch (releaseFor(location.x - m_startTouch.x)) {
    case Release::Close:
        post(kViewWillBeClosedNotification);
        slideTo(kDragRange, kSlideDuration, &MLNavigationController::finishClosing);
        break;
    case Release::Restore:
        slideTo(0, kSlideDuration, &MLNavigationController::finishRestoring);
        break;
    case Release::Stay:
        // The screen is in place and the drag-back over: nothing is kept behind it.
        isMoving = false;
        removeBkView();
        break;
    }
    return true;
}

void MLNavigationController::getDetailScrollGestureAction_startPoint(ui::PanGestureRecognizer& pan, ui::Point startPoint)
{
    isMoving = true;
    m_startTouch = startPoint;
    paningGestureReceive(pan);
}

void MLNavigationController::moveViewWithX(float x)
{
    const DragLook look = dragLook(x);
    setViewX(look.x);
    if (m_lastScreenShotView)
        m_lastScreenShotView->setTransform(ui::AffineTransform::makeScale(look.scale, look.scale));
    if (m_blackMask)
        m_blackMask->setAlpha(look.maskAlpha);
}

void MLNavigationController::setViewX(double x)
{
    ui::Rect frame = view()->frame();
    frame.origin.x = x;
    view()->setFrame(frame);
}

void MLNavigationController::prepareToAnimated()
{
    if (!backgroundView) {
        const ui::Rect frame(0, 0, view()->frame().width(), view()->frame().height());
        backgroundView = std::make_shared<ui::View>(frame);
        backgroundView->setBackgroundColor(ui::Color::blackColor());
        if (auto parent = view()->superview())
            parent->insertSubviewBelow(backgroundView, view().get());
        m_blackMask = std::make_shared<ui::View>(frame);
        m_blackMask->setBackgroundColor(ui::Color::blackColor());
        backgroundView->addSubview(m_blackMask);
    }
    backgroundView->setHidden(false);
    // A pan's first events may ask twice; the picture is drawn once for the screen beneath.
    auto beneath = screenShotsList.empty() ? nullptr : screenShotsList.back().lock();
    std::shared_ptr<ui::Image> picture;
    if (m_lastScreenShotView && beneath && beneath->isViewLoaded()) {
        auto shown = std::dynamic_pointer_cast<ui::Snapshot>(m_lastScreenShotView->image());
        if (shown && shown->isOf(beneath->view().get()))
            picture = shown;
    }
    if (!picture) {
        const auto start = std::chrono::steady_clock::now();
        picture = pictureOfScreenBeneath();
        m_lastPictureSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (m_lastScreenShotView)
        m_lastScreenShotView->removeFromSuperview();
    m_lastScreenShotView = std::make_shared<ui::ImageView>(std::move(picture));
    backgroundView->insertSubviewBelow(m_lastScreenShotView, m_blackMask.get());
}

void MLNavigationController::removeBkView()
{
    // The picture goes with the drag-back.
    if (m_lastScreenShotView)
        m_lastScreenShotView->removeFromSuperview();
    m_lastScreenShotView.reset();
    if (m_blackMask)
        m_blackMask->removeFromSuperview();
    m_blackMask.reset();
    if (backgroundView)
        backgroundView->removeFromSuperview();
    backgroundView.reset();
    keepPictureAWhile();
}

void MLNavigationController::keepPictureAWhile()
{
    if (!m_picture)
        return;
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    m_pictureKept.start(base::RunLoop::main(), kKeepPictureSeconds, false, [weak] {
        auto self = std::static_pointer_cast<MLNavigationController>(weak.lock());
        // A drag-back may start at any moment while a screen is beneath the top one.
        if (self && self->screenShotsList.empty())
            self->m_picture.reset();
    });
}

void MLNavigationController::slideTo(float x, double duration, void (MLNavigationController::*then)())
{
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ui::View::animate(duration, [this, x] { moveViewWithX(x); }, [weak, then](bool) {
        if (auto self = std::static_pointer_cast<MLNavigationController>(weak.lock()))
            ((*self).*then)();
    });
}

void MLNavigationController::finishClosing()
{
    popViewControllerAnimated(false);
    setViewX(0);
    isMoving = false;
    removeBkView();
}

void MLNavigationController::finishRestoring()
{
    isMoving = false;
    removeBkView();
}

void MLNavigationController::mlnavigationPanEnded(ui::PanGestureRecognizer& pan)
{
    if (auto screen = std::dynamic_pointer_cast<ParentController>(topViewController()))
        screen->mlnavigationPanEnded(pan);
}

void MLNavigationController::tryPanToRightDrawer(ui::PanGestureRecognizer& pan)
{
    if (auto screen = std::dynamic_pointer_cast<ParentController>(topViewController()))
        screen->passPanRecognier(pan);
}

// --- Other services ---

void MLNavigationController::setBlackGroundViewAction(bool shown)
{
    if (!shown) {
        if (m_blackgroundView)
            m_blackgroundView->removeFromSuperview();
        return;
    }
    if (!m_blackgroundView) {
        m_blackgroundView = std::make_shared<ui::View>(ui::Screen::main().bounds());
        m_blackgroundView->setBackgroundColor(ui::Color::blackColor());
    }
    m_blackgroundView->removeFromSuperview();
    if (auto parent = view()->superview())
        parent->insertSubviewBelow(m_blackgroundView, view().get());
}

void MLNavigationController::popScaleTransitionAnimated()
{
    view()->endEditing(true);
    prepareToAnimated();
    moveViewWithX(0);
    slideTo(kDragRange, kScaleTransitionDuration, &MLNavigationController::finishClosing);
}
