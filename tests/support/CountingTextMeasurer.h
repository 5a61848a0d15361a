/*
 * Passes text measuring on to a deterministic measurer and keeps the length of the longest single
 * text seen. Each call that carries text goes through note() first, so sizes, line layout, hit
 * testing and character rectangles count alike. The results are the inner measurer's own,
 * unchanged.
 */
#pragma once

#include "platform/gfx/DeterministicTextMeasurer.h"
#include "platform/gfx/TextMeasurer.h"

#include <algorithm>
#include <string_view>

namespace testsupport {

// The deterministic measurer that notes the longest text, in characters, it was asked to lay
// out: how much of a long text a view measures.
class CountingTextMeasurer final : public ui::TextMeasurer {
public:
    // A maximum over calls, not a sum: texts of 5, 12 and 7 characters leave 12. It only grows
    // until a test sets it back to 0.
    size_t longest { 0 };

    double lineHeight(const ui::Font& font) override { return m_metric.lineHeight(font); }

protected:
    ui::Size measureText(std::string_view text, const ui::Font& font, double width) override
    {
        note(text);
        return m_metric.sizeOfText(text, font, width);
    }
    ui::Size measureAttributedString(const ui::AttributedString& text, double width) override
    {
        note(text.string());
        return m_metric.sizeOfAttributedString(text, width);
    }
    std::vector<LineBox> layOutLines(const ui::AttributedString& text, double width) override
    {
        note(text.string());
        return m_metric.linesOfAttributedString(text, width);
    }
    std::optional<size_t> indexAtPoint(const ui::AttributedString& text, double width, ui::Point point) override
    {
        note(text.string());
        return m_metric.characterIndexAtPoint(text, width, point);
    }
    ui::Rect rectOfIndex(const ui::AttributedString& text, double width, size_t index) override
    {
        note(text.string());
        return m_metric.rectOfCharacterAtIndex(text, width, index);
    }

private:
    // Characters: the bytes that do not continue one.
    void note(std::string_view text)
    {
        // In UTF-8 a continuation byte has the top bits 10. The two bytes C3 A9 of one accented
        // letter count as 1, since C3 masks to C0 and A9 to 80.
        const auto characters = size_t(std::count_if(text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
        longest = std::max(longest, characters);
    }

    ui::DeterministicTextMeasurer m_metric;
};

}
