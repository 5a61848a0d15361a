/*
 * Checks pictures as values and as named resources. The first tests build pixel arrays in memory,
 * pass them through encoding, decoding, resizing, cropping, filling and blurring, and compare
 * sizes or exact pixels with values worked out by hand. The later ones write picture files below a
 * test process's home and ask for them by name, so that lookup order, scale and lifetime in the
 * cache can be seen. Those lifetime checks hold weak pointers: one that has not expired after its
 * statement shows that something other than the test still owns the picture.
 */
#include "platform/gfx/Image.h"

#include "support/TestProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using namespace ui;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// A picture whose every pixel differs from its neighbours, so that encoders have work to do.
std::shared_ptr<Image> patterned(int width, int height)
{
    // Four bytes a pixel, row by row: red climbs with x, green with y, and blue is the top byte of
    // a wrapping 32-bit generator. The fixed seed gives the same picture on each call, so two
    // calls of the same size can be compared. At width 40 the last column's red is 39 * 255 / 40 =
    // 248.
    std::vector<uint8_t> pixels;
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245 + 12345;
            pixels.push_back(uint8_t(x * 255 / width));
            pixels.push_back(uint8_t(y * 255 / height));
            pixels.push_back(uint8_t(seed >> 24));
            pixels.push_back(255);
        }
    }
    return std::make_shared<Image>(width, height, std::move(pixels));
}

// One row of grey pixels (opaque), for the blur's arithmetic.
std::shared_ptr<Image> greyRow(const std::vector<uint8_t>& values)
{
    std::vector<uint8_t> pixels;
    for (uint8_t v : values)
        pixels.insert(pixels.end(), { v, v, v, 255 });
    return std::make_shared<Image>(int(values.size()), 1, std::move(pixels));
}

// Reads back the red channel of row 0 only, which is enough for pictures from greyRow, where red,
// green and blue are equal.
std::vector<uint8_t> greyValues(const Image& image)
{
    std::vector<uint8_t> values;
    for (int x = 0; x < image.pixelWidth(); ++x)
        values.push_back(image.pixelAt(x, 0).r);
    return values;
}

// The CRC-32 that PNG chunks carry, computed bit by bit in its reflected form. `0 - (crc & 1)` is
// all ones when the low bit is set and zero otherwise, so the polynomial is mixed in without a
// branch.
uint32_t crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Overwrites `count` bytes in place, highest byte first; the string must already reach `at +
// count`. For 60000 (0xEA60) and a count of 2 it writes EA, then 60.
void putBigEndian(std::string& bytes, size_t at, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + size_t(i)] = char((value >> (8 * (count - 1 - i))) & 0xFF);
}

}

TEST(Image, PngRoundTripKeepsEveryPixelAndTheSize)
{
    auto original = patterned(40, 30);
    std::vector<uint8_t> pixels = original->pixels();
    // Index 3 is the alpha of the first pixel and index 7 that of the second. The first pixel
    // keeps its blue of 211 under alpha 0, so the comparison below also fails if the colour of a
    // fully transparent pixel is lost on the way.
    pixels[3] = 0; // a transparent pixel survives too
    pixels[7] = 128;
    Image withAlpha(40, 30, pixels);

    auto decoded = Image::decode(withAlpha.pngData());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 40);
    EXPECT_EQ(decoded->pixelHeight(), 30);
    EXPECT_EQ(decoded->size(), (Size { 40, 30 }));
    EXPECT_EQ(decoded->pixels(), pixels);
}

TEST(Image, JpegRoundTripKeepsTheSizeAndTheColoursClose)
{
    // JPEG is lossy, so one flat colour is used and each channel may be off by 4. The sides, 33
    // and 17, are no multiples of JPEG's 8-pixel blocks, so padding must not show up in the
    // decoded size. JPEG stores no alpha, hence the opaque result.
    auto flat = Image::filled(Color::fromRGB255(200, 40, 90), { 33, 17 });
    auto decoded = Image::decode(flat->jpegData(0.9));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 33);
    EXPECT_EQ(decoded->pixelHeight(), 17);
    Rgba middle = decoded->pixelAt(16, 8);
    EXPECT_NEAR(middle.r, 200, 4);
    EXPECT_NEAR(middle.g, 40, 4);
    EXPECT_NEAR(middle.b, 90, 4);
    EXPECT_EQ(middle.a, 255);
}

TEST(Image, DecodingAtAScaleGivesTheSizeInPoints)
{
    // The scale divides the pixel size: 40 x 30 pixels at 2.0 are 20 x 15 points.
    auto decoded = Image::decode(patterned(40, 30)->pngData(), 2.0);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), (Size { 20, 15 }));
    EXPECT_EQ(decoded->scale(), 2.0);
}

