#include "platform/gfx/ImageDecoding.h"

#include "platform/base/BackgroundQueue.h"
#include "platform/base/ProcessContext.h"
#include "platform/gfx/ImageSurface.h"

#include <cairo.h>
#include <png.h>
#include <turbojpeg.h>

// jpeglib.h needs FILE declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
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

// A scale of the decoder's and the size it decodes a picture to at it.
struct JpegScale {
    PixelSize size;
    tjscalingfactor factor { 1, 1 };
};

// The smallest size the decoder scales to that still covers `target`; the full size when none does.
JpegScale jpegScaledSize(PixelSize full, PixelSize target)
{
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    JpegScale best { full };
    for (int i = 0; factors && i < count; ++i) {
        const PixelSize scaled { TJSCALED(full.width, factors[i]), TJSCALED(full.height, factors[i]) };
        if (factors[i].num > factors[i].denom || scaled.width < target.width || scaled.height < target.height)
            continue;
        if (int64_t(scaled.width) * scaled.height < int64_t(best.size.width) * best.size.height)
            best = { scaled, factors[i] };
    }
    return best;
}

bool withinLimits(PixelSize size)
{
    return size.width > 0 && size.height > 0 && size.width <= Image::MaxPixelSide && size.height <= Image::MaxPixelSide
        && int64_t(size.width) * size.height <= Image::MaxPixelCount;
}

constexpr int kWeightBits = 14;

// How a row (or column) of `from` samples is averaged into `to` samples, no more than `from`:
// each sample of the `to` is the mean of the samples it covers, each weighted by the part of it
// covered. Sample i takes the samples from `first[i]` on, with the weights
// weights[offset[i]] .. weights[offset[i + 1] - 1], which add up to exactly 1 << kWeightBits.
struct BoxWeights {
    std::vector<int> first;
    std::vector<int> offset;
    std::vector<uint16_t> weights;

    int last(int i) const { return first[size_t(i)] + offset[size_t(i) + 1] - offset[size_t(i)] - 1; }
};

BoxWeights boxWeights(int from, int to)
{
    // Measured in 1/(from × to) of the whole: source sample j spans [j × to, (j + 1) × to), sample i
    // of the result [i × from, (i + 1) × from).
    BoxWeights box;
    box.first.resize(size_t(to));
    box.offset.resize(size_t(to) + 1);
    box.weights.reserve(size_t(from) + 2 * size_t(to));
    for (int i = 0; i < to; ++i) {
        const int64_t begin = int64_t(i) * from;
        const int64_t end = begin + from;
        int j = int(begin / to);
        box.first[size_t(i)] = j;
        box.offset[size_t(i)] = int(box.weights.size());
        // Each weight is the rounded running total less the rounded total before it, so that
        // rounding never makes the weights of a sample add up to more or less than one.
        int64_t covered = 0;
        int64_t given = 0;
        for (; int64_t(j) * to < end; ++j) {
            covered += std::min(end, int64_t(j + 1) * to) - std::max(begin, int64_t(j) * to);
            const int64_t total = ((covered << kWeightBits) + from / 2) / from;
            box.weights.push_back(uint16_t(total - given));
            given = total;
        }
    }
    box.offset[size_t(to)] = int(box.weights.size());
    return box;
}

// The decoder's rows, `Channels` bytes a pixel, averaged into a picture's RGBA pixels as they
// come: each row is averaged across to the picture's width and added, weighted, into the rows of
// the picture it falls in; a row of the picture whose last part has come is written out. Two
// rows of sums are all that is kept: a decoded row, no taller than a row of the picture, falls in
// two of them at most.
template<int Channels>
class BoxRows {
public:
    BoxRows(PixelSize from, PixelSize to, uint8_t* pixels)
        : m_across(boxWeights(from.width, to.width))
        , m_down(boxWeights(from.height, to.height))
        , m_width(size_t(to.width))
        , m_height(to.height)
        , m_sums { std::vector<uint32_t>(m_width * Channels), std::vector<uint32_t>(m_width * Channels) }
        , m_pixels(pixels)
    {
    }

