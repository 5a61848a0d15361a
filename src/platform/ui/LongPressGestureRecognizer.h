#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// A continuous gesture: begins when the fingers have stayed down, within `allowableMovement`,
// for `minimumPressDuration` (0.5 s) on the main run loop's clock; changes as they move; ends
// when they lift.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    double minimumPressDuration() const { return m_minimumPressDuration; }
    double allowableMovement() const { return m_allowableMovement; }
    size_t numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(size_t touches) { m_touchesRequired = touches < 1 ? 1 : touches; }

protected:
    void touchesBegan(const std::vector<const Touch*>& touches) override;
    void touchesMoved(const std::vector<const Touch*>& touches) override;
    void touchesEnded(const std::vector<const Touch*>& touches) override;

private:
    double m_minimumPressDuration { 0.5 };
    double m_allowableMovement { 10 };
    size_t m_touchesRequired { 1 };
    Point m_start;
};

}
