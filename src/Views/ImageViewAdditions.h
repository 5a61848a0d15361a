#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"

#include <memory>
#include <string>

// Two ways of putting a downloaded picture into an image view, beside ui::WebImage's own:
// blurred, or fitted to the view. Both cancel the view's running load first, load through the
// shared image cache and downloader (a later load on the view, or WebImage::cancelImageLoad,
// stops theirs), show the result on the main run loop and mark the view for layout. A failed or
// cancelled load leaves the placeholder. An empty address shows the placeholder and loads
// nothing. Main thread only.
class ImageViewAdditions {
public:
    // How strongly both the placeholder and the picture are blurred.
    static constexpr double kBlur = 0.3;
    // How far the picture's width and height ratios to the view's may differ before the picture
    // is cut to the view's proportions.
    static constexpr float kRatioTolerance = 0.2f;

    // Shows the placeholder blurred, then the downloaded picture blurred. The load does not keep
    // the view alive: a view gone before the picture comes gets nothing.
    static void setBoxblurImageWithURL_placeholderImage(const std::shared_ptr<ui::ImageView>& view,
        const std::string& url, const std::shared_ptr<ui::Image>& placeholder);

    // Shows the placeholder as it is, then the downloaded picture: unchanged in a view exactly
    // the size of the screen or without width or height; otherwise, when its pixel width over
    // the view's width and its pixel height over the view's height (in single precision) differ
    // by more than 0.2, filled into the view's size (ImageExtend::scaleToSize), else unchanged.
    // The load keeps the view alive until it ends.
    static void setImageModifyActionWithURL_placeholderImage(const std::shared_ptr<ui::ImageView>& view,
        const std::string& url, const std::shared_ptr<ui::Image>& placeholder);

private:
    // The picture the fitted load shows in a view of that size (the rule above).
    static std::shared_ptr<ui::Image> fittedImage(const std::shared_ptr<ui::Image>& image, ui::Size viewSize);
};
