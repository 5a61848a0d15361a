#include "platform/gfx/ImageDecoding.h"
#include "platform/gfx/ImageSurface.h"

#include <cairo.h>
#include <turbojpeg.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

using namespace ui;

namespace {

const std::string& largeJpeg()
{
    static const std::string bytes = Image::filled(Color::fromRGB255(30, 120, 200), { 3000, 2000 })->jpegData(0.8);
    return bytes;
}

// The picture's pixels as a JPEG with its colour subsampled as `subsampling` (TJSAMP_*) says.
std::string jpegSubsampledAs(const Image& picture, int subsampling, int quality = 90)
{
    unsigned char* bytes = nullptr;
    unsigned long length = 0;
    tjhandle compressor = tjInitCompress();
    const int failed = tjCompress2(compressor, picture.pixels().data(), picture.pixelWidth(), picture.pixelWidth() * 4,
        picture.pixelHeight(), TJPF_RGBA, &bytes, &length, subsampling, quality, 0);
    tjDestroy(compressor);
    std::string jpeg = failed ? std::string() : std::string(reinterpret_cast<const char*>(bytes), length);
    tjFree(bytes);
    return jpeg;
}

// A newspaper page in small: lines of dark text under a red rule, a line of blue text, and
// one-pixel rules between columns, on a light ground. Every glyph's edge is where a scaler that
// skips samples or smears the colour shows.
std::shared_ptr<Image> textOnPaper(PixelSize size)
{
    return ImageSurface::draw({ double(size.width), double(size.height) }, 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.96, 0.95, 0.92);
        cairo_paint(cr);
        cairo_select_font_face(cr, "serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        const double line = std::clamp(size.height / 14.0, 20.0, 48.0);
        cairo_set_font_size(cr, line * 0.8);
        for (double y = 2 * line; y < size.height; y += line) {
            if (int(y / line) % 5 == 3)
                cairo_set_source_rgb(cr, 0.1, 0.3, 0.8);
            else
                cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
            for (double x = 6; x < size.width; x += size.width / 2.0) {
                cairo_move_to(cr, x, y);
                cairo_show_text(cr, "Harbour quay works resume");
            }
        }
        cairo_set_source_rgb(cr, 0.75, 0.1, 0.1);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, 4, line * 1.2);
        cairo_line_to(cr, size.width - 4, line * 1.2);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_set_line_width(cr, 1);
        for (const double x : { size.width / 3.0, size.width * 2 / 3.0 }) {
            cairo_move_to(cr, std::floor(x) + 0.5, line * 1.5);
            cairo_line_to(cr, std::floor(x) + 0.5, size.height - 3);
        }
        cairo_stroke(cr);
    });
}

// How far two pictures of the same size are apart over their red, green and blue: the mean
// and the largest difference of a channel.
struct ChannelDistance {
    double mean { 0 };
    int largest { 0 };
};

