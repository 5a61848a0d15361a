#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

enum SwipeDirection : unsigned {
    SwipeDirectionRight = 1 << 0,
    SwipeDirectionLeft = 1 << 1,
    SwipeDirectionUp = 1 << 2,
    SwipeDirectionDown = 1 << 3,
};

// A discrete gesture: the fingers travel 50 pt in one of the allowed directions (right by
// default) within 0.5 s of touching down, straying sideways by less than half that distance.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    unsigned direction() const { return m_direction; }
    void setDirection(unsigned direction) { m_direction = direction; }
    size_t numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(size_t touches) { m_touchesRequired = touches < 1 ? 1 : touches; }

    static constexpr double minimumDistance = 50;
    static constexpr double maximumDuration = 0.5;

protected:
    void touchesBegan(const std::vector<const Touch*>& touches) override;
    void touchesMoved(const std::vector<const Touch*>& touches) override;
    void touchesEnded(const std::vector<const Touch*>& touches) override;

private:
    unsigned m_direction { SwipeDirectionRight };
    size_t m_touchesRequired { 1 };
    Point m_start;
};

}
