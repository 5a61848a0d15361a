/*
 * Makes the scroll view its own pan delegate so that it can refuse touches on the seek bar.
 */
#include "News/Detail/TwoContentScrollView.h"

#include "Views/PlayerSlider.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Touch.h"

std::shared_ptr<TwoContentScrollView> TwoContentScrollView::make(ui::Rect frame)
{
    auto made = std::make_shared<TwoContentScrollView>(frame);
    // Needs the finished shared pointer, so it cannot move into the constructor.
    made->panGestureRecognizer()->setDelegate(made);
    return made;
}

bool TwoContentScrollView::gestureRecognizer_shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch)
{
    return !std::dynamic_pointer_cast<PlayerSlider>(touch.view());
}
