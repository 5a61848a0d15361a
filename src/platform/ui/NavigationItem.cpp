#include "platform/ui/NavigationItem.h"

namespace ui {

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    m_left.clear();
    if (item)
        m_left.push_back(std::move(item));
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    m_right.clear();
    if (item)
        m_right.push_back(std::move(item));
}

}
