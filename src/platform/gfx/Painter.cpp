#include "platform/gfx/Painter.h"

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/ImageSurface.h"
#include "platform/gfx/PangoText.h"
#include "platform/gfx/TextPrefix.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

thread_local Painter* currentPainter = nullptr;

bool isTruncating(LineBreakMode mode)
{
    return mode == LineBreakMode::TruncatingHead || mode == LineBreakMode::TruncatingMiddle
        || mode == LineBreakMode::TruncatingTail;
}

// The bottom of each line of the layout, top to bottom, in points.
std::vector<double> lineBottoms(PangoLayout* layout)
{
    std::vector<double> bottoms;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        int top = 0;
        int bottom = 0;
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        bottoms.push_back(double(bottom) / PANGO_SCALE);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return bottoms;
}

// How many lines of the layout show: at most `maxLines` (0: any number), as many as end within
// `maxHeight` (at least one, as a label always shows its first line).
int visibleLineCount(const std::vector<double>& bottoms, int maxLines, double maxHeight)
{
    int count = 0;
    for (double bottom : bottoms) {
        if (maxLines > 0 && count >= maxLines)
            break;
        if (count > 0 && bottom > maxHeight + 0.01)
            break;
        ++count;
    }
    return count;
}

// Shortens the layout to `lines` lines with an ellipsis where the mode puts it, or wraps between
// characters; other modes keep the layout and leave the extra lines out when drawing.
void applyLineBreakMode(PangoLayout* layout, LineBreakMode mode, int lines, bool cut)
{
    if (mode == LineBreakMode::CharWrap)
        pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
    if (!cut || !isTruncating(mode))
        return;
    pango_layout_set_ellipsize(layout, mode == LineBreakMode::TruncatingHead ? PANGO_ELLIPSIZE_START
            : mode == LineBreakMode::TruncatingMiddle                     ? PANGO_ELLIPSIZE_MIDDLE
                                                                          : PANGO_ELLIPSIZE_END);
    pango_layout_set_height(layout, -std::max(1, lines));
}

// How many lines a rectangle shows at most: `numberOfLines`, or as many lines of the smallest
// font in the text as its height holds (and the one that starts in it).
int linesShown(int numberOfLines, double height, double smallestFontSize)
{
    if (numberOfLines > 0)
        return numberOfLines;
    const double line = PangoText::lineHeightFactor * std::max(smallestFontSize, 1.0);
    return int(std::clamp(std::floor(height / line) + 1, 1.0, 1e5));
}

}

Painter::Painter(cairo_t* cr)
    : m_cr(cr)
{
}

Painter* Painter::current()
{
    return currentPainter;
}

Painter::CurrentScope::CurrentScope(Painter& painter)
    : m_previous(currentPainter)
{
    currentPainter = &painter;
}

Painter::CurrentScope::~CurrentScope()
{
    currentPainter = m_previous;
}

void Painter::save()
{
    cairo_save(m_cr);
}

void Painter::restore()
{
    cairo_restore(m_cr);
}

void Painter::translate(double dx, double dy)
{
    cairo_translate(m_cr, dx, dy);
}

bool Painter::concat(const AffineTransform& t)
{
    // Cairo cannot invert such a transform and would stop drawing altogether.
    if (!(std::abs(t.a * t.d - t.b * t.c) > 1e-12))
        return false;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(m_cr, &matrix);
    return true;
}

void Painter::beginLayer()
{
    cairo_push_group(m_cr);
}

void Painter::endLayer(double alpha)
{
    cairo_pop_group_to_source(m_cr);
    cairo_paint_with_alpha(m_cr, std::clamp(alpha, 0.0, 1.0));
}

