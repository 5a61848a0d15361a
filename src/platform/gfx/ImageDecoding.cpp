#include "platform/gfx/ImageDecoding.h"

#include "platform/base/BackgroundQueue.h"
#include "platform/base/ProcessContext.h"
#include "platform/gfx/ImageSurface.h"

#include <cairo.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace ui {

namespace {

thread_local uint64_t t_decodes = 0;
std::atomic<uint64_t> g_decodes { 0 };

constexpr std::string_view JpegMagic { "\xFF\xD8\xFF", 3 };
constexpr std::string_view PngMagic { "\x89PNG\r\n\x1A\n", 8 };

bool startsWith(std::string_view bytes, std::string_view magic)
{
    return bytes.size() >= magic.size() && bytes.substr(0, magic.size()) == magic;
}

struct JpegHandle {
    tjhandle handle { tjInitDecompress() };
    ~JpegHandle()
    {
        if (handle)
            tjDestroy(handle);
    }
};

std::optional<PixelSize> jpegSize(tjhandle handle, std::string_view bytes)
{
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &width, &height,
            &subsampling, &colorspace)
        != 0)
        return std::nullopt;
    return PixelSize { width, height };
}

// The smallest size the decoder scales to that still covers `target`; the full size when none does.
PixelSize jpegScaledSize(PixelSize full, PixelSize target)
{
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    PixelSize best = full;
    for (int i = 0; factors && i < count; ++i) {
        const PixelSize scaled { TJSCALED(full.width, factors[i]), TJSCALED(full.height, factors[i]) };
        if (factors[i].num > factors[i].denom || scaled.width < target.width || scaled.height < target.height)
            continue;
        if (int64_t(scaled.width) * scaled.height < int64_t(best.width) * best.height)
            best = scaled;
    }
    return best;
}

bool withinLimits(PixelSize size)
{
    return size.width > 0 && size.height > 0 && size.width <= Image::MaxPixelSide && size.height <= Image::MaxPixelSide
        && int64_t(size.width) * size.height <= Image::MaxPixelCount;
}

// Where each pixel of a row (or column) of `to` pixels samples a row of `from` pixels, centre on
// centre: the two neighbours and the second one's weight in 256ths.
struct Taps {
    std::vector<int> first;
    std::vector<int> second;
    std::vector<int> weight;
};

Taps tapsFor(int from, int to)
{
    Taps taps;
    taps.first.resize(size_t(to));
    taps.second.resize(size_t(to));
    taps.weight.resize(size_t(to));
    for (int i = 0; i < to; ++i) {
        const double at = std::clamp((i + 0.5) * from / to - 0.5, 0.0, double(from - 1));
        const int first = int(at);
        taps.first[size_t(i)] = first;
        taps.second[size_t(i)] = std::min(first + 1, from - 1);
        taps.weight[size_t(i)] = int(std::lround((at - first) * 256));
    }
    return taps;
}

// One plane of the decoder's output and how the picture's pixels sample it.
struct Plane {
    std::vector<uint8_t> samples;
    int width = 0;
    Taps across;
    Taps down;

    int at(size_t x, size_t y) const
    {
        const uint8_t* top = samples.data() + size_t(down.first[y]) * size_t(width);
        const uint8_t* bottom = samples.data() + size_t(down.second[y]) * size_t(width);
        const int a = across.first[x];
        const int b = across.second[x];
        const int wx = across.weight[x];
        const int wy = down.weight[y];
        const int upper = top[a] * (256 - wx) + top[b] * wx;
        const int lower = bottom[a] * (256 - wx) + bottom[b] * wx;
        return (upper * (256 - wy) + lower * wy + (1 << 15)) >> 16;
    }
};

uint8_t clampedByte(int value)
{
    return uint8_t(std::clamp(value, 0, 255));
}

