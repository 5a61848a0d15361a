/*
 * Shows a placeholder at once and replaces it when the picture at the URL arrives, either blurred
 * or fitted to the view. An empty URL or a failed load leaves the placeholder in place.
 */
#include "Views/ImageViewAdditions.h"

#include "Model/Util/ImageExtend.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebImage.h"

#include <cmath>

void ImageViewAdditions::setBoxblurImageWithURL_placeholderImage(const std::shared_ptr<ui::ImageView>& view,
    const std::string& url, const std::shared_ptr<ui::Image>& placeholder)
{
    if (!view)
        return;
    // An earlier load is cancelled first, so its picture cannot land later on a view that has been
    // given a new URL.
    ui::WebImage::cancelImageLoad(*view);
    view->setImage(ImageExtend::boxblurImageWithBlur(placeholder, kBlur));
    if (url.empty())
        return;
    // Held weakly, so the blur's completion does not keep the view alive; if the view is gone, the
    // picture is dropped.
    std::weak_ptr<ui::ImageView> weakView = view;
    ui::WebImage::loadForView(view, url, [weakView](std::shared_ptr<ui::Image> image) {
        auto view = weakView.lock();
        if (!view || !image)
            return;
        view->setImage(ImageExtend::boxblurImageWithBlur(image, kBlur));
        view->setNeedsLayout();
    });
}

void ImageViewAdditions::setImageModifyActionWithURL_placeholderImage(const std::shared_ptr<ui::ImageView>& view,
    const std::string& url, const std::shared_ptr<ui::Image>& placeholder)
{
    if (!view)
        return;
    ui::WebImage::cancelImageLoad(*view);
    view->setImage(placeholder);
    if (url.empty())
        return;
    // The completion holds the view until the load ends or is cancelled.
    ui::WebImage::loadForView(view, url, [view](std::shared_ptr<ui::Image> image) {
        if (!image)
            return;
        // The size is read on arrival, so a layout made during the load counts.
        view->setImage(fittedImage(image, view->frame().size));
        view->setNeedsLayout();
    });
}

std::shared_ptr<ui::Image> ImageViewAdditions::fittedImage(const std::shared_ptr<ui::Image>& image, ui::Size viewSize)
{
    if (!image)
        return image;
    if (viewSize == ui::Screen::main().bounds().size)
        return image;
    // Keeps zero out of the divisions below; the negated test also turns away a size that is not a
    // number.
    if (!(viewSize.width > 0 && viewSize.height > 0))
        return image;
    const float widthRatio = static_cast<float>(image->pixelWidth()) / static_cast<float>(viewSize.width);
    const float heightRatio = static_cast<float>(image->pixelHeight()) / static_cast<float>(viewSize.height);
    // A 300 × 200 picture in a 150 × 100 view gives 2 and 2, a difference of 0, and is returned
    // unscaled. If scaling yields nothing, the original is used.
    if (std::fabs(widthRatio - heightRatio) > kRatioTolerance) {
        if (auto fitted = ImageExtend::scaleToSize(image, viewSize))
            return fitted;
    }
    return image;
}
