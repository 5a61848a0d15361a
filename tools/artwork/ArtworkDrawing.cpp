/*
 * Paints an artwork entry onto a cairo context, with the origin at the entry's top left corner and
 * y growing downwards. draw saves the context, picks the drawing by e.art and restores the context
 * afterwards; the helpers rely on this, since they leave line widths, caps and colours changed.
 * Positions come from the entry's width and height, mixed with fixed sizes where a figure has a
 * set scale. Text goes through textLayout, measureText and drawText, which shrinks a line until it
 * fits its box. Scattered details take their numbers from Random, seeded with a string of the
 * entry, so they repeat from run to run.
 */
#include "artwork/ArtworkDrawing.h"
#include "artwork/Shapes.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artwork {

namespace {

// A deterministic generator, so the same picture comes out of every build.
struct Random {
    uint64_t state;
    // The seed is hashed byte by byte, xor first and then a multiply that wraps at 64 bits.
    // Reading the bytes as unsigned char keeps those above 127 from being sign-extended, which
    // would make the result depend on the platform.
    explicit Random(const std::string& seed)
        : state(14695981039346656037ull)
    {
        for (unsigned char c : seed)
            state = (state ^ c) * 1099511628211ull;
        // The shifts and xors in next() can never leave a zero state, so one bit is forced on.
        state |= 1;
    }
    double next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Dropping 11 bits leaves 53, as many as a double holds exactly, and the divisor is 2 to
        // the power 53. The result is therefore at least 0 and always below 1.
        return double(state >> 11) / 9007199254740992.0;
    }
};

void fillAll(cairo_t* cr, const Entry& e, Rgba colour)
{
    setColour(cr, colour);
    cairo_rectangle(cr, 0, 0, e.width, e.height);
    cairo_fill(cr);
}

void verticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgba top, Rgba bottom)
{
    // The gradient's axis is in the same coordinates as the rectangle, so the top colour falls on
    // y and the bottom colour on y + h wherever the box lies.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0, top.a / 255.0);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0, bottom.a / 255.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the local one.
    cairo_pattern_destroy(p);
}

// An entry without a positive glyphSide gets a glyph as large as its shorter side.
double glyphSide(const Entry& e)
{
    return e.glyphSide > 0 ? e.glyphSide : std::min(e.width, e.height);
}

void centredGlyph(cairo_t* cr, const Entry& e, Rgba ink)
{
    const double side = glyphSide(e);
    setColour(cr, ink);
    // The last argument stays at 2 for sides of 12 and more and grows for smaller ones: a side of
    // 8 gives 3.
    drawGlyph(cr, e.glyph, (e.width - side) / 2, (e.height - side) / 2, side, std::max(2.0, 24 / side));
}

