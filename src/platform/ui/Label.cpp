/*
 * Shows, measures and draws plain or attributed text. Setters that change how the text is arranged
 * go through textChanged, which drops the kept layout and asks for a redraw; the colour and shadow
 * setters only ask for a redraw. draw lays plain text out again when the kept layout is missing or
 * stale, while attributed text goes to the painter whole. sizeThatFits measures anew and leaves
 * that layout alone.
 */
#include "platform/ui/Label.h"

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/PangoText.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/gfx/TextPrefix.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace ui {

Label::Label()
{
    setUserInteractionEnabled(false);
}

Label::Label(Rect frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

void Label::textChanged()
{
    m_laidOut.reset();
    setNeedsDisplay();
}

void Label::setText(std::string text)
{
    // A cell shown again sets the text it has: its layout still holds.
    if (text == m_text && !m_attributedText) {
        setNeedsDisplay();
        return;
    }
    m_text = std::move(text);
    m_attributedText.reset();
    textChanged();
}

void Label::setAttributedText(std::shared_ptr<const AttributedString> text)
{
    // The plain text stays in m_text, so passing null here brings it back.
    m_attributedText = std::move(text);
    textChanged();
}

void Label::setFont(Font font)
{
    m_font = std::move(font);
    textChanged();
}

void Label::setTextColor(Color color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_textAlignment = alignment;
    textChanged();
}

void Label::setNumberOfLines(int lines)
{
    m_numberOfLines = lines < 0 ? 0 : lines;
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreakMode = mode;
    textChanged();
}

void Label::setShadowColor(std::optional<Color> color)
{
    m_shadowColor = color;
    setNeedsDisplay();
}

void Label::setShadowOffset(Size offset)
{
    m_shadowOffset = offset;
    setNeedsDisplay();
}

Size Label::sizeThatFits(Size size) const
{
    auto& measurer = TextMeasurer::current();
    double width = m_numberOfLines == 1 ? TextMeasurer::unlimited : size.width;
    // A label of as many lines as needed still shows no more than its window's height holds (the
    // screen's while it is in none): a long text is measured only as far as those lines.
    auto window = this->window();
    const double shownHeight = window ? window->bounds().height() : Screen::main().bounds().height();
    int lines = m_numberOfLines;
    if (lines == 0) {
        const Font smallest = m_attributedText ? TextPrefix::smallestFont(*m_attributedText) : m_font;
        const double line = std::max(measurer.lineHeight(smallest), 1.0);
        // The smallest font gives the most lines that could show, so the limit stays generous: a
        // height of 480 with lines of 20 gives 24. The upper clamp keeps the conversion to int in
        // range.
        lines = int(std::clamp(std::ceil(shownHeight / line), 1.0, 1e5));
    }
    Size fitting;
    Font font = m_font;
    if (m_attributedText) {
        fitting = measurer.sizeOfShownAttributedString(*m_attributedText, width, lines);
        font = m_attributedText->attributesAt(0).font.value_or(AttributedString::defaultFont());
    } else {
        fitting = measurer.sizeOfShownText(m_text, m_font, width, lines);
    }
    // Two lines of height 20 give at most 40, however tall the measured text.
    if (m_numberOfLines > 0)
        fitting.height = std::min(fitting.height, m_numberOfLines * measurer.lineHeight(font));
    else
        fitting.height = std::min(fitting.height, shownHeight);
    return { TextMeasurer::roundedUp(fitting.width), TextMeasurer::roundedUp(fitting.height) };
}

void Label::draw(Painter& painter)
{
    TextOptions options { m_textAlignment, m_lineBreakMode, m_numberOfLines, true };
    if (m_attributedText) {
        painter.drawAttributedText(*m_attributedText, m_textColor, bounds(), options);
        return;
    }
    const Rect rect = bounds();
    // Clear text still draws when its shadow has a visible colour.
    if (m_text.empty() || rect.isEmpty() || (m_textColor.isClear() && (!m_shadowColor || m_shadowColor->isClear())))
        return;
    // Only the size counts: a label that merely moves keeps its layout, since the position is
    // passed at drawing time. A new font generation makes the layout stale even if m_font is the
    // same.
    if (!m_laidOut || m_laidOutSize != rect.size || m_laidOutFonts != PangoText::fontGeneration()) {
        m_laidOut = painter.layOutText(m_text, m_font, rect.size, options);
        m_laidOutSize = rect.size;
        m_laidOutFonts = PangoText::fontGeneration();
    }
    // The shadow goes first so that the text covers it; both share one layout, as the colour is
    // given per drawing.
    if (m_shadowColor)
        painter.drawLaidOutText(*m_laidOut, *m_shadowColor, rect.offset(m_shadowOffset.width, m_shadowOffset.height));
    painter.drawLaidOutText(*m_laidOut, m_textColor, rect);
}

}