void Painter::roundedRectPath(Rect rect, double radius)
{
    radius = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    cairo_new_path(m_cr);
    if (radius <= 0) {
        cairo_rectangle(m_cr, rect.minX(), rect.minY(), rect.width(), rect.height());
        return;
    }
    const double pi = std::numbers::pi;
    cairo_arc(m_cr, rect.maxX() - radius, rect.minY() + radius, radius, -pi / 2, 0);
    cairo_arc(m_cr, rect.maxX() - radius, rect.maxY() - radius, radius, 0, pi / 2);
    cairo_arc(m_cr, rect.minX() + radius, rect.maxY() - radius, radius, pi / 2, pi);
    cairo_arc(m_cr, rect.minX() + radius, rect.minY() + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(m_cr);
}

void Painter::setColor(Color color)
{
    cairo_set_source_rgba(m_cr, color.red, color.green, color.blue, color.alpha);
}

void Painter::clipToRect(Rect rect, double cornerRadius)
{
    roundedRectPath(rect, cornerRadius);
    cairo_clip(m_cr);
}

bool Painter::isClippedOut(Rect rect) const
{
    return !rect.intersects(clipBounds());
}

Rect Painter::clipBounds() const
{
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
    return { x1, y1, x2 - x1, y2 - y1 };
}

void Painter::fillRect(Rect rect, Color color, double cornerRadius)
{
    if (rect.isEmpty() || color.isClear())
        return;
    setColor(color);
    roundedRectPath(rect, cornerRadius);
    cairo_fill(m_cr);
}

void Painter::strokeRect(Rect rect, Color color, double width, double cornerRadius)
{
    if (rect.isEmpty() || color.isClear() || !(width > 0))
        return;
    width = std::min(width, std::min(rect.width(), rect.height()) / 2);
    setColor(color);
    roundedRectPath(rect.inset(width / 2, width / 2), std::max(0.0, cornerRadius - width / 2));
    cairo_set_line_width(m_cr, width);
    cairo_stroke(m_cr);
}

void Painter::fillEllipse(Rect rect, Color color)
{
    if (rect.isEmpty() || color.isClear())
        return;
    cairo_save(m_cr);
    cairo_translate(m_cr, rect.midX(), rect.midY());
    cairo_scale(m_cr, rect.width() / 2, rect.height() / 2);
    cairo_new_path(m_cr);
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(m_cr);
    setColor(color);
    cairo_fill(m_cr);
}

void Painter::drawLine(Point from, Point to, Color color, double width)
{
    if (color.isClear() || !(width > 0))
        return;
    setColor(color);
    cairo_set_line_width(m_cr, width);
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, from.x, from.y);
    cairo_line_to(m_cr, to.x, to.y);
    cairo_stroke(m_cr);
}

void Painter::fillPolygon(const std::vector<Point>& points, Color color)
{
    if (points.size() < 3 || color.isClear())
        return;
    polygonPath(points);
    setColor(color);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(m_cr);
}

void Painter::strokePolygon(const std::vector<Point>& points, Color color, double width)
{
    if (points.size() < 2 || color.isClear() || !(width > 0))
        return;
    polygonPath(points);
    setColor(color);
    cairo_set_line_width(m_cr, width);
    cairo_stroke(m_cr);
}

void Painter::polygonPath(const std::vector<Point>& points)
{
    cairo_new_path(m_cr);
    for (const auto& point : points)
        cairo_line_to(m_cr, point.x, point.y);
    cairo_close_path(m_cr);
}

