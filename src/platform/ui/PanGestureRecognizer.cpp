/*
 * Turns finger positions into a translation and a velocity, kept in window coordinates and
 * converted to a view's when asked. The translation is m_lastCentroid minus m_origin, so whatever
 * must not show as movement shifts the origin instead. Velocity comes from two samples of
 * different times, which addSample maintains apart from the origin.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/Window.h"

#include <cmath>

namespace ui {

Point PanGestureRecognizer::translationInView(const View* view) const
{
    auto window = touchWindow();
    return vectorFromWindow(m_lastCentroid - m_origin, view, window.get());
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    auto window = touchWindow();
    // Places the origin back by the wanted translation: with the centre at (50, 80) and zero asked
    // for, a move to (53, 80) then reads (3, 0) in the window.
    m_origin = m_lastCentroid - vectorToWindow(translation, view, window.get());
}

Point PanGestureRecognizer::velocityInView(const View* view) const
{
    // The flag is set once a later sample has followed an earlier one, so dt is above zero while
    // timestamps do not run backwards.
    if (!m_hasPrevious)
        return {};
    double dt = m_lastSample.time - m_previousSample.time;
    Point delta = m_lastSample.location - m_previousSample.location;
    auto window = touchWindow();
    return vectorFromWindow({ delta.x / dt, delta.y / dt }, view, window.get());
}

void PanGestureRecognizer::addSample(double time)
{
    Sample sample { centroid(), time };
    if (!m_started) {
        m_lastSample = sample;
        m_started = true;
        return;
    }
    // Samples at 1.00, 1.01 and 1.01 leave the previous one at 1.00, so the velocity still spans
    // 0.01 seconds.
    if (time > m_lastSample.time) {
        m_previousSample = m_lastSample;
        m_hasPrevious = true;
    }
    // Samples of the same moment merge into one.
    m_lastSample = sample;
}

void PanGestureRecognizer::rebase(Point previousCentroid)
{
    // A finger more or less moves the centre; the translation must not jump with it.
    m_origin = m_origin + (centroid() - previousCentroid);
    m_lastCentroid = centroid();
}

void PanGestureRecognizer::touchesBegan(const std::vector<const Touch*>& touches)
{
    if (numberOfTouches() > m_maximumTouches) {
        if (state() == State::Possible)
            setState(State::Failed);
        return;
    }
    // True when all the fingers now down arrived with this event.
    if (numberOfTouches() == touches.size()) {
        // The first fingers of the gesture.
        m_origin = m_lastCentroid = centroid();
        addSample(touches.front()->timestamp());
        return;
    }
    rebase(m_lastCentroid);
}

void PanGestureRecognizer::touchesMoved(const std::vector<const Touch*>& touches)
{
    m_lastCentroid = centroid();
    addSample(touches.front()->timestamp());
    if (state() == State::Possible) {
        Point moved = m_lastCentroid - m_origin;
        // Straight-line distance: (6, 8) is exactly 10 and begins. The origin stays, so the first
        // translation includes this distance.
        if (numberOfTouches() >= m_minimumTouches && std::hypot(moved.x, moved.y) >= hysteresis)
            setState(State::Began);
        return;
    }
    setState(State::Changed);
}

void PanGestureRecognizer::touchesEnded(const std::vector<const Touch*>& touches)
{
    if (numberOfTouches() > 0) {
        // With fingers at x 100 and 200, lifting the second moves the centre from 150 to 100; the
        // origin moves by -50 too, and the translation stays.
        Point before = m_lastCentroid;
        m_lastCentroid = centroid();
        m_origin = m_origin + (m_lastCentroid - before);
        return;
    }
    // The last finger's lift: its position is the final one.
    m_lastCentroid = centroid();
    addSample(touches.front()->timestamp());
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else
        setState(State::Failed);
}

void PanGestureRecognizer::reset()
{
    // The old samples and points may stay, as these flags keep them from being read before new
    // ones replace them.
    m_hasPrevious = false;
    m_started = false;
}

}
