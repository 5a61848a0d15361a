#pragma once

#include "artwork/ArtworkTable.h"

#include <cairo.h>

namespace artwork {

// Draws the row's picture into the context, in points: the context's user space runs from
// (0, 0) to (width, height) of the row, whatever its pixels per point.
void draw(cairo_t* cr, const Entry& entry);

// Draws the glyph in the square box at (x, y) of side `side`, stroked `stroke` units wide on
// its 24-unit grid, in the source colour already set.
void drawGlyph(cairo_t* cr, Glyph glyph, double x, double y, double side, double stroke);

enum class TextWeight { Regular, Bold };
enum class TextAlign { Centre, Left };

// One line of text centred vertically in the rectangle, shrunk until it fits its width.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double width, double height, double size,
    TextWeight weight, Rgba colour, TextAlign align = TextAlign::Centre);

}
