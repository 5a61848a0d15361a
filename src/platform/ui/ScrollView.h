#pragma once

#include "platform/base/RunLoop.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"
#include "platform/ui/WheelNotches.h"

#include <memory>

namespace ui {

class PanGestureRecognizer;

// A view whose bounds origin is the content offset: it shows the part of a larger content
// (contentSize) that the offset selects, and moves it with its own pan recogniser.
//
// Dragging: the content follows the finger one to one, past the edges too unless `bounces` is
// off. On release it decelerates when the finger was moving, when the content lies beyond an edge
// or, with paging, between pages: the content is placed at once where it comes to rest (projected
// from the release velocity, kept within the edges, on a page with paging) and
// scrollViewDidEndDecelerating follows on the main run loop when the movement would have ended.
// Animated scrolling likewise places the content at once and reports the end of the animation
// after `scrollAnimationDuration`.
//
// The mouse wheel moves a free view by its delta. A paged view turns one page per notch
// (`View::wheelNotch`; smaller deltas add up until they make one) as a finger would: each turn is
// a short drag towards the next page released at flicking speed, so the delegate hears the drag,
// its end and the deceleration onto the page as for a finger.
//
// The valid offsets run from (−left inset, −top inset) to the content's far edge plus the right
// and bottom insets; a change of content size or insets brings an offset outside them back
// within, except while dragging.
class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(Rect frame);
    ~ScrollView() override;

    std::shared_ptr<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { m_delegate = std::move(delegate); }

    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);
    void setContentOffset(Point offset, bool animated);
    EdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(EdgeInsets insets);
    // The smallest and largest valid offsets.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    // Scrolls as little as possible to show the rectangle (content coordinates) inside the
    // insets; a rectangle larger than the view shows its top left.
    void scrollRectToVisible(Rect rect, bool animated);

    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    // Whether a vertical drag moves the content even when it fits in the view.
    void setAlwaysBounceVertical(bool bounce) { m_alwaysBounceVertical = bounce; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontalIndicator = shows; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVerticalIndicator = shows; }
    // Turning scrolling off disables the pan recogniser.
    bool isScrollEnabled() const;
    void setScrollEnabled(bool enabled);

    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

    // Zooming scales the delegate's view for zooming (placed at the content's origin) and makes
    // the content as large as it. Without such a view the scale stays 1. Both calls apply at once.
    double zoomScale() const { return m_zoomScale; }
    void setZoomScale(double scale, bool animated = false);
    double minimumZoomScale() const { return m_minimumZoomScale; }
    void setMinimumZoomScale(double scale) { m_minimumZoomScale = scale; }
    double maximumZoomScale() const { return m_maximumZoomScale; }
    void setMaximumZoomScale(double scale) { m_maximumZoomScale = scale; }
    // Zooms so that the rectangle (in the zoomed view's own coordinates) fills the view as far as
    // the scale limits allow, centred on it.
    void zoomToRect(Rect rect, bool animated);

    // The recogniser that drags the content; others may add targets to it.
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return m_pan; }

    // A new bounds origin is a scroll: the delegate hears of it.
    void setBounds(Rect bounds) override;
    // A free view scrolls by the delta within the content. A paged view turns a page per notch
    // along the axis it scrolls along (a view that pages across only turns with a vertical wheel
    // too); it takes a delta short of a notch and keeps it for the next. Either returns false
    // when scrolling is off or the content cannot move that way (the last page, say), so that an
    // outer view may take the wheel; a paged view held by a finger takes the wheel and ignores it.
    bool scrollWheel(Point delta) override;

    static constexpr double scrollAnimationDuration = 0.3;

protected:
    // After every change of the content offset, before the delegate hears of it.
    virtual void contentOffsetDidChange() { }

private:
    friend class ScrollViewPan;
    void setUp();
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    bool shouldBeginPan(Point translation) const;
    void handlePan(PanGestureRecognizer& pan);
    void beginDragging();
    void endDragging(Point velocity);
    bool canTurnPage(bool horizontal, int direction) const;
    void turnPage(bool horizontal, int direction);
    Point restingOffset(Point velocity) const;
    Point clampedOffset(Point offset) const;
    void adjustContentOffsetIfNeeded();
    std::shared_ptr<View> zoomingView();
    void applyZoomScale(View& view, double scale);

    std::weak_ptr<ScrollViewDelegate> m_delegate;
    std::shared_ptr<PanGestureRecognizer> m_pan;
    Size m_contentSize;
    EdgeInsets m_contentInset;
    Point m_dragStartOffset;
    base::TaskHandle m_deceleration;
    base::TaskHandle m_scrollAnimation;
    WheelNotches m_wheel;
    double m_zoomScale { 1 };
    double m_minimumZoomScale { 1 };
    double m_maximumZoomScale { 1 };
    bool m_pagingEnabled { false };
    bool m_bounces { true };
    bool m_alwaysBounceVertical { false };
    bool m_alwaysBounceHorizontal { false };
    bool m_showsHorizontalIndicator { true };
    bool m_showsVerticalIndicator { true };
    bool m_dragging { false };
    bool m_decelerating { false };
};

}
