/*
 * Keeps a stack of child controllers and shows the view of the top one beneath a navigation bar.
 * Each operation first settles the new stack, then calls stackDidChange to refresh the bar, and
 * then changeTop to swap the views and make the appearance and parent calls. The end of changeTop
 * runs at once or after the slide, by which time the stack may have changed again, so it checks
 * the current state before it acts. The edge pan recognizer leads into the same pop path.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"

#include <algorithm>

namespace ui {

namespace {

// A pan that only starts from the left edge of the window.
class EdgePanGestureRecognizer final : public PanGestureRecognizer {
public:
    std::function<bool()> mayBegin;

protected:
    void touchesBegan(const std::vector<const Touch*>& touches) override
    {
        // The start is replaced only when the recognizer's touch count equals the number in this
        // call, so a finger that raises the count to two leaves it alone.
        if (numberOfTouches() == touches.size())
            m_startX = touches.front()->locationInView(nullptr).x;
        PanGestureRecognizer::touchesBegan(touches);
    }
    bool canBegin() override
    {
        // With an edge of 20, a pan from x = 12 moving right may begin; one from x = 30, or one
        // moving left, may not. An unset mayBegin does not block the pan.
        return m_startX <= NavigationController::backGestureEdge && translationInView(nullptr).x > 0 && (!mayBegin || mayBegin());
    }

private:
    double m_startX { 0 };
};

bool contains(const std::vector<std::shared_ptr<ViewController>>& list, const ViewController* controller)
{
    return std::any_of(list.begin(), list.end(), [controller](const auto& c) { return c.get() == controller; });
}

}

NavigationController::NavigationController()
    : m_navigationBar(std::make_shared<NavigationBar>(
        Rect(0, Screen::main().statusBarHeight(), Screen::main().bounds().width(), NavigationBar::height)))
    , m_interactivePop(std::make_shared<EdgePanGestureRecognizer>())
{
    m_navigationBar->setAutoresizingMask(FlexibleWidth);
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root)
    : NavigationController()
{
    if (!root || root->parentViewController())
        return;
    addChildViewController(root);
    m_stack.push_back(root);
    stackDidChange();
    // Called directly because changeTop relies on weak_from_this, which is still empty in a
    // constructor. The root's view is put in place later, by loadView.
    root->didMoveToParentViewController(this);
}

std::shared_ptr<Image> NavigationController::pictureOfView()
{
    return Snapshot::ofView(*view());
}

std::shared_ptr<ViewController> NavigationController::topViewController() const
{
    return m_stack.empty() ? nullptr : m_stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const
{
    if (auto presented = presentedViewController())
        return presented;
    return topViewController();
}

void NavigationController::loadView()
{
    ViewController::loadView();
    const auto& root = view();
    m_contentView = std::make_shared<View>(root->bounds());
    m_contentView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    root->addSubview(m_contentView);
    m_navigationBar->setFrame({ 0, Screen::main().statusBarHeight(), root->bounds().width(), NavigationBar::height });
    // Added after the content view so that the bar lies over it.
    root->addSubview(m_navigationBar);

    // This controller owns the recognizer, which keeps both callbacks, so a strong capture would
    // form a cycle and the controller would never be freed.
    std::weak_ptr<ViewController> weak = weak_from_this();
    static_cast<EdgePanGestureRecognizer&>(*m_interactivePop).mayBegin = [weak] {
        auto self = std::static_pointer_cast<NavigationController>(weak.lock());
        return self && self->m_stack.size() > 1;
    };
    m_interactivePop->addTarget(this, [weak](GestureRecognizer& recognizer) {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
            self->handleBackGesture(static_cast<PanGestureRecognizer&>(recognizer));
    });
    root->addGestureRecognizer(m_interactivePop);

    // Controllers may be pushed before the view is loaded. changeTop leaves their views alone
    // then, so the current top is placed here.
    if (auto top = topViewController()) {
        const auto& topView = top->view();
        topView->setFrame(m_contentView->bounds());
        m_contentView->addSubview(topView);
    }
}

void NavigationController::handleBackGesture(PanGestureRecognizer& recognizer)
{
    if (recognizer.state() != GestureRecognizerState::Ended || !isViewLoaded())
        return;
    // On a view 320 wide, a translation of 161 pops and one of 160 does not. The call is virtual,
    // so a subclass's override takes part.
    if (recognizer.translationInView(view().get()).x > view()->bounds().width() / 2)
        popViewControllerAnimated(true);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childViewControllersForAppearance() const
{
    if (auto top = topViewController())
        return { top };
    return {};
}

void NavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/)
{
    // The content lies under the bar either way, so nothing else moves.
    m_navigationBar->setHidden(hidden);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    if (!controller || controller->parentViewController() || controller.get() == this)
        return;
    // The calls that end a running transition may change the stack, so the old top is read only
    // afterwards.
    finishPendingTransition();
    auto from = topViewController();
    addChildViewController(controller);
    m_stack.push_back(controller);
    stackDidChange();
    changeTop(from, controller, animated, Direction::Forward, {}, { controller });
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    if (m_stack.size() < 2)
        return nullptr;
    return popToIndex(m_stack.size() - 2, animated).front();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated)
{
    // `controller` may be an entry of the stack itself: only its place is used once the stack changes.
    auto it = std::find(m_stack.begin(), m_stack.end(), controller);
    if (!controller || it == m_stack.end())
        return {};
    return popToIndex(size_t(it - m_stack.begin()), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    return popToIndex(0, animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToIndex(size_t index, bool animated)
{
    // With three entries, index 1 pops one and index 2 pops nothing. Adding to the index, rather
    // than subtracting from the size, also handles an empty stack without wrapping.
    if (index + 1 >= m_stack.size())
        return {};
    finishPendingTransition();
    // Copied before the resize drops these entries; the order is bottom first, so back() is the
    // old top.
    std::vector<std::shared_ptr<ViewController>> popped(m_stack.begin() + long(index) + 1, m_stack.end());
    m_stack.resize(index + 1);
    stackDidChange();
    changeTop(popped.back(), m_stack.back(), animated, Direction::Backward, popped, {});
    return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    std::vector<std::shared_ptr<ViewController>> stack;
    for (auto& c : controllers) {
        // The first of several repeats wins: A, B, A, null becomes A, B.
        if (!c || c.get() == this || contains(stack, c.get()))
            continue;
        if (auto parent = c->parentViewController(); parent && parent.get() != this)
            continue;
        stack.push_back(std::move(c));
    }
    finishPendingTransition();
    auto from = topViewController();
    // Both lists compare the old stack with the new one, so they must be complete before m_stack
    // is replaced. Going from A, B, C to A, D removes B and C and adds D; A keeps its parent link
    // and gets no parent calls.
    std::vector<std::shared_ptr<ViewController>> removed, added;
    for (auto& c : m_stack) {
        if (!contains(stack, c.get()))
            removed.push_back(c);
    }
    for (auto& c : stack) {
        if (!contains(m_stack, c.get())) {
            added.push_back(c);
            addChildViewController(c);
        }
    }
    // The children keep the order of the stack.
    m_stack = std::move(stack);
    stackDidChange();
    auto to = topViewController();
    Direction direction = to && contains(added, to.get()) ? Direction::Forward : Direction::Backward;
    changeTop(from, to, animated, direction, std::move(removed), std::move(added));
}

// Must follow each change of m_stack: the bar's items are rebuilt from it in the same order, which
// makes the last item the top controller's. An enclosing tab bar controller lays out its bar again
// as well.
void NavigationController::stackDidChange()
{
    std::vector<std::shared_ptr<NavigationItem>> items;
    for (auto& c : m_stack)
        items.push_back(c->navigationItem());
    m_navigationBar->setItems(std::move(items));
    if (auto tabs = tabBarController())
        tabs->layoutTabBar();
}

// Does the visible part of a change already made to the stack. `from` and `to` are the tops before
// and after, and either may be null. When they are the same, as when only lower entries were
// replaced, the views and appearance calls are skipped, but the removed and added controllers
// still get their parent calls.
void NavigationController::changeTop(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool animated,
    Direction direction, std::vector<std::shared_ptr<ViewController>> removed, std::vector<std::shared_ptr<ViewController>> added)
{
    for (auto& c : removed)
        c->willMoveToParentViewController(nullptr);
    bool screenChanges = from != to;
    bool onScreen = isOnScreen() && screenChanges;
    // A controller that is still appearing itself changes its top without a slide.
    animated = animated && onScreen && appearanceState() == AppearanceState::Appeared;

    if (isViewLoaded() && to && screenChanges) {
        Rect bounds = m_contentView->bounds();
        const auto& toView = to->view();
        double width = bounds.width();
        // At a width of 300, a push brings the new view in from 300 while the old one moves to
        // -100; a pop brings it in from -100 while the old one leaves to 300.
        double start = direction == Direction::Forward ? width : -width / 3;
        toView->setFrame(animated ? bounds.offset(start, 0) : bounds);
        // Going back, the new view goes beneath the old one, which uncovers it as it slides away.
        // Without a loaded old view there is nothing to insert below.
        if (direction == Direction::Forward || !from || !from->isViewLoaded())
            m_contentView->addSubview(toView);
        else
            m_contentView->insertSubviewBelow(toView, from->view().get());
        if (animated) {
            // The block captures locals by reference, so it depends on View::animate running it
            // before returning.
            View::animate(transitionDuration, 0, AnimationCurveEaseInOut, [&] {
                toView->setFrame(bounds);
                if (from && from->isViewLoaded()) {
                    double end = direction == Direction::Forward ? -width / 3 : width;
                    from->view()->setFrame(bounds.offset(end, 0));
                }
            });
        }
    }
    if (onScreen)
        beginScreenChange(from.get(), to.get(), animated);

    std::weak_ptr<ViewController> weak = weak_from_this();
    // Holds the controllers strongly but the navigation controller weakly: a scheduled end does
    // not prolong its life, and does nothing once it is gone.
    auto end = [weak, from, to, onScreen, removed = std::move(removed), added = std::move(added)](bool) {
        auto self = std::static_pointer_cast<NavigationController>(weak.lock());
        if (!self)
            return;
        // A screen that came back on top meanwhile (an appearance call changed the stack again)
        // keeps its view.
        if (from && from != to && from != self->topViewController() && from->isViewLoaded() && self->m_contentView
            && from->view()->superview() == self->m_contentView) {
            from->view()->removeFromSuperview();
            // The slide left this view shifted to one side, so its frame is reset.
            from->view()->setFrame(self->m_contentView->bounds());
        }
        if (onScreen) {
            // While the navigation controller itself is still appearing, the new top hears its
            // did-appear with it.
            finishScreenChange(from.get(), self->appearanceState() == AppearanceState::Appeared ? to.get() : nullptr);
        }
        for (auto& c : removed)
            c->removeFromParentViewController();
        for (auto& c : added) {
            // An appearance call above may have taken an added controller out again; only one
            // still parented here is told that its move is complete.
            if (c->parentViewController() == self)
                c->didMoveToParentViewController(self.get());
        }
    };
    if (animated)
        scheduleTransitionEnd(transitionDuration, std::move(end));
    else
        end(true);
}

}
