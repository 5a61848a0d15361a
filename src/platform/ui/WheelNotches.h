#pragma once

#include "platform/ui/View.h"

#include <cmath>

namespace ui {

// Adds a wheel's deltas along one axis up into whole notches (`View::wheelNotch`), for a view
// that moves by steps (a page, a row): a touchpad's small deltas make a step once they add up to
// a notch. A turn the other way starts afresh.
class WheelNotches {
public:
    // The whole notches the travel so far makes with `delta`, signed as it; the rest is kept.
    int add(double delta)
    {
        if (m_travel * delta < 0)
            m_travel = 0;
        m_travel += delta;
        // Small steps may add up to a hair short of a notch.
        constexpr double slack = 1e-6;
        const int notches = int(std::trunc((m_travel + (m_travel > 0 ? slack : -slack)) / View::wheelNotch));
        m_travel -= notches * View::wheelNotch;
        return notches;
    }
    // Forgets the travel, as when the view can move no further that way.
    void reset() { m_travel = 0; }

private:
    double m_travel { 0 };
};

}
