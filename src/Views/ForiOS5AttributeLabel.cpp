/*
 * Styles the text once in setString and keeps the result for both measuring and drawing. Size,
 * indent, bold ranges and the frame's width must therefore be set before the text, as their later
 * changes do not restyle or remeasure it.
 */
#include "Views/ForiOS5AttributeLabel.h"

#include "platform/gfx/Painter.h"
#include "platform/gfx/TextMeasurer.h"

ui::AttributedString ForiOS5AttributeLabel::styled(const std::string& text, double fontSize, double firstLineIndent,
    const std::vector<ui::TextRange>& boldRanges)
{
    ui::AttributedString result(text, { .font = ui::Font::named("Helvetica", fontSize) });
    // The whole text starts in the plain font, and these ranges then override it at the same size.
    for (const ui::TextRange& range : boldRanges)
        result.setFont(range, ui::Font::named("Helvetica Bold", fontSize));
    ui::ParagraphStyle style;
    style.lineBreakMode = ui::LineBreakMode::WordWrap;
    style.alignment = ui::TextAlignment::Justified;
    style.lineSpacing = 6.0;
    style.firstLineHeadIndent = firstLineIndent;
    result.setParagraphStyle({ 0, result.length() }, style);
    return result;
}

void ForiOS5AttributeLabel::setString(std::string text)
{
    m_string = std::move(text);
    m_styled = std::make_shared<const ui::AttributedString>(styled(m_string, m_fontSize, m_firstlineindent, m_boldRangeArray));
    m_height = ui::TextMeasurer::current().heightOfAttributedString(*m_styled, bounds().size.width);
    ui::Rect frame = this->frame();
    frame.size.height = m_height;
    setFrame(frame);
    setNeedsDisplay();
}

void ForiOS5AttributeLabel::draw(ui::Painter& painter)
{
    // Until the first setString there is no styled text and nothing is drawn.
    if (!m_styled)
        return;
    painter.drawAttributedText(*m_styled, ui::Color::blackColor(), bounds(), { .numberOfLines = 0, .centreVertically = false });
}
