#include "platform/gfx/DeterministicTextMeasurer.h"

#include "platform/base/Text.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

constexpr double epsilon = 1e-9;

bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool isSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}

struct Glyph {
    char32_t code;
    double advance;
    double size;
    size_t unit; // its first UTF-16 unit in the text
};

struct Paragraph {
    std::vector<Glyph> glyphs;
    ParagraphStyle style;
    double size; // the font where the paragraph starts, for an empty paragraph
    size_t firstUnit;
};

// Splits the text at line ends into paragraphs of glyphs with their fonts and kerning.
std::vector<Paragraph> paragraphsOf(const AttributedString& text)
{
    std::u16string units = base::Text::toUtf16(text.string());
    std::vector<Paragraph> paragraphs;
    bool startNew = true;
    for (size_t i = 0; i < units.size();) {
        char32_t code = units[i];
        size_t count = 1;
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            count = 2;
        }
        TextAttributes attributes = text.attributesAt(i);
        double size = attributes.font.value_or(AttributedString::defaultFont()).size;
        if (startNew) {
            paragraphs.push_back({ {}, attributes.paragraphStyle.value_or(ParagraphStyle {}), size, i });
            startNew = false;
        }
        bool lineEnd = code == '\n' || code == '\r' || code == 0x2028 || code == 0x2029;
        if (lineEnd) {
            if (code == '\r' && i + 1 < units.size() && units[i + 1] == '\n')
                ++count;
            startNew = true;
        } else if (code != 0) { // a NUL takes no room, as in Pango's layouts
            double advance = (isWide(code) ? DeterministicTextMeasurer::wideAdvance : DeterministicTextMeasurer::narrowAdvance) * size;
            paragraphs.back().glyphs.push_back({ code, advance + attributes.kern.value_or(0), size, i });
        }
        i += count;
    }
    if (startNew && !paragraphs.empty()) {
        // A trailing line end starts an empty last line in the font of the text's end.
        TextAttributes attributes = text.attributesAt(text.length());
        paragraphs.push_back({ {}, attributes.paragraphStyle.value_or(ParagraphStyle {}),
            attributes.font.value_or(AttributedString::defaultFont()).size, units.size() });
    }
    return paragraphs;
}

struct Line {
    double width { 0 };
    double size { 0 };
    bool hasContent { false };
    // Its glyphs in the paragraph, hanging spaces included.
    size_t begin { 0 };
    size_t end { 0 };
};

// Greedy line breaking of one paragraph; answers its lines.
std::vector<Line> linesOf(const Paragraph& paragraph, double width)
{
    std::vector<Line> lines(1);
    double indent = paragraph.style.firstLineHeadIndent;
    double pendingSpace = 0;
    auto available = [&] { return width - (lines.size() == 1 ? indent : 0); };
    auto newLine = [&] {
        lines.push_back({ .begin = lines.back().end, .end = lines.back().end });
        pendingSpace = 0;
    };

    const auto& glyphs = paragraph.glyphs;
    for (size_t i = 0; i < glyphs.size();) {
        // The next unbreakable piece: spaces, one wide character, or a word.
        size_t end = i + 1;
        if (isSpace(glyphs[i].code)) {
            while (end < glyphs.size() && isSpace(glyphs[end].code))
                ++end;
        } else if (!isWide(glyphs[i].code)) {
            while (end < glyphs.size() && !isSpace(glyphs[end].code) && !isWide(glyphs[end].code))
                ++end;
        }
        double pieceWidth = 0;
        double pieceSize = 0;
        for (size_t k = i; k < end; ++k) {
            pieceWidth += glyphs[k].advance;
            pieceSize = std::max(pieceSize, glyphs[k].size);
        }

        Line* line = &lines.back();
        if (isSpace(glyphs[i].code)) {
            // Spaces after text hang at the end of its line; spaces that open a paragraph count.
            if (line->hasContent) {
                pendingSpace += pieceWidth;
            } else {
                line->width += pieceWidth;
            }
            line->size = std::max(line->size, pieceSize);
        } else if (line->width + pendingSpace + pieceWidth <= available() + epsilon || !line->hasContent) {
            if (line->width + pendingSpace + pieceWidth <= available() + epsilon) {
                line->width += pendingSpace + pieceWidth;
                pendingSpace = 0;
                line->size = std::max(line->size, pieceSize);
                line->hasContent = true;
            } else {
                // A word wider than an empty line breaks between its characters.
                for (size_t k = i; k < end; ++k) {
                    line = &lines.back();
                    if (line->hasContent && line->width + glyphs[k].advance > available() + epsilon) {
                        newLine();
                        line = &lines.back();
                    }
                    line->width += glyphs[k].advance;
                    line->size = std::max(line->size, glyphs[k].size);
                    line->hasContent = true;
                    line->end = k + 1;
                }
            }
        } else {
            newLine();
            continue; // place the same piece on the new line
        }
        lines.back().end = end;
        i = end;
    }
    return lines;
}

struct PlacedLine {
    TextMeasurer::LineBox box;
    double x; // where its first glyph starts: the indent and the alignment's room
    size_t paragraph;
    size_t begin; // its glyphs in the paragraph
    size_t end;
};

