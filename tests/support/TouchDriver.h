#pragma once

#include "platform/gfx/Point.h"
#include "platform/ui/TouchDispatcher.h"

#include <memory>

namespace ui {
class ScrollView;
class Window;
}

namespace testsupport {

// Drives fingers into the view tree through a ui::TouchDispatcher, the way a person would:
// touches are hit-tested and reach controls, views and recognisers. Moves are one frame
// (1/60 s) apart on the main run loop, which must run on a manual clock (TestProcess); advancing
// it fires the timers that fall due on the way, as a long press or a tap window would.
//
// Points are in the window's coordinates; a driver made without a window takes screen points
// and touches the front-most window under them.
class TouchDriver {
public:
    explicit TouchDriver(std::shared_ptr<ui::Window> window = nullptr);

    static constexpr double frameInterval = 1.0 / 60;

    // Down and up at one point, no time between.
    void tap(ui::Point point);
    // Down, held for `seconds` while the clock runs, up.
    void press(ui::Point point, double seconds);

    // A one-finger pan in parts. Each move takes one frame.
    void panBegin(ui::Point point);
    void panMove(ui::Point point);
    // The finger leaves at `velocity` (points per second): a last frame moves it by velocity / 60
    // before it lifts. A zero velocity holds it still for that frame, so it lifts at rest.
    void panEnd(ui::Point velocity = {});
    // From `from` to `to` in `steps` frames, lifting at `velocity` (the last frame's movement is
    // part of the way, so the finger ends at `to`).
    void pan(ui::Point from, ui::Point to, ui::Point velocity = {}, int steps = 5);

    // Two fingers `distance` apart on a horizontal line through `center`, spread to
    // distance × scale in `steps` frames, then lifted.
    void pinch(ui::Point center, double distance, double scale, int steps = 5);

    // Drags a scroll view by its own pan recogniser: the finger goes down in the middle of the
    // scroll view's visible area and moves by `translation` (the content follows it), then lifts
    // at `velocity`; with a zero velocity and the content within its edges nothing decelerates.
    // A translation under 10 pt does not start a drag.
    void dragScrollView(ui::ScrollView& scrollView, ui::Point translation, ui::Point velocity = {}, int steps = 5);

    ui::TouchDispatcher& dispatcher() { return m_dispatcher; }

private:
    static void nextFrame();

    std::shared_ptr<ui::Window> m_window;
    ui::TouchDispatcher m_dispatcher;
    ui::Point m_panLocation;
    int m_nextFinger { 1 };
    int m_panFinger { 0 };
};

}
