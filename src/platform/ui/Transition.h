#pragma once

#include "platform/ui/TimingFunction.h"

#include <string>

namespace ui {

// Types and sides of layer transitions. The type is a free text, so that any name a caller
// asks for (also one the renderer does not know) is kept as given.
inline constexpr const char* TransitionFade = "fade";
inline constexpr const char* TransitionMoveIn = "moveIn";
inline constexpr const char* TransitionPush = "push";
inline constexpr const char* TransitionReveal = "reveal";
inline constexpr const char* TransitionFromRight = "fromRight";
inline constexpr const char* TransitionFromLeft = "fromLeft";
inline constexpr const char* TransitionFromTop = "fromTop";
inline constexpr const char* TransitionFromBottom = "fromBottom";

// A change of a layer's whole content shown as one animated step: the new content fades in,
// moves in over the old one, or pushes it out, from a side.
struct Transition {
    std::string type { TransitionFade };
    std::string subtype; // a side, or empty
    double duration { 0.25 };
    TimingFunction timing;

    bool operator==(const Transition&) const = default;
};

}
