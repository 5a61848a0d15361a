/*
 * Implements the view tree: geometry, layout, coordinate conversion, hit testing, first responder,
 * animation blocks and drawing. A view owns its subviews through shared_ptrs, while the pointer
 * back to the superview is raw and is cleared on detaching or when the superview dies. Geometry is
 * stored as bounds, center and transform, and the frame is worked out from them. A new bounds size
 * first resizes the subviews by their masks and then marks the view for layout, which a pass
 * posted on the main loop carries out, outer views first. Property setters report to an observer
 * while an animation block runs and store the new value at once.
 */
#include "platform/ui/View.h"

#include "platform/base/ProcessContext.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/AnimationObserver.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {

bool s_handingOver = false; // a new first responder is taking over: the keyboard stays
bool s_forcingEnd = false; // endEditing(true) is resigning: text inputs may not refuse
// The observer told of the changes while an animation block runs; null outside blocks and when
// none is installed, so that a property set costs one check.
AnimationObserver* s_blockObserver = nullptr;

// Views marked by setNeedsLayout wait here for one pass in the next turn of the main loop.
struct LayoutQueue {
    // Weak, so waiting for layout does not keep a view alive.
    std::vector<std::weak_ptr<View>> views;
    std::weak_ptr<base::RunLoop> loop; // the loop the pass is posted on
    base::TaskHandle pass;
};

LayoutQueue& layoutQueue()
{
    return base::ProcessContext::current().service<LayoutQueue>();
}

size_t depthOf(const View& view)
{
    // A root has depth 0, its subviews 1, and so on.
    size_t depth = 0;
    for (auto v = view.superview(); v; v = v->superview())
        ++depth;
    return depth;
}

}

// Runs the marked views' layout once per turn of the main loop.
struct LayoutPass {
    static void run();
    static void schedule(const std::shared_ptr<View>& view);
    // Clearing the flag matters as much as emptying the list: setNeedsLayout returns early for a
    // view marked as queued, so a dropped view with the flag still set could not be queued again.
    static void forget(std::vector<std::weak_ptr<View>>& views)
    {
        for (auto& weak : views) {
            if (auto view = weak.lock())
                view->m_layoutQueued = false;
        }
        views.clear();
    }
};

void LayoutPass::run()
{
    auto& queue = layoutQueue();
    // Strong references hold the views through the whole pass, since the sorted list below has
    // only raw pointers and a layout may remove views from the tree.
    std::vector<std::shared_ptr<View>> views;
    for (auto& weak : queue.views) {
        if (auto view = weak.lock()) {
            view->m_layoutQueued = false;
            views.push_back(std::move(view));
        }
    }
    queue.views.clear();
    // List and handle are reset before any layout runs, so a setNeedsLayout made during layout
    // finds nothing pending and posts another pass.
    queue.pass = {};
    // Outer views first: their layout may resize inner ones, which then lay out in the same call.
    std::vector<std::pair<size_t, View*>> ordered;
    for (auto& view : views)
        ordered.emplace_back(depthOf(*view), view.get());
    // If a button at depth 2 was marked before its panel at depth 1, the panel still goes first.
    // Its layoutIfNeeded reaches the button too, whose own turn then finds the flag cleared. Views
    // of equal depth keep the order in which they were marked.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, view] : ordered)
        view->layoutIfNeeded();
}

void LayoutPass::schedule(const std::shared_ptr<View>& view)
{
    auto& queue = layoutQueue();
    auto main = base::RunLoop::mainShared();
    if (queue.loop.lock() != main || !queue.pass.isActive()) {
        // Nothing pending on the current main loop (a test may have replaced it): start afresh.
        forget(queue.views);
        queue.loop = main;
        queue.pass = main->post(LayoutPass::run);
    }
    // Stops the view from being queued twice; the pass clears it again.
    view->m_layoutQueued = true;
    queue.views.push_back(view);
}

