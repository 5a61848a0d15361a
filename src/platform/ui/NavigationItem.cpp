/*
 * Clears the right side before adding, so null leaves it empty.
 */
#include "platform/ui/NavigationItem.h"

namespace ui {

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    m_right.clear();
    if (item)
        m_right.push_back(std::move(item));
}

}
