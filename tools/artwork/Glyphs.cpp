/*
 * Draws an icon from hard-coded outlines on a grid 24 units square, with y growing downwards, in
 * whatever source colour or pattern the caller has set. drawGlyph opens a separate layer, maps the
 * grid onto the requested square, hands over to the big switch in glyphPath and paints the
 * finished layer back. The small shape helpers only add to the current path; the switch decides
 * whether that path is stroked, filled or used to erase. Stroking and filling both consume the
 * path, so a shape needed twice is built twice.
 */
#include "artwork/ArtworkDrawing.h"
#include "artwork/Shapes.h"

#include <cmath>

namespace artwork {

namespace {

// The speech bubble of the comment glyphs: a rounded box (3, 4)-(21, 17) with a tail.
void bubble(cairo_t* cr, double x0 = 3, double y0 = 4, double x1 = 21, double y1 = 17)
{
    // The corner radius and the tail's width are fixed while the tail's place scales with the box,
    // so a box narrower than about 11 units would push the tail into the left corner. For the
    // default box the tail starts at 3 + 18 * 0.28 = 8.04 and its tip lies at (7.04, 21), four
    // units below the box.
    const double r = 3;
    const double tail = x0 + (x1 - x0) * 0.28;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -90 * Degree, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, 90 * Degree);
    // Runs right to left along the bottom edge, out to the tip and back. cairo_arc adds the
    // straight edge from the tail to the next corner by itself.
    cairo_line_to(cr, tail + 4, y1);
    cairo_line_to(cr, tail - 1, y1 + 4);
    cairo_line_to(cr, tail, y1);
    cairo_arc(cr, x0 + r, y1 - r, r, 90 * Degree, 180 * Degree);
    cairo_arc(cr, x0 + r, y0 + r, r, 180 * Degree, 270 * Degree);
    cairo_close_path(cr);
}

void star(cairo_t* cr)
{
    for (int i = 0; i < 10; ++i) {
        double angle = (-90 + i * 36) * Degree;
        double radius = i % 2 ? 4.3 : 9.6;
        double x = 12 + radius * std::cos(angle);
        double y = 12.8 + radius * std::sin(angle);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Two closed sub-paths that share the edge x = 7 and end at the same bottom, y = 20. They work
// stroked as an outline as well as filled.
void thumb(cairo_t* cr)
{
    // The cuff, then the hand with its raised thumb.
    cairo_rectangle(cr, 3, 10, 4, 10);
    cairo_move_to(cr, 7, 10.5);
    cairo_line_to(cr, 10.5, 4.2);
    cairo_curve_to(cr, 11.3, 2.8, 14, 3.2, 14, 5.2);
    cairo_line_to(cr, 13.4, 9);
    cairo_line_to(cr, 18.8, 9);
    cairo_curve_to(cr, 20.2, 9, 21.2, 10.3, 20.9, 11.6);
    cairo_line_to(cr, 19.3, 18.6);
    cairo_curve_to(cr, 19.1, 19.5, 18.4, 20, 17.5, 20);
    cairo_line_to(cr, 7, 20);
    cairo_close_path(cr);
}

// Four open pieces meant for stroking: the dome, the rim, the clapper and the stem on top.
void bell(cairo_t* cr)
{
    cairo_move_to(cr, 6, 16.5);
    cairo_line_to(cr, 6, 11);
    cairo_arc(cr, 12, 11, 6, 180 * Degree, 360 * Degree);
    cairo_line_to(cr, 18, 16.5);
    line(cr, 4, 17, 20, 17);
    // Without a new sub-path the arc would be joined to the end of the rim by a stray line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 12, 19, 2, 0, 180 * Degree);
    line(cr, 12, 3, 12, 5);
}

// The shoulders are the upper half of a circle centred on the bottom line, open below. With bottom
// 20.5 and radius 6.5 they peak at y = 14, clear of a head that ends at 8 + 3.5 = 11.5.
void person(cairo_t* cr, double x, double headY, double headR, double shoulderR, double bottom)
{
    circle(cr, x, headY, headR);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, bottom, shoulderR, 180 * Degree, 360 * Degree);
}

// Expects the source, line width, caps and joins to be set already and the grid to be the current
// user space. Each case that builds a path must also consume it, or the leftover would show up in
// the next stroke or fill. `stroke` repeats the line width in grid units so that dots and erased
// gaps grow with the lines.
void glyphPath(cairo_t* cr, Glyph glyph, double stroke)
{
    auto strokeIt = [&] { cairo_stroke(cr); };
    auto fillIt = [&] { cairo_fill(cr); };
    // The fill keeps the path for the stroke, which adds half a line width outside it. A filled
    // glyph therefore has the same outer size as its outlined twin.
    auto fillAndStroke = [&] {
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    };
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Back:
        polyline(cr, { { 15.5, 4 }, { 7.5, 12 }, { 15.5, 20 } });
        strokeIt();
        break;
    case Glyph::ChevronRight:
        polyline(cr, { { 8.5, 3.5 }, { 17, 12 }, { 8.5, 20.5 } });
        strokeIt();
        break;
    case Glyph::ChevronUp:
        polyline(cr, { { 4, 16 }, { 12, 8 }, { 20, 16 } });
        strokeIt();
        break;
    case Glyph::Menu:
        line(cr, 4, 6, 20, 6);
        line(cr, 4, 12, 20, 12);
        line(cr, 4, 18, 20, 18);
        strokeIt();
        break;
    case Glyph::Newspaper:
        roundedRect(cr, 3, 4, 18, 16, 2);
        line(cr, 7, 8.5, 17, 8.5);
        line(cr, 14, 12.5, 17, 12.5);
        line(cr, 14, 16, 17, 16);
        strokeIt();
        cairo_rectangle(cr, 6, 11.5, 5, 5.5);
        fillIt();
        break;
    case Glyph::Trash:
        line(cr, 4, 6.5, 20, 6.5);
        polyline(cr, { { 9, 6.5 }, { 9, 3.5 }, { 15, 3.5 }, { 15, 6.5 } });
        polyline(cr, { { 6, 6.5 }, { 7.2, 20.5 }, { 16.8, 20.5 }, { 18, 6.5 } });
        line(cr, 10, 10.5, 10, 16.5);
        line(cr, 14, 10.5, 14, 16.5);
        strokeIt();
        break;
    case Glyph::Star:
        star(cr);
        strokeIt();
        break;
    case Glyph::StarFilled:
        star(cr);
        fillAndStroke();
        break;
    case Glyph::ThumbUp:
        thumb(cr);
        strokeIt();
        break;
    case Glyph::ThumbUpFilled:
        thumb(cr);
        fillAndStroke();
        break;
    case Glyph::ThumbDown:
        // Mirrors the thumb top to bottom: y becomes 24 - y, so the base at 20 lands at 4. Points
        // are transformed as they are added and cairo_restore leaves the path alone, so the stroke
        // can follow the restore.
        cairo_save(cr);
        cairo_translate(cr, 0, 24);
        cairo_scale(cr, 1, -1);
        thumb(cr);
        cairo_restore(cr);
        strokeIt();
        break;
    case Glyph::Gear: {
        // Eight teeth, each a bar from 5.5 to 10 units out, turned in steps of 45 degrees and
        // gathered into one path for a single fill. The ring stroked afterwards covers 5.2 to 7.2
        // at a width of 2 and so hides their inner ends.
        for (int i = 0; i < 8; ++i) {
            double angle = i * 45 * Degree;
            cairo_save(cr);
            cairo_translate(cr, 12, 12);
            cairo_rotate(cr, angle);
            cairo_rectangle(cr, 5.5, -1.9, 4.5, 3.8);
            cairo_restore(cr);
        }
        fillIt();
        circle(cr, 12, 12, 6.2);
        strokeIt();
        circle(cr, 12, 12, 2.4);
        strokeIt();
        break;
    }
    case Glyph::Plus:
        line(cr, 12, 4.5, 12, 19.5);
        line(cr, 4.5, 12, 19.5, 12);
        strokeIt();
        break;
    case Glyph::Minus:
        line(cr, 5, 12, 19, 12);
        strokeIt();
        break;
    case Glyph::Close:
        line(cr, 6, 6, 18, 18);
        line(cr, 18, 6, 6, 18);
        strokeIt();
        break;
    case Glyph::Tick:
        polyline(cr, { { 5, 12.5 }, { 10, 17.5 }, { 19, 7 } });
        strokeIt();
        break;
    case Glyph::Comment:
        bubble(cr);
        strokeIt();
        break;
    case Glyph::CommentFilled:
        bubble(cr);
        fillAndStroke();
        break;
    case Glyph::CommentPair:
        // The rear box goes first, since the front bubble then erases whatever it overlaps.
        roundedRect(cr, 9, 3, 12, 9.5, 3);
        strokeIt();
        bubble(cr, 3, 8, 16, 18);
        // The erasing stroke reaches 1.5 line widths to either side of the outline and the final
        // stroke covers 0.5 of that, which leaves a clear gap one line wide between the two
        // shapes. At a stroke of 2 that is 3 erased, 1 redrawn and 2 clear. The fill that follows
        // erases the inside, and the bubble is rebuilt each time because the path is used up.
        knockOutStroke(cr, stroke * 3);
        bubble(cr, 3, 8, 16, 18);
        knockOut(cr);
        bubble(cr, 3, 8, 16, 18);
        strokeIt();
        break;
    case Glyph::Question:
        circle(cr, 12, 12, 9);
        strokeIt();
        cairo_new_sub_path(cr);
        // The hook goes from the left over the top and round to the bottom at (12, 12.4), from
        // where the line continues down as the stem.
        cairo_arc(cr, 12, 9.6, 2.8, 180 * Degree, 450 * Degree);
        cairo_line_to(cr, 12, 14);
        strokeIt();
        // At a stroke of 2 the dot is 2.6 across, a little wider than the line so that it does not
        // look thin.
        circle(cr, 12, 17.2, stroke * 0.65);
        fillIt();
        break;
    case Glyph::Share:
        polyline(cr, { { 8.5, 9 }, { 5, 9 }, { 5, 20.5 }, { 19, 20.5 }, { 19, 9 }, { 15.5, 9 } });
        line(cr, 12, 3.5, 12, 14.5);
        polyline(cr, { { 8, 7.5 }, { 12, 3.5 }, { 16, 7.5 } });
        strokeIt();
        break;
    case Glyph::Download:
        line(cr, 12, 3.5, 12, 15);
        polyline(cr, { { 7, 10 }, { 12, 15 }, { 17, 10 } });
        polyline(cr, { { 4, 15 }, { 4, 20 }, { 20, 20 }, { 20, 15 } });
        strokeIt();
        break;
    case Glyph::Clock:
        circle(cr, 12, 12, 9);
        polyline(cr, { { 12, 7 }, { 12, 12 }, { 15.5, 14.5 } });
        strokeIt();
        break;
    case Glyph::Calendar:
        roundedRect(cr, 3, 5, 18, 15.5, 2);
        line(cr, 3, 10, 21, 10);
        line(cr, 8, 3, 8, 7);
        line(cr, 16, 3, 16, 7);
        strokeIt();
        // The squares span 6.5 to 17.5 and so stay centred on the page.
        for (double x : { 6.5, 11.0, 15.5 }) {
            cairo_rectangle(cr, x, 13.5, 2, 2);
        }
        fillIt();
        break;
    case Glyph::Pin:
        cairo_new_sub_path(cr);
        // The round head runs over the top from lower left to lower right; the line to the tip and
        // the closing edge make the point.
        cairo_arc(cr, 12, 9.5, 6.5, 150 * Degree, 390 * Degree);
        cairo_line_to(cr, 12, 21.5);
        cairo_close_path(cr);
        fillIt();
        // The hole is erased rather than painted, so whatever lies under the glyph shows through.
        circle(cr, 12, 9.5, 2.5);
        knockOut(cr);
        break;
    case Glyph::Play:
        polyline(cr, { { 8, 5 }, { 19, 12 }, { 8, 19 } });
        cairo_close_path(cr);
        // The stroke's round joins soften the triangle's corners, which a plain fill would leave
        // sharp.
        fillAndStroke();
        break;
    case Glyph::Pause:
        cairo_rectangle(cr, 7, 5, 3.5, 14);
        cairo_rectangle(cr, 13.5, 5, 3.5, 14);
        fillIt();
        break;
    case Glyph::Expand:
        polyline(cr, { { 4, 9 }, { 4, 4 }, { 9, 4 } });
        polyline(cr, { { 15, 4 }, { 20, 4 }, { 20, 9 } });
        polyline(cr, { { 20, 15 }, { 20, 20 }, { 15, 20 } });
        polyline(cr, { { 9, 20 }, { 4, 20 }, { 4, 15 } });
        strokeIt();
        break;
    case Glyph::Shrink:
        polyline(cr, { { 4, 9 }, { 9, 9 }, { 9, 4 } });
        polyline(cr, { { 15, 4 }, { 15, 9 }, { 20, 9 } });
        polyline(cr, { { 20, 15 }, { 15, 15 }, { 15, 20 } });
        polyline(cr, { { 9, 20 }, { 9, 15 }, { 4, 15 } });
        strokeIt();
        break;
    case Glyph::Camera:
        roundedRect(cr, 3, 7, 18, 13, 2);
        polyline(cr, { { 8, 7 }, { 9.5, 4.5 }, { 14.5, 4.5 }, { 16, 7 } });
        circle(cr, 12, 13.5, 3.5);
        strokeIt();
        break;
    case Glyph::Picture:
        roundedRect(cr, 3, 5, 18, 14, 2);
        polyline(cr, { { 3.5, 17 }, { 9, 11.5 }, { 13, 15.5 }, { 16, 12.5 }, { 20.5, 17 } });
        strokeIt();
        circle(cr, 16, 9, 1.6);
        fillIt();
        break;
    case Glyph::Pen:
        polyline(cr, { { 5, 19 }, { 5.6, 15.4 }, { 15.8, 5.2 }, { 18.8, 8.2 }, { 8.6, 18.4 } });
        cairo_close_path(cr);
        line(cr, 13.6, 7.4, 16.6, 10.4);
        line(cr, 12, 20, 20, 20);
        strokeIt();
        break;
    case Glyph::Hash:
        line(cr, 9.5, 4, 8, 20);
        line(cr, 16, 4, 14.5, 20);
        line(cr, 4.5, 9, 20, 9);
        line(cr, 4, 15, 19.5, 15);
        strokeIt();
        break;
    case Glyph::House:
        polyline(cr, { { 3, 12 }, { 12, 4 }, { 21, 12 } });
        polyline(cr, { { 6, 10 }, { 6, 20 }, { 18, 20 }, { 18, 10 } });
        polyline(cr, { { 10, 20 }, { 10, 15 }, { 14, 15 }, { 14, 20 } });
        strokeIt();
        break;
    case Glyph::Bell:
        bell(cr);
        strokeIt();
        break;
    case Glyph::BellOff:
        bell(cr);
        // The bell must be on the layer before the slash erases its band. As with the comment
        // pair, the band is three lines wide and the slash one, leaving a gap of one line on each
        // side.
        strokeIt();
        line(cr, 4, 4, 20, 20);
        knockOutStroke(cr, stroke * 3);
        line(cr, 4, 4, 20, 20);
        strokeIt();
        break;
    case Glyph::Moon:
        // A crescent is what remains of the disc once a smaller one, shifted to the upper right,
        // is erased from it.
        circle(cr, 12, 12, 8.5);
        fillIt();
        circle(cr, 16.5, 8, 7);
        knockOut(cr);
        break;
    case Glyph::Sun:
        circle(cr, 12, 12, 4);
        for (int i = 0; i < 8; ++i) {
            double angle = i * 45 * Degree;
            // Each ray runs from 7 to 9.5 units from the centre. With a stroke of 2 its round cap
            // begins at 6 and the disc's outline ends at 5, so the two stay apart.
            line(cr, 12 + 7 * std::cos(angle), 12 + 7 * std::sin(angle), 12 + 9.5 * std::cos(angle), 12 + 9.5 * std::sin(angle));
        }
        strokeIt();
        break;
    case Glyph::Heart:
        // Both halves start or end at the tip (12, 20) and meet in the notch at (12, 7); the right
        // half mirrors the left about x = 12.
        cairo_move_to(cr, 12, 20);
        cairo_curve_to(cr, 12, 20, 3, 14.5, 3, 9);
        cairo_curve_to(cr, 3, 6, 5.5, 4, 8, 4);
        cairo_curve_to(cr, 10, 4, 11.5, 5.5, 12, 7);
        cairo_curve_to(cr, 12.5, 5.5, 14, 4, 16, 4);
        cairo_curve_to(cr, 18.5, 4, 21, 6, 21, 9);
        cairo_curve_to(cr, 21, 14.5, 12, 20, 12, 20);
        cairo_close_path(cr);
        strokeIt();
        break;
    case Glyph::Info:
        circle(cr, 12, 12, 9);
        line(cr, 12, 11, 12, 17);
        strokeIt();
        circle(cr, 12, 7.5, stroke * 0.65);
        fillIt();
        break;
    case Glyph::Grid:
        // The squares end at 10.5 and start again at 13.5, which keeps the gap centred on 12.
        roundedRect(cr, 4, 4, 6.5, 6.5, 1.5);
        roundedRect(cr, 13.5, 4, 6.5, 6.5, 1.5);
        roundedRect(cr, 4, 13.5, 6.5, 6.5, 1.5);
        roundedRect(cr, 13.5, 13.5, 6.5, 6.5, 1.5);
        strokeIt();
        break;
    case Glyph::PersonPlus:
        person(cr, 9, 8, 3.5, 6.5, 20.5);
        line(cr, 18.5, 6.5, 18.5, 13.5);
        line(cr, 15, 10, 22, 10);
        strokeIt();
        break;
    case Glyph::Friends:
        // Only the right quarter of the rear figure's shoulders is drawn, since the front figure
        // stands before the rest.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 16, 17.5, 5.5, 270 * Degree, 360 * Degree);
        circle(cr, 16, 7.5, 2.8);
        strokeIt();
        person(cr, 9, 9, 3.3, 6, 20);
        // Erases a margin round the front figure, which cuts into the rear head. The inside needs
        // no erasing here because the rear figure's lines do not reach into it.
        knockOutStroke(cr, stroke * 3);
        person(cr, 9, 9, 3.3, 6, 20);
        strokeIt();
        break;
    case Glyph::Link:
        cairo_save(cr);
        cairo_translate(cr, 12, 12);
        cairo_rotate(cr, -45 * Degree);
        // Two capsules, from -10 to 1 and from -1 to 10, overlap by two units at the centre like
        // links of a chain. The turn of -45 degrees makes them rise to the right.
        roundedRect(cr, -10, -3.5, 11, 7, 3.5);
        roundedRect(cr, -1, -3.5, 11, 7, 3.5);
        cairo_restore(cr);
        strokeIt();
        break;
    case Glyph::Refresh: {
        const double r = 7.5;
        // The arc covers 270 degrees, from 20 to 290, and leaves the upper right quarter turn open
        // for the arrowhead.
        const double end = 290 * Degree;
        cairo_new_sub_path(cr);
        cairo_arc(cr, 12, 12, r, 20 * Degree, end);
        strokeIt();
        const double ex = 12 + r * std::cos(end), ey = 12 + r * std::sin(end);
        const double tx = -std::sin(end), ty = std::cos(end); // along the arc
        const double nx = std::cos(end), ny = std::sin(end);  // away from the centre
        // The arrowhead's base crosses the arc's end from radius 10.5 to 4.5, and its tip lies 3.5
        // units further along the tangent. The arc ends near (14.6, 5.0), so the tip comes to
        // about (17.9, 6.1), pointing clockwise.
        polyline(cr, { { ex + tx * 3.5, ey + ty * 3.5 }, { ex + nx * 3, ey + ny * 3 }, { ex - nx * 3, ey - ny * 3 } });
        cairo_close_path(cr);
        fillAndStroke();
        break;
    }
    case Glyph::Globe:
        circle(cr, 12, 12, 9);
        line(cr, 3, 12, 21, 12);
        strokeIt();
        // Squeezes a circle into an ellipse 8.1 wide and 18 high as the meridian. The scale is
        // undone before the stroke; otherwise the pen would be squeezed too and the line would
        // vary in thickness.
        cairo_save(cr);
        cairo_translate(cr, 12, 12);
        cairo_scale(cr, 0.45, 1);
        circle(cr, 0, 0, 9);
        cairo_restore(cr);
        strokeIt();
        break;
    case Glyph::Envelope:
        roundedRect(cr, 3, 6, 18, 12.5, 1.5);
        polyline(cr, { { 3.5, 7 }, { 12, 13 }, { 20.5, 7 } });
        strokeIt();
        break;
    case Glyph::Message:
        bubble(cr);
        strokeIt();
        // The dots sit at 10.5, halfway between the box's top at 4 and its bottom at 17.
        for (double x : { 8.0, 12.0, 16.0 })
            circle(cr, x, 10.5, stroke * 0.6);
        fillIt();
        break;
    case Glyph::Megaphone:
        polyline(cr, { { 4, 9.5 }, { 9, 9.5 }, { 17, 5 }, { 17, 19 }, { 9, 14.5 }, { 4, 14.5 } });
        cairo_close_path(cr);
        line(cr, 7, 14.5, 8.5, 19.5);
        line(cr, 20, 10, 20, 14);
        strokeIt();
        break;
    case Glyph::Broadcast:
        circle(cr, 12, 12, 2.2);
        fillIt();
        for (double r : { 5.5, 9.0 }) {
            // Each arc needs its own sub-path, or cairo would link the right and left waves with
            // straight lines.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 12, 12, r, -45 * Degree, 45 * Degree);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 12, 12, r, 135 * Degree, 225 * Degree);
        }
        strokeIt();
        break;
    case Glyph::QrCode:
        // Three corner frames are stroked, then their centres and the loose squares are filled
        // together. A centre starts 2.5 units into its frame, which puts it in the middle: 2.5 + 2
        // + 2.5 = 7.
        for (auto [x, y] : { std::pair { 3.0, 3.0 }, { 14.0, 3.0 }, { 3.0, 14.0 } }) {
            cairo_rectangle(cr, x, y, 7, 7);
        }
        strokeIt();
        for (auto [x, y] : { std::pair { 5.5, 5.5 }, { 16.5, 5.5 }, { 5.5, 16.5 } }) {
            cairo_rectangle(cr, x, y, 2, 2);
        }
        // These five fill the fourth corner from 13 to 21, with the middle one centred on 17.
        for (auto [x, y] : { std::pair { 13.0, 13.0 }, { 18.5, 13.0 }, { 15.75, 15.75 }, { 13.0, 18.5 }, { 18.5, 18.5 } }) {
            cairo_rectangle(cr, x, y, 2.5, 2.5);
        }
        fillIt();
        break;
    case Glyph::List:
        line(cr, 9, 7, 20, 7);
        line(cr, 9, 12, 20, 12);
        line(cr, 9, 17, 20, 17);
        strokeIt();
        // The bullets grow with the stroke, so they stay heavier than the lines beside them.
        for (double y : { 7.0, 12.0, 17.0 })
            circle(cr, 5, y, stroke * 0.7);
        fillIt();
        break;
    case Glyph::Ballot:
        polyline(cr, { { 7, 9 }, { 10.5, 12.5 }, { 17, 5 } });
        polyline(cr, { { 4.5, 13 }, { 4.5, 21 }, { 19.5, 21 }, { 19.5, 13 } });
        strokeIt();
        break;
    case Glyph::Phone:
        roundedRect(cr, 7, 2.5, 10, 19, 2.5);
        line(cr, 10.5, 5, 13.5, 5);
        line(cr, 9.5, 9, 14.5, 9);
        line(cr, 9.5, 12, 14.5, 12);
        line(cr, 9.5, 15, 12.5, 15);
        strokeIt();
        circle(cr, 12, 19, stroke * 0.5);
        fillIt();
        break;
    }
}

}

