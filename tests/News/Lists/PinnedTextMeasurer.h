/*
 * Lets a test fix the height of chosen texts while others are measured by the deterministic
 * metric. PinnedHeights installs the measurer, and pin fills the map that both size functions look
 * up by exact text. Only sizes are pinned: line heights, line boxes and character positions still
 * come from the metric. Pin a text before the layout that measures it.
 */
#pragma once

#include "platform/gfx/DeterministicTextMeasurer.h"
#include "platform/gfx/TextMeasurer.h"

#include <map>
#include <memory>
#include <string>

namespace testsupport {

// The deterministic measurer, except that the texts given here measure exactly the height given,
// whatever the font and width; so a test can pin "an abstract 40 pt high". Installed as the
// current measurer for the fixture's life.
class PinnedTextMeasurer final : public ui::TextMeasurer {
public:
    std::map<std::string, double> heights;

    double lineHeight(const ui::Font& font) override { return m_metric.lineHeight(font); }

protected:
    ui::Size measureText(std::string_view text, const ui::Font& font, double width) override
    {
        // The map's default comparison cannot search by string_view, so the text is copied into a
        // string first.
        if (auto found = heights.find(std::string(text)); found != heights.end())
            return { 100, found->second };
        return m_metric.sizeOfText(text, font, width);
    }
    ui::Size measureAttributedString(const ui::AttributedString& text, double width) override
    {
        // The plain string is the key, so the same pin applies whatever the attributes.
        if (auto found = heights.find(text.string()); found != heights.end())
            return { 100, found->second };
        return m_metric.sizeOfAttributedString(text, width);
    }
    std::vector<LineBox> layOutLines(const ui::AttributedString& text, double width) override
    {
        return m_metric.linesOfAttributedString(text, width);
    }
    std::optional<size_t> indexAtPoint(const ui::AttributedString& text, double width, ui::Point point) override
    {
        return m_metric.characterIndexAtPoint(text, width, point);
    }
    ui::Rect rectOfIndex(const ui::AttributedString& text, double width, size_t index) override
    {
        return m_metric.rectOfCharacterAtIndex(text, width, index);
    }

private:
    ui::DeterministicTextMeasurer m_metric;
};

struct PinnedHeights {
    std::shared_ptr<PinnedTextMeasurer> measurer { std::make_shared<PinnedTextMeasurer>() };
    PinnedHeights() { ui::TextMeasurer::setCurrent(measurer); }
    // Clears the current measurer instead of restoring an earlier one, so keep one PinnedHeights
    // alive at a time.
    ~PinnedHeights() { ui::TextMeasurer::setCurrent(nullptr); }
    void pin(const std::string& text, double height) { measurer->heights[text] = height; }
};

}
