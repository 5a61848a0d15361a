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
};

struct Paragraph {
    std::vector<Glyph> glyphs;
    ParagraphStyle style;
    double size; // the font where the paragraph starts, for an empty paragraph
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
            paragraphs.push_back({ {}, attributes.paragraphStyle.value_or(ParagraphStyle {}), size });
            startNew = false;
        }
        bool lineEnd = code == '\n' || code == '\r' || code == 0x2028 || code == 0x2029;
        if (lineEnd) {
            if (code == '\r' && i + 1 < units.size() && units[i + 1] == '\n')
                ++count;
            startNew = true;
        } else if (code != 0) { // a NUL takes no room, as in Pango's layouts
            double advance = (isWide(code) ? DeterministicTextMeasurer::wideAdvance : DeterministicTextMeasurer::narrowAdvance) * size;
            paragraphs.back().glyphs.push_back({ code, advance + attributes.kern.value_or(0), size });
        }
        i += count;
    }
    if (startNew && !paragraphs.empty()) {
        // A trailing line end starts an empty last line in the font of the text's end.
        TextAttributes attributes = text.attributesAt(text.length());
        paragraphs.push_back({ {}, attributes.paragraphStyle.value_or(ParagraphStyle {}),
            attributes.font.value_or(AttributedString::defaultFont()).size });
    }
    return paragraphs;
}

struct Line {
    double width { 0 };
    double size { 0 };
    bool hasContent { false };
};

// Greedy line breaking of one paragraph; answers its lines.
std::vector<Line> linesOf(const Paragraph& paragraph, double width)
{
    std::vector<Line> lines(1);
    double indent = paragraph.style.firstLineHeadIndent;
    double pendingSpace = 0;
    auto available = [&] { return width - (lines.size() == 1 ? indent : 0); };
    auto newLine = [&] {
        lines.push_back({});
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
                }
            }
        } else {
            newLine();
            continue; // place the same piece on the new line
        }
        i = end;
    }
    return lines;
}

}

Size DeterministicTextMeasurer::measureText(std::string_view text, const Font& font, double width)
{
    return measureAttributedString(AttributedString(std::string(text), { .font = font }), width);
}

Size DeterministicTextMeasurer::measureAttributedString(const AttributedString& text, double width)
{
    Size size;
    for (const LineBox& line : layOutLines(text, width, &size.width))
        size.height = line.bottom;
    return size;
}

std::vector<TextMeasurer::LineBox> DeterministicTextMeasurer::layOutLines(const AttributedString& text, double width)
{
    return layOutLines(text, width, nullptr);
}

std::vector<TextMeasurer::LineBox> DeterministicTextMeasurer::layOutLines(const AttributedString& text, double width, double* widest)
{
    std::vector<LineBox> boxes;
    double y = 0;
    std::vector<Paragraph> paragraphs = paragraphsOf(text);
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        const Paragraph& paragraph = paragraphs[p];
        std::vector<Line> lines = linesOf(paragraph, width);
        for (size_t l = 0; l < lines.size(); ++l) {
            double lineWidth = lines[l].width + (l == 0 ? paragraph.style.firstLineHeadIndent : 0);
            if (widest)
                *widest = std::max(*widest, lineWidth);
            double fontSize = lines[l].size > 0 ? lines[l].size : paragraph.size;
            boxes.push_back({ y, y + ascentFactor * fontSize, y + lineHeightFactor * fontSize });
            y = boxes.back().bottom;
            if (l + 1 < lines.size())
                y += paragraph.style.lineSpacing;
        }
        if (p + 1 < paragraphs.size())
            y += paragraph.style.paragraphSpacing;
    }
    return boxes;
}

}
