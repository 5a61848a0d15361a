/*
 * Lays out a view, then walks its tree with one Painter, parents before children, and puts the
 * keyboard over a window. Pictures of views wrap this walk in a callback that ImageSurface uses
 * for a new picture or an existing one, so both are drawn alike. The cairo context is scaled
 * first, which lets painting code work in points.
 */
#include "platform/ui/Renderer.h"

#include "platform/base/AtomicFile.h"
#include "platform/gfx/ImageSurface.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <cairo.h>

namespace ui {

namespace {

// Below this alpha a view is not drawn (nor hit), as on the platform.
constexpr double MinimumVisibleAlpha = 0.01;

void drawTree(View& view, Painter& painter)
{
    // Returning here leaves out the whole subtree, whatever the subviews' own alpha.
    if (view.isHidden() || view.alpha() < MinimumVisibleAlpha)
        return;
    const Rect bounds = view.bounds();
    const double radius = view.layer().cornerRadius();
    // Drawn as a group and blended once; with alpha applied to each part instead, overlapping
    // parts would show through one another.
    const bool layer = view.alpha() < 1;
    painter.save();
    if (layer)
        painter.beginLayer();

    painter.fillRect(bounds, view.backgroundColor(), radius);
    // This save holds the clip for content and subviews and is undone before the border, which is
    // therefore not cut by it. The inner save keeps state changed by the view's draw from reaching
    // its subviews.
    painter.save();
    if (view.clipsToBounds())
        painter.clipToRect(bounds, radius);
    painter.save();
    view.draw(painter);
    painter.restore();
    for (const auto& subview : view.subviews()) {
        painter.save();
        // From the subview's coordinates to ours: around its bounds centre, through its
        // transform, to its centre.
        painter.translate(subview->center().x, subview->center().y);
        // When concat returns false, the subview and all below it are skipped.
        if (painter.concat(subview->transform())) {
            // With centre (100, 50), bounds of 40 by 20 from zero and no transform, the subview's
            // origin lands at (80, 40).
            Point middle = subview->bounds().center();
            painter.translate(-middle.x, -middle.y);
            drawTree(*subview, painter);
        }
        painter.restore();
    }
    painter.restore();
    painter.strokeRect(bounds, view.layer().borderColor(), view.layer().borderWidth(), radius);

    if (layer)
        painter.endLayer(view.alpha());
    painter.restore();
}

// A window's tree, then the keyboard over it while it is up for a text input in that window.
void drawWindowOrTree(View& view, Painter& painter)
{
    drawTree(view, painter);
    if (auto* window = dynamic_cast<Window*>(&view)) {
        Rect keyboard = Keyboard::frameIn(*window);
        if (!keyboard.isEmpty())
            Keyboard::draw(painter, keyboard);
    }
}

}

void Renderer::render(View& view, Painter& painter)
{
    view.layoutIfNeeded();
    drawWindowOrTree(view, painter);
}

std::shared_ptr<Image> Renderer::snapshot(View& view, double scale)
{
    view.layoutIfNeeded();
    return snapshot(view, view.bounds(), scale);
}

namespace {

// What a snapshot of `area` of the view draws, at `scale`.
std::function<void(cairo_t*)> snapshotPaint(View& view, Rect area, double scale)
{
    // Layout is finished before any painting starts. The returned function refers to the view
    // without owning it, so it must run while the view lives.
    view.layoutIfNeeded();
    const bool window = dynamic_cast<Window*>(&view) != nullptr;
    return [&view, area, scale, window](cairo_t* cr) {
        cairo_scale(cr, scale, scale);
        if (window) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
        }
        // Applied after the scale, so it counts in points: for an area starting at (10, 20), that
        // point of the view lands on the picture's top left at any scale.
        cairo_translate(cr, -area.minX(), -area.minY());
        Painter painter(cr);
        drawWindowOrTree(view, painter);
    };
}

}

std::shared_ptr<Image> Renderer::snapshot(View& view, Rect area, double scale)
{
    // Written as a negation so that NaN also becomes 1.
    if (!(scale > 0))
        scale = 1;
    return ImageSurface::draw(area.size, scale, snapshotPaint(view, area, scale));
}

bool Renderer::resnapshot(Image& picture, View& view, Rect area)
{
    if (picture.size() != area.size)
        return false;
    return ImageSurface::redraw(picture, snapshotPaint(view, area, picture.scale() > 0 ? picture.scale() : 1));
}

std::shared_ptr<Image> Renderer::draw(Size size, double scale, const std::function<void(Painter&)>& paint)
{
    if (!(scale > 0))
        scale = 1;
    return ImageSurface::draw(size, scale, [&](cairo_t* cr) {
        cairo_scale(cr, scale, scale);
        Painter painter(cr);
        paint(painter);
    });
}

bool Renderer::redraw(Image& picture, const std::function<void(Painter&)>& paint)
{
    const double scale = picture.scale() > 0 ? picture.scale() : 1;
    return ImageSurface::redraw(picture, [&](cairo_t* cr) {
        cairo_scale(cr, scale, scale);
        Painter painter(cr);
        paint(painter);
    });
}

Rect Renderer::visibleBounds(const View& view)
{
    const Rect bounds = view.bounds();
    auto window = view.window();
    if (!window || window.get() == &view)
        return bounds;
    // The window's bounds in the view's own coordinates: a view 2000 high, moved up by 300 in a
    // window 800 high, shows 300 to 1100. The result can serve as the area of a snapshot.
    const Rect shown = view.convertRectFrom(window->bounds(), window.get());
    return bounds.intersection(shown);
}

bool renderToPNG(View& view, const std::filesystem::path& path, double scale)
{
    auto image = Renderer::snapshot(view, scale);
    std::string png = image->pngData();
    // Checked before writing, so a failed encoding leaves a file already at the path as it was.
    if (png.empty())
        return false;
    return base::AtomicFile::write(path, png);
}

}
