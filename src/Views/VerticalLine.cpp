#include "Views/VerticalLine.h"

#include "Views/ColorDescription.h"
#include "platform/gfx/Painter.h"

VerticalLine::VerticalLine(ui::Rect frame)
    : View(frame)
{
    setBackgroundColor(ui::Color::clearColor());
}

void VerticalLine::setLineColor(ui::Color color)
{
    changeUIColorToRGB(color);
    setNeedsDisplay();
}

void VerticalLine::changeUIColorToRGB(ui::Color color)
{
    m_colorRGBArray = ColorDescription::rgbComponents(color, false);
}

void VerticalLine::draw(ui::Painter& painter)
{
    // What the view draws stays inside it, so a stroke centred on the edge shows half its width.
    const ui::Rect rect = bounds();
    painter.clipToRect(rect);
    painter.drawLine({ rect.minX(), rect.minY() }, { rect.minX(), rect.maxY() }, ColorDescription::strokeColor(m_colorRGBArray), 1.0);
}
