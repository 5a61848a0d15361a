/*
 * Moves content by changing the bounds origin: drags, wheel turns, zooms and animated scrolls
 * reach setBounds, which runs the subclass hook and then the delegate. A pan goes from
 * beginDragging through offset updates to endDragging, which works out a resting offset, jumps
 * there and schedules the report that the movement ended. A paged wheel turn runs through the same
 * two calls. beginDragging has to come first: it sets m_dragging, without which endDragging does
 * nothing, and m_dragStartOffset, from which both the drag and the page choice are measured.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Momentum loses this fraction of its speed each millisecond, so a release at speed v travels
// v × rate / (1 − rate) / 1000 points further.
constexpr double decelerationRate = 0.998;
// Below this speed (points per second) a release does not move the content on.
constexpr double minimumDecelerationSpeed = 20;
// A paging release this fast (points per second) turns to the next page even short of half-way.
constexpr double pagingFlickSpeed = 300;
// Seconds until a paged or slow release reports its end, and the shortest time for one with
// momentum.
constexpr double settleDuration = 0.3;
// Upper limit in seconds, so that a very fast release does not put off the end report for longer.
constexpr double longestDeceleration = 3.0;

// If low is above high, low wins because max is applied last; std::clamp has no defined result
// there.
double clamp(double value, double low, double high)
{
    return std::max(low, std::min(value, high));
}

}

// The scroll view's own pan: it only begins along an axis the view can scroll.
class ScrollViewPan final : public PanGestureRecognizer {
public:
    explicit ScrollViewPan(ScrollView* owner)
        : m_owner(owner)
    {
    }
    void forgetOwner() { m_owner = nullptr; }

protected:
    // Once forgetOwner has run, a recogniser still held elsewhere can no longer begin a pan.
    bool canBegin() override { return m_owner && m_owner->shouldBeginPan(translationInView(nullptr)); }

private:
    ScrollView* m_owner;
};

ScrollView::ScrollView()
{
    setUp();
}

ScrollView::ScrollView(Rect frame)
    : View(frame)
{
    setUp();
}

void ScrollView::setUp()
{
    setClipsToBounds(true);
    auto pan = std::make_shared<ScrollViewPan>(this);
    // The lambda holds a raw pointer to the view, which is why the destructor has to remove this
    // target. The cast holds because the target is added to a pan recogniser.
    pan->addTarget(this, [this](GestureRecognizer& recognizer) { handlePan(static_cast<PanGestureRecognizer&>(recognizer)); });
    m_pan = pan;
    addGestureRecognizer(m_pan);
}

ScrollView::~ScrollView()
{
    m_deceleration.cancel();
    m_scrollAnimation.cancel();
    // Others may keep the recogniser; it must not call back into this view.
    m_pan->removeTarget(this);
    static_cast<ScrollViewPan&>(*m_pan).forgetOwner();
}

// --- Offsets ------------------------------------------------------------------------------------

void ScrollView::setBounds(Rect bounds)
{
    // Read before the base class stores the new bounds, or the comparison below would find no
    // change.
    Point old = this->bounds().origin;
    View::setBounds(bounds);
    // A change of size alone is not a scroll, so neither the hook nor the delegate is called.
    if (old == bounds.origin)
        return;
    contentOffsetDidChange();
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewDidScroll(*this);
}

// The offset is not clamped here, because a bouncing drag needs to go past the edges. Callers that
// want a valid offset pass it through clampedOffset first.
void ScrollView::setContentOffset(Point offset)
{
    setBounds({ offset, bounds().size });
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    // A request for the present offset moves nothing, so it schedules no end-of-animation call
    // even when animated.
    if (!animated || offset == contentOffset()) {
        setContentOffset(offset);
        return;
    }
    // A newer animated scroll replaces the pending report, so two calls within the duration give
    // one end, timed from the second.
    m_scrollAnimation.cancel();
    setContentOffset(offset);
    // The weak pointer lets the view go while the report is pending. A view not owned by a
    // shared_ptr gives an empty one and gets no report.
    std::weak_ptr<View> weak = weak_from_this();
    m_scrollAnimation = base::RunLoop::main().after(scrollAnimationDuration, [weak] {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self)
            return;
        if (auto delegate = self->m_delegate.lock())
            delegate->scrollViewDidEndScrollingAnimation(*self);
    });
}

void ScrollView::setContentSize(Size size)
{
    m_contentSize = size;
    adjustContentOffsetIfNeeded();
}

void ScrollView::setContentInset(EdgeInsets insets)
{
    m_contentInset = insets;
    adjustContentOffsetIfNeeded();
}

Point ScrollView::minimumContentOffset() const
{
    return { -m_contentInset.left, -m_contentInset.top };
}

Point ScrollView::maximumContentOffset() const
{
    Point low = minimumContentOffset();
    Size size = bounds().size;
    // For example, content 1000 high with a bottom inset of 50 in a view 500 high gives 550. With
    // a top inset of 20 and content 300 high, the sum is −150, so the minimum of −20 is used and a
    // single offset remains valid.
    return { std::max(low.x, m_contentSize.width + m_contentInset.right - size.width),
        std::max(low.y, m_contentSize.height + m_contentInset.bottom - size.height) };
}

Point ScrollView::clampedOffset(Point offset) const
{
    Point low = minimumContentOffset();
    Point high = maximumContentOffset();
    return { clamp(offset.x, low.x, high.x), clamp(offset.y, low.y, high.y) };
}

void ScrollView::adjustContentOffsetIfNeeded()
{
    // A held view may lie past an edge; endDragging brings it back on release.
    if (m_dragging)
        return;
    Point offset = contentOffset();
    Point clamped = clampedOffset(offset);
    if (clamped != offset)
        setContentOffset(clamped);
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated)
{
    Size size = bounds().size;
    Point offset = contentOffset();
    Rect visible { offset.x + m_contentInset.left, offset.y + m_contentInset.top,
        size.width - m_contentInset.left - m_contentInset.right, size.height - m_contentInset.top - m_contentInset.bottom };
    // Gives the signed shift needed along one axis. With 100 to 600 visible, a rectangle from 580
    // to 640 gives 40, one from 50 to 90 gives −50, and one from 200 to 300 gives 0.
    auto axis = [](double rectMin, double rectMax, double visibleMin, double visibleMax) {
        if (rectMin < visibleMin || rectMax - rectMin > visibleMax - visibleMin)
            return rectMin - visibleMin;
        if (rectMax > visibleMax)
            return rectMax - visibleMax;
        return 0.0;
    };
    Point target { offset.x + axis(rect.minX(), rect.maxX(), visible.minX(), visible.maxX()),
        offset.y + axis(rect.minY(), rect.maxY(), visible.minY(), visible.maxY()) };
    // Clamping can bring the target back to the present offset, and then no animation end is
    // reported.
    setContentOffset(clampedOffset(target), animated);
}

// --- Dragging -----------------------------------------------------------------------------------

bool ScrollView::isScrollEnabled() const
{
    // The recogniser's flag is the one record of this setting, so disabling the recogniser
    // directly stops the wheel as well.
    return m_pan->isEnabled();
}

void ScrollView::setScrollEnabled(bool enabled)
{
    m_pan->setEnabled(enabled);
}

bool ScrollView::canScrollHorizontally() const
{
    return m_alwaysBounceHorizontal || m_contentSize.width + m_contentInset.left + m_contentInset.right > bounds().width();
}

bool ScrollView::canScrollVertically() const
{
    // Insets count as content: 480 points with a top inset of 64 make 544 and scroll in a view 500
    // high. Content that exactly fills the view does not scroll by itself.
    return m_alwaysBounceVertical || m_contentSize.height + m_contentInset.top + m_contentInset.bottom > bounds().height();
}

bool ScrollView::shouldBeginPan(Point translation) const
{
    // A pan mostly across an axis that cannot scroll is left to other recognisers (an outer
    // pager, the drag-back), as nested scroll views need.
    if (std::abs(translation.x) > std::abs(translation.y))
        return canScrollHorizontally();
    // An exact diagonal is treated as vertical.
    return canScrollVertically();
}

void ScrollView::handlePan(PanGestureRecognizer& pan)
{
    auto self = weak_from_this().lock(); // the delegate may drop the view
    switch (pan.state()) {
    case GestureRecognizerState::Began:
        beginDragging();
        // The movement made before the pan was recognised is applied at once.
        [[fallthrough]];
    case GestureRecognizerState::Changed: {
        if (!m_dragging)
            return;
        Point translation = pan.translationInView(this);
        // The offset runs against the finger: from 100, a translation of −30 gives 130. Measuring
        // from the drag's start and not from the last step means that, with bouncing off, a finger
        // 50 points past an edge has to come back 50 before the content moves.
        Point target = m_dragStartOffset - translation;
        if (!canScrollHorizontally())
            target.x = m_dragStartOffset.x;
        if (!canScrollVertically())
            target.y = m_dragStartOffset.y;
        if (!m_bounces)
            target = clampedOffset(target);
        setContentOffset(target);
        return;
    }
    case GestureRecognizerState::Ended: {
        Point velocity = pan.velocityInView(this);
        // Negated for the same reason as the translation: a finger moving up at −800 drives the
        // offset at +800.
        endDragging({ -velocity.x, -velocity.y });
        return;
    }
    case GestureRecognizerState::Cancelled:
        // No speed means no momentum, but content past an edge or between pages still settles.
        endDragging({});
        return;
    case GestureRecognizerState::Possible:
    case GestureRecognizerState::Failed:
        return;
    }
}

void ScrollView::beginDragging()
{
    // Catching moving content drops its pending reports, so the delegate hears of a new drag and
    // not of the earlier movement's end.
    m_deceleration.cancel();
    m_scrollAnimation.cancel();
    m_decelerating = false;
    m_dragging = true;
    m_dragStartOffset = contentOffset();
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewWillBeginDragging(*this);
}

void ScrollView::endDragging(Point velocity)
{
    if (!m_dragging)
        return;
    // Speed along an axis that cannot scroll must not count as momentum, or a sideways flick would
    // start a deceleration in a vertical list.
    if (!canScrollHorizontally())
        velocity.x = 0;
    if (!canScrollVertically())
        velocity.y = 0;
    Point offset = contentOffset();
    bool moving = std::abs(velocity.x) >= minimumDecelerationSpeed || std::abs(velocity.y) >= minimumDecelerationSpeed;
    // The last test catches a paged view standing between pages. Without paging, restingOffset
    // with no speed equals clampedOffset and adds nothing.
    bool decelerate = moving || clampedOffset(offset) != offset || restingOffset({}) != offset;
    // The target is passed by value, so the delegate learns of it but cannot change it.
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewWillEndDragging(*this, velocity, decelerate ? restingOffset(velocity) : offset);
    // Locked afresh, because the call before may have replaced or released the delegate.
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewDidEndDragging_willDecelerate(*this, decelerate);
    // Cleared after both calls, so insets changed by the delegate do not make
    // adjustContentOffsetIfNeeded jump in the middle of the release.
    m_dragging = false;
    if (!decelerate)
        return;
    // Where the content comes to rest, with the insets the delegate may just have changed.
    Point rest = restingOffset(velocity);
    double speed = std::max(std::abs(velocity.x), std::abs(velocity.y));
    double duration = settleDuration;
    if (!m_pagingEnabled && speed > minimumDecelerationSpeed) {
        // Solves speed × rate^t = minimum speed for t in milliseconds. A release at 1000 gives
        // ln(0.02) / ln(0.998), about 1954, so the end is reported after some 1.95 seconds.
        double milliseconds = std::log(minimumDecelerationSpeed / speed) / std::log(decelerationRate);
        duration = clamp(milliseconds / 1000, settleDuration, longestDeceleration);
    }
    // Set before the offset changes, so a delegate told of the scroll already sees the view
    // decelerating.
    m_decelerating = true;
    setContentOffset(rest);
    std::weak_ptr<View> weak = weak_from_this();
    m_deceleration = base::RunLoop::main().after(duration, [weak] {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self || !self->m_decelerating)
            return;
        // Cleared before the call, so the delegate finds the view at rest.
        self->m_decelerating = false;
        if (auto delegate = self->m_delegate.lock())
            delegate->scrollViewDidEndDecelerating(*self);
    });
}

Point ScrollView::restingOffset(Point velocity) const
{
    Point offset = contentOffset();
    if (!m_pagingEnabled) {
        // Points travelled per unit of speed: 0.998 / 0.002 / 1000 = 0.499, so a release at 1000
        // points per second goes 499 further, unless an edge stops it.
        double travel = decelerationRate / (1 - decelerationRate) / 1000;
        return clampedOffset({ offset.x + velocity.x * travel, offset.y + velocity.y * travel });
    }
    Size page = bounds().size;
    auto axis = [](double position, double start, double speed, double pageLength, double contentLength) {
        // An unsized view has no pages, and the divisions below would be by zero.
        if (pageLength <= 0)
            return position;
        double current = position / pageLength;
        double startPage = std::round(start / pageLength);
        double target = std::round(current);
        // With pages of 320 and a drag from 0 to 100, the position is 0.3125: a flick at 400 gives
        // page 1, while a slow release rounds back to 0. Floor plus one, and not ceil, also moves
        // on from a position exactly on a page.
        if (speed >= pagingFlickSpeed)
            target = std::floor(current) + 1;
        else if (speed <= -pagingFlickSpeed)
            target = std::ceil(current) - 1;
        // One page at most per release.
        target = clamp(target, startPage - 1, startPage + 1);
        // A partly filled last page counts: content of 900 with pages of 320 has pages 0 to 2.
        // Page 2 starts at 640, which the final clamp brings back to 580 when there are no insets.
        double lastPage = std::max(0.0, std::ceil(contentLength / pageLength) - 1);
        return clamp(target, 0.0, lastPage) * pageLength;
    };
    Point paged { axis(offset.x, m_dragStartOffset.x, velocity.x, page.width, m_contentSize.width),
        axis(offset.y, m_dragStartOffset.y, velocity.y, page.height, m_contentSize.height) };
    if (!canScrollHorizontally())
        paged.x = offset.x;
    if (!canScrollVertically())
        paged.y = offset.y;
    return clampedOffset(paged);
}

// --- Zooming ------------------------------------------------------------------------------------

std::shared_ptr<View> ScrollView::zoomingView()
{
    auto delegate = m_delegate.lock();
    auto view = delegate ? delegate->viewForZoomingInScrollView(*this) : nullptr;
    // A view that is not a direct subview counts as none, since it is placed in this view's
    // content coordinates.
    return view && view->superview().get() == this ? view : nullptr;
}

void ScrollView::applyZoomScale(View& view, double scale)
{
    m_zoomScale = scale;
    Size size = view.bounds().size;
    view.setTransform(scale == 1 ? AffineTransform::identity() : AffineTransform::makeScale(scale, scale));
    // Half the scaled size puts the top left corner at the content's origin: 200 × 100 at scale 2
    // is centred on (200, 100).
    view.setCenter({ size.width * scale / 2, size.height * scale / 2 });
    // Assigned directly, because setContentSize could clamp the offset and tell the delegate
    // before the caller sets the final one.
    m_contentSize = { size.width * scale, size.height * scale };
}

void ScrollView::setZoomScale(double scale, bool)
{
    auto view = zoomingView();
    if (!view)
        return;
    // If the limits are the wrong way round, the minimum wins.
    scale = clamp(scale, m_minimumZoomScale, std::max(m_minimumZoomScale, m_maximumZoomScale));
    // The content point in the middle of the view stays in the middle.
    Size size = bounds().size;
    Point offset = contentOffset();
    // Has to be worked out before applyZoomScale overwrites the old scale. In a view 300 wide at
    // offset 100 and scale 1 the middle is 250; at scale 2 the new offset is 500 − 150 = 350.
    Point middle { (offset.x + size.width / 2) / m_zoomScale, (offset.y + size.height / 2) / m_zoomScale };
    applyZoomScale(*view, scale);
    setContentOffset(clampedOffset({ middle.x * scale - size.width / 2, middle.y * scale - size.height / 2 }));
}

void ScrollView::zoomToRect(Rect rect, bool)
{
    auto view = zoomingView();
    if (!view || rect.width() <= 0 || rect.height() <= 0)
        return;
    Size size = bounds().size;
    // The smaller ratio keeps the whole rectangle in view: 100 × 50 in a 300 × 300 view gives 3
    // and 6, so 3 is used.
    double scale = std::min(size.width / rect.width(), size.height / rect.height());
    scale = clamp(scale, m_minimumZoomScale, std::max(m_minimumZoomScale, m_maximumZoomScale));
    applyZoomScale(*view, scale);
    // The rectangle is in unscaled coordinates, so its middle needs the new scale alone, unlike
    // the offset in setZoomScale.
    setContentOffset(clampedOffset({ rect.midX() * scale - size.width / 2, rect.midY() * scale - size.height / 2 }));
}

// --- The wheel -----------------------------------------------------------------------------------

bool ScrollView::scrollWheel(Point delta)
{
    if (!isScrollEnabled())
        return false;
    if (!m_pagingEnabled) {
        const Point offset = contentOffset();
        const Point target = clampedOffset(offset + delta);
        if (target == offset)
            return false;
        setContentOffset(target);
        return true;
    }
    // The axes the content has room to move along.
    const bool across = maximumContentOffset().x > minimumContentOffset().x;
    const bool down = maximumContentOffset().y > minimumContentOffset().y;
    if (!across && !down)
        return false;
    bool horizontal = false;
    double amount = delta.y;
    if (across && !down) {
        // A pager across takes the larger part of the wheel, so a plain mouse wheel turns it too.
        horizontal = true;
        amount = std::abs(delta.x) >= std::abs(delta.y) ? delta.x : delta.y;
    } else if (across && std::abs(delta.x) > std::abs(delta.y)) {
        horizontal = true;
        amount = delta.x;
    }
    if (amount == 0)
        return false;
    const int direction = amount > 0 ? 1 : -1;
    if (!canTurnPage(horizontal, direction)) {
        // A part notch gathered towards a page that does not exist must not count towards a later
        // turn.
        m_wheel.reset();
        return false;
    }
    if (m_dragging)
        return true;
    auto self = weak_from_this().lock(); // the delegate may drop the view
    for (int notches = std::abs(m_wheel.add(amount)); notches > 0; --notches) {
        // The turn before may have reached the last page, or its delegate calls may have changed
        // the content.
        if (!canTurnPage(horizontal, direction)) {
            m_wheel.reset();
            break;
        }
        // When several notches arrive together, beginDragging cancels the previous turn's pending
        // report, so the end of deceleration is told once, after the last turn.
        turnPage(horizontal, direction);
    }
    return true;
}

bool ScrollView::canTurnPage(bool horizontal, int direction) const
{
    // Less than half a point to go is nowhere to go.
    constexpr double least = 0.5;
    const double at = horizontal ? contentOffset().x : contentOffset().y;
    // At 639.7 of a maximum of 640 the view counts as being on the last page, so rounding left in
    // the offset does not take the wheel from an outer view.
    if (direction > 0)
        return at < (horizontal ? maximumContentOffset().x : maximumContentOffset().y) - least;
    return at > (horizontal ? minimumContentOffset().x : minimumContentOffset().y) + least;
}

void ScrollView::turnPage(bool horizontal, int direction)
{
    // A short drag towards the page, released at flicking speed: the release settles on the next
    // page and the delegate hears what a finger's turn tells it.
    beginDragging();
    const double page = horizontal ? bounds().width() : bounds().height();
    // At most half a page, so the release still counts from the starting page. From 320 with pages
    // of 320, a step of −40 gives 280, or 0.875 pages, and the backward flick settles on page 0.
    const double step = direction * std::min(wheelNotch, page / 2);
    setContentOffset(clampedOffset(contentOffset() + (horizontal ? Point { step, 0 } : Point { 0, step })));
    // Exactly the threshold is enough, because restingOffset compares with >= and <=.
    const double speed = direction * pagingFlickSpeed;
    endDragging(horizontal ? Point { speed, 0 } : Point { 0, speed });
}

}
