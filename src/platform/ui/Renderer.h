#pragma once

#include "platform/gfx/Image.h"

#include <filesystem>
#include <memory>

namespace ui {

class Painter;
class View;

// Draws view trees with Cairo. Each view, unless hidden or (nearly) transparent, is drawn in its
// own coordinates: its background colour filling its bounds (rounded by the layer's corner
// radius), then its own content (View::draw), clipped to the rounded bounds when it clips, then
// its subviews back to front, then its layer's border on top; a view with an alpha below 1 is
// composited as one layer with that alpha. Pending layout is done first, as the screen would.
class Renderer {
public:
    // Draws the view's tree with the painter's origin at the view's bounds origin.
    static void render(View& view, Painter& painter);
    // What the view shows within its bounds, as a picture of its bounds size at `scale`; a
    // window is drawn over black, as on the screen, other views over transparency.
    static std::shared_ptr<Image> snapshot(View& view, double scale = 1.0);
};

// Writes the snapshot of a view or window as a PNG file (written whole or not at all). False
// when the view has no area or the file cannot be written.
bool renderToPNG(View& view, const std::filesystem::path& path, double scale = 1.0);

}
