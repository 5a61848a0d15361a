/*
 * Loads a controller's view on demand, passes appearance calls down to the children it shows, and
 * keeps the parent and presentation links. Presenting and dismissing make the begin half of the
 * appearance calls at once and leave the end half to a closure. For an animated change that
 * closure waits in the presenter's single pending slot, so a newer change first runs the older one
 * to its end. Ownership runs from parent to child and from presenter to presented; the links back
 * are a plain pointer and a weak one.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/DrawerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

// The search starts at the parent, so a controller is not its own container. The dynamic cast also
// accepts classes derived from T.
template<typename T>
std::shared_ptr<T> nearestAncestor(const ViewController& controller)
{
    for (auto parent = controller.parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto found = std::dynamic_pointer_cast<T>(parent))
            return found;
    }
    return nullptr;
}

}

ViewController::ViewController() = default;

// A transition end still pending is dropped without running. Children may outlive this controller
// through other owners, so their plain parent pointers must be cleared here.
ViewController::~ViewController()
{
    m_pendingTask.cancel();
    for (auto& child : m_children)
        child->m_parent = nullptr;
    if (m_presented)
        m_presented->m_presenting.reset();
}

// The view.

const std::shared_ptr<View>& ViewController::view()
{
    // The flag stops recursion: a call of view() from inside loadView returns the current pointer,
    // possibly null, instead of loading again. An override that sets no view falls back to the
    // base view, so viewDidLoad runs with a view in place.
    if (!m_view && !m_loadingView) {
        auto self = weak_from_this().lock(); // viewDidLoad may drop the last outside reference
        m_loadingView = true;
        loadView();
        if (!m_view)
            ViewController::loadView();
        m_loadingView = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
    auto view = std::make_shared<View>(Screen::main().bounds());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setView(std::move(view));
}

// The old view is merely released: if it sits in a superview it stays there, and the new one is
// not inserted in its place.
void ViewController::setView(std::shared_ptr<View> view)
{
    m_view = std::move(view);
}

void ViewController::setTitle(std::string title)
{
    m_title = std::move(title);
    navigationItem()->setTitle(m_title);
}

// Appearance.

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated)
{
    // Keeps the controller alive to the end of the call, because a hook may drop its last outside
    // owner.
    auto self = weak_from_this().lock();
    if (isAppearing == isOnScreen())
        return;
    // The state changes before the hook runs, so a hook that asks isOnScreen gets the new answer
    // and a repeated begin from inside it returns early.
    m_appearance = isAppearing ? AppearanceState::Appearing : AppearanceState::Disappearing;
    m_appearanceAnimated = animated;
    if (isAppearing) {
        view(); // a view is loaded before it appears
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    // The list is taken after this controller's own hook, so children whose views that hook added
    // or removed are counted correctly. It holds shared pointers, which keep the children alive
    // during the loop.
    for (auto& child : childViewControllersForAppearance())
        child->beginAppearanceTransition(isAppearing, animated);
}

// Reports the animated flag remembered from the begin call. In a settled state it returns before
// reaching the children, so a stray end does not spread down the tree.
void ViewController::endAppearanceTransition()
{
    auto self = weak_from_this().lock();
    if (m_appearance == AppearanceState::Appearing) {
        m_appearance = AppearanceState::Appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (m_appearance == AppearanceState::Disappearing) {
        m_appearance = AppearanceState::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    } else {
        return;
    }
    for (auto& child : childViewControllersForAppearance())
        child->endAppearanceTransition();
}

std::vector<std::shared_ptr<ViewController>> ViewController::childViewControllersForAppearance() const
{
    std::vector<std::shared_ptr<ViewController>> shown;
    if (!m_view)
        return shown;
    // Tests the stored view rather than calling view(), so asking does not load a child that has
    // not been shown yet.
    for (auto& child : m_children) {
        if (child->m_view && child->m_view->isDescendantOf(m_view.get()))
            shown.push_back(child);
    }
    return shown;
}

void ViewController::beginScreenChange(ViewController* from, ViewController* to, bool animated)
{
    if (from)
        from->beginAppearanceTransition(false, animated);
    if (to)
        to->beginAppearanceTransition(true, animated);
}

void ViewController::finishScreenChange(ViewController* from, ViewController* to)
{
    if (from)
        from->endAppearanceTransition();
    if (to)
        to->endAppearanceTransition();
}

void ViewController::scheduleTransitionEnd(double seconds, std::function<void(bool finished)> end)
{
    finishPendingTransition();
    m_pendingEnd = std::make_shared<std::function<void(bool)>>(std::move(end));
    // The timer holds a weak pointer, so a waiting transition does not prolong the controller's
    // life.
    std::weak_ptr<ViewController> weak = weak_from_this();
    m_pendingTask = base::RunLoop::main().after(seconds, [weak] {
        if (auto self = weak.lock())
            self->runPendingTransitionEnd(true);
    });
}

void ViewController::runPendingTransitionEnd(bool finished)
{
    if (!m_pendingEnd)
        return;
    auto self = weak_from_this().lock();
    // The slot is emptied before the closure runs. A nested finish then finds nothing to do, and
    // the closure may schedule a new step without it being wiped out afterwards.
    auto end = std::move(m_pendingEnd);
    m_pendingEnd.reset();
    m_pendingTask.cancel();
    (*end)(finished);
}

// Parent and children.

std::shared_ptr<ViewController> ViewController::parentViewController() const
{
    // Going through the weak pointer yields null while no shared pointer owns the parent yet, as
    // when a container adds children in its constructor.
    return m_parent ? m_parent->weak_from_this().lock() : nullptr;
}

void ViewController::addChildViewController(std::shared_ptr<ViewController> child)
{
    if (!child || child->m_parent == this)
        return;
    for (ViewController* c = this; c; c = c->m_parent) {
        if (c == child.get())
            return; // a controller cannot hold itself or its own ancestor
    }
    if (child->m_parent)
        child->removeFromParentViewController();
    // The hook runs before the link is made, so parentViewController() is still null inside it,
    // even for a child that has just left another parent.
    child->willMoveToParentViewController(this);
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

void ViewController::removeFromParentViewController()
{
    if (!m_parent)
        return;
    // The parent's list may hold the last reference, and erasing it would destroy this controller
    // before the hook below.
    auto self = weak_from_this().lock();
    std::erase_if(m_parent->m_children, [this](const auto& c) { return c.get() == this; });
    m_parent = nullptr;
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const
{
    return nearestAncestor<NavigationController>(*this);
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const
{
    return nearestAncestor<TabBarController>(*this);
}

std::shared_ptr<DrawerController> ViewController::drawerController() const
{
    return nearestAncestor<DrawerController>(*this);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem()
{
    if (!m_navigationItem) {
        m_navigationItem = std::make_shared<NavigationItem>();
        m_navigationItem->setTitle(m_title);
    }
    return m_navigationItem;
}

// Presentation.

ViewController* ViewController::rootAncestor()
{
    ViewController* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return root;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated, std::function<void()> completion)
{
    ViewController* presenter = rootAncestor();
    if (!controller || controller.get() == presenter || presenter->m_presented || controller->m_parent
        || controller->m_presenting.lock() || controller->m_presented)
        return;
    // The presented controller needs a weak link back, so a presenter that no shared pointer owns
    // is refused.
    auto keepPresenter = presenter->weak_from_this().lock();
    if (!keepPresenter)
        return;
    presenter->finishPendingTransition();
    presenter->m_presented = controller;
    controller->m_presenting = keepPresenter;

    const bool covers = controller->coversPresenter();
    const bool slides = animated && covers;
    const auto& view = controller->view();
    auto window = presenter->isViewLoaded() ? presenter->m_view->window() : nullptr;
    if (window) {
        Rect bounds = window->bounds();
        // A sliding view starts one window height below its place: with bounds at 0,0 and 480 high
        // it starts at y 480 and moves to 0. Without a window the link is still recorded, but the
        // view is not put on screen.
        view->setFrame(slides ? bounds.offset(0, bounds.height()) : bounds);
        window->addSubview(view);
        if (slides)
            View::animate(presentationDuration, 0, AnimationCurveEaseInOut, [&] { view->setFrame(bounds); });
    }

    // Only a presenter on screen hands the screen over; otherwise the presented controller waits
    // with it.
    bool onScreen = presenter->isOnScreen();
    if (onScreen)
        beginScreenChange(covers ? presenter : nullptr, controller.get(), animated);
    std::weak_ptr<ViewController> weakPresenter = keepPresenter;
    std::weak_ptr<ViewController> weakPresented = controller;
    // onScreen is captured so that the end calls match the begin calls made above, even if the
    // state has changed meanwhile.
    auto end = [weakPresenter, weakPresented, onScreen, covers] {
        auto presenting = weakPresenter.lock();
        auto presented = weakPresented.lock();
        if (onScreen) {
            // The presented screen is in place before the one beneath is told it is gone.
            if (presented)
                presented->endAppearanceTransition();
            if (presenting && covers)
                presenting->endAppearanceTransition();
        }
    };
    presenter->finishPresentationChange(animated, std::move(end), std::move(completion));
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // Something presented from here or from a parent goes first; being presented counts only after
    // that. If A presents B and B presents C, a call on B closes C and leaves B, while a call on A
    // closes both.
    for (ViewController* c = this; c; c = c->m_parent) {
        if (c->m_presented)
            return c->dismissPresented(animated, std::move(completion));
    }
    for (ViewController* c = this; c; c = c->m_parent) {
        if (auto presenter = c->m_presenting.lock())
            return presenter->dismissPresented(animated, std::move(completion));
    }
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion)
{
    auto self = weak_from_this().lock();
    // Ending the earlier transition can run a caller's completion, which may itself dismiss, so
    // m_presented is tested after this.
    finishPendingTransition();
    if (!m_presented)
        return;
    // Everything presented on top of the presented controller goes with it; only the top one is
    // on screen.
    std::vector<std::shared_ptr<ViewController>> chain;
    // The chain runs from the nearest to the topmost: if this controller presents B and B presents
    // C, it is B, C. Its shared pointers keep them alive once the links are cut below.
    for (auto c = m_presented; c; c = c->m_presented)
        chain.push_back(c);
    for (auto& c : chain)
        c->finishPendingTransition();
    auto top = chain.back();
    bool onScreen = top->isOnScreen();
    // A presentation that left this controller on screen gives it no appearance back.
    const bool uncovers = chain.front()->coversPresenter();
    if (onScreen)
        beginScreenChange(top.get(), uncovers ? this : nullptr, animated);
    m_presented->m_presenting.reset();
    m_presented.reset();
    // For the chain B, C this runs once, clearing B's presented and C's presenting link. A chain
    // of one has no inner links.
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        chain[i]->m_presented.reset();
        chain[i + 1]->m_presenting.reset();
    }

    if (animated && top->coversPresenter() && top->isViewLoaded()) {
        const auto& view = top->m_view;
        Rect frame = view->frame();
        View::animate(presentationDuration, 0, AnimationCurveEaseInOut, [&] { view->setFrame(frame.offset(0, frame.height())); });
    }
    std::weak_ptr<ViewController> weakSelf = self;
    // The chain is held by value so that the controllers last until their views are removed and
    // the final call is made. This controller is held weakly, since it stores the closure itself
    // and a shared pointer would form a cycle.
    auto end = [weakSelf, chain, onScreen, uncovers] {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if ((*it)->isViewLoaded())
                (*it)->m_view->removeFromSuperview();
        }
        if (onScreen) {
            auto presenting = weakSelf.lock();
            if (presenting && uncovers)
                presenting->endAppearanceTransition();
            chain.back()->endAppearanceTransition();
        }
    };
    finishPresentationChange(animated, std::move(end), std::move(completion));
}

// An animated completion runs straight after the end closure, also when a newer step cuts the
// transition short. Otherwise it is posted, so the caller's function returns before its completion
// runs. An empty completion is skipped because calling one would throw.
void ViewController::finishPresentationChange(bool animated, std::function<void()> end, std::function<void()> completion)
{
    if (animated) {
        scheduleTransitionEnd(presentationDuration, [end = std::move(end), completion = std::move(completion)](bool) {
            end();
            if (completion)
                completion();
        });
        return;
    }
    end();
    if (completion)
        base::RunLoop::main().post(std::move(completion));
}

// The link is stored on the root of the hierarchy that presented, so a child finds it by climbing
// through its parents.
std::shared_ptr<ViewController> ViewController::presentedViewController() const
{
    for (const ViewController* c = this; c; c = c->m_parent) {
        if (c->m_presented)
            return c->m_presented;
    }
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const
{
    for (const ViewController* c = this; c; c = c->m_parent) {
        if (auto presenter = c->m_presenting.lock())
            return presenter;
    }
    return nullptr;
}

}
