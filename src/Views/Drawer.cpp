/*
 * Clears the background and replaces the stored components with each colour, requesting no redraw.
 */
#include "Views/Drawer.h"

#include "Views/ColorDescription.h"

Drawer::Drawer(ui::Rect frame)
    : View(frame)
{
    setBackgroundColor(ui::Color::clearColor());
}

void Drawer::changeUIColorToRGB(ui::Color color)
{
    m_colorRGBArray = ColorDescription::rgbComponents(color, false);
}
