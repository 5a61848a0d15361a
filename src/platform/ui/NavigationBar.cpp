/*
 * Gives each new bar a copy of the shared appearance settings, so later changes to them leave
 * existing bars alone, and reads the top and back items from the end of the item list.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/base/ProcessContext.h"

namespace ui {

NavigationBar::Appearance& NavigationBar::appearance()
{
    return base::ProcessContext::current().service<Appearance>();
}

NavigationBar::NavigationBar()
{
    applyAppearance();
}

NavigationBar::NavigationBar(Rect frame)
    : View(frame)
{
    applyAppearance();
}

void NavigationBar::applyAppearance()
{
    const auto& defaults = appearance();
    m_barTintColor = defaults.barTintColor;
    m_backgroundImage = defaults.backgroundImage;
    m_titleTextAttributes = defaults.titleTextAttributes;
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const
{
    return m_items.empty() ? nullptr : m_items.back();
}

std::shared_ptr<NavigationItem> NavigationBar::backItem() const
{
    // For items A, B, C this is B; the size check keeps the unsigned subtraction from wrapping.
    return m_items.size() < 2 ? nullptr : m_items[m_items.size() - 2];
}

}