    // The decoded row `y` (rows come in order, each once).
    void add(const uint8_t* decoded, int y)
    {
        // The one or two rows of the picture this row falls in, and its weight in each; a second
        // row it misses takes it at weight 0.
        uint32_t weights[2] = { 0, 0 };
        for (int row = m_done; row < m_done + 2 && row < m_height && m_down.first[size_t(row)] <= y; ++row)
            weights[row - m_done] = m_down.weights[size_t(m_down.offset[size_t(row)] + y - m_down.first[size_t(row)])];
        addAcross(decoded, m_sums[m_done & 1].data(), weights[0], m_sums[(m_done + 1) & 1].data(), weights[1]);
        while (m_done < m_height && m_down.last(m_done) == y)
            writeOut(m_done++);
    }

private:
    // The row averaged across, at 8 bits beyond a byte (255 × 256 at most), added into two rows of
    // sums by their weights. The channels are summed apart, in registers.
    void addAcross(const uint8_t* decoded, uint32_t* __restrict upper, uint32_t upperWeight, uint32_t* __restrict lower, uint32_t lowerWeight)
    {
        constexpr int shift = kWeightBits - 8;
        constexpr uint32_t half = 1u << (shift - 1);
        const int* first = m_across.first.data();
        const int* offset = m_across.offset.data();
        const uint16_t* weights = m_across.weights.data();
        for (size_t x = 0; x < m_width; ++x, upper += Channels, lower += Channels) {
            const uint8_t* sample = decoded + size_t(first[x]) * Channels;
            const uint16_t* weight = weights + offset[x];
            const uint16_t* end = weights + offset[x + 1];
            uint32_t a = 0;
            uint32_t b = 0;
            uint32_t c = 0;
            for (; weight < end; ++weight, sample += Channels) {
                a += sample[0] * uint32_t(*weight);
                if constexpr (Channels == 3) {
                    b += sample[1] * uint32_t(*weight);
                    c += sample[2] * uint32_t(*weight);
                }
            }
            a = (a + half) >> shift;
            upper[0] += a * upperWeight;
            lower[0] += a * lowerWeight;
            if constexpr (Channels == 3) {
                b = (b + half) >> shift;
                c = (c + half) >> shift;
                upper[1] += b * upperWeight;
                upper[2] += c * upperWeight;
                lower[1] += b * lowerWeight;
                lower[2] += c * lowerWeight;
            }
        }
    }

    // The sums stay below 2^32: 255 × 256 × 2^kWeightBits.
    void writeOut(int row)
    {
        constexpr int shift = kWeightBits + 8;
        constexpr uint32_t half = 1u << (shift - 1);
        std::vector<uint32_t>& sums = m_sums[row & 1];
        const uint32_t* sum = sums.data();
        uint8_t* out = m_pixels + size_t(row) * m_width * 4;
        for (size_t x = 0; x < m_width; ++x, out += 4, sum += Channels) {
            out[0] = uint8_t((sum[0] + half) >> shift);
            out[1] = uint8_t((sum[Channels == 3 ? 1 : 0] + half) >> shift);
            out[2] = uint8_t((sum[Channels == 3 ? 2 : 0] + half) >> shift);
            out[3] = 255;
        }
        std::fill(sums.begin(), sums.end(), 0);
    }

    const BoxWeights m_across;
    const BoxWeights m_down;
    const size_t m_width;
    const int m_height;
    std::vector<uint32_t> m_sums[2];
    uint8_t* const m_pixels;
    int m_done { 0 };
};

// libjpeg's error manager: an error, and a warning too (a truncated or corrupt file, as
// TurboJPEG's calls take it), jumps back to the call that ran the decoder (runDecoder) rather
// than ending the process.
struct JpegErrors {
    jpeg_error_mgr manager {};
    std::jmp_buf jump {};
};

[[noreturn]] void leaveOnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void leaveOnJpegWarning(j_common_ptr info, int level)
{
    if (level < 0)
        leaveOnJpegError(info);
}

// A libjpeg decompressor over a file's bytes; destroying it frees all the decoder holds, after an
// error too.
struct JpegRowDecoder {
    jpeg_decompress_struct info {};
    JpegErrors errors;

    JpegRowDecoder()
    {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = leaveOnJpegError;
        errors.manager.emit_message = leaveOnJpegWarning;
    }
    ~JpegRowDecoder() { jpeg_destroy_decompress(&info); }
    JpegRowDecoder(const JpegRowDecoder&) = delete;
    JpegRowDecoder& operator=(const JpegRowDecoder&) = delete;
};

