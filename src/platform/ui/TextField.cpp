#include "platform/ui/TextField.h"

#include "platform/base/Text.h"
#include "platform/gfx/Painter.h"

namespace ui {

TextField::TextField() = default;

TextField::TextField(Rect frame)
    : Control(frame)
{
}

void TextField::setText(std::string text)
{
    m_text = std::move(text);
    setNeedsDisplay();
}

void TextField::setPlaceholder(std::string placeholder)
{
    m_placeholder = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(Font font)
{
    m_font = std::move(font);
    setNeedsDisplay();
}

void TextField::setTextColor(Color color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    m_textAlignment = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    m_borderStyle = style;
    setNeedsDisplay();
}

bool TextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    auto self = weak_from_this().lock(); // the delegate may drop the last other reference
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldBeginEditing(*this))
        return false;
    return Control::becomeFirstResponder();
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto self = weak_from_this().lock();
    if (!isEndingEditingByForce()) {
        if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldEndEditing(*this))
            return false;
    }
    return Control::resignFirstResponder();
}

void TextField::didBecomeFirstResponder()
{
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
}

void TextField::didResignFirstResponder()
{
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
}

void TextField::endTracking(Point point)
{
    if (pointInside(point))
        becomeFirstResponder();
}

bool TextField::replace(TextRange range, const std::string& replacement)
{
    if (!isFirstResponder())
        return false;
    auto self = weak_from_this().lock();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldChangeCharacters(*this, range, replacement))
        return false;
    m_text = range.replace(m_text, replacement);
    setNeedsDisplay();
    sendActions(ControlEvent::EditingChanged);
    return true;
}

bool TextField::insertText(const std::string& text)
{
    return replace(TextRange::endOf(m_text), text);
}

bool TextField::deleteBackward()
{
    if (m_text.empty())
        return false;
    return replace(TextRange::lastCharacter(m_text), {});
}

bool TextField::pressReturn()
{
    if (!isFirstResponder())
        return false;
    auto self = weak_from_this().lock();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldReturn(*this))
        return false;
    sendActions(ControlEvent::EditingDidEndOnExit);
    return true;
}

void TextField::draw(Painter& painter)
{
    Rect b = bounds();
    switch (m_borderStyle) {
    case TextBorderStyle::None:
        break;
    case TextBorderStyle::Line:
        painter.strokeRect(b, Color::blackColor(), 1);
        break;
    case TextBorderStyle::Bezel:
        painter.strokeRect(b, Color::grayColor(), 1);
        break;
    case TextBorderStyle::RoundedRect:
        painter.fillRect(b, Color::whiteColor(), 5);
        painter.strokeRect(b, Color::fromRGB255(204, 204, 204), 0.5, 5);
        break;
    }
    Rect area = m_borderStyle == TextBorderStyle::None ? b : b.inset(7, 0);
    TextOptions options { m_textAlignment, LineBreakMode::TruncatingTail, 1, true };
    if (!m_text.empty() && m_traits.secureTextEntry) {
        std::string dots;
        for (char16_t unit : base::Text::toUtf16(m_text)) {
            if (unit < 0xDC00 || unit > 0xDFFF) // one dot per character, not per surrogate
                dots += "\u2022";
        }
        painter.drawText(dots, m_font, m_textColor, area, options);
    } else if (!m_text.empty()) {
        painter.drawText(m_text, m_font, m_textColor, area, options);
    }
    else
        painter.drawText(m_placeholder, m_font, Color::fromRGB255(199, 199, 205), area, options);
}

}
