/*
 * Picks the guide's picture names from the screen height and turns a scroll offset into a
 * zero-based page index.
 */
#include "Shell/GuideRules.h"

#include <cmath>
#include <limits>

GuideRules::Pictures GuideRules::picturesForScreenHeight(double height)
{
    const bool tall = std::fabs(height - kTallScreenHeight) < std::numeric_limits<double>::epsilon();
    const std::string device = tall ? "iPhone5" : "iPhone4";
    Pictures pictures;
    for (int page = 1; page <= 4; ++page)
        pictures.pages.push_back(device + "欢迎" + std::to_string(page));
    pictures.background = tall ? "bottom_iphone5" : "bottom_iphone4";
    return pictures;
}

int GuideRules::pageForOffset(double offsetX, double width)
{
    if (width <= 0)
        return 0;
    // At width 320, offset 159 still gives page 0 and offset 160 gives page 1.
    return static_cast<int>(std::floor((offsetX - width / 2) / width)) + 1;
}
