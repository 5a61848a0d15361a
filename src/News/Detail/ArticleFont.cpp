/*
 * Turns a pinch's scale into a font size, and a size into its slider position and badge name.
 * Nothing is stored here, so the caller passes in both the pinch's starting size and the present
 * one.
 */
#include "News/Detail/ArticleFont.h"

#include <algorithm>

namespace ArticleFont {

double sizeForScale(double initial, double scale)
{
    if (scale < 1)
        return scale < 0.85 ? std::max(initial - kStep, kSmallest) : initial;
    return scale > 1.15 ? std::min(initial + kStep, kLargest) : initial;
}

PinchChange pinchMoved(double initial, double current, double scale)
{
    if ((scale < 1 && initial == kSmallest) || (scale > 1 && initial == kLargest))
        return { .showBadge = true };
    // Reckoned from the starting size, so one pinch can't climb further: from 17, scale 1.2 gives
    // 20, and 1.6 gives 20 again, which changes nothing.
    const double size = sizeForScale(initial, scale);
    if (size == current)
        return {};
    return { .showBadge = true, .size = size };
}

int sliderPosition(double size)
{
    if (size <= 14)
        return 25;
    if (size <= 17)
        return 50;
    if (size <= 20)
        return 75;
    return 100;
}

std::optional<std::string> sizeName(double size)
{
    if (size == 23)
        return "超大号";
    if (size == 20)
        return "大号";
    if (size == 17)
        return "中号";
    if (size == 14)
        return "小号";
    return std::nullopt;
}

}
