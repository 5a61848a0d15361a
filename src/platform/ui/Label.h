#pragma once

#include "platform/gfx/Font.h"
#include "platform/gfx/TextAlignment.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class AttributedString;
struct LaidOutText;

// Read-only text: one line by default (numberOfLines 0 means as many as needed). Labels take no
// touches unless told to.
class Label : public View {
public:
    Label();
    explicit Label(Rect frame);

    const std::string& text() const { return m_text; }
    // Replaces any attributed text.
    void setText(std::string text);
    const std::shared_ptr<const AttributedString>& attributedText() const { return m_attributedText; }
    void setAttributedText(std::shared_ptr<const AttributedString> text);

    const Font& font() const { return m_font; }
    void setFont(Font font);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    // A copy of the plain text drawn behind it, moved by `shadowOffset` (positive values move it
    // right and down); none without a colour. The platform's offset is (0, -1).
    std::optional<Color> shadowColor() const { return m_shadowColor; }
    void setShadowColor(std::optional<Color> color);
    Size shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(Size offset);

    // Measured by the current text measurer and rounded up to whole points: one line gives the
    // whole text's width; more lines wrap within `size.width` (unlimited when not positive) and
    // stop at numberOfLines lines, or with 0 lines at the height of the label's window (of the
    // screen outside a window), as no more of the text can show.
    Size sizeThatFits(Size size) const override;
    // The text (or attributed text) centred vertically in the bounds. Plain text is laid out
    // once and drawn again as it is until its text, font, options or size change.
    void draw(Painter& painter) override;

private:
    // Lets the kept layout go, for a change of what it shows.
    void textChanged();

    std::string m_text;
    std::shared_ptr<const AttributedString> m_attributedText;
    Font m_font { Font::systemFont(17) };
    Color m_textColor { Color::blackColor() };
    TextAlignment m_textAlignment { TextAlignment::Left };
    int m_numberOfLines { 1 };
    LineBreakMode m_lineBreakMode { LineBreakMode::TruncatingTail };
    std::optional<Color> m_shadowColor;
    Size m_shadowOffset { 0, -1 };
    // The plain text as last laid out, for the bounds size and fonts it was laid out with.
    std::shared_ptr<const LaidOutText> m_laidOut;
    Size m_laidOutSize;
    uint64_t m_laidOutFonts { 0 };
};

}
