#include "platform/ui/Label.h"

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextMeasurer.h"

#include <algorithm>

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

void Label::setText(std::string text)
{
    m_text = std::move(text);
    m_attributedText.reset();
    setNeedsDisplay();
}

void Label::setAttributedText(std::shared_ptr<const AttributedString> text)
{
    m_attributedText = std::move(text);
    setNeedsDisplay();
}

void Label::setFont(Font font)
{
    m_font = std::move(font);
    setNeedsDisplay();
}

void Label::setTextColor(Color color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_textAlignment = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    m_numberOfLines = lines < 0 ? 0 : lines;
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreakMode = mode;
    setNeedsDisplay();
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
    Size fitting;
    Font font = m_font;
    if (m_attributedText) {
        fitting = measurer.sizeOfShownAttributedString(*m_attributedText, width, m_numberOfLines);
        font = m_attributedText->attributesAt(0).font.value_or(AttributedString::defaultFont());
    } else {
        fitting = measurer.sizeOfShownText(m_text, m_font, width, m_numberOfLines);
    }
    if (m_numberOfLines > 0)
        fitting.height = std::min(fitting.height, m_numberOfLines * measurer.lineHeight(font));
    return { TextMeasurer::roundedUp(fitting.width), TextMeasurer::roundedUp(fitting.height) };
}

void Label::draw(Painter& painter)
{
    TextOptions options { m_textAlignment, m_lineBreakMode, m_numberOfLines, true };
    if (m_attributedText)
        painter.drawAttributedText(*m_attributedText, m_textColor, bounds(), options);
    else {
        if (m_shadowColor)
            painter.drawText(m_text, m_font, *m_shadowColor, bounds().offset(m_shadowOffset.width, m_shadowOffset.height), options);
        painter.drawText(m_text, m_font, m_textColor, bounds(), options);
    }
}

}
