#include "Views/HorizonLine.h"

#include "Views/ColorDescription.h"
#include "platform/gfx/Painter.h"

HorizonLine::HorizonLine(ui::Rect frame)
    : View(frame)
{
    setBackgroundColor(ui::Color::clearColor());
}

void HorizonLine::setLineColor(ui::Color color)
{
    changeUIColorToRGB(color);
    setNeedsDisplay();
}

void HorizonLine::setLineHeight(double height)
{
    m_height = height;
    setNeedsDisplay();
}

void HorizonLine::changeUIColorToRGB(ui::Color color)
{
    m_colorRGBArray = ColorDescription::rgbComponents(color, true);
}

void HorizonLine::draw(ui::Painter& painter)
{
    // What the view draws stays inside it, so a stroke centred on the edge shows half its width.
    const ui::Rect rect = bounds();
    painter.clipToRect(rect);
    painter.drawLine({ rect.minX(), rect.minY() }, { rect.maxX(), rect.minY() }, ColorDescription::strokeColor(m_colorRGBArray), m_height);
}
