#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// A continuous two-finger gesture: begins once the distance between the fingers has changed by
// 4 pt, ends when fewer than two fingers remain. The scale is the distance now over the distance
// when the second finger went down.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    double scale() const { return m_scale; }
    // Scale per second.
    double velocity() const { return m_velocity; }

    static constexpr double hysteresis = 4;

protected:
    void touchesBegan(const std::vector<const Touch*>& touches) override;
    void touchesMoved(const std::vector<const Touch*>& touches) override;
    void touchesEnded(const std::vector<const Touch*>& touches) override;
    void reset() override;

private:
    double spread() const;

    double m_startSpread { 0 };
    double m_scale { 1 };
    double m_velocity { 0 };
    double m_lastTime { 0 };
};

}