void Painter::drawImage(const Image& image, Rect rect, double alpha)
{
    if (rect.isEmpty() || image.pixelWidth() == 0 || image.pixelHeight() == 0 || !(alpha > 0))
        return;
    ImageSurface surface(image);
    if (!surface.get())
        return;

    const double w = image.pixelWidth();
    const double h = image.pixelHeight();
    // One piece of the picture (pixel rectangle `from`) stretched over `to`.
    auto drawPiece = [&](Rect from, Rect to) {
        if (from.isEmpty() || to.isEmpty())
            return;
        // The whole picture is drawn from its own surface: Cairo copies a piece whose shifted or
        // stretched samples reach past its edges, a screen-sized copy per picture of a slide.
        const bool whole = from == Rect { 0, 0, w, h };
        cairo_surface_t* piece = whole ? cairo_surface_reference(surface.get())
                                       : cairo_surface_create_for_rectangle(surface.get(), from.minX(), from.minY(), from.width(), from.height());
        cairo_save(m_cr);
        cairo_rectangle(m_cr, to.minX(), to.minY(), to.width(), to.height());
        cairo_clip(m_cr);
        cairo_translate(m_cr, to.minX(), to.minY());
        cairo_scale(m_cr, to.width() / from.width(), to.height() / from.height());
        cairo_set_source_surface(m_cr, piece, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
        cairo_paint_with_alpha(m_cr, std::min(alpha, 1.0));
        cairo_restore(m_cr);
        cairo_surface_destroy(piece);
    };

    if (!image.isResizable()) {
        drawPiece({ 0, 0, w, h }, rect);
        return;
    }

    // Caps in points, shrunk together when the rectangle is smaller than they are.
    const double scale = image.scale();
    EdgeInsets caps = image.capInsets();
    caps = { std::clamp(caps.top, 0.0, h / scale), std::clamp(caps.left, 0.0, w / scale),
        std::clamp(caps.bottom, 0.0, h / scale), std::clamp(caps.right, 0.0, w / scale) };
    if (caps.top + caps.bottom > h / scale) {
        double f = (h / scale) / (caps.top + caps.bottom);
        caps.top *= f;
        caps.bottom *= f;
    }
    if (caps.left + caps.right > w / scale) {
        double f = (w / scale) / (caps.left + caps.right);
        caps.left *= f;
        caps.right *= f;
    }
    const double fx = std::min(1.0, rect.width() / std::max(caps.left + caps.right, 1e-9));
    const double fy = std::min(1.0, rect.height() / std::max(caps.top + caps.bottom, 1e-9));
    const double srcX[4] = { 0, std::round(caps.left * scale), w - std::round(caps.right * scale), w };
    const double srcY[4] = { 0, std::round(caps.top * scale), h - std::round(caps.bottom * scale), h };
    const double dstX[4] = { rect.minX(), rect.minX() + caps.left * fx, rect.maxX() - caps.right * fx, rect.maxX() };
    const double dstY[4] = { rect.minY(), rect.minY() + caps.top * fy, rect.maxY() - caps.bottom * fy, rect.maxY() };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            drawPiece({ srcX[column], srcY[row], srcX[column + 1] - srcX[column], srcY[row + 1] - srcY[row] },
                { dstX[column], dstY[row], dstX[column + 1] - dstX[column], dstY[row + 1] - dstY[row] });
        }
    }
}

namespace {

// What of a Cairo context the text's glyphs depend on: its scale and turn, and its surface's font
// options.
struct TextTarget {
    double xx { 1 }, yx { 0 }, xy { 0 }, yy { 1 };
    cairo_font_options_t* options { nullptr };

    explicit TextTarget(cairo_t* cr)
        : options(cairo_font_options_create())
    {
        cairo_matrix_t matrix;
        cairo_get_matrix(cr, &matrix);
        xx = matrix.xx;
        yx = matrix.yx;
        xy = matrix.xy;
        yy = matrix.yy;
        cairo_surface_get_font_options(cairo_get_target(cr), options);
    }
    ~TextTarget() { cairo_font_options_destroy(options); }
    TextTarget(const TextTarget&) = delete;
    TextTarget& operator=(const TextTarget&) = delete;

    bool operator==(const TextTarget& other) const
    {
        return xx == other.xx && yx == other.yx && xy == other.xy && yy == other.yy && cairo_font_options_equal(options, other.options);
    }
};

}

// Kept by a view between draws; a release of the fonts empties it (it then draws nothing, and
// the view lays its text out again).
struct LaidOutText : PangoText::FontHolder {
    void letGoOfFonts() override
    {
        layout.reset();
        context.reset();
        target.reset();
    }

    GObjectPtr<PangoContext> context;
    GObjectPtr<PangoLayout> layout;
    // The top of the first line below the rectangle's top, and the height of the lines shown.
    double top { 0 };
    double height { 0 };
    // What the context was last brought up to date with.
    mutable std::unique_ptr<TextTarget> target;
};

void Painter::drawText(std::string_view text, const Font& font, Color color, Rect rect, const TextOptions& options)
{
    if (text.empty() || rect.isEmpty() || color.isClear())
        return;
    drawLaidOutText(*layOutText(text, font, rect.size, options), color, rect);
}

