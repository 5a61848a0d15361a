#pragma once

#include "platform/gfx/Point.h"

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
    // The finger is lifting at `velocity` (points per second, in the direction the offset moves):
    // the offset where the content will come to rest, which is the offset itself when it stays.
    virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/, Point /*targetContentOffset*/) { }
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
