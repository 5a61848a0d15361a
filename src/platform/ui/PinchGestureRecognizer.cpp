/*
 * Tracks the distance between the first two fingers and turns it into a scale and its rate of
 * change. The distance stored when the second finger lands is the divisor until that start is
 * taken anew or reset; 0 means there is none, and moves are ignored.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include <cmath>

namespace ui {

double PinchGestureRecognizer::spread() const
{
    auto& fingers = touches();
    if (fingers.size() < 2)
        return 0;
    Point a = fingers[0]->locationInView(nullptr);
    Point b = fingers[1]->locationInView(nullptr);
    return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::touchesBegan(const std::vector<const Touch*>& touches)
{
    if (numberOfTouches() == 2 && state() == State::Possible) {
        m_startSpread = spread();
        m_lastTime = touches.front()->timestamp();
    }
}

void PinchGestureRecognizer::touchesMoved(const std::vector<const Touch*>& touches)
{
    if (numberOfTouches() < 2 || m_startSpread <= 0)
        return;
    double now = spread();
    double scale = now / m_startSpread;
    double time = touches.front()->timestamp();
    // Must run before m_scale is replaced: from 1.0 to 1.1 in 0.02 seconds gives 5 per second.
    // Events of the same moment keep the former velocity.
    if (time > m_lastTime)
        m_velocity = (scale - m_scale) / (time - m_lastTime);
    m_lastTime = time;
    m_scale = scale;
    if (state() == State::Possible) {
        // Counts both ways: fingers 100 apart begin at 104 or at 96.
        if (std::abs(now - m_startSpread) >= hysteresis)
            setState(State::Began);
        return;
    }
    setState(State::Changed);
}

void PinchGestureRecognizer::touchesEnded(const std::vector<const Touch*>&)
{
    if (state() == State::Began || state() == State::Changed) {
        if (numberOfTouches() < 2)
            setState(State::Ended);
        return;
    }
    // With one finger still down the gesture stays possible, and another finger landing takes a
    // new start distance.
    if (numberOfTouches() == 0)
        setState(State::Failed);
}

void PinchGestureRecognizer::reset()
{
    m_startSpread = 0;
    m_scale = 1;
    m_velocity = 0;
}

}
