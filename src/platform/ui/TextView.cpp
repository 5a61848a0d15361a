#include "platform/ui/TextView.h"

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextMeasurer.h"

#include <algorithm>

namespace ui {

TextView::TextView(Rect frame)
    : View(frame)
{
}

void TextView::setText(std::string text)
{
    m_text = std::move(text);
    m_attributedText.reset();
    setNeedsDisplay();
}

void TextView::setAttributedText(std::shared_ptr<const AttributedString> text)
{
    m_attributedText = std::move(text);
    setNeedsDisplay();
}

void TextView::setPlaceholder(std::string placeholder)
{
    m_placeholder = std::move(placeholder);
    setNeedsDisplay();
}

void TextView::setFont(Font font)
{
    m_font = std::move(font);
    setNeedsDisplay();
}

void TextView::setTextColor(Color color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    m_textAlignment = alignment;
    setNeedsDisplay();
}

void TextView::setTextContainerInset(EdgeInsets inset)
{
    m_textContainerInset = inset;
    setNeedsDisplay();
}

Size TextView::sizeThatFits(Size size) const
{
    auto& measurer = TextMeasurer::current();
    double horizontal = m_textContainerInset.left + m_textContainerInset.right + 2 * lineFragmentPadding;
    double width = size.width > 0 ? std::max(size.width - horizontal, 1.0) : TextMeasurer::unlimited;
    Size fitting;
    if (m_attributedText && m_attributedText->length() > 0)
        fitting = measurer.sizeOfAttributedString(*m_attributedText, width);
    else if (!m_text.empty())
        fitting = measurer.sizeOfText(m_text, m_font, width);
    else
        fitting = { 0, measurer.lineHeight(m_font) };
    return { TextMeasurer::roundedUp(fitting.width + horizontal),
        TextMeasurer::roundedUp(fitting.height + m_textContainerInset.top + m_textContainerInset.bottom) };
}

void TextView::setEditable(bool editable)
{
    m_editable = editable;
    if (!editable && isFirstResponder()) {
        auto self = weak_from_this().lock();
        endEditing(true);
    }
}

bool TextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    auto self = weak_from_this().lock(); // the delegate may drop the last other reference
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textViewShouldBeginEditing(*this))
        return false;
    return View::becomeFirstResponder();
}

bool TextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto self = weak_from_this().lock();
    if (!isEndingEditingByForce()) {
        if (auto delegate = m_delegate.lock(); delegate && !delegate->textViewShouldEndEditing(*this))
            return false;
    }
    return View::resignFirstResponder();
}

void TextView::didBecomeFirstResponder()
{
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder()
{
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidEndEditing(*this);
}

bool TextView::replace(TextRange range, const std::string& replacement)
{
    if (!isFirstResponder())
        return false;
    auto self = weak_from_this().lock();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textViewShouldChangeText(*this, range, replacement))
        return false;
    m_text = range.replace(m_text, replacement);
    m_attributedText.reset();
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidChange(*this);
    return true;
}

bool TextView::insertText(const std::string& text)
{
    return replace(TextRange::endOf(m_text), text);
}

bool TextView::deleteBackward()
{
    if (m_text.empty())
        return false;
    return replace(TextRange::lastCharacter(m_text), {});
}

void TextView::draw(Painter& painter)
{
    Rect area = bounds().inset(m_textContainerInset).inset(lineFragmentPadding, 0);
    TextOptions options { m_textAlignment, LineBreakMode::WordWrap, 0, false };
    if (m_attributedText && m_attributedText->length() > 0)
        painter.drawAttributedText(*m_attributedText, m_textColor, area, options);
    else if (!m_text.empty())
        painter.drawText(m_text, m_font, m_textColor, area, options);
    else
        painter.drawText(m_placeholder, m_font, Color::fromRGB255(199, 199, 205), area, options);
}

}
