#pragma once

#include <functional>
#include <string>

namespace ui {

class View;

// A view turned over like a card to show new content: the changes apply at once, and the view's
// layer gets a transition of type "flip" from the given side, which the animation observer is
// told of with its duration.
class FlipTransition {
public:
    static constexpr const char* type = "flip";
    enum class Side { FromLeft, FromRight };

    // Adds the transition under `key` (replacing one under the same key) and runs `changes`.
    static void flip(View& view, Side side, double duration, const std::function<void()>& changes, const std::string& key = "animation");
};

}