namespace {

// Spreads `delta` over the flexible parts of one axis in proportion to their sizes (evenly when
// they have none), as the superview grows or shrinks by `delta`.
void resizeAxis(double delta, double superLength, double& position, double& length, bool flexibleLead,
    bool flexibleLength, bool flexibleTrail)
{
    int count = int(flexibleLead) + int(flexibleLength) + int(flexibleTrail);
    if (delta == 0 || count == 0)
        return;
    // A part with negative size counts as 0, so that it cannot turn the shares of the others
    // around.
    double lead = flexibleLead ? std::max(position, 0.0) : 0;
    double middle = flexibleLength ? std::max(length, 0.0) : 0;
    double trail = flexibleTrail ? std::max(superLength - position - length, 0.0) : 0;
    double total = lead + middle + trail;
    // With position 50, length 100 and superLength 200, lead and length flexible and delta 30, the
    // total is 150: the lead gets 10 and the length 20. The result is position 60 and length 120,
    // and the trailing 50 is unchanged in the new 230. The trailing share is never stored, as it
    // is what the other two leave.
    double leadShare = total > 0 ? delta * lead / total : (flexibleLead ? delta / count : 0);
    double lengthShare = total > 0 ? delta * middle / total : (flexibleLength ? delta / count : 0);
    position += leadShare;
    length += lengthShare;
}

}

View::View(Rect frame)
{
    // The members are set directly, not through setFrame, so no change is recorded and no layout
    // is requested.
    m_bounds = { 0, 0, frame.width(), frame.height() };
    m_center = frame.center();
}

View::~View()
{
    // Subviews that others keep alive lose their superview with it.
    for (auto& view : m_subviews)
        view->m_superview = nullptr;
    // So do recognisers: they must not point at this view any more.
    for (auto& recognizer : m_gestureRecognizers)
        recognizer->detachFromView();
}

std::shared_ptr<View> View::superview() const
{
    // Also null while the superview is being destroyed, because its weak pointer has expired by
    // then.
    return m_superview ? m_superview->weak_from_this().lock() : nullptr;
}

// The setters call this before storing their value, so the observer can still read the old one
// from the view.
void View::recordAnimatedChange(const char* property)
{
    if (s_blockObserver)
        s_blockObserver->viewPropertyChanged(this, property);
}

void View::setCenter(Point center)
{
    recordAnimatedChange("center");
    m_center = center;
}

void View::setTransform(const AffineTransform& transform)
{
    recordAnimatedChange("transform");
    m_transform = transform;
}

void View::setAlpha(double alpha)
{
    recordAnimatedChange("alpha");
    m_alpha = alpha;
}

void View::setBackgroundColor(Color color)
{
    recordAnimatedChange("backgroundColor");
    m_backgroundColor = color;
}

Rect View::frame() const
{
    // The bounds size is centred on the origin, transformed, then moved to the center. Bounds of
    // 100 by 50 with center (200, 100) give a frame at (150, 75); after a quarter turn it is 50 by
    // 100 at (175, 50). The bounds origin plays no part.
    Rect local { -m_bounds.width() / 2, -m_bounds.height() / 2, m_bounds.width(), m_bounds.height() };
    if (!m_transform.isIdentity())
        local = m_transform.apply(local);
    return local.offset(m_center.x, m_center.y);
}

void View::setFrame(Rect frame)
{
    recordAnimatedChange("frame");
    m_center = frame.center();
    Size size = frame.size;
    if (!m_transform.isIdentity()) {
        // The frame is the bounding box |a|w + |c|h by |b|w + |d|h; solve it for the bounds size.
        double a = std::abs(m_transform.a), b = std::abs(m_transform.b);
        double c = std::abs(m_transform.c), d = std::abs(m_transform.d);
        double det = a * d - b * c;
        if (std::abs(det) < 1e-12)
            return; // e.g. a 45° turn: the size cannot be recovered, so it stays
        // For a scale by 2, a and d are 2, b and c are 0 and det is 4, so a frame of 200 by 100
        // gives bounds of 100 by 50.
        size = { (d * frame.width() - c * frame.height()) / det, (a * frame.height() - b * frame.width()) / det };
    }
    // Going through setBounds brings the subview resizing and the layout request with it, and the
    // bounds origin is kept.
    setBounds({ m_bounds.origin, size });
}

void View::setBounds(Rect bounds)
{
    recordAnimatedChange("bounds");
    Size oldSize = m_bounds.size;
    // Must be stored before resizeSubviews, which reads the new size from m_bounds. A change of
    // origin alone resizes nothing and asks for no layout.
    m_bounds = bounds;
    if (oldSize != bounds.size) {
        resizeSubviews(oldSize);
        setNeedsLayout();
    }
}

