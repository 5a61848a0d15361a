/*
 * Checks cutting, scaling, fitting, filling and blurring of pictures against small pictures built
 * in memory. Their colours encode position, so a pixel read from a result tells which part of the
 * source it came from. Sizes are checked through tables of cases, and a few pixels then show that
 * the right part was kept. A missing picture, or an area with nothing in it, is expected to give a
 * null result, so results are tested for null before they are used in most loops.
 */
#include "Model/Util/ImageExtend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ui::Color;
using ui::Image;
using ui::Rgba;
using ui::Size;

namespace {

// Every pixel tells where it is: red = x, green = y.
std::shared_ptr<Image> coordinates(int width, int height, double scale = 1.0)
{
    // Four bytes a pixel, row after row from the top. Positions wrap at 256, so column 300 is
    // written as 44 and a test reading beyond 255 must wrap its expected value too.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.insert(pixels.end(), { uint8_t(x % 256), uint8_t(y % 256), 90, 255 });
    }
    return std::make_shared<Image>(width, height, std::move(pixels), scale);
}

// Left half red, right half blue.
std::shared_ptr<Image> halves(int width, int height)
{
    // With an odd width the middle column is blue, because width / 2 rounds down.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.insert(pixels.end(), { uint8_t(x < width / 2 ? 255 : 0), 0, uint8_t(x < width / 2 ? 0 : 255), 255 });
    }
    return std::make_shared<Image>(width, height, std::move(pixels));
}

}

TEST(ImageExtend, CutsOutPixelsClippedToThePictureAtScaleOne)
{
    // The picture has scale 2, yet the rectangle counts pixels and the part comes back at scale 1.
    // Its corner (0, 0) is source pixel (2, 3), and its last pixel (3, 1) is source pixel (5, 4).
    auto picture = coordinates(10, 8, 2.0);
    auto part = ImageExtend::getSubImage(picture, { 2, 3, 4, 2 });
    ASSERT_TRUE(part);
    EXPECT_EQ(part->pixelWidth(), 4);
    EXPECT_EQ(part->pixelHeight(), 2);
    EXPECT_EQ(part->scale(), 1.0);
    EXPECT_EQ(part->size(), (Size { 4, 2 }));
    EXPECT_EQ(part->pixelAt(0, 0), (Rgba { 2, 3, 90, 255 }));
    EXPECT_EQ(part->pixelAt(3, 1), (Rgba { 5, 4, 90, 255 }));

    // The rectangle would reach to 13 across and 11 down. The picture ends at 10 and 8, which
    // leaves 2 by 2.
    auto clipped = ImageExtend::getSubImage(picture, { 8, 6, 5, 5 });
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->size(), (Size { 2, 2 }));
    // Column 9 is the last, so a rectangle starting at 10 shares no pixel with the picture and
    // gives null, not an empty image.
    EXPECT_EQ(ImageExtend::getSubImage(picture, { 10, 0, 3, 3 }), nullptr);
    EXPECT_EQ(ImageExtend::getSubImage(nullptr, { 0, 0, 3, 3 }), nullptr);
}

TEST(ImageExtend, RefusesARectangleThatIsNotANumberInEveryValue)
{
    auto picture = coordinates(10, 8);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN compares false with everything, so a plain "less than" test lets it through. An origin
    // of -inf with a width of inf has a NaN right edge. The last rectangle holds no NaN at all: an
    // infinite size is refused as well, not clipped to the picture.
    const ui::Rect rects[] = {
        { nan, 0, 3, 3 }, { 0, nan, 3, 3 }, { 0, 0, nan, 3 }, { 0, 0, 3, nan },
        { nan, nan, nan, nan }, { -inf, 0, inf, 3 }, { 0, 0, inf, inf },
    };
    for (const auto& rect : rects)
        EXPECT_EQ(ImageExtend::getSubImage(picture, rect), nullptr) << rect.origin.x << " " << rect.origin.y << " " << rect.size.width << " " << rect.size.height;
}