// Runs `calls` (the decoder's calls, holding nothing that needs destroying, as the jump skips
// it) with the decoder's errors jumping back here; false when the decoder gave up.
template<typename Calls>
bool runDecoder(JpegRowDecoder& decoder, Calls&& calls)
{
    if (setjmp(decoder.errors.jump))
        return false;
    calls();
    return true;
}

struct RowsDecoding {
    std::shared_ptr<Image> image; // null when the file is broken
    bool handled { true }; // false for a colour space the decoder does not turn into RGB
};

// The JPEG decoded by libjpeg at the scale `scaled` gives, the decoder turning YCbCr into RGB
// with its smooth chroma upsampling, and each row averaged into the `target` picture as it comes
// (BoxRows): besides the picture, the decoder's own buffers, a decoded row and two rows of
// sums, not a decoded copy. CMYK and YCCK are not handled.
RowsDecoding decodeJpegThroughRows(std::string_view bytes, JpegScale scaled, PixelSize target, double scale)
{
    if (target.width > scaled.size.width || target.height > scaled.size.height)
        return { nullptr, false };
    JpegRowDecoder decoder;
    jpeg_decompress_struct& info = decoder.info;
    bool handled = false;
    const bool read = runDecoder(decoder, [&] {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        if (info.jpeg_color_space == JCS_GRAYSCALE)
            info.out_color_space = JCS_GRAYSCALE;
        else if (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB)
            info.out_color_space = JCS_EXT_RGB;
        else
            return;
        info.scale_num = unsigned(scaled.factor.num);
        info.scale_denom = unsigned(scaled.factor.denom);
        info.do_fancy_upsampling = TRUE;
        jpeg_calc_output_dimensions(&info);
        handled = int(info.output_width) == scaled.size.width && int(info.output_height) == scaled.size.height;
    });
    if (!read)
        return { nullptr, true };
    if (!handled)
        return { nullptr, false };
    std::vector<uint8_t> pixels(size_t(target.width) * size_t(target.height) * 4);
    std::vector<uint8_t> row(size_t(scaled.size.width) * size_t(info.out_color_components));
    auto decodeInto = [&](auto& rows) {
        return runDecoder(decoder, [&] {
            jpeg_start_decompress(&info);
            JSAMPROW rowPointer = row.data();
            // A row short (which reading from memory never is) ends the loop, and the decoder
            // then complains of too little data.
            while (info.output_scanline < info.output_height && jpeg_read_scanlines(&info, &rowPointer, 1) == 1)
                rows.add(row.data(), int(info.output_scanline) - 1);
            jpeg_finish_decompress(&info);
        });
    };
    bool decoded = false;
    if (info.out_color_components == 1) {
        BoxRows<1> rows(scaled.size, target, pixels.data());
        decoded = decodeInto(rows);
    } else {
        BoxRows<3> rows(scaled.size, target, pixels.data());
        decoded = decodeInto(rows);
    }
    if (!decoded)
        return { nullptr, true };
    countImageDecode();
    return { std::make_shared<Image>(target.width, target.height, std::move(pixels), scale) };
}

}

// By the decoder alone when one of its scales gives the size, else at the smallest of its scales
// that covers it and then scaled, by decodeJpegThroughRows where the colour space allows, else by
// Cairo as Image::resized scales: the decoder writes Cairo's own words (a JPEG is opaque, so they
// need no premultiplying) and Cairo draws into the picture's own pixels.
std::shared_ptr<Image> decodeJpegAtSize(std::string_view bytes, PixelSize target, double scale, JpegScaling scaling)
{
    JpegHandle jpeg;
    if (!jpeg.handle)
        return nullptr;
    auto full = jpegSize(jpeg.handle, bytes);
    if (!full || !withinLimits(*full))
        return nullptr;
    const JpegScale scaled = jpegScaledSize(*full, target);
    const PixelSize decoded = scaled.size;
    const bool exact = decoded == target;
    if (!exact && scaling == JpegScaling::RowByRow) {
        RowsDecoding rows = decodeJpegThroughRows(bytes, scaled, target, scale);
        if (rows.handled)
            return std::move(rows.image);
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

namespace {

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
        decoded = decodeJpegAtSize(bytes, target, scale);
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
