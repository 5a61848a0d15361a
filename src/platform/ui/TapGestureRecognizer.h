#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// A discrete gesture: the required number of taps with the required number of fingers, each tap
// staying within 10 pt of where it began and within 45 pt of the first tap. After a tap short of
// the count it waits `tapInterval` (0.3 s) for the next one and fails when none comes; so a
// single-tap recogniser told to wait for a double-tap one fires only when that window has closed.
class TapGestureRecognizer : public GestureRecognizer {
public:
    void setNumberOfTapsRequired(int taps) { m_tapsRequired = taps < 1 ? 1 : taps; }
    int numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(int touches) { m_touchesRequired = touches < 1 ? 1 : touches; }
    // Seconds from one tap's end to the next tap's start.
    double tapInterval() const { return m_tapInterval; }

    static constexpr double defaultTapInterval = 0.3;
    static constexpr double allowableMovement = 10;
    static constexpr double allowableTapDistance = 45;

protected:
    void touchesBegan(const std::vector<const Touch*>& touches) override;
    void touchesMoved(const std::vector<const Touch*>& touches) override;
    void touchesEnded(const std::vector<const Touch*>& touches) override;
    void reset() override;

private:
    int m_tapsRequired { 1 };
    int m_touchesRequired { 1 };
    double m_tapInterval { defaultTapInterval };
    int m_tapsDone { 0 };
    size_t m_fingersInTap { 0 }; // the most fingers down at once in this tap
    Point m_tapStart; // where this tap began (centre of its fingers)
    Point m_firstTapStart;
};

}
