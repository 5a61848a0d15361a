/*
 * Measures text by laying it out with PangoText in one context made at construction. Line heights
 * are cached per font for as long as the measurer lives, while text sizes are laid out anew on
 * each call.
 */
#include "platform/ui/PangoTextMeasurer.h"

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
    // One sample character stands for the font's line; unlimited width keeps it from wrapping.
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
        // The last paragraph's bottom edge becomes the total height.
        size.height = paragraph.y + paragraph.height;
    }
    return size;
}

}