TEST(Image, JpegAtQualitySevenTenthsIsSmallerThanAtFullQuality)
{
    auto image = patterned(96, 96);
    std::string lower = image->jpegData(0.7);
    std::string full = image->jpegData(1.0);
    ASSERT_FALSE(lower.empty());
    EXPECT_LT(lower.size(), full.size());
}

TEST(Image, BytesThatAreNotAWholePictureGiveNoImage)
{
    std::string png = patterned(20, 20)->pngData();
    std::string jpeg = patterned(20, 20)->jpegData(0.8);

    // A PNG header that claims 100000 × 100000 pixels, with a correct checksum.
    std::string hugePng = png;
    // In a PNG the 8-byte signature and the 4-byte chunk length come before the type at 12; width
    // follows at 16 and height at 20. The checksum at 29 covers the 17 bytes of type and header
    // data from 12, so it must be written after both sizes. Without it, a decoder could refuse the
    // file for its checksum and the size would go untested.
    putBigEndian(hugePng, 16, 100000, 4);
    putBigEndian(hugePng, 20, 100000, 4);
    putBigEndian(hugePng, 29, crc32(hugePng.substr(12, 17)), 4);
    // A JPEG frame header that claims 60000 × 60000 pixels.
    std::string hugeJpeg = jpeg;
    // Within the baseline frame header, the marker, a 2-byte length and a 1-byte precision come
    // first, so height lies 5 bytes after the marker's start and width 7. At four bytes a pixel
    // the claimed picture would take 14.4 GB.
    size_t frame = hugeJpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    putBigEndian(hugeJpeg, frame + 5, 60000, 2);
    putBigEndian(hugeJpeg, frame + 7, 60000, 2);

    // The garbage cases open with real magic bytes, so they get past a check of the file type and
    // must fail in the decoder itself. The truncated ones have valid headers but lack pixel data;
    // a partly decoded picture counts as a failure too.
    const std::pair<const char*, std::string> cases[] = {
        { "empty", "" },
        { "text", "<html>not found</html>" },
        { "jpeg magic and garbage", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(200, 'x') },
        { "png magic and garbage", png.substr(0, 8) + std::string(200, 'x') },
        { "truncated png", png.substr(0, png.size() / 2) },
        { "truncated jpeg", jpeg.substr(0, jpeg.size() / 2) },
        { "huge png", hugePng },
        { "huge jpeg", hugeJpeg },
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(Image::decode(bytes)) << name;
    EXPECT_FALSE(Image::fromFile("/nonexistent/picture.png"));
}

TEST(Image, ResizingKeepsTheSizeAskedForAndStretchesThePicture)
{
    // Left half red, right half blue.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            pixels.insert(pixels.end(), { uint8_t(x < 10 ? 255 : 0), 0, uint8_t(x < 10 ? 0 : 255), 255 });
    Image image(20, 10, pixels);

    // The size in points stays fractional while the pixel height is rounded up from 306.5 to 307.
    // The colour edge moves from x = 10 to 306.5, so samples at 100 and 500 lie far from any
    // blending and must be exact.
    auto resized = image.resized({ 613, 306.5 });
    EXPECT_EQ(resized->size(), (Size { 613, 306.5 }));
    EXPECT_EQ(resized->pixelWidth(), 613);
    EXPECT_EQ(resized->pixelHeight(), 307);
    EXPECT_EQ(resized->pixelAt(100, 150), (Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(resized->pixelAt(500, 150), (Rgba { 0, 0, 255, 255 }));

    auto doubled = image.resized({ 10, 5 }, 2.0);
    EXPECT_EQ(doubled->pixelWidth(), 20);
    EXPECT_EQ(doubled->scale(), 2.0);
}

TEST(Image, CroppingTakesThePixelsInsideAndClipsToThePicture)
{
    // The crop's origin becomes pixel (0, 0), so (3, 1) inside it is (5, 4) in the source.
    auto image = patterned(10, 8);
    auto inside = image->cropped({ 2, 3, 4, 2 });
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->pixelWidth(), 4);
    EXPECT_EQ(inside->pixelHeight(), 2);
    EXPECT_EQ(inside->pixelAt(0, 0), image->pixelAt(2, 3));
    EXPECT_EQ(inside->pixelAt(3, 1), image->pixelAt(5, 4));

    // Fractional edges widen outwards before clipping: x runs from 7.5 to 17.5, starts at pixel 7
    // and stops at the picture's edge, 10.
    auto overlapping = image->cropped({ 7.5, -2, 10, 4 });
    ASSERT_TRUE(overlapping);
    EXPECT_EQ(overlapping->pixelWidth(), 3); // 7 to 10
    EXPECT_EQ(overlapping->pixelHeight(), 2); // 0 to 2
    EXPECT_EQ(overlapping->pixelAt(0, 0), image->pixelAt(7, 0));

    // A rectangle that begins at the right edge, or has no width, covers no pixel and gives null
    // rather than an empty picture.
    EXPECT_FALSE(image->cropped({ 10, 0, 5, 5 }));
    EXPECT_FALSE(image->cropped({ 2, 2, 0, 3 }));

    // Comparisons with NaN are false, and turning NaN or infinity into an int is undefined, so
    // such rectangles must be refused before any conversion. An origin of -inf with a width of inf
    // is listed because its far edge, -inf + inf, is NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Rect unplaced[] = { { nan, 0, 4, 4 }, { 0, nan, 4, 4 }, { 0, 0, nan, 4 }, { 0, 0, 4, nan }, { -inf, 0, inf, 4 },
        { 0, 0, inf, 4 }, { 0, -inf, 4, 8 } };
    for (const Rect& rect : unplaced)
        EXPECT_FALSE(image->cropped(rect)) << rect.origin.x << "," << rect.origin.y << " " << rect.size.width << "x" << rect.size.height;
}

TEST(Image, FilledPictureHasTheColourEverywhere)
{
    // Points times scale gives the pixels: 3 x 2 at 2.0 is 6 x 4. Alpha 0.5 is 127.5 of 255 and
    // rounds to 128, while the colour channels are not multiplied by it.
    auto image = Image::filled(Color::fromRGB255(10, 20, 30, 0.5), { 3, 2 }, 2.0);
    EXPECT_EQ(image->pixelWidth(), 6);
    EXPECT_EQ(image->pixelHeight(), 4);
    EXPECT_EQ(image->pixelAt(0, 0), (Rgba { 10, 20, 30, 128 }));
    EXPECT_EQ(image->pixelAt(5, 3), (Rgba { 10, 20, 30, 128 }));
    EXPECT_EQ(image->pixelAt(6, 0), Rgba {}); // outside
}

// The rows are one pixel high, so with edges repeated the vertical average changes nothing and the
// expected values follow from the horizontal one. Results round to nearest: the second pass over
// 0, 85, 85, 85, 0 gives 85 / 3 = 28 at the edge and 170 / 3 = 57 beside it.
TEST(Image, BoxBlurAveragesOverTheBoxWithTheEdgesRepeated)
{
    struct Case {
        std::vector<uint8_t> row;
        int side;
        int passes;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        { { 0, 0, 255, 0, 0 }, 3, 1, { 0, 85, 85, 85, 0 } },
        { { 255, 0, 0 }, 3, 1, { 170, 85, 0 } }, // the first pixel counts twice at the edge
        { { 0, 0, 255, 0, 0 }, 2, 1, { 0, 85, 85, 85, 0 } }, // 2 is made odd: 3
        { { 0, 0, 255, 0, 0 }, 0, 3, { 0, 0, 255, 0, 0 } }, // 0 is made 1: nothing changes
        { { 0, 0, 255, 0, 0 }, 3, 2, { 28, 57, 85, 57, 28 } },
    };
    for (const auto& c : cases) {
        auto blurred = greyRow(c.row)->boxBlurred(c.side, c.passes);
        EXPECT_EQ(greyValues(*blurred), c.expected) << "side " << c.side << " passes " << c.passes;
    }
}

TEST(Image, BoxBlurDoesNotDarkenColoursNextToTransparency)
{
    // Colours have to be weighted by alpha. The alphas average to (255 + 255 + 0) / 3 = 170 and
    // (255 + 0 + 0) / 3 = 85, but red stays 255; a plain average would also pull red down to 170
    // and 85.
    Image image(2, 1, { 255, 0, 0, 255, 0, 0, 0, 0 });
    auto blurred = image.boxBlurred(3, 1);
    EXPECT_EQ(blurred->pixelAt(0, 0), (Rgba { 255, 0, 0, 170 }));
    EXPECT_EQ(blurred->pixelAt(1, 0), (Rgba { 255, 0, 0, 85 }));
}

TEST(Image, LiveBytesCountEveryPictureOnceWhileItLives)
{
    // The counter covers the whole process, so the test compares differences from this starting
    // value.
    const uint64_t before = Image::liveBytes();
    {
        auto picture = Image::filled(Color::redColor(), { 10, 5 });
        EXPECT_EQ(Image::liveBytes() - before, 200u);
        Image copy = *picture;
        EXPECT_EQ(Image::liveBytes() - before, 400u);
        Image moved = std::move(copy);
        EXPECT_EQ(Image::liveBytes() - before, 400u) << "a move hands the bytes on";
        Image small({ 1, 1 });
        // Assignment must release the old pixels as well as count the new ones: three pictures of
        // 200 bytes make 600, and replacing one by 2 x 2 pixels leaves 200 + 200 + 16 = 416.
        small = moved;
        EXPECT_EQ(Image::liveBytes() - before, 600u);
        small = Image({ 2, 2 });
        EXPECT_EQ(Image::liveBytes() - before, 416u);
    }
    EXPECT_EQ(Image::liveBytes(), before);
}

TEST(Image, ResizableCopyKeepsThePixelsAndRecordsTheCaps)
{
    auto image = patterned(6, 6);
    auto resizable = image->resizable({ 1, 2, 3, 1 });
    EXPECT_TRUE(resizable->isResizable());
    EXPECT_FALSE(image->isResizable());
    EXPECT_EQ(resizable->capInsets(), (EdgeInsets { 1, 2, 3, 1 }));
    EXPECT_EQ(resizable->pixels(), image->pixels());
}

// Each test's process starts with no named picture loaded and its resources in its home.
class NamedImage : public ::testing::Test {
protected:
    // The resource path goes into the environment before the relaunch, and the tests write their
    // pictures only after both.
    void SetUp() override
    {
        m_process.environment().resources = m_process.home();
        m_process.relaunch(testsupport::TestProcess::kDefaultWallTime);
        std::filesystem::create_directories(m_process.home() / "images");
    }
    std::filesystem::path images() const { return m_process.home() / "images"; }

private:
    testsupport::TestProcess m_process;
};

TEST_F(NamedImage, FindsThePictureByNamePreferringTheDoubleScaleFile)
{
    writeFile(images() / "news_default.png", patterned(30, 20)->pngData());
    writeFile(images() / "detail_good.png", patterned(30, 20)->pngData());
    writeFile(images() / "detail_good@2x.png", patterned(60, 40)->pngData());
    writeFile(images() / "头像.jpg", patterned(8, 8)->jpegData(0.9));

    // Both files of `detail_good` measure 30 x 20 points, so the scale is what tells which one was
    // read. The last check compares pointers: a repeated request returns the same object.
    auto plain = Image::named("news_default");
    EXPECT_EQ(plain->size(), (Size { 30, 20 }));
    EXPECT_EQ(plain->scale(), 1.0);
    auto doubled = Image::named("detail_good");
    EXPECT_EQ(doubled->size(), (Size { 30, 20 }));
    EXPECT_EQ(doubled->scale(), 2.0);
    EXPECT_EQ(Image::named("头像")->size(), (Size { 8, 8 }));
    EXPECT_EQ(Image::named("news_default"), plain);
}

TEST_F(NamedImage, AFullScreenPictureIsKeptOnlyWhileInUseAndASmallOneForTheProcess)
{
    writeFile(images() / "guide_page.png", patterned(640, 1136)->pngData());
    writeFile(images() / "icon.png", patterned(30, 20)->pngData());

    auto page = Image::named("guide_page");
    EXPECT_EQ(Image::named("guide_page"), page) << "the same object while it is shown";
    // `page` is the test's only owning pointer, so once it is reset the weak pointer shows whether
    // the cache holds the picture too.
    std::weak_ptr<Image> shown = page;
    page.reset();
    EXPECT_TRUE(shown.expired()) << "nothing keeps the pixels of a page no longer shown";
    auto again = Image::named("guide_page");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), (Size { 640, 1136 }));

    // The temporary shared pointer dies with this statement, so the icon lives on only if the
    // cache owns it.
    std::weak_ptr<Image> icon = Image::named("icon");
    EXPECT_FALSE(icon.expired());
    EXPECT_EQ(Image::named("icon"), icon.lock());
}