void View::resizeSubviews(Size oldSize)
{
    if (!m_autoresizesSubviews)
        return;
    auto subviews = m_subviews;
    for (auto& view : subviews)
        view->autoresize(oldSize, m_bounds.size);
}

void View::autoresize(Size oldSuperSize, Size newSuperSize)
{
    unsigned mask = m_autoresizingMask;
    if (mask == AutoresizingNone)
        return;
    // Works on the frame, so a transformed view is resized by its bounding box and setFrame solves
    // back to the bounds. An axis with no flexible part keeps its position and length, which
    // leaves the view at a fixed distance from the left or top.
    Rect f = frame();
    resizeAxis(newSuperSize.width - oldSuperSize.width, oldSuperSize.width, f.origin.x, f.size.width,
        mask & FlexibleLeftMargin, mask & FlexibleWidth, mask & FlexibleRightMargin);
    resizeAxis(newSuperSize.height - oldSuperSize.height, oldSuperSize.height, f.origin.y, f.size.height,
        mask & FlexibleTopMargin, mask & FlexibleHeight, mask & FlexibleBottomMargin);
    setFrame(f);
}

// Searches depth first, this view before its subviews and those from back to front, and the first
// match wins.
std::shared_ptr<View> View::viewWithTag(int tag)
{
    if (m_tag == tag)
        return weak_from_this().lock();
    for (auto& view : m_subviews) {
        if (auto found = view->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

// The tree.

void View::addSubview(std::shared_ptr<View> view)
{
    insertSubviewAt(std::move(view), m_subviews.size());
}

void View::insertSubviewAt(std::shared_ptr<View> view, size_t index)
{
    // Refuses null, this view itself and any of its ancestors, since adding one of those would
    // close a loop in the tree and the walks up to the root would not end.
    if (!view || isDescendantOf(view.get()))
        return;
    if (view->m_superview == this) {
        // A move within this view: only the order changes.
        std::erase(m_subviews, view);
        // The index counts positions after the removal: in A, B, C, moving A to index 2 gives B,
        // C, A. Larger indexes are cut to the end of the list.
        m_subviews.insert(m_subviews.begin() + std::min(index, m_subviews.size()), view);
        return;
    }
    // Both windows are read before the view is detached, as afterwards the old one could not be
    // found. A move between superviews of the same window skips the window hooks and calls only
    // didMoveToSuperview.
    auto oldWindow = view->window();
    auto newWindow = window();
    bool windowChanges = oldWindow != newWindow;
    if (windowChanges)
        view->notifyWillMoveToWindow(newWindow.get());
    // The parameter holds a reference, so the view survives leaving its old superview's list.
    view->detachFromSuperview();
    m_subviews.insert(m_subviews.begin() + std::min(index, m_subviews.size()), view);
    view->m_superview = this;
    if (windowChanges)
        view->notifyDidMoveToWindow();
    view->didMoveToSuperview();
    // Both lay out in the next pass, as the platform lays out a view that was just added.
    view->setNeedsLayout();
    setNeedsLayout();
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling)
{
    insertSubviewNextTo(std::move(view), sibling, 1);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling)
{
    insertSubviewNextTo(std::move(view), sibling, 0);
}

void View::insertSubviewNextTo(std::shared_ptr<View> view, const View* sibling, size_t offset)
{
    if (!view || view.get() == sibling)
        return;
    auto indexOfSibling = [&] {
        auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [sibling](const auto& v) { return v.get() == sibling; });
        return it == m_subviews.end() ? m_subviews.size() : size_t(it - m_subviews.begin());
    };
    // An unknown sibling, null included, puts the view in front of all others.
    if (indexOfSibling() == m_subviews.size())
        return addSubview(std::move(view));
    if (view->m_superview == this) {
        // Take the view out first, so that the sibling's index is the one after the move.
        std::erase(m_subviews, view);
        // To put A above C in A, B, C, the list is first cut to B, C. C is then at 1, the insert
        // goes to 2, and the result is B, C, A. The index from before the removal would give 3,
        // past the end.
        m_subviews.insert(m_subviews.begin() + indexOfSibling() + offset, view);
        return;
    }
    insertSubviewAt(std::move(view), indexOfSibling() + offset);
}

void View::removeFromSuperview()
{
    View* superview = m_superview;
    if (!superview)
        return;
    auto self = weak_from_this().lock(); // keeps this view alive through the hooks
    // The superview is still used after the hooks have run, and one of them might release it.
    auto keepSuperview = superview->weak_from_this().lock();
    // A first responder inside this subtree resigns while the view is still in its superview and
    // window.
    endEditing(true);
    bool hadWindow = window() != nullptr;
    if (hadWindow)
        notifyWillMoveToWindow(nullptr);
    detachFromSuperview();
    if (hadWindow)
        notifyDidMoveToWindow();
    didMoveToSuperview();
    superview->setNeedsLayout();
}

// The caller must hold a shared_ptr to this view. The superview's entry may be the last other
// reference, and m_superview is still written after it is erased.
void View::detachFromSuperview()
{
    if (m_superview)
        std::erase_if(m_superview->m_subviews, [this](const auto& v) { return v.get() == this; });
    m_superview = nullptr;
}

void View::bringSubviewToFront(const View* view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [view](const auto& v) { return v.get() == view; });
    // Subviews are stored back to front, so the front is the end of the list. Bringing B forward
    // in A, B, C, D gives A, C, D, B, and the others keep their order.
    if (it != m_subviews.end())
        std::rotate(it, it + 1, m_subviews.end());
}

void View::sendSubviewToBack(const View* view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [view](const auto& v) { return v.get() == view; });
    // Sending C back in A, B, C, D gives C, A, B, D.
    if (it != m_subviews.end())
        std::rotate(m_subviews.begin(), it, it + 1);
}

