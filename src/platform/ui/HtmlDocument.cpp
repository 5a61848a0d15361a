#include "platform/ui/HtmlDocument.h"

#include "platform/base/Text.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/PangoText.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/WebRequest.h"

#include <litehtml/litehtml.h>
// After litehtml.h: the element headers do not include what they use.
#include <litehtml/el_break.h>
#include <litehtml/el_style.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace ui {

namespace {

// What every page starts from, as a browser's own style sheet: which elements are blocks, list
// items, table parts or hidden, the sizes and margins of headings, paragraphs and lists, and
// links in blue, underlined.
constexpr const char* builtInStyleSheet = R"css(
html, body, address, article, aside, blockquote, center, dd, details, div, dl, dt, fieldset,
figcaption, figure, footer, form, h1, h2, h3, h4, h5, h6, header, hr, main, menu, nav, ol, p, pre,
section, summary, ul { display: block; }
head, script, style, title, meta, link, base, template, noscript { display: none; }
body { margin: 8px; }
li { display: list-item; }
p, blockquote, figure, dl, pre { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; }
h1, h2, h3, h4, h5, h6, b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
big { font-size: 1.17em; }
small, sub, sup { font-size: 0.83em; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; }
center { text-align: center; }
ul, ol, menu { padding-left: 40px; margin-top: 1em; margin-bottom: 1em; }
ul, menu { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
ul ul, ul ol, ol ol, ol ul { margin-top: 0; margin-bottom: 0; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: middle; }
th { text-align: center; }
table[border] td, table[border] th { border: 1px solid #808080; }
hr { margin-top: 0.5em; margin-bottom: 0.5em; border-top: 1px solid #c0c0c0; }
img { display: inline-block; }
br { display: block; }
a:link { color: #0000ee; text-decoration: underline; }
)css";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The index just past the quoted string that starts at `i`.
size_t skipString(std::string_view css, size_t i)
{
    const char quote = css[i++];
    while (i < css.size() && css[i] != quote)
        i += css[i] == '\\' ? 2 : 1;
    return std::min(i + 1, css.size());
}

std::string withoutComments(std::string_view css)
{
    std::string out;
    for (size_t i = 0; i < css.size();) {
        if (css[i] == '"' || css[i] == '\'') {
            size_t end = skipString(css, i);
            out.append(css.substr(i, end - i));
            i = end;
        } else if (css.substr(i, 2) == "/*") {
            size_t end = css.find("*/", i + 2);
            i = end == std::string_view::npos ? css.size() : end + 2;
            out += ' ';
        } else {
            out += css[i++];
        }
    }
    return out;
}

// The index of the '}' that closes the block opened at `open`, or the text's end when the
// block is left open (the end of a style sheet closes it).
size_t blockEnd(std::string_view css, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < css.size();) {
        char c = css[i];
        if (c == '"' || c == '\'') {
            i = skipString(css, i);
            continue;
        }
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth == 0)
            return i;
        ++i;
    }
    return css.size();
}

// The declarations of a block that a browser keeps: "name: value" pieces between the semicolons
// outside nested blocks. A piece holding a nested block (a rule written inside the block) is
// dropped whole, up to the next semicolon after that block.
std::string readDeclarations(std::string_view block)
{
    std::string out;
    auto keep = [&](std::string_view piece) {
        piece = trimmed(piece);
        size_t colon = piece.find(':');
        if (piece.empty() || colon == std::string_view::npos || piece.find('{') != std::string_view::npos)
            return;
        std::string_view name = trimmed(piece.substr(0, colon));
        bool identifier = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
        });
        if (identifier) {
            out.append(piece);
            out += ';';
        }
    };
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < block.size();) {
        char c = block[i];
        if (c == '"' || c == '\'') {
            i = skipString(block, i);
            continue;
        }
        if (c == '{' || c == '(' || c == '[')
            ++depth;
        else if ((c == '}' || c == ')' || c == ']') && depth > 0)
            --depth;
        else if (c == ';' && depth == 0) {
            keep(block.substr(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    keep(block.substr(start));
    return out;
}

// A style sheet rewritten to the rules a browser reads from it (the engine would end a block at
// its first '}', nested or not, and take what follows for new rules).
std::string readRules(std::string_view css)
{
    std::string out;
    size_t i = 0;
    while (i < css.size()) {
        while (i < css.size() && isSpace(css[i]))
            ++i;
        // The markers that hid style sheets from very old browsers.
        if (css.substr(i, 4) == "<!--" || css.substr(i, 3) == "-->") {
            i += css[i] == '<' ? 4 : 3;
            continue;
        }
        if (i >= css.size())
            break;
        const bool atRule = css[i] == '@';
        size_t j = i;
        while (j < css.size() && css[j] != '{' && !(atRule && css[j] == ';'))
            j = css[j] == '"' || css[j] == '\'' ? skipString(css, j) : j + 1;
        std::string_view prelude = trimmed(css.substr(i, j - i));
        if (j >= css.size())
            break;
        if (css[j] == ';') {
            out.append(prelude);
            out += ";\n";
            i = j + 1;
            continue;
        }
        size_t end = blockEnd(css, j);
        std::string_view block = css.substr(j + 1, end - j - 1);
        i = end + 1;
        if (prelude.empty() || prelude.find('}') != std::string_view::npos)
            continue;
        bool holdsRules = prelude.starts_with("@media") || prelude.starts_with("@supports");
        out.append(prelude);
        out += '{';
        out += holdsRules ? readRules(block) : readDeclarations(block);
        out += "}\n";
    }
    return out;
}

// A <style> element whose text is read as a browser reads it (see readRules).
class StyleElement final : public litehtml::el_style {
public:
    using el_style::el_style;

    bool appendChild(const litehtml::element::ptr& element) override
    {
        m_texts.push_back(element);
        return el_style::appendChild(element);
    }

    void parse_attributes() override
    {
        litehtml::tstring text;
        for (const auto& element : m_texts)
            element->get_text(text);
        std::string sheet = readRules(withoutComments(text));
        get_document()->add_stylesheet(sheet.c_str(), nullptr, get_attr("media"));
    }

private:
    litehtml::elements_vector m_texts;
};

// A line break. The engine lays breaks out as empty blocks, which end the line before them; a
// break that ends an empty line (one after another break, or after no text of its block's line)
// keeps that line, one line high, as browsers do.
class LineBreakElement final : public litehtml::el_break {
public:
    using el_break::el_break;

    int render(int x, int y, int max_width, bool second_pass) override
    {
        int width = el_break::render(x, y, max_width, second_pass);
        if (endsEmptyLine())
            m_pos.height = line_height();
        return width;
    }

private:
    bool endsEmptyLine() const
    {
        auto parent = this->parent();
        if (!parent)
            return false;
        litehtml::element::ptr before;
        for (size_t i = 0; i < parent->get_children_count(); ++i) {
            auto child = parent->get_child(int(i));
            if (child.get() == this)
                break;
            if (!child->is_white_space() && child->get_display() != litehtml::display_none)
                before = child;
        }
        if (!before || before->is_break())
            return true;
        // After a block, the line the break ends holds nothing either.
        auto display = before->get_display();
        return display != litehtml::display_inline && display != litehtml::display_inline_text
            && display != litehtml::display_inline_block && display != litehtml::display_inline_table;
    }
};

Color colorOf(const litehtml::web_color& color)
{
    return Color::fromRGB255(color.red, color.green, color.blue, color.alpha / 255.0);
}

Rect rectOf(const litehtml::position& position)
{
    return { double(position.x), double(position.y), double(position.width), double(position.height) };
}

bool isHttpAddress(const std::string& url)
{
    std::string scheme = base::Text::lowercase(WebRequest { url, {} }.scheme());
    return scheme == "http" || scheme == "https";
}

// The face a CSS font family list asks for: serif families are drawn with the serif face, all
// others with the system font's.
bool asksForSerif(std::string_view families)
{
    std::string first = base::Text::lowercase(std::string(families.substr(0, families.find(','))));
    bool serif = first.find("serif") != std::string::npos && first.find("sans") == std::string::npos;
    return serif || first.find("georgia") != std::string::npos || first.find("times") != std::string::npos;
}

// Chinese and Japanese characters: a line may break before and after each.
bool isIdeographic(gunichar c)
{
    return (c >= 0x2E80 && c <= 0x303F) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF)
        || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that never starts a line, and punctuation that never ends one.
bool closesText(gunichar c)
{
    static constexpr std::u32string_view closing = U"、。，．：；？！）］｝〉》」』】〕〗”’…ー";
    return closing.find(char32_t(c)) != std::u32string_view::npos;
}

bool opensText(gunichar c)
{
    static constexpr std::u32string_view opening = U"（［｛〈《「『【〔〖“‘";
    return opening.find(char32_t(c)) != std::u32string_view::npos;
}

bool isAsciiClosing(gunichar c)
{
    return c == ',' || c == '.' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')' || c == ']' || c == '}';
}

}

class HtmlDocument::Container final : public litehtml::document_container {
public:
    explicit Container(std::string url)
        : m_url(std::move(url))
    {
        m_context.load_master_stylesheet(builtInStyleSheet);
    }

    ~Container()
    {
        // The document gives its fonts back while it ends.
        m_document.reset();
        for (auto& [url, picture] : m_pictures)
            WebImage::cancel(picture.load);
    }

    void parse(std::string_view html)
    {
        std::string text(html);
        m_document = litehtml::document::createFromUTF8(text.c_str(), this, &m_context);
    }

    litehtml::document* document() const { return m_document.get(); }
    std::function<void()> pictureHandler;

    void setViewport(double width, double height)
    {
        if (m_viewportWidth == width && m_viewportHeight == height)
            return;
        m_viewportWidth = width;
        m_viewportHeight = height;
        if (m_document)
            m_document->media_changed();
    }

    void beginDrawing(Painter& painter)
    {
        m_drawContext = PangoText::createContext();
        pango_cairo_update_context(painter.cairo(), m_drawContext.get());
        m_clips.clear();
    }
    void endDrawing() { m_drawContext.reset(); }

    // --- litehtml::document_container ---

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
        unsigned int decoration, litehtml::font_metrics* fm) override
    {
        auto handle = std::make_unique<FontHandle>();
        handle->font = Font { asksForSerif(faceName ? faceName : "") ? "Georgia" : "", double(std::max(size, 0)), weight >= 600 };
        handle->description = PangoText::fontDescription(handle->font);
        if (italic == litehtml::fontStyleItalic)
            pango_font_description_set_style(handle->description.get(), PANGO_STYLE_ITALIC);
        handle->decoration = decoration;

        // A line is as high as the platform makes it (1.2 times the size), shared above and below
        // the face's own ascent and descent as Pango shares it.
        PangoFontMetrics* metrics = pango_context_get_metrics(m_measureContext.get(), handle->description.get(), nullptr);
        double ascent = double(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
        double descent = double(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
        handle->underlinePosition = double(pango_font_metrics_get_underline_position(metrics)) / PANGO_SCALE;
        handle->underlineThickness = std::max(1.0, double(pango_font_metrics_get_underline_thickness(metrics)) / PANGO_SCALE);
        handle->strikethroughPosition = double(pango_font_metrics_get_strikethrough_position(metrics)) / PANGO_SCALE;
        handle->strikethroughThickness = std::max(1.0, double(pango_font_metrics_get_strikethrough_thickness(metrics)) / PANGO_SCALE);
        pango_font_metrics_unref(metrics);
        const int height = int(std::lround(PangoText::lineHeightFactor * handle->font.size));
        const double shared = (height - ascent - descent) / 2;
        handle->ascent = int(std::lround(ascent + shared));
        handle->descent = height - handle->ascent;
        if (fm) {
            fm->height = height;
            fm->ascent = handle->ascent;
            fm->descent = handle->descent;
            auto x = layoutOf(m_measureContext.get(), "x", *handle);
            PangoRectangle ink;
            pango_layout_get_extents(x.get(), &ink, nullptr);
            fm->x_height = int(std::lround(double(ink.height) / PANGO_SCALE));
            fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration != litehtml::font_decoration_none;
        }
        m_fonts.push_back(std::move(handle));
        return reinterpret_cast<litehtml::uint_ptr>(m_fonts.back().get());
    }

    void delete_font(litehtml::uint_ptr hFont) override
    {
        std::erase_if(m_fonts, [&](const auto& font) { return reinterpret_cast<litehtml::uint_ptr>(font.get()) == hFont; });
    }

    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override
    {
        FontHandle& font = fontOf(hFont);
        auto [found, added] = font.widths.try_emplace(text, 0);
        if (added) {
            auto layout = layoutOf(m_measureContext.get(), text, font);
            found->second = int(std::lround(PangoText::layoutWidth(layout.get())));
        }
        return found->second;
    }

    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont, litehtml::web_color color,
        const litehtml::position& pos) override
    {
        if (!m_drawContext)
            return;
        Painter& painter = painterOf(hdc);
        FontHandle& font = fontOf(hFont);
        ClipScope clip(painter, m_clips);
        auto layout = layoutOf(m_drawContext.get(), text, font);
        const double baseline = pos.bottom() - font.descent;
        const Color ink = colorOf(color);
        cairo_t* cr = painter.cairo();
        cairo_set_source_rgba(cr, ink.red, ink.green, ink.blue, ink.alpha);
        cairo_move_to(cr, pos.x, baseline);
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout.get(), 0));

        auto line = [&](double top, double thickness) { painter.fillRect({ double(pos.x), top, double(pos.width), thickness }, ink); };
        if (font.decoration & litehtml::font_decoration_underline)
            line(baseline - font.underlinePosition, font.underlineThickness);
        if (font.decoration & litehtml::font_decoration_linethrough)
            line(baseline - font.strikethroughPosition, font.strikethroughThickness);
        if (font.decoration & litehtml::font_decoration_overline)
            line(baseline - font.ascent, font.underlineThickness);
    }

    int pt_to_px(int pt) const override { return pt; }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override
    {
        Painter& painter = painterOf(hdc);
        ClipScope clip(painter, m_clips);
        Rect rect = rectOf(marker.pos);
        if (!marker.image.empty()) {
            if (auto image = pictureAt(marker.image.c_str(), marker.baseurl)) {
                painter.drawImage(*image, rect);
                return;
            }
        }
        const Color color = colorOf(marker.color);
        switch (marker.marker_type) {
        case litehtml::list_style_type_disc:
            painter.fillEllipse(rect, color);
            break;
        case litehtml::list_style_type_circle: {
            cairo_t* cr = painter.cairo();
            cairo_save(cr);
            cairo_new_path(cr);
            cairo_translate(cr, rect.midX(), rect.midY());
            cairo_scale(cr, rect.width() / 2, rect.height() / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            break;
        }
        case litehtml::list_style_type_square:
            painter.fillRect(rect, color);
            break;
        default:
            break; // numbered markers come as text (draw_text)
        }
    }

    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override
    {
        std::string url = resolve(src, baseurl);
        if (!isHttpAddress(url) || m_pictures.contains(url))
            return;
        Picture& picture = m_pictures[url];
        // The load is cancelled when the page ends (see the destructor), so `this` is alive here.
        picture.load = WebImage::load(url, [this, url](std::shared_ptr<Image> image) {
            Picture& arrived = m_pictures[url];
            arrived.load = 0;
            arrived.image = std::move(image);
            if (arrived.image && pictureHandler)
                pictureHandler();
        });
    }

    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override
    {
        sz.width = 0;
        sz.height = 0;
        if (auto image = pictureAt(src, baseurl)) {
            sz.width = int(std::lround(image->size().width));
            sz.height = int(std::lround(image->size().height));
        }
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override
    {
        Painter& painter = painterOf(hdc);
        ClipScope clip(painter, m_clips);
        const Rect box = rectOf(bg.clip_box);
        const double radius = bg.border_radius.top_left_x;
        painter.fillRect(box, colorOf(bg.color), radius);
        if (bg.image.empty())
            return;
        auto image = pictureAt(bg.image.c_str(), bg.baseurl.c_str());
        if (!image || bg.image_size.width <= 0 || bg.image_size.height <= 0)
            return;

        // The picture at its place, repeated along the axes the background repeats on.
        const double w = bg.image_size.width;
        const double h = bg.image_size.height;
        double x0 = bg.position_x;
        double y0 = bg.position_y;
        double x1 = x0 + w;
        double y1 = y0 + h;
        if (bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x) {
            x0 -= std::ceil((x0 - box.minX()) / w) * w;
            x1 = box.maxX();
        }
        if (bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y) {
            y0 -= std::ceil((y0 - box.minY()) / h) * h;
            y1 = box.maxY();
        }
        painter.save();
        painter.clipToRect(box, radius);
        for (double y = y0; y < y1; y += h) {
            for (double x = x0; x < x1; x += w)
                painter.drawImage(*image, { x, y, w, h });
        }
        painter.restore();
    }

    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos, bool) override
    {
        Painter& painter = painterOf(hdc);
        ClipScope clip(painter, m_clips);
        const Rect box = rectOf(draw_pos);
        auto shows = [](const litehtml::border& border) {
            return border.width > 0 && border.style != litehtml::border_style_none && border.style != litehtml::border_style_hidden;
        };
        const litehtml::border& l = borders.left;
        const litehtml::border& t = borders.top;
        const litehtml::border& r = borders.right;
        const litehtml::border& b = borders.bottom;
        auto sameAsTop = [&](const litehtml::border& side) {
            return side.width == t.width && side.style == t.style && colorOf(side.color) == colorOf(t.color);
        };
        const bool same = sameAsTop(l) && sameAsTop(r) && sameAsTop(b);
        if (same && borders.radius.top_left_x > 0) {
            if (shows(t))
                painter.strokeRect(box, colorOf(t.color), t.width, borders.radius.top_left_x);
            return;
        }
        if (shows(t))
            painter.fillRect({ box.minX(), box.minY(), box.width(), double(t.width) }, colorOf(t.color));
        if (shows(b))
            painter.fillRect({ box.minX(), box.maxY() - b.width, box.width(), double(b.width) }, colorOf(b.color));
        if (shows(l))
            painter.fillRect({ box.minX(), box.minY(), double(l.width), box.height() }, colorOf(l.color));
        if (shows(r))
            painter.fillRect({ box.maxX() - r.width, box.minY(), double(r.width), box.height() }, colorOf(r.color));
    }

    void set_caption(const litehtml::tchar_t*) override { }
    void set_base_url(const litehtml::tchar_t*) override { }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override { }
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override { }
    void set_cursor(const litehtml::tchar_t*) override { }

    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override
    {
        if (text.empty() || tt == litehtml::text_transform_none)
            return;
        auto apply = [](std::string_view part, bool upper) {
            gchar* changed = upper ? g_utf8_strup(part.data(), gssize(part.size())) : g_utf8_strdown(part.data(), gssize(part.size()));
            std::string result(changed);
            g_free(changed);
            return result;
        };
        if (!g_utf8_validate(text.data(), gssize(text.size()), nullptr))
            return;
        if (tt == litehtml::text_transform_capitalize) {
            size_t first = size_t(g_utf8_next_char(text.data()) - text.data());
            text = apply(std::string_view(text).substr(0, first), true) + text.substr(first);
        } else {
            text = apply(text, tt == litehtml::text_transform_uppercase);
        }
    }

    // Pages bring no style sheets from elsewhere: nothing is fetched for @import or <link>.
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override { }

    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x, bool valid_y) override
    {
        constexpr double far = 1e7;
        Rect rect = rectOf(pos);
        if (!valid_x)
            rect = { -far, rect.minY(), 2 * far, rect.height() };
        if (!valid_y)
            rect = { rect.minX(), -far, rect.width(), 2 * far };
        m_clips.push_back(rect);
    }

    void del_clip() override
    {
        if (!m_clips.empty())
            m_clips.pop_back();
    }

    void get_client_rect(litehtml::position& client) const override
    {
        client = litehtml::position(0, 0, int(m_viewportWidth), int(m_viewportHeight));
    }

    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name, const litehtml::string_map&,
        const std::shared_ptr<litehtml::document>& doc) override
    {
        if (tag_name && litehtml::t_strcasecmp(tag_name, "style") == 0)
            return std::make_shared<StyleElement>(doc);
        if (tag_name && litehtml::t_strcasecmp(tag_name, "br") == 0)
            return std::make_shared<LineBreakElement>(doc);
        return nullptr;
    }

    void get_media_features(litehtml::media_features& media) const override
    {
        media.type = litehtml::media_type_screen;
        media.width = int(m_viewportWidth);
        media.height = int(m_viewportHeight);
        media.device_width = media.width;
        media.device_height = media.height;
        media.color = 8;
        media.color_index = 0;
        media.monochrome = 0;
        media.resolution = 72;
    }

    // Words and spaces as lines may break between them: at white space, and around every
    // Chinese character, except before closing punctuation (a full stop never starts a line,
    // nor does a comma after Chinese text) and after opening punctuation.
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
        const std::function<void(const litehtml::tchar_t*)>& on_space) override
    {
        std::string laid = text ? text : "";
        if (!g_utf8_validate(laid.data(), gssize(laid.size()), nullptr))
            laid = base::Text::fromUtf16(base::Text::toUtf16(laid));
        std::string word;
        bool breakAfter = false; // a line may break after the word so far
        auto flush = [&] {
            if (!word.empty())
                on_word(word.c_str());
            word.clear();
        };
        for (const char* p = laid.c_str(); *p; p = g_utf8_next_char(p)) {
            const gunichar c = g_utf8_get_char(p);
            const std::string_view character(p, size_t(g_utf8_next_char(p) - p));
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                flush();
                on_space(std::string(character).c_str());
                breakAfter = false;
                continue;
            }
            if (closesText(c) || (breakAfter && isAsciiClosing(c))) {
                breakAfter = true;
            } else if (opensText(c)) {
                if (breakAfter)
                    flush();
                breakAfter = false;
            } else if (isIdeographic(c)) {
                if (breakAfter || !word.empty()) {
                    // After an opening mark the character stays with it.
                    gunichar last = word.empty() ? 0 : g_utf8_get_char(g_utf8_find_prev_char(word.c_str(), word.c_str() + word.size()));
                    if (!opensText(last))
                        flush();
                }
                breakAfter = true;
            } else if (breakAfter) {
                flush();
                breakAfter = false;
            }
            word.append(character);
        }
        flush();
    }

    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override
    {
        language = "zh";
        culture = "zh-CN";
    }