TEST_F(NamedImage, PlaceholdersAreKeptWhileRecentWithinASmallBudget)
{
    // 600 x 300 pixels: 720,000 bytes each, so two fit the budget and a third pushes the oldest out.
    for (const char* name : { "window_a", "window_b", "window_c" })
        writeFile(images() / (std::string(name) + ".png"), patterned(600, 300)->pngData());

    // Only weak pointers are held here, so the cache alone decides what lives. Asking for
    // `window_a` again makes `window_b` the oldest, which is why the third picture drives out b
    // and not a.
    std::weak_ptr<Image> a = Image::named("window_a");
    EXPECT_FALSE(a.expired()) << "a placeholder put up again is not decoded again";
    std::weak_ptr<Image> b = Image::named("window_b");
    EXPECT_EQ(Image::named("window_a"), a.lock()) << "asked again: the most recent one";
    std::weak_ptr<Image> c = Image::named("window_c");
    EXPECT_FALSE(a.expired());
    EXPECT_TRUE(b.expired()) << "the least recently asked one leaves beyond the budget";
    EXPECT_FALSE(c.expired());
}

TEST_F(NamedImage, PurgingLetsGoOfTheRecentPicturesNoLongerShownAndKeepsTheRest)
{
    for (const char* name : { "window_shown", "window_recent" })
        writeFile(images() / (std::string(name) + ".png"), patterned(300, 300)->pngData());
    writeFile(images() / "icon.png", patterned(30, 20)->pngData());

    // The two pictures take 360,000 bytes each and fit the budget together, so `recent` goes
    // because of the purge and not for lack of room. `shown` is kept alive by the test's own
    // pointer.
    auto shown = Image::named("window_shown");
    std::weak_ptr<Image> recent = Image::named("window_recent");
    std::weak_ptr<Image> icon = Image::named("icon");
    ASSERT_FALSE(recent.expired());
    Image::purgeUnusedNamed();

    EXPECT_TRUE(recent.expired());
    EXPECT_EQ(Image::named("window_shown"), shown) << "a picture in use stays the answer to its name";
    EXPECT_FALSE(icon.expired()) << "icons stay for the process";
    auto again = Image::named("window_recent");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), (Size { 300, 300 })) << "read again when asked for";
}