void View::exchangeSubviewAtIndex(size_t first, size_t second)
{
    if (first < m_subviews.size() && second < m_subviews.size())
        std::swap(m_subviews[first], m_subviews[second]);
}

bool View::isDescendantOf(const View* view) const
{
    // A view counts as its own descendant, which insertSubviewAt and endEditing rely on. A null
    // argument gives false.
    for (const View* v = this; v && view; v = v->m_superview) {
        if (v == view)
            return true;
    }
    return false;
}

std::shared_ptr<Window> View::window() const
{
    // Only a root that is a Window counts, so a tree not yet placed in one gives null, and a
    // window gives itself.
    const View* root = this;
    while (root->m_superview)
        root = root->m_superview;
    auto window = dynamic_cast<const Window*>(root);
    if (!window)
        return nullptr;
    return std::static_pointer_cast<Window>(std::const_pointer_cast<View>(root->weak_from_this().lock()));
}

void View::notifyWillMoveToWindow(Window* window)
{
    willMoveToWindow(window);
    // The hook runs on this view before its subviews, and the list is copied afterwards, so
    // subviews the hook adds are told too and later hooks may change the tree.
    auto subviews = m_subviews;
    for (auto& view : subviews)
        view->notifyWillMoveToWindow(window);
}

void View::notifyDidMoveToWindow()
{
    didMoveToWindow();
    auto subviews = m_subviews;
    for (auto& view : subviews)
        view->notifyDidMoveToWindow();
}

// Layout.

void View::setNeedsLayout()
{
    // Set even when the view is already queued: a direct layoutIfNeeded may have cleared the flag
    // meanwhile, and the waiting pass must then lay the view out again.
    m_needsLayout = true;
    if (m_layoutQueued)
        return;
    // A view still in its constructor has no shared_ptr yet; it is queued when it is added.
    if (auto self = weak_from_this().lock())
        LayoutPass::schedule(self);
}

