/*
 * Converts a touch's stored window position into a view's coordinates on each call, so the answer
 * follows the view's present place.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

Point Touch::convert(Point windowPoint, const View* view) const
{
    if (!view)
        return windowPoint;
    auto window = m_window.lock();
    return view->convertPointFrom(windowPoint, window.get());
}

Point Touch::locationInView(const View* view) const
{
    return convert(m_location, view);
}

}
