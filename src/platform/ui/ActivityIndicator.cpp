/*
 * Draws a still wheel of twelve spokes and manages when it is visible. Starting and stopping only
 * set a flag and the hidden state; draw reads neither and paints the same picture for the same
 * bounds and colour.
 */
#include "platform/ui/ActivityIndicator.h"

#include "platform/gfx/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style)
    : View(Rect({}, sizeForStyle(style)))
    , m_style(style)
    , m_color(colorForStyle(style))
{
    setUserInteractionEnabled(false);
    setHidden(true);
}

ActivityIndicator::ActivityIndicator(Rect frame, ActivityIndicatorStyle style)
    : View(frame)
    , m_style(style)
    , m_color(colorForStyle(style))
{
    setUserInteractionEnabled(false);
    setHidden(true);
}

Size ActivityIndicator::sizeForStyle(ActivityIndicatorStyle style)
{
    return style == ActivityIndicatorStyle::WhiteLarge ? Size { 37, 37 } : Size { 20, 20 };
}

Color ActivityIndicator::colorForStyle(ActivityIndicatorStyle style)
{
    return style == ActivityIndicatorStyle::Gray ? Color::grayColor() : Color::whiteColor();
}

void ActivityIndicator::startAnimating()
{
    m_animating = true;
    setHidden(false);
}

void ActivityIndicator::stopAnimating()
{
    m_animating = false;
    if (m_hidesWhenStopped)
        setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool hides)
{
    // Applied at once only while stopped, where false makes the still wheel appear. A running
    // wheel stays visible and follows the new setting at its next stop.
    m_hidesWhenStopped = hides;
    if (!m_animating)
        setHidden(hides);
}

void ActivityIndicator::draw(Painter& painter)
{
    Rect b = bounds();
    double radius = std::min(b.width(), b.height()) / 2;
    if (radius <= 0)
        return;
    double width = std::max(1.5, radius * 0.2);
    for (int spoke = 0; spoke < 12; ++spoke) {
        // Spokes are 30 degrees apart and start at minus 90 degrees, straight up with y growing
        // downwards.
        double angle = spoke * std::numbers::pi / 6 - std::numbers::pi / 2;
        Point inner { b.midX() + std::cos(angle) * radius * 0.45, b.midY() + std::sin(angle) * radius * 0.45 };
        // Stops half a line width short of the edge. In a 20 × 20 view the radius is 10 and the
        // width 2, so spokes run from 4.5 to 9.
        Point outer { b.midX() + std::cos(angle) * (radius - width / 2), b.midY() + std::sin(angle) * (radius - width / 2) };
        // Falls from full alpha at spoke 0 to 3/14 of it at spoke 11, so the last spoke stays
        // faintly visible.
        painter.drawLine(inner, outer, m_color.withAlpha(m_color.alpha * (1.0 - spoke / 14.0)), width);
    }
}

}
