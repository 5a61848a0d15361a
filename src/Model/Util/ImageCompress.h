#pragma once

#include "platform/gfx/Image.h"

#include <memory>

// Shrinks photos before they are uploaded as JPEG (the camera helper and the question screen).
class ImageCompress {
public:
    // The shorter limit: a picture below it in both directions is sent as it is, and a picture
    // that is not wider than high is redrawn this wide.
    static constexpr double kLimit = 460;
    // The width of a redrawn picture that is wider than high.
    static constexpr double kWideWidth = 613;

    // A picture with both sides below 460 points answers itself. Otherwise, with r = width /
    // height, the redraw is 613 wide when r > 1 and 460 wide otherwise, r keeping the height
    // (920 x 460 gives 613 x 306.5), drawn at scale 1. The redraw only ever shrinks: when it would
    // have no fewer pixels across than the picture (a tall 400 x 2000 photo would grow to
    // 460 x 2300), the picture answers itself. Null answers null.
    static std::shared_ptr<ui::Image> imageRedraw(const std::shared_ptr<ui::Image>& image);
};
