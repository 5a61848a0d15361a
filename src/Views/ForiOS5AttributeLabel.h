#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/TextRange.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>
#include <vector>

// A label that draws its text itself in Helvetica with bold ranges, a first-line indent and
// justified lines 6 pt apart, and takes the height its text needs at its width.
class ForiOS5AttributeLabel : public ui::Label {
public:
    using Label::Label;

    double fontSize() const { return m_fontSize; }
    void setFontSize(double size) { m_fontSize = size; }
    double firstlineindent() const { return m_firstlineindent; }
    void setFirstlineindent(double indent) { m_firstlineindent = indent; }
    // UTF-16 ranges drawn bold.
    const std::vector<ui::TextRange>& boldRangeArray() const { return m_boldRangeArray; }
    void setBoldRangeArray(std::vector<ui::TextRange> ranges) { m_boldRangeArray = std::move(ranges); }

    const std::string& string() const { return m_string; }
    // Stores the text, styles it with the present size, indent and bold ranges, and sets the
    // frame's height (origin and width kept) and `height` to what the text needs.
    void setString(std::string text);
    double height() const { return m_height; }
    const std::shared_ptr<const ui::AttributedString>& styledText() const { return m_styled; }

    // The styled text of `text`.
    static ui::AttributedString styled(const std::string& text, double fontSize, double firstLineIndent,
        const std::vector<ui::TextRange>& boldRanges);

    void draw(ui::Painter& painter) override;

private:
    double m_fontSize { 0 };
    double m_firstlineindent { 0 };
    std::vector<ui::TextRange> m_boldRangeArray;
    std::string m_string;
    double m_height { 0 };
    std::shared_ptr<const ui::AttributedString> m_styled;
};