private:
    struct FontHandle {
        Font font;
        FontDescriptionPtr description;
        unsigned decoration { 0 };
        int ascent { 0 };
        int descent { 0 };
        double underlinePosition { 0 };
        double underlineThickness { 1 };
        double strikethroughPosition { 0 };
        double strikethroughThickness { 1 };
        std::unordered_map<std::string, int> widths; // measured words
    };
    struct Picture {
        std::shared_ptr<Image> image;
        WebImage::LoadId load { 0 };
    };

    // Applies the clips the engine set (overflow hidden) for one drawing call.
    class ClipScope {
    public:
        ClipScope(Painter& painter, const std::vector<Rect>& clips)
            : m_painter(painter)
        {
            m_painter.save();
            for (const Rect& clip : clips)
                m_painter.clipToRect(clip);
        }
        ~ClipScope() { m_painter.restore(); }
        ClipScope(const ClipScope&) = delete;
        ClipScope& operator=(const ClipScope&) = delete;

    private:
        Painter& m_painter;
    };

    static Painter& painterOf(litehtml::uint_ptr hdc) { return *reinterpret_cast<Painter*>(hdc); }
    static FontHandle& fontOf(litehtml::uint_ptr hFont) { return *reinterpret_cast<FontHandle*>(hFont); }

    // One line of text in the font, as the platform's text is laid out.
    static GObjectPtr<PangoLayout> layoutOf(PangoContext* context, std::string_view text, const FontHandle& font)
    {
        auto layout = PangoText::layoutText(context, text, font.font, 0);
        pango_layout_set_font_description(layout.get(), font.description.get());
        return layout;
    }

    // An address of the page made absolute: against the base the engine gives, itself against
    // the page's address.
    std::string resolve(const char* src, const char* baseurl) const
    {
        std::string base = baseurl && *baseurl ? WebRequest::resolve(m_url, baseurl) : m_url;
        return WebRequest::resolve(base, src ? src : "");
    }

    std::shared_ptr<Image> pictureAt(const char* src, const char* baseurl) const
    {
        auto found = m_pictures.find(resolve(src, baseurl));
        return found == m_pictures.end() ? nullptr : found->second.image;
    }

    std::string m_url;
    GObjectPtr<PangoContext> m_measureContext { PangoText::createContext() };
    GObjectPtr<PangoContext> m_drawContext; // while the page is drawn
    std::vector<std::unique_ptr<FontHandle>> m_fonts;
    std::map<std::string, Picture> m_pictures;
    std::vector<Rect> m_clips;
    double m_viewportWidth { 0 };
    double m_viewportHeight { 0 };
    litehtml::context m_context;
    litehtml::document::ptr m_document; // last: it ends before the fonts it holds
};