std::shared_ptr<const LaidOutText> Painter::layOutText(std::string_view text, const Font& font, Size size, const TextOptions& options)
{
    auto laid = std::make_shared<LaidOutText>();
    if (text.empty() || !(size.width > 0) || !(size.height > 0))
        return laid;
    laid->context = PangoText::createContext();
    PangoContext* context = laid->context.get();
    pango_cairo_update_context(m_cr, context);
    laid->target = std::make_unique<TextTarget>(m_cr);

    // A long text is laid out only as far as the lines shown need (TextPrefix); a cut at the head
    // or in the middle shows the text's end too, so its end is kept beside its start.
    const int most = linesShown(options.numberOfLines, size.height, font.size);
    const bool keepsEnd = options.lineBreakMode == LineBreakMode::TruncatingHead || options.lineBreakMode == LineBreakMode::TruncatingMiddle;
    GObjectPtr<PangoLayout> layout;
    std::vector<double> bottoms;
    int lines = 0;
    const size_t bound = TextPrefix::firstBound(most, size.width, font.size);
    // Letters are about twice as wide as the quarter of the font's size firstBound allows for: a
    // long text is first laid out from the width of its first characters, which spares Pango most
    // of a run without a break (it shapes what is left of the run again for each line it breaks).
    // Not for a cut that keeps the end, whose length follows the prefix's.
    size_t estimate = SIZE_MAX;
    if (bound != SIZE_MAX && !keepsEnd && TextPrefix::prefix(text, TextPrefix::kSampleCharacters * 2).size() < text.size()) {
        auto measured = PangoText::layoutText(context, TextPrefix::prefix(text, TextPrefix::kSampleCharacters), font, 0);
        estimate = TextPrefix::sampledBound(most, size.width, PangoText::layoutWidth(measured.get()));
    }
    TextPrefix::layOutShown(bound, [&](size_t characters) {
        const std::string_view head = TextPrefix::prefix(text, characters);
        const bool whole = head.size() == text.size();
        std::string shown(head);
        if (keepsEnd && !whole)
            shown += TextPrefix::suffix(text.substr(head.size()), characters);
        layout = PangoText::layoutText(context, shown, font, size.width, options.alignment);
        applyLineBreakMode(layout.get(), options.lineBreakMode, 0, false);
        bottoms = lineBottoms(layout.get());
        lines = visibleLineCount(bottoms, options.numberOfLines, size.height);
        return whole || bottoms.size() >= size_t(lines) + 2;
    }, estimate);
    if (lines < int(bottoms.size())) {
        // The last line shown is cut with "…" at its end out of the rest of the text, which Pango
        // shapes whole: the lines shown and one more give the same cut at a fraction of the cost.
        if (isTruncating(options.lineBreakMode) && !keepsEnd && size_t(lines) + 1 < bottoms.size()) {
            const PangoLayoutLine* next = pango_layout_get_line_readonly(layout.get(), lines);
            const std::string_view laidText = pango_layout_get_text(layout.get());
            auto shorter = PangoText::layoutText(context, laidText.substr(0, size_t(next->start_index + next->length)), font, size.width,
                options.alignment);
            layout = std::move(shorter);
            applyLineBreakMode(layout.get(), options.lineBreakMode, 0, false);
        }
        applyLineBreakMode(layout.get(), options.lineBreakMode, lines, true);
        bottoms = lineBottoms(layout.get());
        lines = std::min(lines, int(bottoms.size()));
    }
    laid->height = bottoms[size_t(lines - 1)];
    laid->top = options.centreVertically ? (size.height - laid->height) / 2 : 0;
    laid->layout = std::move(layout);
    return laid;
}

void Painter::drawLaidOutText(const LaidOutText& text, Color color, Rect rect)
{
    if (!text.layout || rect.isEmpty() || color.isClear())
        return;
    // Bringing the context up to date makes Pango lay the text out again, even when nothing
    // changed: it is done only for another scale or surface, as the glyphs then differ.
    if (!(TextTarget(m_cr) == *text.target)) {
        pango_cairo_update_context(m_cr, text.context.get());
        text.target = std::make_unique<TextTarget>(m_cr);
    }
    const double top = rect.minY() + text.top;
    cairo_save(m_cr);
    cairo_rectangle(m_cr, rect.minX(), std::max(top, rect.minY()), rect.width(), std::min(text.height, rect.height()));
    cairo_clip(m_cr);
    setColor(color);
    cairo_move_to(m_cr, rect.minX(), top);
    pango_cairo_show_layout(m_cr, text.layout.get());
    cairo_restore(m_cr);
}

// Kept by a view between draws, as LaidOutText is.
struct LaidOutAttributedText : PangoText::FontHolder {
    void letGoOfFonts() override
    {
        shown.clear();
        paragraphs.clear();
        context.reset();
        target.reset();
    }

