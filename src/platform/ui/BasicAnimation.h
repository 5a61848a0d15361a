#pragma once

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/TimingFunction.h"

#include <string>
#include <variant>

namespace ui {

// A value an animation moves from or to; empty when not given.
using AnimationValue = std::variant<std::monostate, double, Point, Size, Rect, Color, AffineTransform>;

// An animation of one layer property named by its key path ("transform.scale", "opacity",
// "position"), from one value to another. The layer keeps it under its key for `duration`
// seconds and then removes it; the property itself is not changed by it.
struct BasicAnimation {
    std::string keyPath;
    AnimationValue fromValue;
    AnimationValue toValue;
    double duration { 0.25 };
    TimingFunction timing;

    bool operator==(const BasicAnimation&) const = default;
};

}
