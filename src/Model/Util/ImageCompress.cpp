/*
 * Picks the size at which a photo is redrawn, or hands back the same shared picture when a redraw
 * would not help.
 */
#include "Model/Util/ImageCompress.h"

std::shared_ptr<ui::Image> ImageCompress::imageRedraw(const std::shared_ptr<ui::Image>& image)
{
    if (!image)
        return image;
    const ui::Size size = image->size();
    if (size.width < kLimit && size.height < kLimit)
        return image;
    // Guards the division below: 500 x 0 gets past the limit test.
    if (!(size.width > 0 && size.height > 0))
        return image;
    const double r = size.width / size.height;
    const ui::Size target = r > 1 ? ui::Size { kWideWidth, kWideWidth / r } : ui::Size { kLimit, kLimit / r };
    // At scale 1 the target's width in points is its width in pixels.
    if (target.width >= image->pixelWidth())
        return image;
    return image->resized(target, 1.0);
}