// A YCbCr or grey JPEG decoded at `decoded` (a scale of the decoder's) into its planes, which
// hold a byte a sample and are smaller still where the colour is subsampled, and scaled from them
// straight into the target's pixels: beside the picture, about a third of what a decoded copy
// would take. Null for other colour spaces, or when the decoder complains.
std::shared_ptr<Image> decodeJpegThroughPlanes(tjhandle handle, std::string_view bytes, PixelSize decoded, PixelSize target, double scale)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(handle, data, bytes.size(), &width, &height, &subsampling, &colorspace) != 0
        || (colorspace != TJCS_YCbCr && colorspace != TJCS_GRAY) || subsampling < 0 || subsampling >= TJ_NUMSAMP)
        return nullptr;
    const int count = colorspace == TJCS_GRAY || subsampling == TJSAMP_GRAY ? 1 : 3;
    Plane planes[3];
    unsigned char* destinations[3] = { nullptr, nullptr, nullptr };
    int strides[3] = { 0, 0, 0 };
    for (int i = 0; i < count; ++i) {
        const int planeWidth = tjPlaneWidth(i, decoded.width, subsampling);
        const int planeHeight = tjPlaneHeight(i, decoded.height, subsampling);
        if (planeWidth <= 0 || planeHeight <= 0)
            return nullptr;
        Plane& plane = planes[i];
        plane.width = planeWidth;
        plane.samples.resize(size_t(planeWidth) * size_t(planeHeight));
        plane.across = tapsFor(planeWidth, target.width);
        plane.down = tapsFor(planeHeight, target.height);
        destinations[i] = plane.samples.data();
        strides[i] = planeWidth;
    }
    if (tjDecompressToYUVPlanes(handle, data, bytes.size(), destinations, decoded.width, strides, decoded.height, 0) != 0)
        return nullptr;
    countImageDecode();
    std::vector<uint8_t> pixels(size_t(target.width) * size_t(target.height) * 4);
    uint8_t* out = pixels.data();
    for (size_t y = 0; y < size_t(target.height); ++y) {
        for (size_t x = 0; x < size_t(target.width); ++x, out += 4) {
            const int luma = planes[0].at(x, y);
            if (count == 1) {
                out[0] = out[1] = out[2] = uint8_t(luma);
            } else {
                // JFIF's YCbCr to RGB, in 16-bit fixed point.
                const int cb = planes[1].at(x, y) - 128;
                const int cr = planes[2].at(x, y) - 128;
                out[0] = clampedByte(luma + ((91881 * cr + (1 << 15)) >> 16));
                out[1] = clampedByte(luma + ((-22554 * cb - 46802 * cr + (1 << 15)) >> 16));
                out[2] = clampedByte(luma + ((116130 * cb + (1 << 15)) >> 16));
            }
            out[3] = 255;
        }
    }
    return std::make_shared<Image>(target.width, target.height, std::move(pixels), scale);
}

// The JPEG decoded for `target` pixels: by the decoder alone when one of its scales gives that
// size, else at the smallest of its scales that covers it and then scaled, from the decoder's
// planes where the colour space allows (decodeJpegThroughPlanes), else by Cairo as
// Image::resized scales: the decoder writes Cairo's own words (a JPEG is opaque, so they need no
// premultiplying) and Cairo draws into the picture's own pixels.
std::shared_ptr<Image> decodeJpegAt(std::string_view bytes, PixelSize target, double scale)
{
    JpegHandle jpeg;
    if (!jpeg.handle)
        return nullptr;
    auto full = jpegSize(jpeg.handle, bytes);
    if (!full || !withinLimits(*full))
        return nullptr;
    const PixelSize decoded = jpegScaledSize(*full, target);
    const bool exact = decoded == target;
    if (!exact) {
        if (auto image = decodeJpegThroughPlanes(jpeg.handle, bytes, decoded, target, scale))
            return image;
    }
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr int kCairoWords = TJPF_BGRA;
#else
    constexpr int kCairoWords = TJPF_ARGB;
#endif
    std::vector<uint8_t> pixels(size_t(decoded.width) * size_t(decoded.height) * 4);
    // Any complaint of the decoder, a truncated file included, counts as a broken file.
    if (tjDecompress2(jpeg.handle, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pixels.data(),
            decoded.width, decoded.width * 4, decoded.height, exact ? TJPF_RGBA : kCairoWords, 0)
        != 0)
        return nullptr;
    countImageDecode();
    if (exact)
        return std::make_shared<Image>(decoded.width, decoded.height, std::move(pixels), scale);
    cairo_surface_t* source = nullptr;
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, decoded.width) == decoded.width * 4)
        source = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, decoded.width, decoded.height, decoded.width * 4);
    if (!source || cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        if (source)
            cairo_surface_destroy(source);
        return nullptr;
    }
    auto image = ImageSurface::draw({ target.width / scale, target.height / scale }, scale, [&](cairo_t* cr) {
        cairo_scale(cr, double(target.width) / decoded.width, double(target.height) / decoded.height);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
    });
    cairo_surface_destroy(source);
    return image;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}