TEST(ImageExtend, ScalesToFillASizeFromTheTopLeft)
{
    // For 900 x 300 and a size of 200 x 100 the proportions are 2 to 1, so the full height of 300
    // allows a width of 600. A picture of 100 x 50 for 200 x 200 needs a factor of 4 to cover the
    // height, becomes 400 x 200 and is cut to 200 wide. At 600 x 300 for 300 x 300 only the width
    // is larger, so the second rule applies with a factor of 1.
    struct Case {
        int width;
        int height;
        Size size;
        Size result;
    } cases[] = {
        // Larger both ways: the largest top-left part in the size's proportions, at full resolution.
        { 400, 500, { 200, 200 }, { 400, 400 } },
        { 900, 300, { 200, 100 }, { 600, 300 } },
        // Otherwise drawn so that it just covers the size, then cut to it.
        { 600, 300, { 300, 300 }, { 300, 300 } },
        { 100, 50, { 200, 200 }, { 200, 200 } },
        { 150, 300, { 200, 200 }, { 200, 200 } },
        { 200, 200, { 200, 200 }, { 200, 200 } },
        // Thin pictures, which drawn whole at the size's scale would pass the largest picture.
        { 10, 1000, { 300, 300 }, { 300, 300 } },
        { 1000, 10, { 300, 300 }, { 300, 300 } },
        { 1, 16384, { 200, 100 }, { 200, 100 } },
    };
    for (const auto& c : cases) {
        auto result = ImageExtend::scaleToSize(coordinates(c.width, c.height), c.size);
        // Asserted, not just expected, because the next lines read through the pointer.
        ASSERT_TRUE(result) << c.width << " x " << c.height;
        EXPECT_EQ(result->size(), c.result) << c.width << " x " << c.height;
        EXPECT_EQ(result->scale(), 1.0);
    }

    // The full-resolution part is the picture's own top-left pixels.
    auto square = ImageExtend::scaleToSize(coordinates(400, 500), { 200, 200 });
    // Column and row 399 were both written as 399 - 256 = 143.
    EXPECT_EQ(square->pixelAt(399, 399), (Rgba { 399 % 256, 399 % 256, 90, 255 }));
    // A wide picture drawn at its own size keeps its left part: all red.
    auto left = ImageExtend::scaleToSize(halves(600, 300), { 300, 300 });
    EXPECT_EQ(left->pixelAt(0, 0), (Rgba { 255, 0, 0, 255 }));
    // The source turns blue at column 300, just past the result's last column. A cut from the
    // middle would start at column 150 and show blue from column 150 of the result on.
    EXPECT_EQ(left->pixelAt(295, 299), (Rgba { 255, 0, 0, 255 }));

    // A thin picture fills the size with its top-left square, drawn 30 times its size.
    std::vector<uint8_t> pixels;
    // Only the top 10 rows are red, exactly the 10 x 10 square that should fill the result. Any
    // row taken from further down would bring in blue.
    for (int y = 0; y < 1000; ++y) {
        for (int x = 0; x < 10; ++x)
            pixels.insert(pixels.end(), { uint8_t(y < 10 ? 255 : 0), 0, uint8_t(y < 10 ? 0 : 255), 255 });
    }
    auto thin = ImageExtend::scaleToSize(std::make_shared<Image>(10, 1000, std::move(pixels)), { 300, 300 });
    ASSERT_TRUE(thin);
    // At 30 times the size, position 299 falls in source row 9, the last red one.
    for (int at : { 0, 150, 299 })
        EXPECT_EQ(thin->pixelAt(at, at), (Rgba { 255, 0, 0, 255 })) << at;

    // One side of zero is enough to refuse the size.
    EXPECT_EQ(ImageExtend::scaleToSize(coordinates(10, 10), { 0, 10 }), nullptr);
    EXPECT_EQ(ImageExtend::scaleToSize(nullptr, { 10, 10 }), nullptr);
}

