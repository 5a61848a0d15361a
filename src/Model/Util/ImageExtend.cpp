#include "Model/Util/ImageExtend.h"

#include <algorithm>
#include <cmath>

namespace {

// The same pixels at one pixel per point.
std::shared_ptr<ui::Image> atScaleOne(std::shared_ptr<ui::Image> image)
{
    if (!image || image->scale() == 1.0)
        return image;
    return std::make_shared<ui::Image>(image->pixelWidth(), image->pixelHeight(), image->pixels(), 1.0);
}

// The side of the box filter for a blur value, before the filter makes it odd.
int boxSideForBlur(double blur)
{
    return blur >= 0 && blur <= 1 ? static_cast<int>(blur * 40) : 20;
}

}

std::shared_ptr<ui::Image> ImageExtend::getSubImage(const std::shared_ptr<ui::Image>& image, ui::Rect pixelRect)
{
    // A rectangle that is not a number in every value says nowhere, not everywhere: clamping
    // NaN to the edges would give the whole picture.
    const bool finite = std::isfinite(pixelRect.origin.x) && std::isfinite(pixelRect.origin.y)
        && std::isfinite(pixelRect.size.width) && std::isfinite(pixelRect.size.height);
    if (!image || !finite)
        return nullptr;
    return atScaleOne(image->cropped(pixelRect));
}

std::shared_ptr<ui::Image> ImageExtend::scaleToSize(const std::shared_ptr<ui::Image>& image, ui::Size size)
{
    if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0 || !(size.width > 0 && size.height > 0))
        return nullptr;
    const double w = image->pixelWidth();
    const double h = image->pixelHeight();
    const double dw = w / size.width;
    const double dh = h / size.height;
    const double m = std::min(dw, dh);
    if (dw > 1 && dh > 1)
        return atScaleOne(image->cropped({ 0, 0, size.width * m, size.height * m }));
    // Only the top-left (width x m, height x m) pixels show: cut them out before drawing at 1 / m,
    // so that a thin picture is not first drawn whole, far beyond the largest picture there is.
    auto shown = image->cropped({ 0, 0, size.width * m, size.height * m });
    if (!shown)
        return nullptr;
    auto drawn = shown->resized({ shown->pixelWidth() / m, shown->pixelHeight() / m }, 1.0);
    return drawn->cropped({ 0, 0, size.width, size.height });
}

std::shared_ptr<ui::Image> ImageExtend::scaleToFit(const std::shared_ptr<ui::Image>& image, ui::Size box)
{
    if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0 || !(box.width > 0 && box.height > 0))
        return nullptr;
    const double w = image->pixelWidth();
    const double h = image->pixelHeight();
    const double scale = std::min({ 1.0, box.width / w, box.height / h });
    if (scale == 1.0)
        return atScaleOne(image);
    return image->resized({ std::max(1.0, std::round(w * scale)), std::max(1.0, std::round(h * scale)) }, 1.0);
}

ui::Size ImageExtend::getFitImageSize_imageSize(ui::Size box, ui::Size imageSize)
{
    constexpr double maxWidth = 320;
    if (!(box.width > 0 && box.height > 0 && imageSize.width > 0 && imageSize.height > 0))
        return {};
    const double scale = std::min(box.width / imageSize.width, box.height / imageSize.height);
    ui::Size fitted { imageSize.width * scale, imageSize.height * scale };
    if (fitted.width > maxWidth)
        fitted = { maxWidth, maxWidth * imageSize.height / imageSize.width };
    return fitted;
}

std::shared_ptr<ui::Image> ImageExtend::imageWithColor_size(ui::Color color, ui::Size size)
{
    return ui::Image::filled(color, size, 1.0);
}

std::shared_ptr<ui::Image> ImageExtend::boxblurImageWithBlur(const std::shared_ptr<ui::Image>& image, double blur)
{
    if (!image)
        return nullptr;
    auto opaque = ui::Image::decode(image->jpegData(1.0), 1.0);
    if (!opaque)
        return nullptr;
    return opaque->boxBlurred(boxSideForBlur(blur), 3);
}
