#include "platform/gfx/ImageDecoding.h"
#include "platform/gfx/ImageSurface.h"

#include <cairo.h>
#include <turbojpeg.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace ui;

namespace {

const std::string& largeJpeg()
{
    static const std::string bytes = Image::filled(Color::fromRGB255(30, 120, 200), { 3000, 2000 })->jpegData(0.8);
    return bytes;
}

}

TEST(ImageDecoding, ReadsThePixelSizeFromTheHeaderAlone)
{
    EXPECT_EQ(imagePixelSize(largeJpeg()), (PixelSize { 3000, 2000 }));
    EXPECT_EQ(imagePixelSize(Image::filled(Color::redColor(), { 7, 3 })->pngData()), (PixelSize { 7, 3 }));
    EXPECT_EQ(imagePixelSize("not a picture"), std::nullopt);
    EXPECT_EQ(imagePixelSize(std::string("\x89PNG\r\n\x1A\n", 8)), std::nullopt) << "a PNG cut before its header";
}

TEST(ImageDecoding, DecodesAtMostAtTheShownSizeWithOneDecodingEach)
{
    const std::string png = Image::filled(Color::redColor(), { 300, 200 })->pngData();
    struct Case {
        const char* name;
        const std::string& bytes;
        PixelSize box;
        PixelFit fit;
        PixelSize expected;
    } cases[] = {
        { "JPEG stretched", largeJpeg(), { 160, 120 }, PixelFit::Stretch, { 160, 120 } },
        { "JPEG fitted", largeJpeg(), { 160, 120 }, PixelFit::Fit, { 160, 107 } },
        { "JPEG covering", largeJpeg(), { 160, 120 }, PixelFit::Cover, { 180, 120 } },
        { "JPEG within the box", largeJpeg(), { 4000, 4000 }, PixelFit::Cover, { 3000, 2000 } },
        { "PNG scaled once", png, { 30, 30 }, PixelFit::Fit, { 30, 20 } },
        { "PNG within the box", png, { 600, 600 }, PixelFit::Stretch, { 300, 200 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = imageDecodesOnThisThread();
        auto image = decodeImageForBox(c.bytes, c.box, c.fit, 2.0);
        ASSERT_TRUE(image);
        EXPECT_EQ((PixelSize { image->pixelWidth(), image->pixelHeight() }), c.expected);
        EXPECT_EQ(image->scale(), 2.0);
        EXPECT_EQ(imageDecodesOnThisThread(), before + 1);
        const auto middle = image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2);
        EXPECT_EQ(middle.a, 255);
    }
    EXPECT_FALSE(decodeImageForBox(largeJpeg().substr(0, 2000), { 160, 120 }, PixelFit::Fit)) << "a truncated file";
}

TEST(ImageDecoding, APictureForAViewKeepsItsSizeInPointsAndAThumbnailIsTheMiddleSquare)
{
    auto shown = decodeImageForView(largeJpeg(), { 160, 120 }, PixelFit::Cover);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pixelWidth(), 180);
    EXPECT_NEAR(shown->size().width, 3000, 1e-6);
    EXPECT_NEAR(shown->size().height, 2000, 20);

    const auto path = std::filesystem::temp_directory_path() / "ferroval-thumbnail-test.jpg";
    std::ofstream(path, std::ios::binary) << largeJpeg();
    auto square = squareThumbnailFromFile(path, 150, 2.0);
    std::filesystem::remove(path);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->pixelWidth(), 150);
    EXPECT_EQ(square->pixelHeight(), 150);
    EXPECT_EQ(square->size(), (Size { 75, 75 }));
}

// A JPEG scaled past the decoder's own scales is scaled from the decoder's planes: the decoder's
// own picture resized, within what subsampled colour allows at the stripes' edges.
TEST(ImageDecoding, AJpegScaledBeyondTheDecoderIsItsDecodedPictureResized)
{
    // Colours that change across the picture, so that a swapped channel or a shifted row shows.
    const auto picture = ImageSurface::draw({ 800, 600 }, 1, [](cairo_t* cr) {
        for (int i = 0; i < 8; ++i) {
            cairo_set_source_rgb(cr, 0.1 * i, 0.8 - 0.1 * i, 0.3 + 0.08 * i);
            cairo_rectangle(cr, i * 100.0, 0, 100, 600);
            cairo_fill(cr);
        }
    });
    const auto grey = ImageSurface::draw({ 800, 600 }, 1, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
        cairo_paint(cr);
    });
    unsigned char* greyJpeg = nullptr;
    unsigned long greyBytes = 0;
    tjhandle compressor = tjInitCompress();
    ASSERT_EQ(tjCompress2(compressor, grey->pixels().data(), 800, 800 * 4, 600, TJPF_RGBA, &greyJpeg, &greyBytes, TJSAMP_GRAY, 95, 0), 0);
    tjDestroy(compressor);
    const std::string greyOnly(reinterpret_cast<const char*>(greyJpeg), greyBytes);
    tjFree(greyJpeg);

    for (const auto& [what, jpeg] : { std::pair { "colour", picture->jpegData(0.95) }, std::pair { "grey", greyOnly } }) {
        const auto decoderHalf = decodeImageForBox(jpeg, { 400, 300 }, PixelFit::Stretch);
        ASSERT_TRUE(decoderHalf) << what;
        ASSERT_EQ(decoderHalf->pixelWidth(), 400) << what << ": the decoder's own 1/2";
        const auto expected = decoderHalf->resized({ 330, 250 });
        const uint64_t before = imageDecodesOnThisThread();
        const auto scaled = decodeImageForBox(jpeg, { 330, 250 }, PixelFit::Stretch);
        ASSERT_TRUE(scaled) << what;
        EXPECT_EQ(imageDecodesOnThisThread(), before + 1) << what;
        ASSERT_EQ(scaled->pixelWidth(), 330) << what;
        ASSERT_EQ(scaled->pixelHeight(), 250) << what;
        ASSERT_EQ(scaled->pixels().size(), expected->pixels().size()) << what;
        uint64_t difference = 0;
        int largest = 0;
        for (size_t i = 0; i < scaled->pixels().size(); ++i) {
            const int d = std::abs(int(scaled->pixels()[i]) - int(expected->pixels()[i]));
            difference += uint64_t(d);
            largest = std::max(largest, d);
        }
        EXPECT_LT(double(difference) / double(scaled->pixels().size()), 1.0) << what;
        EXPECT_LE(largest, 24) << what << ": only at the stripes' edges";
        for (const int x : { 10, 60, 170, 320 }) {
            const auto inside = scaled->pixelAt(x, 125);
            const auto reference = expected->pixelAt(x, 125);
            EXPECT_NEAR(inside.r, reference.r, 3) << what << " x " << x;
            EXPECT_NEAR(inside.g, reference.g, 3) << what << " x " << x;
            EXPECT_NEAR(inside.b, reference.b, 3) << what << " x " << x;
            EXPECT_EQ(inside.a, 255) << what;
        }
    }
}