// Places the grid's top left corner at (x, y) in the caller's units; `stroke` is in grid units, so
// it scales with `side`. `side` must not be 0, because cairo rejects a zero scale and the context
// then ignores further drawing.
void drawGlyph(cairo_t* cr, Glyph glyph, double x, double y, double side, double stroke)
{
    // The glyph draws on a layer of its own, so that its knock-outs clear only the glyph.
    cairo_save(cr);
    // cairo_get_source only lends the pattern, so a reference keeps it alive until the destroy
    // below.
    cairo_pattern_t* ink = cairo_pattern_reference(cairo_get_source(cr));
    cairo_push_group(cr);
    // Set before the grid transform: cairo ties a source to the user space in force at that
    // moment, so a gradient keeps the caller's coordinates.
    cairo_set_source(cr, ink);
    cairo_translate(cr, x, y);
    cairo_scale(cr, side / 24, side / 24);
    // Set after the scale so that the width counts in grid units: a stroke of 2 at side 48 comes
    // out 4 wide.
    cairo_set_line_width(cr, stroke);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    glyphPath(cr, glyph, stroke);
    // Ending the group also drops the grid transform and line settings made inside it. The layer
    // becomes the source, and the outer restore gives the caller back its own.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_pattern_destroy(ink);
    cairo_restore(cr);
}

}
