#pragma once

#include <memory>

namespace ui {

class ScrollView;
class View;

// What a scroll view tells its delegate; every operation is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset, whatever its cause.
    virtual void scrollViewDidScroll(ScrollView&) { }
    virtual void scrollViewWillBeginDragging(ScrollView&) { }
    // The finger has lifted; `decelerate` tells whether the view moves on by itself (momentum,
    // bouncing back or settling on a page), which ends with scrollViewDidEndDecelerating.
    virtual void scrollViewDidEndDragging_willDecelerate(ScrollView&, bool) { }
    virtual void scrollViewDidEndDecelerating(ScrollView&) { }
    // After an animated setContentOffset or scrollRectToVisible that moved the content.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) { }
    // The subview that zooming scales; none means the view does not zoom.
    virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
};

}