TEST(ImageExtend, ShrinksAWholePictureToFitABoxKeepingItsProportions)
{
    // The smaller of the two side ratios decides. For 1000 x 3000 that is 1280 / 3000, which makes
    // the width 426.67, rounded to 427. For 4000 x 1 the factor is 1 / 40, and the height of 0.025
    // is raised to 1 so that the picture does not vanish.
    struct Case {
        int width;
        int height;
        Size box;
        Size result;
    } cases[] = {
        { 2560, 1280, { 1280, 1280 }, { 1280, 640 } },
        { 1000, 3000, { 1280, 1280 }, { 427, 1280 } },
        { 900, 600, { 300, 400 }, { 300, 200 } },
        // Already inside: never enlarged.
        { 300, 200, { 1280, 1280 }, { 300, 200 } },
        { 1280, 1280, { 1280, 1280 }, { 1280, 1280 } },
        // A thin picture keeps at least a pixel.
        { 4000, 1, { 100, 100 }, { 100, 1 } },
    };
    for (const auto& c : cases) {
        auto result = ImageExtend::scaleToFit(coordinates(c.width, c.height), c.box);
        ASSERT_TRUE(result) << c.width << " x " << c.height;
        EXPECT_EQ(result->size(), c.result) << c.width << " x " << c.height;
        EXPECT_EQ(result->scale(), 1.0);
    }
    // Nothing is cut: both halves of a wide picture are still there.
    auto whole = ImageExtend::scaleToFit(halves(800, 200), { 400, 400 });
    ASSERT_TRUE(whole);
    // The result is 400 x 100, so row 50 lies in the middle and columns 0 and 399 are the outer
    // ends.
    EXPECT_EQ(whole->pixelAt(0, 50), (Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(whole->pixelAt(399, 50), (Rgba { 0, 0, 255, 255 }));

    EXPECT_EQ(ImageExtend::scaleToFit(coordinates(10, 10), { 10, 0 }), nullptr);
    EXPECT_EQ(ImageExtend::scaleToFit(nullptr, { 10, 10 }), nullptr);
}

TEST(ImageExtend, FitsAPictureSizeIntoABoxNoWiderThan320)
{
    // Only sizes are worked out here, no pixels. Unlike scaleToFit this enlarges: 100 x 200 in a
    // 300 x 300 box has ratios 3 and 1.5, and the smaller gives 150 x 300. A box 500 wide counts
    // as 320, so 1000 x 500 shrinks by 0.32 to 320 x 160. A zero side in the box or in the picture
    // gives 0 x 0, never a division by zero.
    struct Case {
        Size box;
        Size picture;
        Size fitted;
    } cases[] = {
        { { 300, 300 }, { 600, 300 }, { 300, 150 } },
        { { 300, 300 }, { 100, 200 }, { 150, 300 } }, // scaled up to the box
        { { 300, 100 }, { 300, 300 }, { 100, 100 } },
        { { 500, 500 }, { 1000, 500 }, { 320, 160 } }, // 500 wide is capped
        { { 320, 1000 }, { 640, 100 }, { 320, 50 } },
        { { 0, 300 }, { 600, 300 }, { 0, 0 } },
        { { 300, 300 }, { 600, 0 }, { 0, 0 } },
    };
    for (const auto& c : cases) {
        const Size fitted = ImageExtend::getFitImageSize_imageSize(c.box, c.picture);
        // Compared with a tolerance of a few units in the last place, since ratios such as 1 / 3
        // are not exact in a double.
        EXPECT_DOUBLE_EQ(fitted.width, c.fitted.width) << c.box.width << " x " << c.box.height;
        EXPECT_DOUBLE_EQ(fitted.height, c.fitted.height) << c.box.width << " x " << c.box.height;
    }
}

TEST(ImageExtend, MakesAPlainColourPictureAtScaleOne)
{
    auto track = ImageExtend::imageWithColor_size(Color::fromRGB255(184, 184, 184), { 50, 3 });
    EXPECT_EQ(track->size(), (Size { 50, 3 }));
    EXPECT_EQ(track->pixelWidth(), 50);
    EXPECT_EQ(track->pixelHeight(), 3);
    for (int x : { 0, 49 })
        EXPECT_EQ(track->pixelAt(x, 2), (Rgba { 184, 184, 184, 255 }));

    // An alpha of 0.15 is 38.25 out of 255, stored as 38.
    auto pressed = ImageExtend::imageWithColor_size(Color::blackColor().withAlpha(0.15), { 70, 28 });
    EXPECT_EQ(pressed->pixelAt(35, 14), (Rgba { 0, 0, 0, 38 }));
}

TEST(ImageExtend, BlursThroughJpegWithABoxOfFortyTimesTheBlur)
{
    auto picture = coordinates(48, 32);
    // JPEG loses detail even at the highest quality. The expected pixels must therefore start from
    // the same encoded and decoded picture; blurring the source directly would not match.
    auto opaque = Image::decode(picture->jpegData(1.0));
    ASSERT_TRUE(opaque);
    struct Case {
        double blur;
        int side;
    } cases[] = {
        { 0, 1 }, { 0.3, 13 }, { 0.5, 21 }, { 1, 41 }, // int(blur x 40), made odd
        { -0.1, 21 }, { 1.5, 21 }, { std::numeric_limits<double>::quiet_NaN(), 21 }, // out of range: 20
    };
    // A blur of 0.3 gives 12, made odd as 13. Out of range values, NaN among them, use 20 and so a
    // side of 21, the same as a blur of 0.5. They are not clamped to the nearest end, which for
    // 1.5 would give 41.
    for (const auto& c : cases) {
        auto blurred = ImageExtend::boxblurImageWithBlur(picture, c.blur);
        ASSERT_TRUE(blurred) << c.blur;
        EXPECT_EQ(blurred->size(), picture->size()) << c.blur;
        EXPECT_EQ(blurred->pixels(), opaque->boxBlurred(c.side, 3)->pixels()) << c.blur;
    }
    EXPECT_EQ(ImageExtend::boxblurImageWithBlur(nullptr, 0.3), nullptr);
}

TEST(ImageExtend, ABlurredPictureIsOpaque)
{
    // Wholly transparent to begin with. JPEG carries no alpha, so the trip through it must leave
    // full alpha at the edges and corners as well as inside.
    auto clear = Image::filled(Color::whiteColor().withAlpha(0), { 12, 12 });
    auto blurred = ImageExtend::boxblurImageWithBlur(clear, 0.3);
    ASSERT_TRUE(blurred);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(blurred->pixelAt(x, y).a, 255);
    }
}
