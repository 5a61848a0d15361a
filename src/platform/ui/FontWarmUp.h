#pragma once

#include <memory>
#include <vector>

namespace ui {

class View;

// Draws the text of view trees again after the fonts were let go (PangoText::releaseFonts), a
// view at a time: each view's own content (not its subviews, nor pictures) is drawn alone into a
// scratch picture, clipped to what of it shows, at the screen's scale, so that its text is laid out
// and its glyphs drawn in the fonts loaded again and kept for the frames that follow. The work
// goes in steps of a time budget, so that none holds the main thread past a frame.
//
//     FontWarmUp warmUp({ window });
//     while (warmUp.step(0.006)) { /* a turn of the main loop later */ }
class FontWarmUp {
public:
    // The trees under `roots`, the first one first, each in the order it is drawn.
    explicit FontWarmUp(const std::vector<std::shared_ptr<View>>& roots);
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Draws views until `budgetSeconds` of real time passed, at least one; true while views are
    // left. Views gone or hidden meanwhile are passed over.
    bool step(double budgetSeconds);

private:
    std::vector<std::weak_ptr<View>> m_pending; // taken from the back
    struct Scratch;
    std::unique_ptr<Scratch> m_scratch; // made at the first view drawn
};

}
