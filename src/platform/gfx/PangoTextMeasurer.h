#pragma once

#include "platform/gfx/PangoText.h"
#include "platform/gfx/TextMeasurer.h"

#include <unordered_map>

namespace ui {

// Measures with Pango over the fonts pinned by resources/fonts.conf, as the renderer draws
// (PangoText). The program's measurer.
class PangoTextMeasurer final : public TextMeasurer {
public:
    double lineHeight(const Font& font) override;

protected:
    Size measureText(std::string_view text, const Font& font, double width) override;
    Size measureAttributedString(const AttributedString& text, double width) override;
    std::vector<LineBox> layOutLines(const AttributedString& text, double width) override;
    std::optional<size_t> indexAtPoint(const AttributedString& text, double width, Point point) override;
    Rect rectOfIndex(const AttributedString& text, double width, size_t index) override;

private:
    std::unordered_map<Font, double, FontHash> m_lineHeights;
};

}