TEST_F(NamedImage, NameWithoutAReadableFileGivesThePlainPlaceholderAndIsKeptAsMissing)
{
    writeFile(images() / "broken.png", "not a picture");
    // A missing file, an undecodable one, a name with a path in it and an empty name are answered
    // alike: never null, and listed as missing. The extra request after the loop must not add a
    // second entry.
    const std::vector<std::string> names { "no_such_picture", "broken", "../images/broken", "" };
    for (const auto& name : names) {
        auto image = Image::named(name);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->size(), Image::PlaceholderSize) << name;
        EXPECT_EQ(image->pixelAt(0, 0), Image::PlaceholderColor) << name;
    }
    Image::named("no_such_picture");
    EXPECT_EQ(Image::missingNames(), names) << "each name once, in the order first asked";
}

TEST_F(NamedImage, ANameEndingInPngFindsTheDoubleScaleFileOfItsStem)
{
    writeFile(images() / "check_ok.png", patterned(22, 22)->pngData());
    writeFile(images() / "check_ok@2x.png", patterned(44, 44)->pngData());
    writeFile(images() / "crystalbar.png", patterned(30, 20)->pngData());

    // The double-scale file wins even though a file with exactly the requested name exists; both
    // are 22 x 22 points, so the scale shows the choice. Without such a file the plain one is used
    // at scale 1.
    auto doubled = Image::named("check_ok.png");
    EXPECT_EQ(doubled->size(), (Size { 22, 22 }));
    EXPECT_EQ(doubled->scale(), 2.0);
    auto plain = Image::named("crystalbar.png");
    EXPECT_EQ(plain->size(), (Size { 30, 20 }));
    EXPECT_EQ(plain->scale(), 1.0);
}

// The build draws the app's pictures (tools/artwork); a hand-kept file of the same name wins.
TEST_F(NamedImage, NamesWithoutAHandKeptFileFindThePicturesTheBuildDraws)
{
    writeFile(images() / "common_list.png", patterned(30, 20)->pngData());

    // No file is written for these two names, so the answers must come from the drawn set, and
    // being found there keeps them off the missing list. The size of 30 x 20 shows that
    // `common_list` came from the file written above.
    auto drawn = Image::named("common_back");
    EXPECT_EQ(drawn->size(), (Size { 44, 44 }));
    EXPECT_EQ(drawn->scale(), 2.0);
    auto drawnPng = Image::named("check_ok.png");
    EXPECT_EQ(drawnPng->size(), (Size { 22, 22 }));
    EXPECT_EQ(drawnPng->scale(), 2.0);
    EXPECT_EQ(Image::named("common_list")->size(), (Size { 30, 20 }));
    EXPECT_TRUE(Image::missingNames().empty());
}
