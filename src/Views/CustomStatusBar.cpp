/*
 * Slides a one-line message with an icon in from the right edge of the screen, in a window of its
 * own. The two show methods measure the text and choose a placement, and present applies it and
 * animates from its start frame to its shown frame. hideAction slides the window out again, and
 * draw tiles the background picture.
 */
#include "Views/CustomStatusBar.h"

#include "platform/gfx/Painter.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

double textWidth(const std::string& text, double maximum)
{
    const double width = ui::TextMeasurer::current().sizeOfText(text, ui::Font::systemFont(13), maximum).width;
    return std::min(width, maximum);
}

}

CustomStatusBar::CustomStatusBar()
    : Window(ui::Rect { 0, 0, ui::Screen::main().bounds().size.width, Height })
    , m_ground(ui::Image::named("messagetips_status.png"))
    , m_iconImageView(std::make_shared<ui::ImageView>(ui::Image::named("messagetips_icon.png")))
    , m_messageLabel(std::make_shared<ui::Label>())
{
    // One level above the status bar, so that the window covers it.
    setWindowLevel(ui::WindowLevelStatusBar + 1);
    m_messageLabel->setTextColor(ui::Color::whiteColor());
    m_messageLabel->setTextAlignment(ui::TextAlignment::Left);
    m_messageLabel->setBackgroundColor(ui::Color::clearColor());
    m_messageLabel->setFont(ui::Font::systemFont(13));
    addSubview(m_iconImageView);
    addSubview(m_messageLabel);
}

CustomStatusBar::Placement CustomStatusBar::statusPlacement(double b, double w)
{
    // Centres icon and text in the 120 points left visible: for b = 50, k is 24, the icon starts
    // at 24 and the label runs from 46 to 96, which leaves 24 on the right.
    const double k = (106 - b - 8) / 2;
    return { { w, 0, w, Height }, { k, 4, 14, 14 }, { k + 22, 0, b, Height }, { w - 120, 0, w, Height } };
}

CustomStatusBar::Placement CustomStatusBar::systemPlacement(double b, double w)
{
    // The visible part grows with the text: for b = 200 and w = 320 the bar stops at 75. The text
    // limit of w - 50 set by showSystemMessage keeps that stop at 5 or more.
    return { { w, 0, w, Height }, { 15, 4, 14, 14 }, { 37, 0, b + 1, Height }, { w - b - 45, 0, w, Height } };
}

void CustomStatusBar::showStatusMessage(const std::string& text)
{
    const double screenWidth = ui::Screen::main().bounds().size.width;
    present(text, statusPlacement(textWidth(text, 110), screenWidth));
}

void CustomStatusBar::showSystemMessage(const std::string& text)
{
    const double screenWidth = ui::Screen::main().bounds().size.width;
    present(text, systemPlacement(textWidth(text, screenWidth - 50), screenWidth));
}

void CustomStatusBar::present(const std::string& text, const Placement& placement)
{
    // Undoes the hiding at the end of hideAction.
    setHidden(false);
    setAlpha(1);
    // Set outside the animation, so the bar jumps to its start beyond the right edge and only the
    // way in is animated.
    setFrame(placement.start);
    m_iconImageView->setFrame(placement.icon);
    m_messageLabel->setFrame(placement.label);
    m_messageLabel->setText(text);
    const ui::Rect shown = placement.shown;
    ui::View::animate(SlideDuration, [this, shown] { setFrame(shown); });
}

void CustomStatusBar::hideAction()
{
    const double screenWidth = ui::Screen::main().bounds().size.width;
    std::weak_ptr<View> weak = weak_from_this();
    ui::View::animate(
        SlideDuration, [this, screenWidth] { setFrame({ screenWidth, 0, 134, Height }); },
        [weak](bool) {
            auto self = std::static_pointer_cast<CustomStatusBar>(weak.lock());
            if (!self)
                return;
            // Cleared only after the slide, so that the text stays readable on its way out.
            self->m_messageLabel->setText("");
            self->setHidden(true);
        });
}

void CustomStatusBar::draw(ui::Painter& painter)
{
    // Without a width the inner loop below would never advance.
    if (!m_ground || m_ground->size().width <= 0)
        return;
    const ui::Rect rect = bounds();
    const ui::Size tile = m_ground->size();
    painter.save();
    // The last tile of a row or column may reach past the bounds; the clip cuts it off.
    painter.clipToRect(rect);
    for (double y = rect.minY(); y < rect.maxY(); y += tile.height) {
        for (double x = rect.minX(); x < rect.maxX(); x += tile.width)
            painter.drawImage(*m_ground, { x, y, tile.width, tile.height });
    }
    painter.restore();
}
