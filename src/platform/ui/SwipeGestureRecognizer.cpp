/*
 * Decides on a swipe from how far the centre of the fingers has moved since the first contact,
 * with a timer that fails the gesture when it takes too long.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

#include <cmath>

namespace ui {

void SwipeGestureRecognizer::touchesBegan(const std::vector<const Touch*>& touches)
{
    if (numberOfTouches() > m_touchesRequired) {
        setState(State::Failed);
        return;
    }
    // Holds when this event brought all the fingers now down, so a finger added later does not
    // restart the clock.
    if (numberOfTouches() == touches.size()) {
        m_start = centroid();
        startTimer(maximumDuration, [this] { setState(State::Failed); });
    }
}

void SwipeGestureRecognizer::touchesMoved(const std::vector<const Touch*>&)
{
    if (numberOfTouches() != m_touchesRequired)
        return;
    Point moved = centroid() - m_start;
    double along = std::max(std::abs(moved.x), std::abs(moved.y));
    if (along < minimumDistance)
        return;
    bool horizontal = std::abs(moved.x) >= std::abs(moved.y);
    double across = horizontal ? std::abs(moved.y) : std::abs(moved.x);
    unsigned direction = horizontal ? (moved.x > 0 ? SwipeDirectionRight : SwipeDirectionLeft)
                                    : (moved.y > 0 ? SwipeDirectionDown : SwipeDirectionUp);
    // A move of (60, 20) has 20 across, under half of 60, and counts as right; (60, 40) fails at
    // once.
    if ((m_direction & direction) && across < along / 2)
        setState(State::Ended);
    else
        setState(State::Failed);
}

void SwipeGestureRecognizer::touchesEnded(const std::vector<const Touch*>&)
{
    if (numberOfTouches() == 0)
        setState(State::Failed);
}

}