// The ground of the first-run pages: warm white, a shade deeper at the foot, with two gentle
// waves of the page's colour along the bottom.
void guideGround(cairo_t* cr, const Entry& e)
{
    verticalGradient(cr, 0, 0, e.width, e.height, { 253, 252, 250 }, { 244, 241, 237 });
    for (int wave = 0; wave < 2; ++wave) {
        // The waves start 70 and 44 above the foot. The first has its control points 26 above and
        // 24 below its base, the second 10 below and 16 above, so they bend in opposite
        // directions. Where both cover the ground the tint is laid on twice.
        const double base = e.height - 70 + wave * 26;
        setColour(cr, e.ink, 0.05);
        cairo_move_to(cr, 0, base);
        cairo_curve_to(cr, e.width * 0.3, base - 26 + wave * 36, e.width * 0.7, base + 24 - wave * 40, e.width, base - 6);
        cairo_line_to(cr, e.width, e.height);
        cairo_line_to(cr, 0, e.height);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void drawGuidePage(cairo_t* cr, const Entry& e)
{
    guideGround(cr, e);
    const double cx = e.width / 2;
    const double cy = e.height * 0.38;
    // Soft rings behind the picture and a few small dots round it, in the page's colour.
    setColour(cr, e.ink, 0.06);
    // The discs go from large to small, each painted over the last, so only the rims of the two
    // tinted ones stay visible round the white one.
    circle(cr, cx, cy, 112);
    cairo_fill(cr);
    setColour(cr, e.ink, 0.09);
    circle(cr, cx, cy, 84);
    cairo_fill(cr);
    setColour(cr, White);
    circle(cr, cx, cy, 64);
    cairo_fill(cr);
    Random random(e.text);
    // Each dot takes four numbers in a fixed order: angle, distance, opacity, radius. Adding or
    // moving a call to next() changes all the dots that follow.
    for (int i = 0; i < 7; ++i) {
        // Round the upper part of the rings only, clear of the text below.
        double angle = (150 + random.next() * 240) * Degree;
        // With y downwards, 270 degrees is straight up, and the range of 150 to 390 ends 30
        // degrees below the horizontal on either side. At the largest distance of 150 a dot's
        // centre is at most 75 below cy, well above the text at cy + 140.
        double distance = 124 + random.next() * 26;
        setColour(cr, e.ink, 0.18 + random.next() * 0.2);
        circle(cr, cx + distance * std::cos(angle), cy + distance * std::sin(angle), 2 + random.next() * 3);
        cairo_fill(cr);
    }
    setColour(cr, e.ink);
    // A square of 84 has a half diagonal of about 59.4, so the whole glyph box fits inside the
    // white disc of radius 64.
    const double side = 84;
    drawGlyph(cr, e.glyph, cx - side / 2, cy - side / 2, side, 1.2);

    const double textTop = cy + 140;
    drawText(cr, e.text, 20, textTop, e.width - 40, 40, 26, TextWeight::Bold, { 51, 51, 51 });
    setColour(cr, e.ink);
    roundedRect(cr, cx - 18, textTop + 52, 36, 3, 1.5);
    cairo_fill(cr);
}

void drawPinchGuide(cairo_t* cr, const Entry& e)
{
    const double cx = e.width / 2;
    const double cy = e.height * 0.42;
    const double reach = 60;
    // Minus 45 degrees points up and to the right. Multiplying by side, -1 or 1, mirrors every
    // point through the centre, so one set of sums serves both fingers.
    const double dx = reach * std::cos(-45 * Degree), dy = reach * std::sin(-45 * Degree);
    setColour(cr, e.ink, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Two finger tips and the arrows they move along, away from each other.
    for (int side : { -1, 1 }) {
        // Along the diagonal the finger tip is centred 33 from the middle and its outer ring
        // reaches 51; the arrow runs from 57 to 96, which leaves a small gap between them.
        const double fx = cx + side * dx * 0.55, fy = cy + side * dy * 0.55;
        setColour(cr, e.ink, 0.9);
        circle(cr, fx, fy, 18);
        cairo_stroke(cr);
        setColour(cr, e.ink, 0.85);
        circle(cr, fx, fy, 11);
        cairo_fill(cr);
        const double ax = cx + side * dx * 1.6, ay = cy + side * dy * 1.6;
        const double bx = cx + side * dx * 0.95, by = cy + side * dy * 0.95;
        line(cr, bx, by, ax, ay);
        // The unit vector along the arrow places the head: its two ends lie 10 back from the tip
        // and 8 to either side. The arrow is always 39 long, so the division is never by zero.
        const double ux = (ax - bx) / std::hypot(ax - bx, ay - by), uy = (ay - by) / std::hypot(ax - bx, ay - by);
        polyline(cr, { { ax - ux * 10 - uy * 8, ay - uy * 10 + ux * 8 }, { ax, ay }, { ax - ux * 10 + uy * 8, ay - uy * 10 - ux * 8 } });
        cairo_stroke(cr);
    }
    // Small and large letters either side: the text grows as the fingers part.
    drawText(cr, "A", cx - 120, cy + 78, 40, 40, 18, TextWeight::Regular, e.ink);
    drawText(cr, "A", cx + 78, cy + 70, 44, 48, 34, TextWeight::Regular, e.ink);
    drawText(cr, e.text, 20, cy + 140, e.width - 40, 34, 20, TextWeight::Bold, e.ink);
}

void drawQrCard(cairo_t* cr, const Entry& e)
{
    setColour(cr, e.ground);
    roundedRect(cr, 0, 0, e.width, e.height, 12);
    cairo_fill(cr);
    const int modules = 25;
    const double code = 200;
    // 200 over 25 modules makes a module 8 units wide.
    const double unit = code / modules;
    const double left = (e.width - code) / 2;
    const double top = 26;
    // Seeded with the entry's name, so changing the caption in e.text leaves the pattern alone.
    Random random(e.name);
    // The blocks kept free are 8 modules wide although a corner square is 7, which leaves a blank
    // strip one module wide between the square and the pattern. On the right the block starts at
    // 17 and the square at 18.
    auto inFinder = [&](int x, int y) {
        auto near = [](int v, int start) { return v >= start && v < start + 8; };
        return (near(x, 0) && near(y, 0)) || (near(x, modules - 8) && near(y, 0)) || (near(x, 0) && near(y, modules - 8));
    };
    setColour(cr, e.ink);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            if (inFinder(x, y))
                continue;
            const bool timing = (x == 6 || y == 6) && (x + y) % 2 == 0;
            // This leaves modules 9 to 15 empty both ways, 56 units across, enough for the 48 unit
            // mark and its white margin of 2 on each side.
            const bool centre = std::abs(x - modules / 2) <= 3 && std::abs(y - modules / 2) <= 3;
            if (centre)
                continue;
            // A timing module is drawn without asking for a random number, and skipped modules ask
            // for none either. Changing any of these areas therefore shifts the pattern after it.
            if (timing || random.next() < 0.48)
                cairo_rectangle(cr, left + x * unit, top + y * unit, unit, unit);
        }
    }
    cairo_fill(cr);
    for (auto [fx, fy] : { std::pair { 0, 0 }, { modules - 7, 0 }, { 0, modules - 7 } }) {
        const double x = left + fx * unit, y = top + fy * unit;
        cairo_rectangle(cr, x, y, 7 * unit, 7 * unit);
        // The negative width makes this rectangle run the opposite way round from the outer one,
        // so under cairo's default winding rule it cuts a hole. The result is a frame 56 across
        // with a hole of 40, and a solid core of 24 goes in the middle.
        cairo_rectangle(cr, x + 6 * unit, y + unit, -5 * unit, 5 * unit);
        cairo_fill(cr);
        cairo_rectangle(cr, x + 2 * unit, y + 2 * unit, 3 * unit, 3 * unit);
        cairo_fill(cr);
    }
    // The app's mark in the middle of the code.
    const double mark = 6 * unit;
    setColour(cr, White);
    roundedRect(cr, e.width / 2 - mark / 2 - 2, top + code / 2 - mark / 2 - 2, mark + 4, mark + 4, 6);
    cairo_fill(cr);
    setColour(cr, Red);
    roundedRect(cr, e.width / 2 - mark / 2, top + code / 2 - mark / 2, mark, mark, 5);
    cairo_fill(cr);
    setColour(cr, White);
    drawGlyph(cr, Glyph::Newspaper, e.width / 2 - mark * 0.35, top + code / 2 - mark * 0.35, mark * 0.7, 2.2);
    drawText(cr, e.text, 10, top + code + 18, e.width - 20, 30, 17, TextWeight::Regular, e.ink);
}

void drawSwitch(cairo_t* cr, const Entry& e, bool on)
{
    const double w = 40, h = 22;
    const double x = (e.width - w) / 2, y = (e.height - h) / 2;
    if (on) {
        setColour(cr, e.ink);
        roundedRect(cr, x, y, w, h, h / 2);
        cairo_fill(cr);
    } else {
        setColour(cr, { 238, 238, 238 });
        roundedRect(cr, x, y, w, h, h / 2);
        // The path is kept so that the same outline can be stroked after the fill.
        cairo_fill_preserve(cr);
        setColour(cr, e.ink);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // The knob is centred on the middle of the rounded end, 11 in from the left or right edge. Its
    // radius of 9 leaves a rim of 2.
    const double knobX = on ? x + w - h / 2 : x + h / 2;
    setColour(cr, Black, 0.12);
    circle(cr, knobX, y + h / 2 + 0.6, h / 2 - 1.5);
    cairo_fill(cr);
    setColour(cr, White);
    circle(cr, knobX, y + h / 2, h / 2 - 2);
    cairo_fill(cr);
}

// Parts 0 and 2 are the ends of a stack and get a half rounded shape with opposite flags; any
// other value gives a plain rectangle.
void drawGlass(cairo_t* cr, const Entry& e, int part)
{
    const double r = 6;
    auto shape = [&] {
        if (part == 0)
            halfRoundedRect(cr, 0, 0, e.width, e.height, r, true);
        else if (part == 2)
            halfRoundedRect(cr, 0, 0, e.width, e.height, r, false);
        else
            cairo_rectangle(cr, 0, 0, e.width, e.height);
    };
    // Filling uses up the path, which is why the shape is built a second time for the clip.
    shape();
    cairo_set_source_rgba(cr, 0.08, 0.08, 0.1, 0.55);
    cairo_fill(cr);
    // A faint sheen over the upper half of the row.
    shape();
    cairo_clip(cr);
    verticalGradient(cr, 0, 0, e.width, e.height / 2, { 255, 255, 255, 22 }, { 255, 255, 255, 0 });
    // This drops every clip on the context, not just the one set here. A clip set by the caller
    // comes back with the restore in draw.
    cairo_reset_clip(cr);
}

void drawPlaceholder(cairo_t* cr, const Entry& e)
{
    fillAll(cr, e, { 238, 238, 238 });
    // The glyph takes 46 percent of the shorter side but never more than 64: a 100 × 80 entry gets
    // 36.8, and from about 139 upwards the limit applies.
    const double side = std::min(64.0, std::min(e.width, e.height) * 0.46);
    setColour(cr, { 208, 208, 208 });
    drawGlyph(cr, Glyph::Newspaper, (e.width - side) / 2, (e.height - side) / 2, side, std::max(1.6, 24 / side));
}

void drawAvatar(cairo_t* cr, const Entry& e)
{
    const double s = std::min(e.width, e.height);
    const double cx = e.width / 2, cy = e.height / 2;
    // The disc becomes the clip, so the plain paint fills only the circle and the shoulders are
    // cut off along its edge.
    circle(cr, cx, cy, s / 2);
    cairo_clip(cr);
    setColour(cr, { 222, 222, 222 });
    cairo_paint(cr);
    setColour(cr, { 250, 250, 250 });
    circle(cr, cx, cy - s * 0.1, s * 0.19);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    // The shoulders are the upper half of a circle centred on the disc's lowest point. For a side
    // of 100 the head ends 9 below the centre and the shoulders begin at 16, which leaves a gap of
    // 7.
    cairo_arc(cr, cx, cy + s * 0.5, s * 0.34, 180 * Degree, 360 * Degree);
    cairo_fill(cr);
    cairo_reset_clip(cr);
}

void drawAddTile(cairo_t* cr, const Entry& e)
{
    const double radius = std::min(e.width, e.height) * 0.12;
    setColour(cr, e.ink);
    cairo_set_line_width(cr, 1);
    const double dash[] = { 4, 3 };
    cairo_set_dash(cr, dash, 2, 0);
    // Set in by 1, the line of width 1 covers 0.5 to 1.5 and is not cut off at the picture's edge.
    roundedRect(cr, 1, 1, e.width - 2, e.height - 2, radius);
    cairo_stroke(cr);
    // The dashes must be off before the plus is drawn, or its strokes could come out broken as
    // well.
    cairo_set_dash(cr, nullptr, 0, 0);
    const double side = std::min(e.width, e.height) * 0.5;
    drawGlyph(cr, Glyph::Plus, (e.width - side) / 2, (e.height - side) / 2, side, std::max(2.0, 24 / side));
}

void drawSpinner(cairo_t* cr, const Entry& e)
{
    // A faint track and a quarter-and-a-bit of solid ring: turned in quarter turns it spins.
    const double cx = e.width / 2, cy = e.height / 2;
    // The stroke is 3 wide and reaches 1.5 beyond the radius, so a margin of 1.5 remains to the
    // edge.
    const double r = std::min(e.width, e.height) / 2 - 3;
    cairo_set_line_width(cr, 3);
    setColour(cr, e.ink, 0.15);
    circle(cr, cx, cy, r);
    cairo_stroke(cr);
    setColour(cr, e.ink);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, -90 * Degree, 20 * Degree);
    cairo_stroke(cr);
}

void drawPullArrow(cairo_t* cr, const Entry& e)
{
    const double cx = e.width / 2;
    setColour(cr, e.ink);
    cairo_set_line_width(cr, 2);
    line(cr, cx, 4, cx, e.height - 5);
    // The head shares its tip with the end of the shaft and joins the same path, so one stroke
    // draws both. Its sides go 7 out and 7 up, an angle of 45 degrees.
    polyline(cr, { { cx - 7, e.height - 12 }, { cx, e.height - 5 }, { cx + 7, e.height - 12 } });
    cairo_stroke(cr);
}

// The empty-list figure: a little reader peeking out of an empty tray.
void drawNobody(cairo_t* cr, const Entry& e)
{
    // The figure is drawn on a 100 × 100 board that is scaled to the shorter side and centred.
    // Line widths scale along with it: at a side of 50 the 3 becomes 1.5.
    const double s = std::min(e.width, e.height) / 100;
    cairo_save(cr);
    // The figure is built in a layer of its own, so knockOut acts on the figure and not on what
    // the surface already holds.
    cairo_push_group(cr);
    cairo_translate(cr, (e.width - 100 * s) / 2, (e.height - 100 * s) / 2);
    cairo_scale(cr, s, s);
    setColour(cr, e.ink);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    circle(cr, 50, 34, 11);
    cairo_stroke(cr);
    circle(cr, 46, 33, 1.8);
    circle(cr, 54, 33, 1.8);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    // The arc peaks at y 50 and ends at about 63, below the tray's rim at 58, so its open ends are
    // covered by the tray.
    cairo_arc(cr, 50, 70, 20, 200 * Degree, 340 * Degree);
    cairo_stroke(cr);
    // The tray in front hides the body below its rim.
    polyline(cr, { { 14, 58 }, { 86, 58 }, { 80, 84 }, { 20, 84 } });
    cairo_close_path(cr);
    knockOut(cr);
    polyline(cr, { { 14, 58 }, { 86, 58 }, { 80, 84 }, { 20, 84 } });
    cairo_close_path(cr);
    line(cr, 40, 70, 60, 70);
    cairo_stroke(cr);
    // Ending the group also undoes the translate and scale made inside it, so the finished layer
    // is painted in the entry's own coordinates.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

void drawProgressStrip(cairo_t* cr, const Entry& e)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, e.width, 0);
    const Rgba c = e.ink;
    // The end stops keep the ink's red, green and blue and only drop the opacity, so the strip
    // fades without shifting towards another colour. In a strip 200 wide, x = 50 is half opaque
    // and x = 100 fully; the ink's own alpha is not used.
    cairo_pattern_add_color_stop_rgba(p, 0, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, c.r / 255.0, c.g / 255.0, c.b / 255.0, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, e.width, e.height);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void drawHeader(cairo_t* cr, const Entry& e)
{
    // The axis leans to the right, so the shading runs diagonally. Past its ends the end colours
    // simply continue, and paint covers the whole surface within the clip.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, e.width * 0.4, e.height);
    const Rgba top = lighter(e.ground, 0.08), bottom = darker(e.ground, 0.72);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // x and y are fractions of the entry's size while r is a fixed length. A y of 1.05 puts the
    // centre below the foot, so only the upper part of that disc can show.
    const struct {
        double x, y, r, alpha;
    } rings[] = { { 0.08, 0.95, 70, 0.07 }, { 0.92, 0.1, 90, 0.06 }, { 0.78, 1.05, 46, 0.08 }, { 0.25, 0.05, 30, 0.06 } };
    for (auto ring : rings) {
        setColour(cr, White, ring.alpha);
        circle(cr, e.width * ring.x, e.height * ring.y, ring.r);
        cairo_fill(cr);
    }
}

// Each half is rounded at its outer end and cut at a slant at its inner one. Both slants move 10
// to the left from top to bottom, so they are parallel: with the two pictures edge to edge, the
// gap is 3 + 13 at the top and 13 + 3 at the bottom, 16 all the way down.
void drawVoteBar(cairo_t* cr, const Entry& e, bool left)
{
    const double top = 3, bottom = e.height - 3, r = 3;
    setColour(cr, e.ink);
    cairo_new_sub_path(cr);
    if (left) {
        cairo_arc(cr, r, top + r, r, 180 * Degree, 270 * Degree);
        cairo_line_to(cr, e.width - 3, top);
        cairo_line_to(cr, e.width - 13, bottom);
        cairo_arc(cr, r, bottom - r, r, 90 * Degree, 180 * Degree);
    } else {
        cairo_move_to(cr, 13, top);
        cairo_arc(cr, e.width - r, top + r, r, 270 * Degree, 360 * Degree);
        cairo_arc(cr, e.width - r, bottom - r, r, 0, 90 * Degree);
        cairo_line_to(cr, 3, bottom);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The caller owns the returned layout and must release it with g_object_unref.
PangoLayout* textLayout(cairo_t* cr, const std::string& text, double size, TextWeight weight)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "Noto Sans CJK SC");
    pango_font_description_set_weight(font, weight == TextWeight::Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in drawing units rather than points, so the font resolution does not
    // change it.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description, so this one can be freed at once.
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    return layout;
}

double measureText(cairo_t* cr, const std::string& text, double size, TextWeight weight)
{
    PangoLayout* layout = textLayout(cr, text, size, weight);
    PangoRectangle logical {};
    // The logical extents are used, not the inked ones, so spaces and side bearings count towards
    // the width. Pango measures in fractions of a unit, hence the division by PANGO_SCALE.
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return logical.width / double(PANGO_SCALE);
}

void drawLogo(cairo_t* cr, const Entry& e)
{
    // The mark and the name side by side, centred together.
    const double mark = 26, gap = 6, size = 19;
    // The text gets at most what the mark and the gap leave. In an entry 120 wide, a text of 80
    // puts the left edge at 4; a text of 100 is held to 88, the left edge becomes 0 and drawText
    // shrinks the letters.
    const double textWidth = std::min(e.width - mark - gap, measureText(cr, e.text, size, TextWeight::Bold));
    const double left = (e.width - mark - gap - textWidth) / 2;
    const double top = (e.height - mark) / 2;
    setColour(cr, e.ink);
    roundedRect(cr, left, top, mark, mark, 6);
    cairo_fill(cr);
    setColour(cr, White);
    drawGlyph(cr, Glyph::Newspaper, left + 4, top + 4, mark - 8, 2.2);
    drawText(cr, e.text, left + mark + gap, 0, textWidth, e.height, size, TextWeight::Bold, e.ink);
}

void drawAppIcon(cairo_t* cr, const Entry& e)
{
    const double s = std::min(e.width, e.height);
    roundedRect(cr, 0, 0, s, s, s * 0.22);
    // The rounded square serves as the clip for the gradient only. It is lifted before the glyph,
    // which sits a fifth of the side in from each edge.
    cairo_clip(cr);
    verticalGradient(cr, 0, 0, s, s, lighter(e.ground, 0.12), darker(e.ground, 0.82));
    cairo_reset_clip(cr);
    setColour(cr, e.ink);
    drawGlyph(cr, Glyph::Newspaper, s * 0.2, s * 0.2, s * 0.6, 1.6);
}

}

void drawText(cairo_t* cr, const std::string& text, double x, double y, double width, double height, double size,
    TextWeight weight, Rgba colour, TextAlign align)
{
    if (text.empty())
        return;
    // Each pass takes off 5 percent and measures again, so 20 goes to 19 and then 18.05. The loop
    // gives up once the size is 6 or less; a text still too wide then spills over, evenly on both
    // sides when centred.
    while (size > 6 && measureText(cr, text, size, weight) > width)
        size *= 0.95;
    PangoLayout* layout = textLayout(cr, text, size, weight);
    PangoRectangle logical {};
    pango_layout_get_extents(layout, nullptr, &logical);
    const double w = logical.width / double(PANGO_SCALE);
    const double h = logical.height / double(PANGO_SCALE);
    setColour(cr, colour);
    // Pango draws from the top left corner of the layout, so the centring is worked out here from
    // the logical size. Vertical centring applies to every alignment.
    cairo_move_to(cr, align == TextAlign::Centre ? x + (width - w) / 2 : x, y + (height - h) / 2);
    pango_cairo_show_layout(cr, layout);
    // The move above leaves a current point behind; without clearing it, an arc drawn next would
    // be joined to it by a line.
    cairo_new_path(cr);
    g_object_unref(layout);
}

void draw(cairo_t* cr, const Entry& e)
{
    // Colour, line width, caps, dashes and clip set by one drawing end at the matching restore.
    // The path is not part of the saved state, so a drawing has to use up or clear its own.
    cairo_save(cr);
    switch (e.art) {
    case Art::Glyph:
        centredGlyph(cr, e, e.ink);
        break;
    case Art::GlyphOnDisc:
        setColour(cr, e.ground);
        circle(cr, e.width / 2, e.height / 2, std::min(e.width, e.height) / 2);
        cairo_fill(cr);
        centredGlyph(cr, e, e.ink);
        break;
    case Art::GlyphInRing:
        setColour(cr, e.ink);
        cairo_set_line_width(cr, 1.5);
        // The ring's radius is 3 short of the half side, and the glyph inside is cut to 90 percent
        // of its usual side.
        circle(cr, e.width / 2, e.height / 2, std::min(e.width, e.height) / 2 - 3);
        cairo_stroke(cr);
        {
            const double side = glyphSide(e) * 0.9;
            drawGlyph(cr, e.glyph, (e.width - side) / 2, (e.height - side) / 2, side, 2);
        }
        break;
    case Art::GlyphOnFill:
        fillAll(cr, e, e.ground);
        setColour(cr, Line);
        // A hairline of half a unit along the top edge, one pixel when the picture is drawn at
        // double scale.
        cairo_rectangle(cr, 0, 0, e.width, 0.5);
        cairo_fill(cr);
        centredGlyph(cr, e, e.ink);
        break;
    case Art::Fill:
        fillAll(cr, e, e.ground);
        break;
    case Art::Bar:
        fillAll(cr, e, e.ground);
        setColour(cr, e.ink);
        cairo_rectangle(cr, 0, e.height - 0.5, e.width, 0.5);
        cairo_fill(cr);
        break;
    case Art::FadeDown:
    case Art::FadeRight: {
        const bool down = e.art == Art::FadeDown;
        // The axis runs down or to the right, depending on the case. The fade starts fully clear
        // and ends at the ink's own alpha, so a translucent ink never becomes solid.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, down ? 0 : e.width, down ? e.height : 0);
        const Rgba c = e.ink;
        cairo_pattern_add_color_stop_rgba(p, 0, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        break;
    }
    case Art::Gradient:
        verticalGradient(cr, 0, 0, e.width, e.height, lighter(e.ground, 0.06), darker(e.ground, 0.86));
        setColour(cr, White, 0.16);
        cairo_rectangle(cr, 0, 0, e.width, 0.5);
        cairo_fill(cr);
        break;
    case Art::Logo:
        drawLogo(cr, e);
        break;
    case Art::AppIcon:
        drawAppIcon(cr, e);
        break;
    case Art::Pill:
        setColour(cr, e.ground);
        roundedRect(cr, 0, 0, e.width, e.height, e.height / 2);
        cairo_fill(cr);
        // The text keeps half the height clear at each end, where the pill is rounded: in a 100 ×
        // 30 pill it starts at 15 and may be 70 wide.
        drawText(cr, e.text, e.height / 2, 0, e.width - e.height, e.height, 15, TextWeight::Bold, e.ink);
        break;
    case Art::GuidePage:
        drawGuidePage(cr, e);
        break;
    case Art::GuideGround:
        guideGround(cr, e);
        break;
    case Art::PinchGuide:
        drawPinchGuide(cr, e);
        break;
    case Art::SwitchOn:
    case Art::SwitchOff:
        drawSwitch(cr, e, e.art == Art::SwitchOn);
        break;
    case Art::GlassTop:
        drawGlass(cr, e, 0);
        break;
    case Art::GlassMiddle:
        drawGlass(cr, e, 1);
        break;
    case Art::GlassBottom:
        drawGlass(cr, e, 2);
        break;
    case Art::Knob: {
        const double s = std::min(e.width, e.height);
        setColour(cr, Black, 0.16);
        // The shadow is moved down by 0.5 and is smaller by the same amount, so it just touches
        // the lower edge: for a side of 20 it is centred at 10.5 with radius 9.5.
        circle(cr, e.width / 2, e.height / 2 + 0.5, s / 2 - 0.5);
        cairo_fill(cr);
        setColour(cr, White);
        circle(cr, e.width / 2, e.height / 2, s / 2 - 1.5);
        cairo_fill(cr);
        setColour(cr, e.ink);
        circle(cr, e.width / 2, e.height / 2, s * 0.16);
        cairo_fill(cr);
        break;
    }
    case Art::Dot:
        setColour(cr, e.ink);
        circle(cr, e.width / 2, e.height / 2, std::min(e.width, e.height) / 2);
        cairo_fill(cr);
        break;
    case Art::RingDot:
        setColour(cr, White);
        circle(cr, e.width / 2, e.height / 2, std::min(e.width, e.height) / 2);
        cairo_fill(cr);
        setColour(cr, e.ink);
        // The smaller disc leaves a white rim of 1.5 round the ink.
        circle(cr, e.width / 2, e.height / 2, std::min(e.width, e.height) / 2 - 1.5);
        cairo_fill(cr);
        break;
    case Art::Track:
        fillAll(cr, e, e.ink);
        break;
    case Art::RadioOn:
    case Art::RadioOff: {
        const double s = std::min(e.width, e.height);
        setColour(cr, e.ink);
        cairo_set_line_width(cr, 1.5);
        circle(cr, e.width / 2, e.height / 2, s / 2 - 1.5);
        cairo_stroke(cr);
        // The two states share the ring, so the outline does not move when one picture replaces
        // the other; only the dot is added.
        if (e.art == Art::RadioOn) {
            circle(cr, e.width / 2, e.height / 2, s * 0.24);
            cairo_fill(cr);
        }
        break;
    }
    case Art::CheckOff: {
        const double s = std::min(e.width, e.height);
        setColour(cr, Black, 0.25);
        circle(cr, e.width / 2, e.height / 2, s / 2 - 1);
        cairo_fill(cr);
        setColour(cr, e.ink);
        cairo_set_line_width(cr, 1.5);
        // The stroke is 1.5 wide, so its outer edge meets the edge of the dark disc. For a side of
        // 24 the disc has radius 11 and the stroke covers 9.5 to 11.
        circle(cr, e.width / 2, e.height / 2, s / 2 - 1.75);
        cairo_stroke(cr);
        break;
    }
    case Art::Placeholder:
        drawPlaceholder(cr, e);
        break;
    case Art::Avatar:
        drawAvatar(cr, e);
        break;
    case Art::AddTile:
        drawAddTile(cr, e);
        break;
    case Art::Spinner:
        drawSpinner(cr, e);
        break;
    case Art::PullArrow:
        drawPullArrow(cr, e);
        break;
    case Art::Nobody:
        drawNobody(cr, e);
        break;
    case Art::ProgressStrip:
        drawProgressStrip(cr, e);
        break;
    case Art::Header:
        drawHeader(cr, e);
        break;
    case Art::VoteBarLeft:
    case Art::VoteBarRight:
        drawVoteBar(cr, e, e.art == Art::VoteBarLeft);
        break;
    case Art::QrCard:
        drawQrCard(cr, e);
        break;
    case Art::Tile:
        setColour(cr, e.ground);
        // The half unit inset puts the line of width 1 exactly on the outermost unit, from 0 to 1,
        // so it is neither cut off nor smeared over two pixels.
        roundedRect(cr, 0.5, 0.5, e.width - 1, e.height - 1, 4);
        cairo_fill_preserve(cr);
        setColour(cr, e.ink);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        break;
    }
    cairo_restore(cr);
}

}
