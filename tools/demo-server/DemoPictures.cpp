// demo-pictures CONTENT_DIR OUT_DIR: draws every picture the demo content names ("pic:NAME" and
// "{base}/pictures/NAME" in its JSON files, and every name pictures.json lists) and writes it to
// OUT_DIR as a JPEG (or a PNG for a name ending in ".png"). Run by the build; the pictures are
// made for the demo, nothing copied.
//
// What a picture shows follows its name: "icon_" channel icons, "avatar_" reader portraits,
// "page_" printed-paper pages laid out from paper.json, "launch_" and "notice" posters, "banner_",
// "nav_" and "ad_" captioned strips, anything else a landscape or street scene. pictures.json may
// give a name its size ("w", "h") and a caption ("text").

#include "platform/base/Json.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/ImageSurface.h"
#include "platform/gfx/Painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using base::Json;
using nlohmann::json;

namespace {

// Gathers picture names from the parsed content into one sorted set, then draws each name on its
// own cairo surface, encodes it and writes it out. The name's prefix picks the default size and
// the draw function, and most of these functions seed a Random with the name, which then supplies
// colours and positions. They share the cairo context and its current source colour, so each shape
// sets its colour before it fills. Later shapes cover earlier ones, which makes the order of the
// drawing steps part of the picture.
constexpr const char* kPaperName = "岱川日报";

// Gives an empty string for a file that cannot be opened as well as for an empty one; the caller
// finds out only when it parses the result.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Decides where a name inside a longer text ends. The cast matters because std::isalnum is
// undefined for negative values, which the bytes of Chinese text are where char is signed.
bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
}

// Walks the JSON recursively and looks at string values only: iterating an object yields its
// values, so a key is not searched. A "pic:" string must be nothing but the reference, while
// "{base}/pictures/" may stand anywhere and more than once in a text.
void collectNames(const json& value, std::set<std::string>& names)
{
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // The size test drops a bare "pic:", which would otherwise add an empty name and later an
        // output path without a file name.
        if (text.rfind("pic:", 0) == 0 && text.size() > 4)
            names.insert(text.substr(4));
        const std::string marker = "{base}/pictures/";
        for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
            // The name runs up to the first character that isNameChar refuses:
            // "{base}/pictures/a_1.jpg?x" gives "a_1.jpg". When nothing follows the marker, no
            // name is added.
            size_t end = at + marker.size();
            while (end < text.size() && isNameChar(text[end]))
                ++end;
            if (end > at + marker.size())
                names.insert(text.substr(at + marker.size(), end - at - marker.size()));
        }
    } else if (value.is_structured()) {
        for (const auto& element : value)
            collectNames(element, names);
    }
}

// A small deterministic generator, so a picture looks the same in every build: FNV-1a of the
// seed, mixed, then xorshift.
struct Random {
    uint64_t state { 14695981039346656037ull };
    explicit Random(const std::string& seed)
    {
        for (unsigned char c : seed)
            state = (state ^ c) * 1099511628211ull;
        state ^= state >> 30;
        state *= 0xbf58476d1ce4e5b9ull;
        state ^= state >> 27;
        state *= 0x94d049bb133111ebull;
        state ^= state >> 31;
        // Xorshift never leaves a state of zero, so one bit is forced on.
        state |= 1;
    }
    double next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The top 53 bits over 2^53 fill a double exactly, so the result is at least 0 and below
        // 1. Callers rely on that when they scale it to an index.
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
    double between(double low, double high) { return low + (high - low) * next(); }
};

void rgb(cairo_t* cr, double r, double g, double b, double a = 1)
{
    cairo_set_source_rgba(cr, r, g, b, a);
}

struct Rgb {
    double r, g, b;
};

// The colour of a hue (0-1) with the saturation and lightness given.
Rgb fromHsl(double h, double s, double l)
{
    // Each channel is the same curve read at another offset around a circle of 12. For h = 0, s =
    // 1, l = 0.5, m is 0.5: offset 0 gives 0.5 + 0.5 = 1, offsets 8 and 4 give 0.5 - 0.5 = 0,
    // which is pure red. The fmod lets a hue above 1 wrap round.
    auto channel = [&](double n) {
        double k = std::fmod(n + h * 12, 12);
        double m = s * std::min(l, 1 - l);
        return l - m * std::max(-1.0, std::min({ k - 3, 9 - k, 1.0 }));
    };
    return { channel(0), channel(8), channel(4) };
}