void View::layoutIfNeeded()
{
    auto self = weak_from_this().lock(); // layout may remove this view from its superview
    if (m_needsLayout) {
        // Cleared before layoutSubviews, so that a request made during layout is not lost.
        m_needsLayout = false;
        layoutSubviews();
    }
    // Copied after layoutSubviews, so views it has just added are laid out in the same call. The
    // walk goes down even when this view needed nothing, because a subview may.
    auto subviews = m_subviews;
    for (auto& view : subviews)
        view->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const
{
    // The default answer is the present size whatever size is offered, so with it and no transform
    // sizeToFit leaves the size alone.
    return m_bounds.size;
}

void View::sizeToFit()
{
    Size size = sizeThatFits(m_bounds.size);
    Rect f = frame();
    // Keeping the frame's origin makes the view grow to the right and down, not about its center.
    setFrame({ f.origin, size });
}

// Coordinates.

Point View::convertToSuperview(Point point) const
{
    // The transform acts about the middle of the bounds, so the point is first taken relative to
    // it. With bounds of 100 by 50 at origin 0 and center (200, 100), the point (0, 0) becomes
    // (-50, -25) and ends at (150, 75), the frame's corner.
    Point c = boundsCenter();
    Point p { point.x - c.x, point.y - c.y };
    if (!m_transform.isIdentity())
        p = m_transform.apply(p);
    return { p.x + m_center.x, p.y + m_center.y };
}

Point View::convertFromSuperview(Point point) const
{
    // Undoes the steps of convertToSuperview in reverse order.
    Point p { point.x - m_center.x, point.y - m_center.y };
    if (!m_transform.isIdentity())
        p = m_transform.inverted().apply(p);
    Point c = boundsCenter();
    return { p.x + c.x, p.y + c.y };
}

// Goes one step past the root, into the space in which the root itself is placed. That lets views
// of separate trees be compared.
Point View::convertToRootSpace(Point point) const
{
    Point p = convertToSuperview(point);
    for (const View* v = m_superview; v; v = v->m_superview)
        p = v->convertToSuperview(p);
    return p;
}

Point View::convertFromRootSpace(Point point) const
{
    // The chain is gathered from this view upwards but applied from the root down, because each
    // step needs a point in the coordinates of that view's superview.
    std::vector<const View*> chain { this };
    for (const View* v = m_superview; v; v = v->m_superview)
        chain.push_back(v);
    Point p = point;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = (*it)->convertFromSuperview(p);
    return p;
}

const View* View::conversionTarget(const View* view) const
{
    // Null stands for the window, or for the topmost view when the tree has none.
    if (view)
        return view;
    if (auto w = window())
        return w.get();
    const View* root = this;
    while (root->m_superview)
        root = root->m_superview;
    return root;
}

Point View::convertPointTo(Point point, const View* view) const
{
    const View* target = conversionTarget(view);
    // Returns the point untouched, without the rounding that a trip to root space and back could
    // add.
    if (target == this)
        return point;
    // Views of one tree meet above their root; separate trees meet in screen space, which is
    // where their roots (windows) are placed.
    return target->convertFromRootSpace(convertToRootSpace(point));
}

Point View::convertPointFrom(Point point, const View* view) const
{
    const View* source = conversionTarget(view);
    if (source == this)
        return point;
    return convertFromRootSpace(source->convertToRootSpace(point));
}

Rect View::convertRectTo(const Rect& rect, const View* view) const
{
    // All four corners are needed, since a transform may turn the rectangle. The result is the
    // upright box around them: 100 by 50 seen through a quarter turn becomes 50 by 100.
    Point corners[] = { { rect.minX(), rect.minY() }, { rect.maxX(), rect.minY() }, { rect.minX(), rect.maxY() }, { rect.maxX(), rect.maxY() } };
    Point first = convertPointTo(corners[0], view);
    double minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
    for (const Point& corner : corners) {
        Point p = convertPointTo(corner, view);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

Rect View::convertRectFrom(const Rect& rect, const View* view) const
{
    // Null is resolved from this view, before the roles are swapped; from the source it could mean
    // another window.
    const View* source = conversionTarget(view);
    return source->convertRectTo(rect, this);
}

// Hit testing.

bool View::pointInside(Point point) const
{
    return m_bounds.containsPoint(point);
}

std::shared_ptr<View> View::hitTest(Point point)
{
    // The point is in this view's own coordinates. A point outside it ends the search here, so a
    // subview reaching beyond this view is not hit there.
    if (m_hidden || m_alpha < 0.01 || !m_userInteractionEnabled || !pointInside(point))
        return nullptr;
    // From the last subview to the first, so where two overlap the one drawn in front wins.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        const auto& view = *it;
        if (auto hit = view->hitTest(view->convertFromSuperview(point)))
            return hit;
    }
    return weak_from_this().lock();
}

// First responder.

bool View::isEndingEditingByForce()
{
    return s_forcingEnd;
}

bool View::isFirstResponder() const
{
    return Application::shared().firstResponder().get() == this;
}

bool View::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    auto self = weak_from_this().lock();
    // Checked before the current responder is asked to resign, so a view that cannot take over
    // leaves it in place.
    if (!self || !canBecomeFirstResponder())
        return false;
    auto& app = Application::shared();
    if (auto current = app.firstResponder()) {
        // Hand over without hiding the keyboard in between.
        s_handingOver = true;
        bool resigned = current->resignFirstResponder();
        s_handingOver = false;
        if (!resigned)
            return false;
    }
    app.setFirstResponder(self);
    didBecomeFirstResponder();
    // didBecomeFirstResponder may already have passed the role on, and then this view must not
    // announce the keyboard.
    if (isFirstResponder())
        Keyboard::postWillShow();
    return true;
}

bool View::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    // Holds the view through didResignFirstResponder, which runs after the application has let go
    // of it and so sees isFirstResponder() as false.
    auto self = weak_from_this().lock();
    Application::shared().setFirstResponder(nullptr);
    didResignFirstResponder();
    if (!s_handingOver)
        Keyboard::postWillHide();
    return true;
}

