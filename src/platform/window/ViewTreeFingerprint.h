#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {

class Window;

// What the windows show, reduced to a number, so that a screen draws only when it changed.
//
// It covers each view that can show (not hidden, not nearly transparent, and the views beneath
// it): its place in the tree and order among its siblings, its bounds, centre and transform, its
// alpha, background and clipping, and its layer's corners and border. What a view draws of its own
// (a label's text, an image) it marks with setNeedsDisplay; a take reports those marks and clears
// them. Lay the windows out first: a pending layout is a change still to come.
class ViewTreeFingerprint {
public:
    struct Take {
        uint64_t digest { 0 };
        bool marked { false }; // a view that shows asked to be drawn again
    };
    static Take take(const std::vector<std::shared_ptr<Window>>& windows);
};

}
