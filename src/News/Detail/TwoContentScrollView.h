#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"

#include <memory>

// The article screen's two pages (the article, then the comment page). Its pan never starts on
// the video seek bar, so dragging the bar never turns the page.
class TwoContentScrollView : public ui::ScrollView, public ui::GestureRecognizerDelegate {
public:
    // Made shared: the pan asks the scroll view itself about each touch.
    static std::shared_ptr<TwoContentScrollView> make(ui::Rect frame);
    explicit TwoContentScrollView(ui::Rect frame) : ScrollView(frame) { }

    bool gestureRecognizer_shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
};