ChannelDistance channelDistance(const Image& a, const Image& b)
{
    ChannelDistance distance;
    uint64_t sum = 0;
    uint64_t count = 0;
    for (size_t i = 0; i < a.pixels().size() && i < b.pixels().size(); ++i) {
        if (i % 4 == 3)
            continue;
        const int d = std::abs(int(a.pixels()[i]) - int(b.pixels()[i]));
        sum += uint64_t(d);
        distance.largest = std::max(distance.largest, d);
        ++count;
    }
    distance.mean = count ? double(sum) / double(count) : 0;
    return distance;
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

// A page of text decoded for a box between the decoder's own scales is at least as close to the
// whole picture decoded and then scaled to the box (by Cairo's GOOD filter) as the decoder's
// scaled picture scaled by Cairo is, at every subsampling of the colour, whether the decoded size
// is odd or even along the subsampled sides; and it is that scaled picture, to what the filters
// differ by at the glyphs' edges, not stretched by a sample or wrong along its last row or column.
TEST(ImageDecoding, APageOfTextDecodedForABoxIsAsCloseToTheWholePictureScaledAsCairosScaling)
{
    struct Case {
        const char* name;
        PixelSize picture;
        PixelSize target;
        PixelSize decoded; // the decoder's scale that covers the target
    } cases[] = {
        { "odd height", { 800, 600 }, { 650, 500 }, { 700, 525 } },
        { "odd width", { 375, 281 }, { 300, 230 }, { 329, 246 } },
        { "odd both ways", { 1000, 744 }, { 330, 250 }, { 375, 279 } },
        { "odd, not scaled by the decoder", { 401, 301 }, { 390, 290 }, { 401, 301 } },
        { "even", { 640, 480 }, { 300, 225 }, { 320, 240 } },
        { "even, not scaled by the decoder", { 400, 300 }, { 390, 290 }, { 400, 300 } },
        { "even, at the decoder's eighth", { 1600, 1200 }, { 150, 100 }, { 200, 150 } },
    };
    const std::pair<const char*, int> subsamplings[] = {
        { "4:4:4", TJSAMP_444 },
        { "4:2:2", TJSAMP_422 },
        { "4:2:0", TJSAMP_420 },
        { "4:4:0", TJSAMP_440 },
        { "grey", TJSAMP_GRAY },
    };
    for (const auto& c : cases) {
        const auto page = textOnPaper(c.picture);
        for (const auto& [subsampled, subsampling] : subsamplings) {
            SCOPED_TRACE(std::string(c.name) + ", " + subsampled);
            const std::string jpeg = jpegSubsampledAs(*page, subsampling);
            ASSERT_FALSE(jpeg.empty());
            const Size target { double(c.target.width), double(c.target.height) };
            const auto whole = Image::decode(jpeg);
            ASSERT_TRUE(whole);
            const auto reference = whole->resized(target);
            const auto decoderScaled = decodeImageForBox(jpeg, c.decoded, PixelFit::Stretch);
            ASSERT_TRUE(decoderScaled);
            ASSERT_EQ((PixelSize { decoderScaled->pixelWidth(), decoderScaled->pixelHeight() }), c.decoded);
            const auto byCairo = decoderScaled->resized(target);

            const auto decoded = decodeImageForBox(jpeg, c.target, PixelFit::Stretch);
            ASSERT_TRUE(decoded);
            ASSERT_EQ((PixelSize { decoded->pixelWidth(), decoded->pixelHeight() }), c.target);
            const ChannelDistance ours = channelDistance(*decoded, *reference);
            const ChannelDistance cairos = channelDistance(*byCairo, *reference);
            if (c.decoded != c.picture) {
                // Where Cairo's filter is an area average too (shrinking by a third or more), the
                // two agree to their rounding: a hundredth of a level is given for it.
                EXPECT_LE(ours.mean, cairos.mean + 0.01) << "Cairo's largest " << cairos.largest;
                EXPECT_LE(ours.largest, cairos.largest + 8) << "Cairo's mean " << cairos.mean;
            } else {
                // Cairo's scaling of the whole picture is the reference itself.
                EXPECT_LE(ours.mean, 1.0);
                EXPECT_LE(ours.largest, 16);
            }
            const ChannelDistance fromDecoders = channelDistance(*decoded, *byCairo);
            EXPECT_LE(fromDecoders.mean, 1.5) << "from the decoder's own picture";
            EXPECT_LE(fromDecoders.largest, 40) << "from the decoder's own picture";
        }
    }
}

// A JPEG scaled past the decoder's own scales is scaled from the decoder's rows: the decoder's
// own picture resized, within what the two filters differ by at the stripes' edges.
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

// A broken file decoded for a box between the decoder's scales gives no picture, whether it is cut
// short in its header or in its picture data, or its picture data is spoilt; and the process goes
// on, with nothing the decoder held left behind (the sanitizer tree checks for leaks).
TEST(ImageDecoding, ABrokenJpegDecodedForABoxGivesNoPicture)
{
    const std::string jpeg = jpegSubsampledAs(*textOnPaper({ 800, 600 }), TJSAMP_420);
    const size_t scan = jpeg.find(std::string_view("\xFF\xDA", 2));
    ASSERT_NE(scan, std::string::npos);
    ASSERT_TRUE(decodeImageForBox(jpeg, { 650, 500 }, PixelFit::Stretch)) << "the whole file";
    std::string spoilt = jpeg;
    for (size_t i = scan + 2000; i < scan + 2400; i += 2)
        spoilt.replace(i, 2, "\xFF\xD3", 2);
    const std::pair<const char*, std::string> broken[] = {
        { "cut just after the scan's header", jpeg.substr(0, scan + 20) },
        { "cut in the picture data", jpeg.substr(0, scan + (jpeg.size() - scan) / 2) },
        { "cut before the last rows", jpeg.substr(0, jpeg.size() - 600) },
        { "picture data spoilt by stray markers", spoilt },
    };
    for (const auto& [what, bytes] : broken) {
        EXPECT_EQ(imagePixelSize(bytes), (PixelSize { 800, 600 })) << what << ": the header still reads";
        EXPECT_FALSE(decodeImageForBox(bytes, { 650, 500 }, PixelFit::Stretch)) << what;
        EXPECT_FALSE(decodeImageForBox(bytes, { 150, 100 }, PixelFit::Stretch)) << what << ", at the decoder's eighth";
    }
}