HtmlDocument::HtmlDocument(std::string_view html, std::string url)
    : m_url(std::move(url))
    , m_container(std::make_unique<Container>(m_url))
{
    m_container->parse(html);
}

HtmlDocument::~HtmlDocument() = default;

void HtmlDocument::setPictureHandler(std::function<void()> handler)
{
    m_container->pictureHandler = std::move(handler);
}

void HtmlDocument::layout(double width, double viewportHeight)
{
    m_container->setViewport(std::max(0.0, std::floor(width)), std::max(0.0, std::floor(viewportHeight)));
    if (auto* document = m_container->document())
        document->render(std::max(0, int(std::floor(width))));
}

double HtmlDocument::width() const
{
    auto* document = m_container->document();
    return document ? document->width() : 0;
}

double HtmlDocument::height() const
{
    auto* document = m_container->document();
    return document ? document->height() : 0;
}

void HtmlDocument::draw(Painter& painter, Rect clip)
{
    auto* document = m_container->document();
    if (!document || clip.isEmpty())
        return;
    litehtml::position area(int(std::floor(clip.minX())), int(std::floor(clip.minY())), int(std::ceil(clip.width())) + 1,
        int(std::ceil(clip.height())) + 1);
    painter.save();
    m_container->beginDrawing(painter);
    document->draw(reinterpret_cast<litehtml::uint_ptr>(&painter), 0, 0, &area);
    m_container->endDrawing();
    painter.restore();
}

std::optional<HtmlDocument::Link> HtmlDocument::linkAt(Point point) const
{
    auto* document = m_container->document();
    if (!document || !document->root())
        return std::nullopt;
    int x = int(std::floor(point.x));
    int y = int(std::floor(point.y));
    for (auto element = document->root()->get_element_by_point(x, y, x, y); element; element = element->parent()) {
        const char* tag = element->get_tagName();
        if (tag && litehtml::t_strcasecmp(tag, "a") == 0) {
            if (const char* href = element->get_attr("href"))
                return Link { element.get(), href };
        }
    }
    return std::nullopt;
}

}
