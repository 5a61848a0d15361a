/*
 * Recognizes a press held in place: touchesBegan starts a timer once enough fingers are down, and
 * its firing begins the gesture, after which moves change it and a lift ends it.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include <cmath>

namespace ui {

void LongPressGestureRecognizer::touchesBegan(const std::vector<const Touch*>&)
{
    if (state() != State::Possible)
        return;
    if (numberOfTouches() > m_touchesRequired) {
        setState(State::Failed);
        return;
    }
    if (numberOfTouches() == m_touchesRequired) {
        m_start = centroid();
        startTimer(m_minimumPressDuration, [this] { setState(State::Began); });
    }
}

void LongPressGestureRecognizer::touchesMoved(const std::vector<const Touch*>&)
{
    if (state() == State::Possible) {
        Point moved = centroid() - m_start;
        // The distance is a straight line from the starting centroid: with 10 allowed, a shift of
        // (6, 8) still passes.
        if (std::hypot(moved.x, moved.y) > m_allowableMovement)
            setState(State::Failed);
        return;
    }
    setState(State::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const std::vector<const Touch*>&)
{
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else
        setState(State::Failed);
}

}
