#include "Model/Util/ImageCompress.h"

#include <gtest/gtest.h>

using ui::Color;
using ui::Image;
using ui::Size;

TEST(ImageCompress, ShrinksLargePhotosAndNeverEnlargesOne)
{
    struct Case {
        Size picture;
        double scale;
        bool redrawn;
        Size size; // points, at scale 1
        int pixelWidth;
        int pixelHeight;
    } cases[] = {
        { { 459, 300 }, 1, false, { 459, 300 }, 459, 300 },
        { { 920, 460 }, 1, true, { 613, 306.5 }, 613, 307 }, // r = 2
        { { 1000, 1000 }, 1, true, { 460, 460 }, 460, 460 }, // r = 1 is not wide
        { { 700, 1400 }, 1, true, { 460, 920 }, 460, 920 },
        // 460 is not below 460, but the redraw would be wider than the photo: sent as it is.
        { { 460, 300 }, 1, false, { 460, 300 }, 460, 300 },
        { { 400, 2000 }, 1, false, { 400, 2000 }, 400, 2000 },
        { { 300, 460 }, 1, false, { 300, 460 }, 300, 460 },
        // A picture at scale 2 has twice the pixels: 613 pixels across is a shrink.
        { { 460, 300 }, 2, true, { 613, 613 / (460.0 / 300) }, 613, 400 },
    };
    for (const auto& c : cases) {
        auto photo = Image::filled(Color::redColor(), c.picture, c.scale);
        auto result = ImageCompress::imageRedraw(photo);
        ASSERT_TRUE(result);
        const auto where = testing::Message() << c.picture.width << " x " << c.picture.height << " @" << c.scale;
        EXPECT_EQ(result == photo, !c.redrawn) << where;
        EXPECT_DOUBLE_EQ(result->size().width, c.size.width) << where;
        EXPECT_DOUBLE_EQ(result->size().height, c.size.height) << where;
        EXPECT_EQ(result->pixelWidth(), c.pixelWidth) << where;
        EXPECT_EQ(result->pixelHeight(), c.pixelHeight) << where;
        if (c.redrawn) {
            EXPECT_EQ(result->scale(), 1.0) << where;
            EXPECT_EQ(result->pixelAt(result->pixelWidth() / 2, result->pixelHeight() / 2), (ui::Rgba { 255, 0, 0, 255 })) << where;
        }
    }
    EXPECT_EQ(ImageCompress::imageRedraw(nullptr), nullptr);
}
