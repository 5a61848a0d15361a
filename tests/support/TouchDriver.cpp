/*
 * Turns gestures into began, moved and ended calls on one touch dispatcher, taking a fresh finger
 * number for each touch. Taps, presses and pinches finish within one call, while a pan keeps its
 * finger and last point in members between panBegin, panMove and panEnd, so those run in that
 * order and one pan at a time.
 */
#include "support/TouchDriver.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace testsupport {

using ui::Point;

// m_window copies the pointer before the dispatcher's initialiser moves it away; dragScrollView
// later tests m_window.
TouchDriver::TouchDriver(std::shared_ptr<ui::Window> window)
    : m_window(window)
    , m_dispatcher(std::move(window))
{
}

void TouchDriver::nextFrame()
{
    base::RunLoop::main().advance(frameInterval);
}

void TouchDriver::tap(Point point)
{
    int finger = m_nextFinger++;
    m_dispatcher.touchesBegan({ { finger, point } });
    m_dispatcher.touchesEnded({ { finger, point } });
}

void TouchDriver::press(Point point, double seconds)
{
    int finger = m_nextFinger++;
    m_dispatcher.touchesBegan({ { finger, point } });
    base::RunLoop::main().advance(seconds);
    m_dispatcher.touchesEnded({ { finger, point } });
}

void TouchDriver::panBegin(Point point)
{
    m_panFinger = m_nextFinger++;
    m_panLocation = point;
    m_dispatcher.touchesBegan({ { m_panFinger, point } });
}

void TouchDriver::panMove(Point point)
{
    nextFrame();
    m_panLocation = point;
    m_dispatcher.touchesMoved({ { m_panFinger, point } });
}

void TouchDriver::panEnd(Point velocity)
{
    // The target is worked out from the old m_panLocation; panMove then stores it, so the finger
    // lifts where it last moved.
    panMove({ m_panLocation.x + velocity.x * frameInterval, m_panLocation.y + velocity.y * frameInterval });
    m_dispatcher.touchesEnded({ { m_panFinger, m_panLocation } });
}

void TouchDriver::pan(Point from, Point to, Point velocity, int steps)
{
    if (steps < 1)
        steps = 1;
    // The last frame (panEnd) covers velocity / 60 of the way.
    Point last { to.x - velocity.x * frameInterval, to.y - velocity.y * frameInterval };
    // From y 0 to 100 at velocity 600 in 5 steps, last is 90: moves reach 18, 36, 54, 72 and 90,
    // and panEnd adds the final 10.
    panBegin(from);
    for (int i = 1; i <= steps; ++i)
        panMove({ from.x + (last.x - from.x) * i / steps, from.y + (last.y - from.y) * i / steps });
    panEnd(velocity);
}

void TouchDriver::pinch(Point center, double distance, double scale, int steps)
{
    if (steps < 1)
        steps = 1;
    int left = m_nextFinger++;
    int right = m_nextFinger++;
    auto fingers = [&](double spread) {
        return std::vector<ui::TouchDispatcher::Finger> { { left, { center.x - spread / 2, center.y } }, { right, { center.x + spread / 2, center.y } } };
    };
    m_dispatcher.touchesBegan(fingers(distance));
    for (int i = 1; i <= steps; ++i) {
        nextFrame();
        m_dispatcher.touchesMoved(fingers(distance + (distance * scale - distance) * i / steps));
    }
    m_dispatcher.touchesEnded(fingers(distance * scale));
}

void TouchDriver::dragScrollView(ui::ScrollView& scrollView, Point translation, Point velocity, int steps)
{
    ui::Rect visible = scrollView.bounds();
    Point start = scrollView.convertPointTo(visible.center(), nullptr);
    // Without a window of its own the driver takes screen points, so the start needs one more
    // conversion.
    if (!m_window) {
        if (auto window = scrollView.window())
            start = window->convertToSuperview(start);
    }
    pan(start, start + translation, velocity, steps);
}

}