    struct Shown {
        PangoLayout* layout;
        double y;
    };
    GObjectPtr<PangoContext> context;
    std::vector<PangoText::Paragraph> paragraphs;
    // The paragraphs shown (laid out in `paragraphs`), the top of each below the text's top.
    std::vector<Shown> shown;
    double top { 0 };
    double height { 0 };
    mutable std::unique_ptr<TextTarget> target;
};

void Painter::drawAttributedText(const AttributedString& text, Color color, Rect rect, const TextOptions& options)
{
    if (text.length() == 0 || rect.isEmpty())
        return;
    drawLaidOutAttributedText(*layOutAttributedText(text, rect.size, options), color, rect);
}

std::shared_ptr<const LaidOutAttributedText> Painter::layOutAttributedText(const AttributedString& text, Size size, const TextOptions& options)
{
    auto laid = std::make_shared<LaidOutAttributedText>();
    if (text.length() == 0 || !(size.width > 0) || !(size.height > 0))
        return laid;
    laid->context = PangoText::createContext();
    PangoContext* context = laid->context.get();
    pango_cairo_update_context(m_cr, context);
    laid->target = std::make_unique<TextTarget>(m_cr);

    // Paragraphs are stacked by layoutParagraphs; take lines while they fit the count and height.
    // A long text is laid out only as far as the lines shown need (TextPrefix).
    std::vector<PangoText::Paragraph>& paragraphs = laid->paragraphs;
    std::vector<LaidOutAttributedText::Shown>& shown = laid->shown;
    double height = 0;
    const double smallest = TextPrefix::smallestFont(text).size;
    const int most = linesShown(options.numberOfLines, size.height, smallest);
    TextPrefix::layOutShown(TextPrefix::firstBound(most, size.width, smallest), [&](size_t characters) {
        const bool whole = characters >= text.length();
        paragraphs = PangoText::layoutParagraphs(context, whole ? text : text.prefix(characters), size.width);
        shown.clear();
        height = 0;
        int linesLeft = options.numberOfLines > 0 ? options.numberOfLines : -1;
        size_t linesShownNow = 0;
        size_t linesLaid = 0;
        bool full = false;
        for (auto& paragraph : paragraphs) {
            PangoLayout* layout = paragraph.layout.get();
            applyLineBreakMode(layout, options.lineBreakMode, 0, false);
            auto bottoms = lineBottoms(layout);
            linesLaid += bottoms.size();
            if (full)
                continue;
            int lines = visibleLineCount(bottoms, std::max(linesLeft, 0), size.height - paragraph.y);
            if (!shown.empty() && paragraph.y + bottoms.front() > size.height + 0.01) {
                full = true;
                continue;
            }
            if (lines < int(bottoms.size())) {
                applyLineBreakMode(layout, options.lineBreakMode, lines, true);
                bottoms = lineBottoms(layout);
                lines = std::min(lines, int(bottoms.size()));
            }
            shown.push_back({ layout, paragraph.y });
            linesShownNow += size_t(lines);
            height = paragraph.y + bottoms[size_t(lines - 1)];
            if (linesLeft > 0) {
                linesLeft -= lines;
                if (linesLeft <= 0)
                    full = true;
            }
            if (lines < int(bottoms.size()))
                full = true;
        }
        return whole || linesLaid >= linesShownNow + 2;
    });
    laid->height = height;
    laid->top = options.centreVertically ? (size.height - height) / 2 : 0;
    return laid;
}

void Painter::drawLaidOutAttributedText(const LaidOutAttributedText& text, Color color, Rect rect)
{
    if (text.shown.empty() || rect.isEmpty())
        return;
    if (!(TextTarget(m_cr) == *text.target)) {
        pango_cairo_update_context(m_cr, text.context.get());
        text.target = std::make_unique<TextTarget>(m_cr);
    }
    const double top = rect.minY() + text.top;
    cairo_save(m_cr);
    cairo_rectangle(m_cr, rect.minX(), std::max(top, rect.minY()), rect.width(), std::min(text.height, rect.height()));
    cairo_clip(m_cr);
    for (const auto& [layout, y] : text.shown) {
        setColor(color);
        cairo_move_to(m_cr, rect.minX(), top + y);
        pango_cairo_show_layout(m_cr, layout);
    }
    cairo_restore(m_cr);
}

}