void hsl(cairo_t* cr, double h, double s, double l, double a = 1)
{
    auto c = fromHsl(h, s, l);
    rgb(cr, c.r, c.g, c.b, a);
}

void verticalGradient(cairo_t* cr, double w, double h, double hue, double topLight, double bottomLight)
{
    // The pattern is in picture coordinates, from y = 0 to y = h, so it fits only a rectangle that
    // starts at the top edge.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, 0, 0, h);
    auto top = fromHsl(hue, 0.55, topLight);
    auto bottom = fromHsl(hue, 0.55, bottomLight);
    cairo_pattern_add_color_stop_rgb(pattern, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(pattern, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    // This gives up only our own reference; the context keeps one while the pattern is its source.
    // The next shape must set a new colour or it is filled with the gradient.
    cairo_pattern_destroy(pattern);
}

// Draws a dark translucent band along the bottom edge, 2.2 times the text size high, with one line
// of text in it. With h = 400 and size 25 the band is 55 high and starts at y = 345. It belongs
// after the rest of the picture, which would otherwise cover it.
void caption(cairo_t* cr, const std::string& text, double w, double h, double size)
{
    if (text.empty())
        return;
    rgb(cr, 0, 0, 0, 0.45);
    cairo_rectangle(cr, 0, h - size * 2.2, w, size * 2.2);
    cairo_fill(cr);
    ui::Painter painter(cr);
    ui::TextOptions options;
    options.numberOfLines = 1;
    options.lineBreakMode = ui::LineBreakMode::TruncatingTail;
    options.centreVertically = true;
    painter.drawText(text, ui::Font::boldSystemFont(size), ui::Color::whiteColor(),
        ui::Rect(size * 0.6, h - size * 2.2, w - size * 1.2, size * 2.2), options);
}

void centredText(cairo_t* cr, const std::string& text, ui::Rect rect, double size, ui::Color color, bool bold = true)
{
    ui::Painter painter(cr);
    ui::TextOptions options;
    options.alignment = ui::TextAlignment::Center;
    options.centreVertically = true;
    painter.drawText(text, bold ? ui::Font::boldSystemFont(size) : ui::Font::systemFont(size), color, rect, options);
}

// Landscapes and streets, chosen and coloured by the name.
void drawScene(cairo_t* cr, const std::string& name, double w, double h, const std::string& text)
{
    // Each call takes the next number of one sequence, so adding, removing or moving a call
    // changes what follows it in existing pictures.
    Random random(name);
    const double hue = random.next();
    // next() stays below 1, so the cast gives 0 to 3, one for each branch below.
    const int kind = static_cast<int>(random.next() * 4);
    // The sky keeps to blue hues, 0.50 to 0.60, whatever hue the name drew; that one colours the
    // buildings and tints the hills.
    verticalGradient(cr, w, h, 0.55 + random.between(-0.05, 0.05), 0.55, 0.85);

    // The sun or the moon.
    hsl(cr, 0.12, 0.9, 0.7);
    cairo_arc(cr, w * random.between(0.15, 0.85), h * random.between(0.12, 0.3), h * 0.07, 0, 2 * M_PI);
    cairo_fill(cr);

    const double horizon = h * random.between(0.55, 0.7);
    if (kind == 0) {
        // A skyline with lit windows.
        for (double x = -10; x < w;) {
            double bw = random.between(w * 0.06, w * 0.14);
            double bh = random.between(h * 0.2, h * 0.55);
            hsl(cr, hue, 0.2, random.between(0.3, 0.5));
            // The building reaches far below the horizon, and the street painted after the loop
            // covers its foot, so no gap can show between them.
            cairo_rectangle(cr, x, horizon - bh, bw, bh + h);
            cairo_fill(cr);
            rgb(cr, 1, 0.95, 0.7, 0.8);
            for (double wy = horizon - bh + 8; wy < horizon - 8; wy += 14) {
                for (double wx = x + 5; wx < x + bw - 8; wx += 11) {
                    // Roughly 55 in 100 windows are lit. The number is drawn for dark ones too, so
                    // the window grid decides how far the sequence advances.
                    if (random.next() > 0.45) {
                        cairo_rectangle(cr, wx, wy, 5, 7);
                        cairo_fill(cr);
                    }
                }
            }
            x += bw + random.between(2, 10);
        }
        hsl(cr, hue, 0.1, 0.25);
        cairo_rectangle(cr, 0, horizon, w, h - horizon);
        cairo_fill(cr);
    } else if (kind == 1) {
        // Rolling hills, one layer behind the other.
        for (int layer = 0; layer < 3; ++layer) {
            // Each layer starts a tenth of the height lower and is darker than the one before, and
            // is filled down to the bottom edge, so nearer hills cover farther ones.
            double base = horizon + layer * h * 0.1;
            hsl(cr, 0.28 + hue * 0.1, 0.45, 0.45 - layer * 0.1);
            cairo_move_to(cr, 0, base);
            // Each curve spans a quarter of the width: its first control point lifts the hill, its
            // second stays within 10 of the base line. With w = 600 they end at 150, 300, 450, 600
            // and 750, the last lying beyond the right edge. The step comes from w, so w must be
            // above 0 for the loop to end.
            for (double x = 0; x <= w; x += w / 4)
                cairo_curve_to(cr, x + w / 12, base - random.between(10, h * 0.15), x + w / 6, base + random.between(-10, 10), x + w / 4, base);
            cairo_line_to(cr, w, h);
            cairo_line_to(cr, 0, h);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    } else if (kind == 2) {
        // The sea with a boat.
        for (int band = 0; band < 6; ++band) {
            hsl(cr, 0.58, 0.5, 0.35 + band * 0.05);
            // The extra unit of height makes neighbouring bands overlap, so no sky shows through
            // at a fractional edge.
            cairo_rectangle(cr, 0, horizon + band * (h - horizon) / 6, w, (h - horizon) / 6 + 1);
            cairo_fill(cr);
        }
        // The hull is 0.12 of the width, so a left end of at most 0.7 keeps the boat inside the
        // picture.
        double bx = w * random.between(0.2, 0.7);
        rgb(cr, 0.95, 0.95, 0.95);
        cairo_move_to(cr, bx, horizon + 4);
        cairo_line_to(cr, bx + w * 0.12, horizon + 4);
        cairo_line_to(cr, bx + w * 0.1, horizon + 14);
        cairo_line_to(cr, bx + w * 0.02, horizon + 14);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_move_to(cr, bx + w * 0.06, horizon + 2);
        cairo_line_to(cr, bx + w * 0.06, horizon - h * 0.15);
        cairo_line_to(cr, bx + w * 0.1, horizon);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else {
        // Fields in stripes, with trees along a road.
        for (int row = 0; row < 5; ++row) {
            hsl(cr, row % 2 ? 0.15 : 0.27, 0.55, 0.45 + row * 0.04);
            cairo_rectangle(cr, 0, horizon + row * (h - horizon) / 5, w, (h - horizon) / 5 + 1);
            cairo_fill(cr);
        }
        rgb(cr, 0.45, 0.42, 0.4);
        // The road widens from a tenth of the width at the horizon to six tenths at the bottom,
        // which gives the depth. Its edges meet the outer fifths, where the trees stand, only at
        // the bottom edge.
        cairo_move_to(cr, w * 0.45, horizon);
        cairo_line_to(cr, w * 0.55, horizon);
        cairo_line_to(cr, w * 0.8, h);
        cairo_line_to(cr, w * 0.2, h);
        cairo_close_path(cr);
        cairo_fill(cr);
        for (int i = 0; i < 6; ++i) {
            // Trees on the fields either side of the road.
            double tx = i % 2 ? random.between(0, w * 0.2) : random.between(w * 0.8, w);
            // Trees stay in the upper 60% of the ground, clear of the picture's bottom and of the
            // road's widest part.
            double ty = horizon + random.between(0, (h - horizon) * 0.6);
            hsl(cr, 0.33, 0.5, 0.25);
            // The crown ends at ty - 2 and the trunk begins at ty - 4, so the two join.
            cairo_arc(cr, tx, ty - 18, 16, 0, 2 * M_PI);
            cairo_fill(cr);
            rgb(cr, 0.35, 0.25, 0.15);
            cairo_rectangle(cr, tx - 2, ty - 4, 4, 14);
            cairo_fill(cr);
        }
    }
    // The text size follows the height but never falls below 14: h = 400 gives 25, h = 200 gives
    // 14 instead of 12.5.
    caption(cr, text, w, h, std::max(14.0, h / 16));
}

void drawIcon(cairo_t* cr, const std::string& name, double w, double h, const std::string& text)
{
    const bool selected = name.find("_on") != std::string::npos;
    // The seed stops before "_on", so "icon_a" and "icon_a_on" get the same hue and differ in
    // lightness and disc only. Without "_on", find returns npos and substr takes the whole name.
    Random random(name.substr(0, name.find("_on")));
    hsl(cr, random.next(), 0.55, selected ? 0.45 : 0.92);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    // A selected icon gets a fully transparent disc, leaving its white text on the darker
    // background; the other state needs the red disc to make white text readable on a pale one.
    rgb(cr, 0.83, 0.17, 0.17, selected ? 0 : 1);
    cairo_arc(cr, w / 2, h / 2, w * 0.38, 0, 2 * M_PI);
    cairo_fill(cr);
    centredText(cr, text.empty() ? "岱" : text, ui::Rect(0, 0, w, h), w * 0.36, ui::Color::whiteColor());
}

void drawAvatar(cairo_t* cr, const std::string& name, double w, double h)
{
    Random random(name);
    hsl(cr, random.next(), 0.35, 0.85);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    hsl(cr, random.next(), 0.4, 0.4);
    // With y pointing down, the arc from pi to 2 pi is the upper half of the circle. Its centre
    // lies just below the bottom edge, so only the shoulders show.
    cairo_arc(cr, w / 2, h * 1.05, w * 0.42, M_PI, 2 * M_PI);
    cairo_fill(cr);
    rgb(cr, 0.96, 0.84, 0.72);
    cairo_arc(cr, w / 2, h * 0.42, w * 0.2, 0, 2 * M_PI);
    cairo_fill(cr);
    hsl(cr, 0.08, 0.4, random.between(0.1, 0.3));
    // The hair is a half disc slightly larger and higher than the face, so it must be drawn after
    // the face to cover its top.
    cairo_arc(cr, w / 2, h * 0.38, w * 0.21, M_PI, 2 * M_PI);
    cairo_fill(cr);
}

void drawPoster(cairo_t* cr, const std::string& name, double w, double h, const std::string& text)
{
    verticalGradient(cr, w, h, 0.0, 0.42, 0.62);
    Random random(name);
    // The circles are nearly transparent, so places where they overlap grow lighter.
    rgb(cr, 1, 1, 1, 0.12);
    for (int i = 0; i < 12; ++i) {
        cairo_arc(cr, random.between(0, w), random.between(0, h), random.between(w * 0.05, w * 0.3), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    centredText(cr, kPaperName, ui::Rect(0, h * 0.28, w, h * 0.14), w * 0.13, ui::Color::whiteColor());
    centredText(cr, text, ui::Rect(w * 0.08, h * 0.45, w * 0.84, h * 0.2), w * 0.055, ui::Color::whiteColor(), false);
}

void drawStrip(cairo_t* cr, const std::string& name, double w, double h, const std::string& text)
{
    Random random(name);
    const double hue = random.next();
    verticalGradient(cr, w, h, hue, 0.5, 0.35);
    rgb(cr, 1, 1, 1, 0.15);
    // Each stripe leans right by h on its way up, so the first must start at -h for its top to
    // meet the left corner. With h = 100 it runs from -100 to -70 at the bottom and from 0 to 30
    // at the top, and the next starts 60 further on.
    for (double x = -h; x < w; x += h * 0.6) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h * 0.3, h);
        cairo_line_to(cr, x + h * 1.3, 0);
        cairo_line_to(cr, x + h, 0);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // Large, but small enough for the caption to fit the strip (a Chinese character is 3 bytes).
    const double size = std::min(h * 0.36, w / std::max<double>(4, text.size() / 3.0 + 2));
    centredText(cr, text, ui::Rect(h * 0.2, 0, w - h * 0.4, h), size, ui::Color::whiteColor());
}

// A printed page: masthead, a grey column grid, and a framed outline per article area (a box or a
// polygon) with its title, at the fractions of paper.json, so that the tappable areas fall on their
// articles.
void drawPage(cairo_t* cr, double w, double h, const json& page, const json& articles)
{
    rgb(cr, 0.98, 0.97, 0.94);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    const std::string banci = Json::textOr(page, "banci");
    // The front page gets a masthead twice as high with the paper's name alone; other pages add
    // their own name. The line below it moves accordingly: 0.02 + 0.1 = 0.12 or 0.02 + 0.05 = 0.07
    // of the height.
    const bool front = banci == "01";
    rgb(cr, 0.75, 0.1, 0.1);
    cairo_rectangle(cr, w * 0.04, h * 0.02, w * 0.92, h * (front ? 0.1 : 0.05));
    cairo_fill(cr);
    centredText(cr, front ? kPaperName : std::string(kPaperName) + "  " + Json::textOr(page, "bname"),
        ui::Rect(w * 0.04, h * 0.02, w * 0.92, h * (front ? 0.1 : 0.05)), h * (front ? 0.06 : 0.03), ui::Color::whiteColor());
    centredText(cr, "第" + banci + "版  " + Json::textOr(page, "bname"), ui::Rect(w * 0.04, h * (front ? 0.12 : 0.07), w * 0.92, h * 0.03),
        h * 0.018, ui::Color::fromWhite(0.3), false);

    rgb(cr, 0.82, 0.82, 0.8);
    // Four columns, 0.21 wide and 0.23 apart, run from 0.05 to 0.95 of the width. The grid covers
    // the whole page, and the areas are painted over it afterwards.
    for (double y = h * 0.16; y < h * 0.97; y += h * 0.012) {
        for (int column = 0; column < 4; ++column) {
            cairo_rectangle(cr, w * (0.05 + column * 0.23), y, w * 0.21, h * 0.004);
            cairo_fill(cr);
        }
    }
    // The list is checked before page["areas"] is read, because a const json must hold the key it
    // is indexed with. A page that main did not find in paper.json arrives as an empty object.
    for (const auto& area : Json::array(page, "areas") ? page["areas"] : json::array()) {
        // The outline's corners: a "box" [x0, y0, x1, y1] or a "polygon" of [x, y] corners.
        std::vector<std::pair<double, double>> corners;
        // A box that does not have exactly four numbers is passed over, and the area's polygon is
        // tried instead.
        if (auto* box = Json::array(area, "box"); box && box->size() == 4) {
            const double bx0 = Json::doubleOf((*box)[0]), by0 = Json::doubleOf((*box)[1]);
            const double bx1 = Json::doubleOf((*box)[2]), by1 = Json::doubleOf((*box)[3]);
            corners = { { bx0, by0 }, { bx1, by0 }, { bx1, by1 }, { bx0, by1 } };
        } else if (auto* polygon = Json::array(area, "polygon")) {
            for (const auto& corner : *polygon) {
                if (corner.is_array() && corner.size() == 2)
                    corners.push_back({ Json::doubleOf(corner[0]), Json::doubleOf(corner[1]) });
            }
        }
        // Fewer than three corners enclose nothing, so the area is left out. This also catches an
        // area with neither shape, and a polygon whose malformed corners were skipped.
        if (corners.size() < 3)
            continue;
        // The bounds start at the opposite edges so that corners within the page pull them into
        // place.
        double x0 = w, y0 = h, x1 = 0, y1 = 0;
        for (const auto& [cx, cy] : corners) {
            x0 = std::min(x0, cx * w);
            y0 = std::min(y0, cy * h);
            x1 = std::max(x1, cx * w);
            y1 = std::max(y1, cy * h);
        }
        // The story's own column: between the innermost corners on either side of the middle,
        // so that a slanted edge does not cut its title.
        double left = x0, right = x1;
        // Corners at x = 76, 380, 380 and 152 have their middle at 228, so left becomes 152 and
        // right stays 380: the title starts to the right of the slanted edge.
        for (const auto& [cx, cy] : corners) {
            if (cx * w < (x0 + x1) / 2)
                left = std::max(left, cx * w);
            else
                right = std::min(right, cx * w);
        }
        // The path is built twice because cairo_clip consumes it and the border needs it again.
        // After cairo_new_path the first cairo_line_to acts as a move.
        auto outline = [&] {
            cairo_new_path(cr);
            for (const auto& [cx, cy] : corners)
                cairo_line_to(cr, cx * w, cy * h);
            cairo_close_path(cr);
        };
        cairo_save(cr);
        outline();
        cairo_clip(cr);
        rgb(cr, 0.98, 0.97, 0.94);
        // Painting paper colour through the clip wipes the column grid inside the outline only.
        cairo_paint(cr);
        std::string title;
        bool hasPicture = false;
        // The loop does not stop at a match, so with a repeated id the last article wins. Without
        // a match the area is drawn with no title and no photo.
        for (const auto& article : articles) {
            if (Json::textOr(article, "id") == Json::textOr(area, "article")) {
                title = Json::textOr(article, "title");
                hasPicture = !Json::textOr(article, "thumb").empty();
            }
        }
        ui::Painter painter(cr);
        ui::TextOptions options;
        options.numberOfLines = 3;
        // The title shrinks with a low area: on a page 1086 high it is about 30, but in an area
        // 100 high it is 20.
        painter.drawText(title, ui::Font::boldSystemFont(std::min(h * 0.028, (y1 - y0) * 0.2)), ui::Color::fromWhite(0.1),
            ui::Rect(left + 8, y0 + 8, right - left - 16, (y1 - y0) * 0.3), options);
        // A photo beside the first lines of the story, when its article has a picture.
        const double photoTop = y0 + (y1 - y0) * 0.35;
        // Without a photo this is the left side of the column, so the text lines below start there
        // and take the whole width.
        const double photoRight = hasPicture ? left + (right - left) * 0.45 : left;
        if (hasPicture) {
            rgb(cr, 0.62, 0.66, 0.7);
            cairo_rectangle(cr, left + 8, photoTop, photoRight - left - 8, y1 - 10 - photoTop);
            cairo_fill(cr);
        }
        rgb(cr, 0.7, 0.7, 0.68);
        for (double y = photoTop; y < y1 - 10; y += 9) {
            // The lines run towards the outermost right corner, not the column's own right side;
            // the clip trims them along a slanted edge.
            cairo_rectangle(cr, photoRight + 8, y, x1 - photoRight - 16, 3);
            cairo_fill(cr);
        }
        // The clip has to go before the border is stroked, or only the inner half of its 3-wide
        // line would show.
        cairo_restore(cr);
        rgb(cr, 0.3, 0.3, 0.3);
        cairo_set_line_width(cr, 3);
        outline();
        cairo_stroke(cr);
    }
}

}

// Returns 2 for wrong arguments and 1 for the first file or picture that fails; pictures written
// before that stay in the output folder.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: demo-pictures CONTENT_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path content = argv[1];
    const fs::path out = argv[2];

    // A set, so a picture named in several places is drawn once.
    std::set<std::string> names;
    std::map<std::string, json> files;
    for (const auto& entry : fs::directory_iterator(content)) {
        if (entry.path().extension() != ".json")
            continue;
        auto value = Json::parse(readFile(entry.path()));
        if (!value) {
            std::fprintf(stderr, "demo-pictures: %s is not JSON\n", entry.path().c_str());
            return 1;
        }
        files[entry.path().stem().string()] = *value;
        // In pictures.json the names are the keys, which collectNames does not look at; they are
        // added separately below.
        if (entry.path().stem() != "pictures")
            collectNames(*value, names);
    }
    const json entries = files.count("pictures") ? files["pictures"] : json::object();
    // Pictures named only by pictures.json, such as the channel icons ("imgurl" + "icon").
    for (const auto& [name, entry] : entries.items())
        names.insert(name);
    // A missing file or list becomes an empty array, so content without a paper or articles can
    // still be drawn.
    const json articles = files.count("articles") && Json::array(files["articles"], "articles") ? files["articles"]["articles"] : json::array();
    const json pages = files.count("paper") && Json::array(files["paper"], "pages") ? files["paper"]["pages"] : json::array();

    std::error_code error;
    // The error is not examined here: if the folder cannot be made, opening the first picture's
    // file fails and is reported there.
    fs::create_directories(out, error);
    for (const auto& name : names) {
        // A name without an entry falls back to an empty object, so the lookups below need no null
        // check. Both objects must outlive the reference to them.
        const json* entry = Json::object(entries, name);
        const json noSpec = json::object();
        const json& s = entry ? *entry : noSpec;
        auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
        double w = 600, h = 400;
        if (starts("icon_"))
            w = h = 88;
        else if (starts("avatar_"))
            w = h = 120;
        else if (starts("page_"))
            w = 760, h = 1086;
        else if (starts("launch_"))
            w = 640, h = 1136;
        // Width and height are overridden separately: an entry with only "w" keeps the default
        // height of its prefix.
        if (Json::has(s, "w"))
            w = Json::doubleValue(s, "w");
        if (Json::has(s, "h"))
            h = Json::doubleValue(s, "h");
        const std::string text = Json::textOr(s, "text");

        cairo_surface_t* surface = ui::ImageSurface::create(static_cast<int>(w), static_cast<int>(h));
        if (!surface) {
            std::fprintf(stderr, "demo-pictures: cannot draw %s\n", name.c_str());
            return 1;
        }
        cairo_t* cr = cairo_create(surface);
        // These prefixes must agree with those that set the default sizes above. "notice" has no
        // underscore, so any name that starts with it becomes a poster, at 600 by 400 unless
        // pictures.json says otherwise.
        if (starts("icon_")) {
            drawIcon(cr, name, w, h, text);
        } else if (starts("avatar_")) {
            drawAvatar(cr, name, w, h);
        } else if (starts("page_")) {
            json page = json::object();
            for (const auto& candidate : pages) {
                // A page is tied to its picture by its "cover" value, so the name must match in
                // full, extension included.
                if (Json::textOr(candidate, "cover") == "pic:" + name)
                    page = candidate;
            }
            drawPage(cr, w, h, page, articles);
        } else if (starts("launch_") || starts("notice")) {
            drawPoster(cr, name, w, h, text);
        } else if (starts("banner_") || starts("nav_") || starts("ad_")) {
            drawStrip(cr, name, w, h, text);
        } else {
            drawScene(cr, name, w, h, text);
        }
        // The context goes first and the surface is flushed, so that all drawing has reached the
        // pixels before toImage reads them; the surface is released only after that.
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        auto image = ui::ImageSurface::toImage(surface, ui::Size { w, h }, 1.0);
        cairo_surface_destroy(surface);

        // The length test keeps the subtraction from wrapping below zero for short names. The
        // comparison is case-sensitive, so ".PNG" gives a JPEG.
        const bool png = name.size() > 4 && name.substr(name.size() - 4) == ".png";
        std::string bytes = image ? (png ? image->pngData() : image->jpegData(0.8)) : std::string();
        std::ofstream file(out / name, std::ios::binary | std::ios::trunc);
        // Empty bytes stand for a failed image or encoding, so those end in the same message as a
        // file that cannot be written.
        if (bytes.empty() || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            std::fprintf(stderr, "demo-pictures: cannot write %s\n", (out / name).c_str());
            return 1;
        }
    }
    std::printf("demo-pictures: %zu pictures in %s\n", names.size(), out.c_str());
    return 0;
}
