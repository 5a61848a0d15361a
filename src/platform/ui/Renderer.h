#pragma once

#include "platform/gfx/Image.h"

#include <filesystem>
#include <functional>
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
    // The same for the part `area` of the view's bounds (in its own coordinates): a picture of
    // the area's size, drawn straight into the picture's own pixels.
    static std::shared_ptr<Image> snapshot(View& view, Rect area, double scale);
    // Draws such a picture of the area again in the picture's own pixels, at its scale: false,
    // with nothing drawn, when the picture has no pixels or is not of the area's size.
    static bool resnapshot(Image& picture, View& view, Rect area);
    // A transparent picture of `size` points at `scale`, drawn by `paint` in points (origin at its
    // top left) straight into the picture's own pixels.
    static std::shared_ptr<Image> draw(Size size, double scale, const std::function<void(Painter&)>& paint);
    // Draws a picture `draw` made again, in its own pixels (made transparent first), at its size
    // and scale: no new pixels, for a picture drawn over and over that no one else looks at
    // meanwhile. False, with `paint` not called, for a picture without pixels.
    static bool redraw(Image& picture, const std::function<void(Painter&)>& paint);
    // The part of the view's bounds that its window shows (the whole of its bounds when it is in
    // no window): what the screen shows of a view taller than the screen.
    static Rect visibleBounds(const View& view);
};

// Writes the snapshot of a view or window as a PNG file (written whole or not at all). False
// when the view has no area or the file cannot be written.
bool renderToPNG(View& view, const std::filesystem::path& path, double scale = 1.0);

}
