#include "platform/gfx/PangoTextMeasurer.h"

#include <algorithm>

namespace ui {

PangoTextMeasurer::PangoTextMeasurer()
    : m_context(PangoText::createContext())
{
}

double PangoTextMeasurer::lineHeight(const Font& font)
{
    if (auto found = m_lineHeights.find(font); found != m_lineHeights.end())
        return found->second;
    auto layout = PangoText::layoutText(m_context.get(), "字", font, unlimited);
    double height = PangoText::layoutHeight(layout.get());
    m_lineHeights.emplace(font, height);
    return height;
}

Size PangoTextMeasurer::measureText(std::string_view text, const Font& font, double width)
{
    auto layout = PangoText::layoutText(m_context.get(), text, font, width);
    return { PangoText::layoutWidth(layout.get()), PangoText::layoutHeight(layout.get()) };
}

Size PangoTextMeasurer::measureAttributedString(const AttributedString& text, double width)
{
    Size size;
    for (const auto& paragraph : PangoText::layoutParagraphs(m_context.get(), text, width)) {
        size.width = std::max(size.width, PangoText::layoutWidth(paragraph.layout.get()));
        size.height = paragraph.y + paragraph.height;
    }
    return size;
}

std::vector<TextMeasurer::LineBox> PangoTextMeasurer::layOutLines(const AttributedString& text, double width)
{
    std::vector<LineBox> boxes;
    for (const auto& paragraph : PangoText::layoutParagraphs(m_context.get(), text, width)) {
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

}
