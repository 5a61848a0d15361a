/*
 * Edits and draws a single line of text whose caret stands at the end. Typed changes pass through
 * replace, which asks the delegate, changes m_text and then sends the event, while the plain
 * setters only store and ask for a redraw. An open composition lives apart in m_markedText until
 * insertText or the loss of focus clears it. While editing, draw and caretRect both build on
 * shownEnd and lineLeft, and must go on doing so for the caret to meet the text.
 */
#include "platform/ui/TextField.h"

#include "platform/base/Text.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/gfx/TextPrefix.h"

#include <algorithm>

namespace ui {

TextField::TextField() = default;

TextField::TextField(Rect frame)
    : Control(frame)
{
}

void TextField::setText(std::string text)
{
    // An open composition is left alone and is drawn after the new text.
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
    // Held to the end, since the delegate and the handlers run by the commit below may drop the
    // last other reference.
    auto self = weak_from_this().lock();
    if (!isEndingEditingByForce()) {
        if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldEndEditing(*this))
            return false;
    }
    // A composition still open is the reader's text: it is committed here, as a phone's keyboard
    // commits it when the focus leaves, rather than dropped or carried into the next input.
    if (!m_markedText.empty()) {
        // The copy is needed: insertText takes a reference and clears m_markedText before using
        // it, so passing the member itself would insert nothing. If the delegate refuses the
        // change, the composition is lost and resigning still goes on.
        insertText(std::string(m_markedText));
        if (!isFirstResponder()) // the edit's delegate moved the focus itself
            return true;
    }
    return Control::resignFirstResponder();
}

void TextField::didBecomeFirstResponder()
{
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
}

void TextField::didResignFirstResponder()
{
    // setMarkedText does nothing once the focus is gone, so a composition left here could not be
    // cleared through it and would be drawn at the next editing.
    m_markedText.clear();
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
}

void TextField::endTracking(Point point)
{
    // A finger that slides off before lifting does not start editing.
    if (pointInside(point))
        becomeFirstResponder();
}

bool TextField::replace(TextRange range, const std::string& replacement)
{
    if (!isFirstResponder())
        return false;
    // Keeps the field alive through the delegate's answer and the handlers of EditingChanged.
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
    // The composition goes first, even if the change is then refused; otherwise the committed text
    // would be drawn with its composition still behind it.
    if (!m_markedText.empty()) {
        m_markedText.clear();
        setNeedsDisplay();
    }
    return replace(TextRange::endOf(m_text), text);
}

bool TextField::deleteBackward()
{
    // With nothing to delete the delegate is not asked and no event is sent.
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
    // The focus stays where it is: this method does not resign, so closing the keyboard is left to
    // the delegate or a handler.
    sendActions(ControlEvent::EditingDidEndOnExit);
    return true;
}

void TextField::setMarkedText(const std::string& text)
{
    // A composition is drawn as it is, without dots, so a secure field must not hold one. An
    // unchanged text saves a redraw.
    if (!isFirstResponder() || m_traits.secureTextEntry || text == m_markedText)
        return;
    m_markedText = text;
    setNeedsDisplay();
}

Rect TextField::textArea() const
{
    return m_borderStyle == TextBorderStyle::None ? bounds() : bounds().inset(7, 0);
}

std::string TextField::shownText() const
{
    if (!m_traits.secureTextEntry)
        return m_text;
    std::string dots;
    // An emoji stored as two UTF-16 units gives one dot, as its second unit falls in the skipped
    // range. A letter followed by a separate combining accent gives two.
    for (char16_t unit : base::Text::toUtf16(m_text)) {
        if (unit < 0xDC00 || unit > 0xDFFF) // one dot per character, not per surrogate
            dots += "\u2022";
    }
    return dots;
}

double TextField::lineLeft(double width) const
{
    const Rect area = textArea();
    if (width > area.width())
        return area.maxX() - width;
    switch (m_textAlignment) {
    case TextAlignment::Center:
        return area.minX() + (area.width() - width) / 2;
    case TextAlignment::Right:
        return area.maxX() - width;
    default:
        return area.minX();
    }
}

std::string TextField::shownEnd() const
{
    const std::string shown = shownText();
    // Built as a string of its own, since `shown` ends with this call.
    return std::string(TextPrefix::suffix(shown, TextPrefix::firstBound(1, textArea().width(), m_font.size)));
}

Rect TextField::caretRect() const
{
    auto& measurer = TextMeasurer::current();
    const Rect area = textArea();
    const double width = measurer.widthOfLine(shownEnd() + m_markedText, m_font);
    const double lineHeight = measurer.lineHeight(m_font);
    // Centred on the text's end, kept inside the text area.
    const double x = std::max(area.minX(), std::min(lineLeft(width) + width - caretWidth / 2, area.maxX() - caretWidth));
    // In an area from 7 to 193, an empty left-aligned field would put the caret at 6 and is held
    // to 7; an overlong line would put it at 192 and is held to 191, leaving room for its width of
    // 2.
    return { x, area.minY() + (area.height() - lineHeight) / 2, caretWidth, lineHeight };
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
    const Rect area = textArea();
    const std::string shown = isEditing() ? shownEnd() : shownText();
    // Without the focus the whole text is laid out by its alignment and cut at the tail, so a long
    // text shows its beginning here and its end while editing.
    if (!isEditing()) {
        TextOptions options { m_textAlignment, LineBreakMode::TruncatingTail, 1, true };
        if (!shown.empty())
            painter.drawText(shown, m_font, m_textColor, area, options);
        else
            painter.drawText(m_placeholder, m_font, Color::fromRGB255(199, 199, 205), area, options);
        return;
    }

    // Editing: the line placed as caretRect places it, its end in view, the composition after
    // the text underlined.
    if (shown.empty() && m_markedText.empty()) {
        painter.drawText(m_placeholder, m_font, Color::fromRGB255(199, 199, 205), area,
            { m_textAlignment, LineBreakMode::TruncatingTail, 1, true });
    } else {
        auto& measurer = TextMeasurer::current();
        const double textWidth = measurer.widthOfLine(shown, m_font);
        // Measured as one string, as it is drawn. If the text is 80 wide and both together 110,
        // the underline starts 80 from the left and is 30 long.
        const double width = measurer.widthOfLine(shown + m_markedText, m_font);
        const double left = lineLeft(width);
        painter.save();
        // An overlong line starts left of the area and would otherwise run over the border.
        painter.clipToRect(area);
        // Room to spare on the right, so that rounding never wraps or shortens the line.
        painter.drawText(shown + m_markedText, m_font, m_textColor, { left, area.minY(), width + area.width(), area.height() },
            { TextAlignment::Left, LineBreakMode::Clip, 1, true });
        if (!m_markedText.empty()) {
            const double lineHeight = measurer.lineHeight(m_font);
            const double bottom = area.minY() + (area.height() + lineHeight) / 2;
            painter.fillRect({ left + textWidth, bottom - 1, width - textWidth, 1 }, m_textColor);
        }
        painter.restore();
    }
    // Drawn last, over the text and outside the clip; caretRect itself keeps it within the area.
    if (TextInput::caretShown())
        painter.fillRect(caretRect(), Color::fromRGB255(0, 122, 255));
}

}