struct Layout {
    std::vector<Paragraph> paragraphs;
    std::vector<PlacedLine> lines;
    double widest { 0 }; // with the indent
};

double alignmentRoom(TextAlignment alignment, double room)
{
    switch (alignment) {
    case TextAlignment::Center:
        return std::max(room / 2, 0.0);
    case TextAlignment::Right:
        return std::max(room, 0.0);
    case TextAlignment::Left:
    case TextAlignment::Natural:
    case TextAlignment::Justified:
        break;
    }
    return 0;
}

Layout layOut(const AttributedString& text, double width)
{
    Layout layout;
    layout.paragraphs = paragraphsOf(text);
    double y = 0;
    for (size_t p = 0; p < layout.paragraphs.size(); ++p) {
        const Paragraph& paragraph = layout.paragraphs[p];
        std::vector<Line> lines = linesOf(paragraph, width);
        auto widthOf = [&](size_t l) { return lines[l].width + (l == 0 ? paragraph.style.firstLineHeadIndent : 0); };
        double paragraphWidest = 0;
        for (size_t l = 0; l < lines.size(); ++l)
            paragraphWidest = std::max(paragraphWidest, widthOf(l));
        layout.widest = std::max(layout.widest, paragraphWidest);
        const double within = width == TextMeasurer::unlimited ? paragraphWidest : width;
        for (size_t l = 0; l < lines.size(); ++l) {
            double fontSize = lines[l].size > 0 ? lines[l].size : paragraph.size;
            TextMeasurer::LineBox box { y, y + DeterministicTextMeasurer::ascentFactor * fontSize, y + DeterministicTextMeasurer::lineHeightFactor * fontSize };
            double x = alignmentRoom(paragraph.style.alignment, within - widthOf(l)) + (l == 0 ? paragraph.style.firstLineHeadIndent : 0);
            layout.lines.push_back({ box, x, p, lines[l].begin, lines[l].end });
            y = box.bottom;
            if (l + 1 < lines.size())
                y += paragraph.style.lineSpacing;
        }
        if (p + 1 < layout.paragraphs.size())
            y += paragraph.style.paragraphSpacing;
    }
    return layout;
}

}

Size DeterministicTextMeasurer::measureText(std::string_view text, const Font& font, double width)
{
    return measureAttributedString(AttributedString(std::string(text), { .font = font }), width);
}

Size DeterministicTextMeasurer::measureAttributedString(const AttributedString& text, double width)
{
    Layout layout = layOut(text, width);
    return { layout.widest, layout.lines.empty() ? 0 : layout.lines.back().box.bottom };
}

std::vector<TextMeasurer::LineBox> DeterministicTextMeasurer::layOutLines(const AttributedString& text, double width)
{
    std::vector<LineBox> boxes;
    for (const PlacedLine& line : layOut(text, width).lines)
        boxes.push_back(line.box);
    return boxes;
}

std::optional<size_t> DeterministicTextMeasurer::indexAtPoint(const AttributedString& text, double width, Point point)
{
    Layout layout = layOut(text, width);
    // The line whose top is the last at or above the point; the last line ends at its bottom.
    auto below = std::upper_bound(layout.lines.begin(), layout.lines.end(), point.y,
        [](double y, const PlacedLine& line) { return y < line.box.top; });
    if (below == layout.lines.begin())
        return std::nullopt;
    const PlacedLine& line = *std::prev(below);
    if (below == layout.lines.end() && point.y >= line.box.bottom)
        return std::nullopt;
    double x = line.x;
    for (size_t k = line.begin; k < line.end; ++k) {
        const Glyph& glyph = layout.paragraphs[line.paragraph].glyphs[k];
        if (point.x >= x && point.x < x + glyph.advance)
            return glyph.unit;
        x += glyph.advance;
    }
    return std::nullopt;
}

Rect DeterministicTextMeasurer::rectOfIndex(const AttributedString& text, double width, size_t index)
{
    Layout layout = layOut(text, width);
    // The paragraph that holds the index (its line end with it), then the first glyph at or
    // after the index there; past its last glyph, the end of its last line.
    auto next = std::upper_bound(layout.paragraphs.begin(), layout.paragraphs.end(), index,
        [](size_t i, const Paragraph& paragraph) { return i < paragraph.firstUnit; });
    const size_t paragraph = size_t(std::prev(next) - layout.paragraphs.begin());
    const auto& glyphs = layout.paragraphs[paragraph].glyphs;
    const size_t k = size_t(std::lower_bound(glyphs.begin(), glyphs.end(), index, [](const Glyph& glyph, size_t i) { return glyph.unit < i; })
        - glyphs.begin());
    const PlacedLine* line = nullptr;
    for (const PlacedLine& candidate : layout.lines) {
        if (candidate.paragraph != paragraph)
            continue;
        line = &candidate; // the paragraph's last line unless one holds the glyph
        if (k >= candidate.begin && k < candidate.end)
            break;
    }
    double x = line->x;
    for (size_t g = line->begin; g < std::min(k, line->end); ++g)
        x += glyphs[g].advance;
    const bool onGlyph = k < glyphs.size() && glyphs[k].unit == index;
    return { x, line->box.top, onGlyph ? glyphs[k].advance : 0, line->box.bottom - line->box.top };
}

}