uint64_t imageDecodesOnThisThread()
{
    return t_decodes;
}

uint64_t imageDecodes()
{
    return g_decodes.load(std::memory_order_relaxed);
}

void countImageDecode()
{
    ++t_decodes;
    g_decodes.fetch_add(1, std::memory_order_relaxed);
}

std::optional<PixelSize> imagePixelSize(std::string_view bytes)
{
    if (startsWith(bytes, JpegMagic)) {
        JpegHandle jpeg;
        return jpeg.handle ? jpegSize(jpeg.handle, bytes) : std::nullopt;
    }
    if (startsWith(bytes, PngMagic) && bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR") {
        auto word = [&](size_t at) {
            return int64_t(uint8_t(bytes[at])) << 24 | int64_t(uint8_t(bytes[at + 1])) << 16 | int64_t(uint8_t(bytes[at + 2])) << 8
                | int64_t(uint8_t(bytes[at + 3]));
        };
        const int64_t width = word(16);
        const int64_t height = word(20);
        if (width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX)
            return PixelSize { int(width), int(height) };
    }
    return std::nullopt;
}

PixelSize pixelSizeInBox(PixelSize picture, PixelSize box, PixelFit fit)
{
    if (picture.width <= 0 || picture.height <= 0)
        return { 1, 1 };
    const double across = double(std::max(1, box.width)) / picture.width;
    const double down = double(std::max(1, box.height)) / picture.height;
    double x = across;
    double y = down;
    if (fit == PixelFit::Fit)
        x = y = std::min(across, down);
    else if (fit == PixelFit::Cover)
        x = y = std::max(across, down);
    auto side = [](int pixels, double factor) { return std::clamp(int(std::lround(pixels * std::min(1.0, factor))), 1, pixels); };
    return { side(picture.width, x), side(picture.height, y) };
}

std::shared_ptr<Image> decodeImageForBox(std::string_view bytes, PixelSize box, PixelFit fit, double scale)
{
    auto full = imagePixelSize(bytes);
    if (!full)
        return nullptr;
    const PixelSize target = pixelSizeInBox(*full, box, fit);
    std::shared_ptr<Image> decoded;
    if (startsWith(bytes, JpegMagic))
        decoded = decodeJpegAt(bytes, target, scale);
    else
        decoded = Image::decode(bytes, scale);
    if (!decoded || (decoded->pixelWidth() == target.width && decoded->pixelHeight() == target.height))
        return decoded;
    return decoded->resized({ target.width / decoded->scale(), target.height / decoded->scale() }, decoded->scale());
}

std::shared_ptr<Image> decodeImageForView(std::string_view bytes, PixelSize box, PixelFit fit)
{
    auto full = imagePixelSize(bytes);
    if (!full)
        return nullptr;
    const PixelSize target = pixelSizeInBox(*full, box, fit);
    return decodeImageForBox(bytes, box, fit, double(target.width) / full->width);
}

std::shared_ptr<Image> imageFromFileForBox(const std::filesystem::path& path, PixelSize box, PixelFit fit, double scale)
{
    return decodeImageForBox(readFile(path), box, fit, scale);
}

std::shared_ptr<Image> squareThumbnailFromFile(const std::filesystem::path& path, int side, double scale)
{
    auto covering = imageFromFileForBox(path, { side, side }, PixelFit::Cover, scale);
    if (!covering)
        return nullptr;
    const int cut = std::min(covering->pixelWidth(), covering->pixelHeight());
    auto square = covering->cropped(
        { double((covering->pixelWidth() - cut) / 2), double((covering->pixelHeight() - cut) / 2), double(cut), double(cut) });
    if (!square || cut == side)
        return square;
    return square->resized({ side / scale, side / scale }, scale);
}

namespace {

struct PictureDecoding {
    base::BackgroundQueue queue;
};

}

base::BackgroundQueue& pictureDecodingQueue()
{
    return base::ProcessContext::current().service<PictureDecoding>().queue;
}

}
