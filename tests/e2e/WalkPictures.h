#pragma once

// Checks the pictures a walk wrote: each one decodes, is not one flat colour, and has the pixels
// the walk drew of the window at its step (the digest the step kept).

#include "app/Walk.h"

#include "platform/gfx/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace walkpictures {

// True when every pixel of the picture has the colour of the first.
inline bool oneColour(const ui::Image& picture)
{
    const auto& pixels = picture.pixels();
    for (size_t at = 4; at + 4 <= pixels.size(); at += 4) {
        if (std::memcmp(&pixels[at], &pixels[0], 4) != 0)
            return false;
    }
    return true;
}

// Every step that wrote a picture: read back, it shows the window as the walk drew it.
inline void expectPicturesOfTheWindow(const std::vector<Walk::Step>& steps)
{
    for (const auto& step : steps) {
        if (step.picture.empty())
            continue;
        auto picture = ui::Image::fromFile(step.picture, 2.0);
        ASSERT_TRUE(picture) << step.name << " " << step.picture;
        EXPECT_FALSE(oneColour(*picture)) << step.name << " " << step.picture << " is one flat colour";
        EXPECT_EQ(Walk::Step::pictureDigestOf(picture->pixels()), step.pictureDigest)
            << step.name << " " << step.picture << " is not the window the walk drew";
    }
}

}
