/*
 * Lays out an icon, a title and a covering button at fixed places, and draws the title in the
 * largest half-point step that fits. The button takes the frame's size at construction, and the
 * title is 77 wide whatever the frame.
 */
#include "Views/ImageButton.h"

#include "platform/gfx/Painter.h"
#include "platform/gfx/TextMeasurer.h"

#include <algorithm>

namespace {

// A one-line label whose plain text is drawn in a smaller font when its own does not fit the width.
class ShrinkingLabel : public ui::Label {
public:
    using Label::Label;
    static constexpr double MinimumFontSize = 8;

    void draw(ui::Painter& painter) override
    {
        // Styled text brings its own fonts and empty text has nothing to fit, so both are left to
        // the ordinary label.
        if (attributedText() || text().empty()) {
            Label::draw(painter);
            return;
        }
        ui::Font fitting = font();
        auto& measurer = ui::TextMeasurer::current();
        const double width = bounds().size.width;
        // A 15-pt title tries 14.5, 14 and so on, stopping at 8 even if still too wide. Only the
        // copy shrinks, so the label's own font is kept.
        while (fitting.size > MinimumFontSize && measurer.widthOfLine(text(), fitting) > width)
            fitting.size = std::max(MinimumFontSize, fitting.size - 0.5);
        painter.drawText(text(), fitting, textColor(), bounds(),
            { .alignment = textAlignment(), .lineBreakMode = lineBreakMode(), .numberOfLines = 1, .centreVertically = true });
    }
};

}

ImageButton::ImageButton(ui::Rect frame)
    : View(frame)
    , m_iconView(std::make_shared<ui::ImageView>(ui::Rect { 0, 0, 18, 18 }))
    , m_titleLabe(std::make_shared<ShrinkingLabel>(ui::Rect { 23, 0, 77, 18 }))
    , m_actionButton(std::make_shared<ui::Button>(ui::Rect { 0, 0, frame.size.width, frame.size.height }))
{
    m_titleLabe->setBackgroundColor(ui::Color::clearColor());
    m_titleLabe->setFont(ui::Font::systemFont(15));
    m_titleLabe->setTextColor(ui::Color::blackColor());
    addSubview(m_iconView);
    addSubview(m_titleLabe);
    addSubview(m_actionButton);
}
