/*
 * Keeps an on/off state that a touch lifted inside flips, and draws it as a thumb at one end of a
 * rounded track, forcing the same size on every frame it is given.
 */
#include "platform/ui/Switch.h"

#include "platform/gfx/Painter.h"

namespace ui {

Switch::Switch()
    : Control(Rect({}, fixedSize))
{
}

Switch::Switch(Rect frame)
    : Control(Rect(frame.origin, fixedSize))
{
}

void Switch::setFrame(Rect frame)
{
    Control::setFrame({ frame.origin, fixedSize });
}

void Switch::setOn(bool on, bool)
{
    m_on = on;
    setNeedsDisplay();
}

void Switch::endTracking(Point point)
{
    if (!pointInside(point))
        return;
    // The state changes before the event goes out, so a handler that asks isOn gets the new value.
    setOn(!m_on);
    sendActions(ControlEvent::ValueChanged);
}

void Switch::draw(Painter& painter)
{
    Rect track = bounds();
    double radius = track.height() / 2;
    if (m_on) {
        painter.fillRect(track, m_onTintColor, radius);
    } else {
        painter.fillRect(track, Color::whiteColor(), radius);
        painter.strokeRect(track, Color::fromRGB255(229, 229, 229), 1.5, radius);
    }
    double side = track.height() - 3;
    // In a 51 × 31 track the thumb is 28 across and starts at 21.5 when on and 1.5 when off.
    double x = m_on ? track.maxX() - 1.5 - side : track.minX() + 1.5;
    Rect thumb { x, track.minY() + 1.5, side, side };
    painter.fillEllipse(thumb.inset(-0.5, -0.5), Color::blackColor().withAlpha(0.15));
    painter.fillEllipse(thumb, m_thumbTintColor);
}

}
