/*
 * Follows the fingers of one tap from first down to last up, then waits on a timer for the next
 * tap. A zero m_fingersInTap marks the start of a tap, while m_tapsDone carries over between taps.
 * Too many fingers, too much movement or too long a wait fails the gesture.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

void TapGestureRecognizer::touchesBegan(const std::vector<const Touch*>&)
{
    stopTimer();
    size_t down = numberOfTouches();
    if (down > size_t(m_touchesRequired)) {
        setState(State::Failed);
        return;
    }
    // Movement is measured from the centre of all the fingers of this tap.
    m_tapStart = centroid();
    if (m_fingersInTap == 0) {
        if (m_tapsDone == 0)
            m_firstTapStart = m_tapStart;
        else if (distance(m_tapStart, m_firstTapStart) > allowableTapDistance) {
            setState(State::Failed);
            return;
        }
    }
    m_fingersInTap = std::max(m_fingersInTap, down);
}

void TapGestureRecognizer::touchesMoved(const std::vector<const Touch*>&)
{
    if (distance(centroid(), m_tapStart) > allowableMovement)
        setState(State::Failed);
}

void TapGestureRecognizer::touchesEnded(const std::vector<const Touch*>&)
{
    if (numberOfTouches() > 0)
        return; // the tap ends when its last finger goes up
    if (m_fingersInTap != size_t(m_touchesRequired) || distance(centroid(), m_tapStart) > allowableMovement) {
        setState(State::Failed);
        return;
    }
    // Back to zero, so that the next finger down is measured against the first tap.
    m_fingersInTap = 0;
    if (++m_tapsDone >= m_tapsRequired) {
        setState(State::Ended);
        return;
    }
    // With two taps required, the first leaves m_tapsDone at 1 and waits here; the second makes it
    // 2 and ends the gesture above.
    startTimer(m_tapInterval, [this] { setState(State::Failed); });
}

void TapGestureRecognizer::reset()
{
    m_tapsDone = 0;
    m_fingersInTap = 0;
}

}
