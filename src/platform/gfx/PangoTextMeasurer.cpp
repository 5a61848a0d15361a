#include "platform/gfx/PangoTextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace ui {


double PangoTextMeasurer::lineHeight(const Font& font)
{
    if (auto found = m_lineHeights.find(font); found != m_lineHeights.end())
        return found->second;
    auto layout = PangoText::layoutText(PangoText::measuringContext(), "字", font, unlimited);
    double height = PangoText::layoutHeight(layout.get());
    m_lineHeights.emplace(font, height);
    return height;
}

Size PangoTextMeasurer::measureText(std::string_view text, const Font& font, double width)
{
    auto layout = PangoText::layoutText(PangoText::measuringContext(), text, font, width);
    return { PangoText::layoutWidth(layout.get()), PangoText::layoutHeight(layout.get()) };
}

Size PangoTextMeasurer::measureAttributedString(const AttributedString& text, double width)
{
    Size size;
    for (const auto& paragraph : PangoText::layoutParagraphs(PangoText::measuringContext(), text, width)) {
        size.width = std::max(size.width, PangoText::layoutWidth(paragraph.layout.get()));
        size.height = paragraph.y + paragraph.height;
    }
    return size;
}

std::vector<TextMeasurer::LineBox> PangoTextMeasurer::layOutLines(const AttributedString& text, double width)
{
    std::vector<LineBox> boxes;
    for (const auto& paragraph : PangoText::layoutParagraphs(PangoText::measuringContext(), text, width)) {
        PangoLayoutIter* iter = pango_layout_get_iter(paragraph.layout.get());
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            const double top = paragraph.y + double(logical.y) / PANGO_SCALE;
            boxes.push_back({ top, paragraph.y + double(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE,
                top + double(logical.height) / PANGO_SCALE });
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
    }
    return boxes;
}

namespace {

// A line of laid-out paragraphs: its paragraph, and its top and bottom in the paragraph's layout.
struct ParagraphLine {
    const PangoText::Paragraph* paragraph { nullptr };
    double top { 0 };
    double bottom { 0 };
};

}

std::optional<size_t> PangoTextMeasurer::indexAtPoint(const AttributedString& text, double width, Point point)
{
    auto paragraphs = PangoText::layoutParagraphs(PangoText::measuringContext(), text, width);
    // The line whose top is the last at or above the point; the last line ends at its bottom.
    ParagraphLine line;
    bool lineBelow = false;
    for (const auto& paragraph : paragraphs) {
        PangoLayoutIter* iter = pango_layout_get_iter(paragraph.layout.get());
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            const double top = double(logical.y) / PANGO_SCALE;
            lineBelow = paragraph.y + top > point.y;
            if (!lineBelow)
                line = { &paragraph, top, top + double(logical.height) / PANGO_SCALE };
        } while (!lineBelow && pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        if (lineBelow)
            break;
    }
    if (!line.paragraph || (!lineBelow && point.y >= line.paragraph->y + line.bottom))
        return std::nullopt;
    // Asked in the middle of the line: Pango would give the spacing below a line partly to the next.
    int index = 0;
    int trailing = 0;
    const bool inside = pango_layout_xy_to_index(line.paragraph->layout.get(), int(std::lround(point.x * PANGO_SCALE)),
        int(std::lround((line.top + line.bottom) / 2 * PANGO_SCALE)), &index, &trailing);
    if (!inside || index < 0 || size_t(index) + 1 >= line.paragraph->unitAtByte.size())
        return std::nullopt;
    return line.paragraph->unitAtByte[size_t(index)];
}

Rect PangoTextMeasurer::rectOfIndex(const AttributedString& text, double width, size_t index)
{
    auto paragraphs = PangoText::layoutParagraphs(PangoText::measuringContext(), text, width);
    // The paragraph that holds the index (its line end with it), and the first byte of its
    // layout whose character is at or after the index (a NUL's place is the next character's).
    auto holder = std::prev(std::upper_bound(paragraphs.begin(), paragraphs.end(), index,
        [](size_t i, const PangoText::Paragraph& paragraph) { return i < paragraph.firstUnit; }));
    const auto& units = holder->unitAtByte;
    const size_t byte = std::min(size_t(std::lower_bound(units.begin(), units.end(), index) - units.begin()), units.size() - 1);
    PangoLayout* layout = holder->layout.get();
    // Across: where Pango puts the character. Up and down: its line (the last for the layout's
    // end), as the character's own box is as high as its font.
    PangoRectangle position;
    pango_layout_index_to_pos(layout, int(byte), &position);
    PangoRectangle line;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        pango_layout_iter_get_line_extents(iter, nullptr, &line);
        const PangoLayoutLine* current = pango_layout_iter_get_line_readonly(iter);
        if (int(byte) < current->start_index + current->length)
            break;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    const bool onCharacter = byte + 1 < units.size() && units[byte] == index;
    return { double(position.x) / PANGO_SCALE, holder->y + double(line.y) / PANGO_SCALE,
        onCharacter ? std::abs(double(position.width)) / PANGO_SCALE : 0, double(line.height) / PANGO_SCALE };
}

}
