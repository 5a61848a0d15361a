#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

#include <memory>

// Picture helpers on top of ui::Image: cutting out a part, a thumbnail that fills a size, a
// picture shrunk to fit a size, a plain colour and a blur. Every picture they answer is at scale 1 (one pixel per point). Each takes
// and answers a shared picture; a null picture answers null.
class ImageExtend {
public:
    // The pixels inside the rectangle (pixel coordinates, widened to whole pixels), clipped to
    // the picture; null when no pixel is inside or a value of the rectangle is not a finite
    // number.
    static std::shared_ptr<ui::Image> getSubImage(const std::shared_ptr<ui::Image>& image, ui::Rect pixelRect);

    // A picture of `size` filled by this one, anchored at its top left. With w x h the picture's
    // pixels and m the smaller of w / width and h / height: when both ratios are above 1, the
    // top-left (width x m, height x m) pixels at full resolution (for 200 x 200, the largest
    // top-left square); otherwise the top-left width x height of the picture drawn at
    // (w / m, h / m), of which only that part is drawn. Null for a size that is not positive or
    // a picture without pixels.
    static std::shared_ptr<ui::Image> scaleToSize(const std::shared_ptr<ui::Image>& image, ui::Size size);
    // The whole picture, proportions kept, shrunk until it fits inside `box` (pixels, each side
    // rounded, at least 1); a picture already inside keeps its size. Null for a box that is not
    // positive or a picture without pixels.
    static std::shared_ptr<ui::Image> scaleToFit(const std::shared_ptr<ui::Image>& image, ui::Size box);

    // The size a picture of `imageSize` takes when fitted into `box` whole, keeping its
    // proportions (scaled up or down until it touches two sides of the box), then narrowed to
    // 320 wide, proportions kept, when it is wider. Zero when the box or the picture has no area.
    static ui::Size getFitImageSize_imageSize(ui::Size box, ui::Size imageSize);

    // A picture of the size filled with the colour.
    static std::shared_ptr<ui::Image> imageWithColor_size(ui::Color color, ui::Size size);

    // A blurred, opaque copy: the picture is passed through JPEG at full quality (which drops
    // its alpha), then a box filter of side int(blur x 40) for a blur from 0 to 1, else 20, made
    // odd (0 gives 1, 0.3 gives 13, 1 gives 41), runs three times, the edges extended.
    static std::shared_ptr<ui::Image> boxblurImageWithBlur(const std::shared_ptr<ui::Image>& image, double blur);
};
