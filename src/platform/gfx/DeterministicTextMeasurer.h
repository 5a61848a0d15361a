#pragma once

#include "platform/gfx/TextMeasurer.h"

namespace ui {

// A text metric for tests, independent of any font file, so that layouts can be checked to the
// exact number. For a font of size s:
//   - an East Asian wide character (CJK ideographs and punctuation, kana, hangul, full-width
//     forms) is s wide, every other character (spaces and Latin letters too) 0.5 s wide, and
//     each character carries its kerning after it; a NUL is left out (no width, no kerning);
//   - a line is 1.2 s high, s being the largest font on the line (an empty line takes the font
//     at its position), its baseline 1.0 s below its top; line spacing goes between the lines of a paragraph and paragraph spacing
//     between paragraphs, so "字字字" at 10 pt within 25 pt is two lines: 12 + 12 + line spacing;
//   - a line breaks before and after a wide character and after spaces; spaces at the end of a
//     wrapped line hang (take no width); a word wider than its line breaks between characters;
//   - the first line of a paragraph is `firstLineHeadIndent` narrower and counts the indent in
//     its width. Alignment changes no size: it places the lines, as the drawing does, centred or
//     at the right within the width (within the paragraph's widest line when the width is
//     unlimited); justified lines stay at the left, their spaces unstretched.
// The font family and weight do not matter.
class DeterministicTextMeasurer final : public TextMeasurer {
public:
    static constexpr double wideAdvance = 1.0;
    static constexpr double narrowAdvance = 0.5;
    static constexpr double lineHeightFactor = 1.2;
    static constexpr double ascentFactor = 1.0;

    double lineHeight(const Font& font) override { return lineHeightFactor * font.size; }

protected:
    Size measureText(std::string_view text, const Font& font, double width) override;
    Size measureAttributedString(const AttributedString& text, double width) override;
    std::vector<LineBox> layOutLines(const AttributedString& text, double width) override;
    std::optional<size_t> indexAtPoint(const AttributedString& text, double width, Point point) override;
    Rect rectOfIndex(const AttributedString& text, double width, size_t index) override;
};

}