bool View::endEditing(bool force)
{
    auto responder = Application::shared().firstResponder();
    if (!responder || !responder->isDescendantOf(this))
        return true;
    bool wasForcing = s_forcingEnd;
    // Force adds up over nested calls: an unforced endEditing made within a forced one stays
    // forced, and the earlier value comes back afterwards.
    s_forcingEnd = s_forcingEnd || force;
    bool resigned = responder->resignFirstResponder();
    s_forcingEnd = wasForcing;
    return resigned;
}

// Animation.

void View::animate(double duration, double delay, unsigned options, const std::function<void()>& changes,
    std::function<void(bool)> completion)
{
    if (auto observer = AnimationObserver::installed()) {
        AnimationRecord record;
        record.kind = AnimationRecord::Kind::View;
        record.startTime = base::RunLoop::main().now();
        record.duration = duration;
        record.delay = delay;
        record.options = options;
        observer->viewAnimationBegan(record);
        // Ends the block also when `changes` throws, and gives the block around it its observer back.
        struct Block {
            AnimationObserver& observer;
            AnimationObserver* outer;
            ~Block()
            {
                s_blockObserver = outer;
                observer.viewAnimationEnded();
            }
        } block { *observer, std::exchange(s_blockObserver, observer.get()) };
        if (changes)
            changes();
    } else if (changes) {
        changes();
    }
    // A repeating animation runs until it is replaced, so it never completes here.
    if (completion && !(options & AnimationRepeat)) {
        // A delay of 0.1 and a duration of 0.25 give 0.35, and negative values count as 0. The
        // completion is handed to the main loop even for a wait of 0, with or without an observer,
        // and is told true.
        double wait = std::max(0.0, delay) + std::max(0.0, duration);
        base::RunLoop::main().after(wait, [completion = std::move(completion)] { completion(true); });
    }
}

void View::animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion)
{
    animate(duration, 0, AnimationNone, changes, std::move(completion));
}

// --- Gesture recognisers ---

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer)
{
    if (!recognizer || recognizer->view() == this)
        return;
    // A recogniser belongs to one view at a time. The old view detaches it, so m_view is set only
    // after that.
    if (View* previous = recognizer->view())
        previous->removeGestureRecognizer(recognizer);
    recognizer->m_view = this;
    m_gestureRecognizers.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    auto it = std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer);
    if (it == m_gestureRecognizers.end())
        return;
    // Moved out before the erase, so the recogniser lives through detachFromView even if the list
    // held the last reference. The parameter may refer to the erased entry itself and is not used
    // after this.
    auto removed = std::move(*it);
    m_gestureRecognizers.erase(it);
    removed->detachFromView();
}

// --- end of gesture recognisers ---

void View::draw(Painter& painter)
{
    // drawRect is given no painter, so the scope spans the call to keep this one current for it.
    Painter::CurrentScope scope(painter);
    drawRect(bounds());
}

}
