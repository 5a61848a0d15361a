#pragma once

#include "platform/gfx/Point.h"

#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;
class Window;

enum class TouchPhase {
    Began,
    Moved,
    Stationary,
    Ended,
    Cancelled,
};

// One finger on the screen, from touch-down to lift-off. The touch dispatcher makes and moves
// it; views and recognisers read it.
class Touch {
public:
    // The finger's position in the view's coordinates; a null view means the window's.
    Point locationInView(const View* view) const;
    TouchPhase phase() const { return m_phase; }
    // 1 for a single tap, 2 for the second tap of a double tap in the same place, and so on.
    int tapCount() const { return m_tapCount; }
    // Seconds on the main run loop's clock.
    double timestamp() const { return m_timestamp; }
    // The view hit at touch-down.
    std::shared_ptr<View> view() const { return m_view.lock(); }
    std::shared_ptr<Window> window() const { return m_window.lock(); }

private:
    friend class TouchDispatcher;
    Point convert(Point windowPoint, const View* view) const;

    int m_id { 0 };
    Point m_location; // in the window's coordinates
    Point m_initialLocation;
    TouchPhase m_phase { TouchPhase::Began };
    int m_tapCount { 1 };
    double m_timestamp { 0 };
    std::weak_ptr<View> m_view;
    std::weak_ptr<Window> m_window;
    // The recognisers on the hit view and its superviews that took this touch.
    std::vector<std::weak_ptr<GestureRecognizer>> m_recognizers;
};

}
