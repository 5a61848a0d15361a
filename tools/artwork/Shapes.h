/*
 * Adds shapes to cairo's current path without drawing them, sets and shades colours, and erases
 * along a path. The shape helpers start sub-paths of their own, so several can be combined before
 * one stroke or fill. The erasing helpers consume the path as an ordinary fill or stroke does.
 */
#pragma once

// Small path and colour helpers shared by the artwork's drawing code, in points.

#include "artwork/ArtworkTable.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace artwork {

constexpr double Pi = M_PI;
constexpr double Degree = Pi / 180;

// `alpha` multiplies the colour's own alpha, so a clear colour stays clear.
inline void setColour(cairo_t* cr, Rgba c, double alpha = 1)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0 * alpha);
}

// `factor` belongs in 0 to 1. Results are cut off, not rounded: 212 * 0.9 = 190.8 gives 190.
inline Rgba darker(Rgba c, double factor)
{
    return { uint8_t(c.r * factor), uint8_t(c.g * factor), uint8_t(c.b * factor), c.a };
}

// Lighter towards white by `amount` (0 none, 1 white).
inline Rgba lighter(Rgba c, double amount)
{
    // Rounds to nearest: 44 at an amount of 0.5 gives 149.5, stored as 150.
    auto mix = [&](uint8_t v) { return uint8_t(std::lround(v + (255 - v) * amount)); };
    return { mix(c.r), mix(c.g), mix(c.b), c.a };
}

inline void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // An oversized radius yields a capsule: 40 by 10 with radius 20 uses 5.
    r = std::min({ r, w / 2, h / 2 });
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -90 * Degree, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, 90 * Degree);
    cairo_arc(cr, x + r, y + h - r, r, 90 * Degree, 180 * Degree);
    cairo_arc(cr, x + r, y + r, r, 180 * Degree, 270 * Degree);
    cairo_close_path(cr);
}

// A rectangle with its top corners (top) or its bottom corners (!top) rounded.
inline void halfRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r, bool top)
{
    // The radius is not limited here, so callers keep it within w / 2 and h.
    cairo_new_sub_path(cr);
    if (top) {
        cairo_move_to(cr, x, y + h);
        cairo_arc(cr, x + r, y + r, r, 180 * Degree, 270 * Degree);
        cairo_arc(cr, x + w - r, y + r, r, -90 * Degree, 0);
        cairo_line_to(cr, x + w, y + h);
    } else {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w, y);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, 90 * Degree);
        cairo_arc(cr, x + r, y + h - r, r, 90 * Degree, 180 * Degree);
    }
    cairo_close_path(cr);
}

inline void circle(cairo_t* cr, double x, double y, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * Pi);
}

inline void line(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// Leaves the line open; callers wanting a closed shape call cairo_close_path next. An empty list
// adds nothing.
inline void polyline(cairo_t* cr, std::initializer_list<std::pair<double, double>> points)
{
    bool first = true;
    for (auto [x, y] : points) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
}

// Paths below erase what lies under them (on the glyph's own layer).
inline void knockOut(cairo_t* cr)
{
    // The restore brings back the operator but not the path, which the fill has consumed.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

inline void knockOutStroke(cairo_t* cr, double width)
{
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}
