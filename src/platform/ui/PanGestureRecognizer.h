#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <limits>

namespace ui {

// A continuous gesture: begins once the centre of the fingers has moved 10 pt from where they went
// down, changes with every move, ends when the last finger lifts. The translation is measured from
// the touch-down point; the velocity from the last two moments at which the fingers moved.
class PanGestureRecognizer : public GestureRecognizer {
public:

    // Both as vectors in the view's coordinates (a null view: the window's).
    Point translationInView(const View* view) const;
    // Makes the current translation read `translation` in the view's coordinates (usually zero,
    // so that the next event reports only the movement since).
    void setTranslation(Point translation, const View* view);
    // Points per second.
    Point velocityInView(const View* view) const;

    static constexpr double hysteresis = 10;

protected:
    void touchesBegan(const std::vector<const Touch*>& touches) override;
    void touchesMoved(const std::vector<const Touch*>& touches) override;
    void touchesEnded(const std::vector<const Touch*>& touches) override;
    void reset() override;

private:
    struct Sample {
        Point location;
        double time { 0 };
    };
    void addSample(double time);
    void rebase(Point previousCentroid);

    size_t m_minimumTouches { 1 };
    size_t m_maximumTouches { std::numeric_limits<size_t>::max() };
    Point m_origin; // window point the translation is measured from
    Point m_lastCentroid;
    Sample m_lastSample;
    Sample m_previousSample; // the latest sample taken before m_lastSample's time
    bool m_hasPrevious { false };
    bool m_started { false };
};

}
