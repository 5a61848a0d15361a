/*
 * Describes a rectangle with two rounded corners as a list of moves, lines and arcs, then replays
 * that list in cairo to fill and edge it. Each arc is stored by its corner and end point, and draw
 * works out the centre and angles from the point before it.
 */
#include "Views/ArcLine.h"

#include "platform/gfx/Painter.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

// The outline runs clockwise on the screen, which draw relies on for its arcs. The radius is not
// limited here: beyond half the width or the full height the edges would run back over themselves.
ArcLine::Path ArcLine::pathwithFrame_withRadius(ui::Rect rect, double r) const
{
    using Kind = PathElement::Kind;
    const double x = rect.minX(), y = rect.minY(), w = rect.size.width, h = rect.size.height;
    auto move = [](ui::Point p) { return PathElement { Kind::Move, p, {}, 0 }; };
    auto line = [](ui::Point p) { return PathElement { Kind::Line, p, {}, 0 }; };
    auto arc = [r](ui::Point corner, ui::Point to) { return PathElement { Kind::Arc, to, corner, r }; };
    const PathElement close { Kind::Close, {}, {}, 0 };
    if (m_isCornerUpper) {
        return { move({ x + r, y }), line({ x + w - r, y }), arc({ x + w, y }, { x + w, y + r }), line({ x + w, y + h }),
            line({ x, y + h }), line({ x, y + r }), arc({ x, y }, { x + r, y }), close };
    }
    return { move({ x, y }), line({ x + w, y }), line({ x + w, y + h - r }), arc({ x + w, y + h }, { x + w - r, y + h }),
        line({ x + r, y + h }), arc({ x, y + h }, { x, y + h - r }), line({ x, y }), close };
}

void ArcLine::draw(ui::Painter& painter)
{
    cairo_t* cr = painter.cairo();
    cairo_new_path(cr);
    ui::Point last;
    for (const PathElement& element : pathwithFrame_withRadius(bounds(), m_radius)) {
        switch (element.kind) {
        case PathElement::Kind::Move:
            cairo_move_to(cr, element.to.x, element.to.y);
            break;
        case PathElement::Kind::Line:
            cairo_line_to(cr, element.to.x, element.to.y);
            break;
        case PathElement::Kind::Arc: {
            // A quarter circle touching both sides of the corner, clockwise on the screen.
            const ui::Point centre { last.x + element.to.x - element.corner.x, last.y + element.to.y - element.corner.y };
            // For a corner at (100, 0) between (93, 0) and (100, 7) the centre is (93, 7), and the
            // arc runs from -90° to 0°.
            const double from = std::atan2(last.y - centre.y, last.x - centre.x);
            double to = std::atan2(element.to.y - centre.y, element.to.x - centre.x);
            // atan2 jumps from π to -π. The top left arc starts at π and ends at -π/2, which
            // becomes 3π/2 so that the angle keeps growing.
            if (to < from)
                to += 2 * std::numbers::pi;
            cairo_arc(cr, centre.x, centre.y, element.radius, from, to);
            break;
        }
        case PathElement::Kind::Close:
            cairo_close_path(cr);
            break;
        }
        // Close has no point of its own; the other kinds leave the point where a following arc
        // starts.
        if (element.kind != PathElement::Kind::Close)
            last = element.to;
    }
    cairo_set_source_rgba(cr, m_fillColor.red, m_fillColor.green, m_fillColor.blue, m_fillColor.alpha);
    // Keeps the path for the stroke, which is drawn second so that the fill does not cover the
    // edge.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, m_borderColor.red, m_borderColor.green, m_borderColor.blue, m_borderColor.alpha);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}
