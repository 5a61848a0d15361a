/*
 * Makes RGBA pictures from JPEG and PNG bytes, from bare pixels or from other pictures, and writes
 * them back as files. Decoding picks a library by the first bytes, checks the header's size
 * against the limits and only then allocates pixels. Named pictures go through a mutex-guarded
 * cache that keeps small ones, follows larger ones by weak pointers and holds a few recent ones
 * strongly. The pixel-making constructors report their byte count to one atomic total, which
 * copies add to and destruction lowers. Operations on a picture leave it alone and build a new
 * one.
 */
#include "platform/gfx/Image.h"

#include "platform/base/ProcessContext.h"

#include "platform/base/Paths.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/gfx/ImageSurface.h"

#include <cairo.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace ui {

namespace {

// Takes 64-bit values so that the product cannot overflow. Zero sides pass, because an empty
// picture is allowed; the decoders refuse them on their own. At the full side of 16384, a height
// of 2441 passes (39,993,344 pixels) and 2442 does not (40,009,728).
bool withinLimits(int64_t width, int64_t height)
{
    return width >= 0 && height >= 0 && width <= Image::MaxPixelSide && height <= Image::MaxPixelSide
        && width * height <= Image::MaxPixelCount;
}

// Pixels for a length in points; 0 for lengths that are not positive numbers.
int pixelsFor(double points, double scale)
{
    double pixels = points * scale;
    // Written as a negation so that NaN, which fails every comparison, gives 0 too.
    if (!(pixels > 0))
        return 0;
    // A huge or infinite length becomes a value that withinLimits refuses, so lround is not handed
    // a number too big for an int. 20 points at scale 2 give 40.
    return pixels >= Image::MaxPixelSide ? Image::MaxPixelSide + 1 : static_cast<int>(std::lround(pixels));
}

bool startsWith(std::string_view bytes, std::string_view magic)
{
    return bytes.size() >= magic.size() && bytes.substr(0, magic.size()) == magic;
}

constexpr std::string_view JpegMagic { "\xFF\xD8\xFF", 3 };
constexpr std::string_view PngMagic { "\x89PNG\r\n\x1A\n", 8 };

std::shared_ptr<Image> decodeJpeg(std::string_view bytes, double scale)
{
    tjhandle handle = tjInitDecompress();
    if (!handle)
        return nullptr;
    std::shared_ptr<Image> image;
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    // The header alone is read here, so an oversized picture is turned away before its pixel
    // buffer is allocated.
    if (tjDecompressHeader3(handle, data, bytes.size(), &width, &height, &subsampling, &colorspace) == 0
        && width > 0 && height > 0 && withinLimits(width, height)) {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        // Any complaint of the decoder, a truncated file included, counts as a broken file.
        if (tjDecompress2(handle, data, bytes.size(), pixels.data(), width, width * 4, height, TJPF_RGBA, 0) == 0) {
            countImageDecode();
            image = std::make_shared<Image>(width, height, std::move(pixels), scale);
        }
    }
    tjDestroy(handle);
    return image;
}

std::shared_ptr<Image> decodePng(std::string_view bytes, double scale)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return nullptr;
    // The limits come before the buffer is sized. Once the read has begun, libpng holds state in
    // `png`, which leaving early must free.
    if (png.width == 0 || png.height == 0 || !withinLimits(png.width, png.height)) {
        png_image_free(&png);
        return nullptr;
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which computes the buffer size from this field. libpng then converts
    // whatever the file holds to four bytes a pixel.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return nullptr;
    }
    countImageDecode();
    return std::make_shared<Image>(int(png.width), int(png.height), std::move(pixels), scale);
}

// Icons and buttons (at most this many bytes of pixels) are kept for the whole process. Larger
// named pictures (placeholders, backgrounds, launch and guide pages) are kept while something
// shows them, and the most recently asked ones below full-screen size also within a small budget,
// so that a placeholder a list puts up again is not decoded again.
constexpr size_t kIconBytes = 64 << 10;
// The test is "at least", so a 512 × 512 picture, exactly 1,048,576 bytes, already stays out of
// the recent ones.
constexpr size_t kFullScreenBytes = 1 << 20;
// Twice kFullScreenBytes, so the two newest entries fit whatever their sizes, each being below
// that limit.
constexpr size_t kRecentBudgetBytes = 2 << 20;

// The mutex guards the four containers. `images` owns its pictures for good, `large` only finds
// those that something else still owns, and `recent` is one such owner. The maps compare with
// std::less<> so that a string_view can be looked up without building a string.
struct NamedImages {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Image>, std::less<>> images;
    std::map<std::string, std::weak_ptr<Image>, std::less<>> large;
    std::deque<std::pair<std::string, std::shared_ptr<Image>>> recent; // most recently asked first
    std::vector<std::string> missing;

    // Puts a larger picture first among the recent ones, dropping the oldest beyond the budget.
    void keepRecent(std::string_view name, std::shared_ptr<Image> image)
    {
        // Removing the old entry first keeps a name in the list once and makes asking again move
        // it to the front. The caller holds the mutex.
        std::erase_if(recent, [name](const auto& entry) { return entry.first == name; });
        if (image->pixels().size() >= kFullScreenBytes)
            return;
        recent.emplace_front(std::string(name), std::move(image));
        size_t bytes = 0;
        auto kept = recent.begin();
        // Walks from the newest and cuts at the first entry that passes the budget, along with
        // everything older, even an entry small enough to fit. With three pictures of 900 KB the
        // sum reaches 2700 KB at the third, over 2048 KB, so the first two stay.
        for (; kept != recent.end(); ++kept) {
            bytes += kept->second->pixels().size();
            if (bytes > kRecentBudgetBytes)
                break;
        }
        recent.erase(kept, recent.end());
    }
};

NamedImages& namedImages()
{
    return base::ProcessContext::current().service<NamedImages>();
}

// The picture of the name in the hand-kept resources/images first, then in the pictures the
// build draws; null when neither has a readable file.
std::shared_ptr<Image> loadNamed(std::string_view name)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> folders { base::Paths::resources() / "images" };
#ifdef FERROVAL_ARTWORK_DIR
    folders.push_back(FERROVAL_ARTWORK_DIR);
#endif
    std::string base(name);
    std::vector<std::pair<std::string, double>> candidates;
    if (base.ends_with(".png")) {
        candidates.push_back({ base.substr(0, base.size() - 4) + "@2x.png", 2.0 });
        candidates.push_back({ base, 1.0 });
    } else if (base.ends_with(".jpg")) {
        candidates.push_back({ base, 1.0 });
    } else {
        candidates.push_back({ base + "@2x.png", 2.0 });
        candidates.push_back({ base + ".png", 1.0 });
        candidates.push_back({ base + ".jpg", 1.0 });
    }
    // The folder outranks the density: a plain file in the first folder wins over an "@2x" one in
    // the second.
    for (const auto& folder : folders) {
        for (const auto& [file, scale] : candidates) {
            if (file.find('/') != std::string::npos)
                continue; // names never reach outside the folder
            // Taking an error code keeps is_regular_file from throwing; a path that cannot be
            // examined is passed over like an absent one.
            std::error_code error;
            fs::path path = folder / fs::u8path(file);
            if (!fs::is_regular_file(path, error))
                continue;
            // A file that exists but does not decode does not end the search; the next candidate
            // is tried.
            if (auto image = Image::fromFile(path, scale))
                return image;
        }
    }
    return nullptr;
}

}

uint64_t Image::nextSerial()
{
    // Atomic because pictures are made on several threads. The first serial handed out is 1.
    static std::atomic<uint64_t> last { 0 };
    return ++last;
}

namespace {

// Relaxed order is enough for this counter: it is a figure to read, and no other data is published
// through it.
std::atomic<uint64_t> g_liveBytes { 0 };

}

Image::LiveBytes::~LiveBytes()
{
    g_liveBytes.fetch_sub(m_bytes, std::memory_order_relaxed);
}

Image::LiveBytes::LiveBytes(const LiveBytes& other)
{
    set(other.m_bytes);
}

// The total stays as it is, since the pixels only change owner. Zeroing the source keeps its
// destructor from subtracting them a second time.
Image::LiveBytes::LiveBytes(LiveBytes&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, 0))
{
}

Image::LiveBytes& Image::LiveBytes::operator=(const LiveBytes& other)
{
    set(other.m_bytes);
    return *this;
}

Image::LiveBytes& Image::LiveBytes::operator=(LiveBytes&& other) noexcept
{
    // The bytes held so far go away with the old pixels, while the other's are already in the
    // total. Without this test, assigning an object to itself would subtract its bytes although it
    // keeps them.
    if (this != &other) {
        g_liveBytes.fetch_sub(m_bytes, std::memory_order_relaxed);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

void Image::LiveBytes::set(uint64_t bytes)
{
    // Going from 400 bytes to 100 adds 2^64 − 300, which in unsigned arithmetic takes 300 off the
    // total.
    g_liveBytes.fetch_add(bytes - m_bytes, std::memory_order_relaxed); // wraps to a subtraction
    m_bytes = bytes;
}

uint64_t Image::liveBytes()
{
    return g_liveBytes.load(std::memory_order_relaxed);
}

// A size beyond the limits leaves a picture with no pixels that still reports the size asked for,
// so the other methods test m_pixels rather than m_size. A scale that is not positive, NaN
// included, becomes 1. 20 × 20 points at scale 2 make 40 × 40 pixels, 6400 bytes.
Image::Image(Size size, double scale)
    : m_size(size)
    , m_scale(scale > 0 ? scale : 1.0)
{
    int width = pixelsFor(size.width, m_scale);
    int height = pixelsFor(size.height, m_scale);
    if (withinLimits(width, height)) {
        m_pixelWidth = width;
        m_pixelHeight = height;
        m_pixels.assign(size_t(width) * size_t(height) * 4, 0);
    }
    m_live.set(m_pixels.size());
}

Image::Image(int pixelWidth, int pixelHeight, std::vector<uint8_t> pixels, double scale)
    : m_scale(scale > 0 ? scale : 1.0)
    , m_pixels(std::move(pixels))
{
    if (pixelWidth > 0 && pixelHeight > 0 && withinLimits(pixelWidth, pixelHeight)) {
        m_pixelWidth = pixelWidth;
        m_pixelHeight = pixelHeight;
    }
    // Runs after the sides are settled: refused sides have stayed 0, so the buffer is emptied, and
    // accepted ones make it match the sides exactly, which the indexing elsewhere relies on.
    m_pixels.resize(size_t(m_pixelWidth) * size_t(m_pixelHeight) * 4, 0);
    m_size = { m_pixelWidth / m_scale, m_pixelHeight / m_scale };
    m_live.set(m_pixels.size());
}

Rgba Image::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_pixelWidth || y >= m_pixelHeight)
        return {};
    const uint8_t* p = &m_pixels[(size_t(y) * size_t(m_pixelWidth) + size_t(x)) * 4];
    return { p[0], p[1], p[2], p[3] };
}

std::shared_ptr<Image> Image::decode(std::string_view bytes, double scale)
{
    if (startsWith(bytes, JpegMagic))
        return decodeJpeg(bytes, scale);
    if (startsWith(bytes, PngMagic))
        return decodePng(bytes, scale);
    return nullptr;
}

// An empty file matches neither signature in decode and gives null, as a file that cannot be
// opened does.
std::shared_ptr<Image> Image::fromFile(const std::filesystem::path& path, double scale)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes, scale);
}

std::shared_ptr<Image> Image::named(std::string_view name)
{
    auto& named = namedImages();
    // Held through loading as well, so two threads asking for one name do not both decode it: the
    // second waits and then finds the first one's picture.
    std::lock_guard lock(named.mutex);
    if (auto it = named.images.find(name); it != named.images.end())
        return it->second;
    if (auto it = named.large.find(name); it != named.large.end()) {
        // The lookup can find a name whose picture is gone; it is then loaded again below and its
        // entry replaced.
        if (auto image = it->second.lock()) {
            named.keepRecent(name, image);
            return image;
        }
    }
    auto image = loadNamed(name);
    if (!image) {
        const Rgba c = PlaceholderColor;
        // The placeholder is 20 × 20 × 4 = 1600 bytes, so it lands among the icons below. The name
        // is therefore recorded as missing once, and a file added later is not looked for again in
        // this process.
        image = filled(Color::fromRGB255(c.r, c.g, c.b, c.a / 255.0), PlaceholderSize);
        named.missing.emplace_back(name);
    }
    if (image->pixels().size() > kIconBytes) {
        named.large.insert_or_assign(std::string(name), image);
        named.keepRecent(name, image);
    } else {
        named.images.emplace(std::string(name), image);
    }
    return image;
}

std::vector<std::string> Image::missingNames()
{
    auto& named = namedImages();
    std::lock_guard lock(named.mutex);
    return named.missing;
}

void Image::purgeUnusedNamed()
{
    auto& named = namedImages();
    decltype(named.recent) recent;
    {
        std::lock_guard lock(named.mutex);
        recent.swap(named.recent);
    }
    // The pictures nobody else holds end here, outside the lock; then their names go.
    recent.clear();
    // The lock was free for a moment, so `named` may have revived or added pictures meanwhile;
    // dropping just the expired names leaves those in place.
    std::lock_guard lock(named.mutex);
    std::erase_if(named.large, [](const auto& entry) { return entry.second.expired(); });
}

uint64_t Image::namedPixelBytes(std::set<const Image*>& counted)
{
    auto& named = namedImages();
    std::lock_guard lock(named.mutex);
    uint64_t bytes = 0;
    auto count = [&](const std::shared_ptr<Image>& image) {
        // The insertion tells whether the picture is new to the set, so one found in both `large`
        // and `recent` is counted once. An expired weak pointer arrives here as null and is
        // skipped.
        if (image && counted.insert(image.get()).second)
            bytes += image->pixels().size();
    };
    for (const auto& [name, image] : named.images)
        count(image);
    for (const auto& [name, image] : named.large)
        count(image.lock());
    for (const auto& [name, image] : named.recent)
        count(image);
    return bytes;
}

std::string Image::jpegData(double quality) const
{
    if (m_pixels.empty())
        return {};
    tjhandle handle = tjInitCompress();
    if (!handle)
        return {};
    // NaN is replaced first because rounding it to an integer has no defined result. 0.8 gives 80,
    // and 0 gives 1, the lowest quality TurboJPEG takes.
    int q = std::clamp(int(std::lround((std::isnan(quality) ? 1.0 : quality) * 100)), 1, 100);
    // Starting from null makes TurboJPEG allocate the output itself, which is why it is released
    // with tjFree, after a failed compression too.
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    std::string bytes;
    if (tjCompress2(handle, m_pixels.data(), m_pixelWidth, m_pixelWidth * 4, m_pixelHeight, TJPF_RGBA, &buffer,
            &length, TJSAMP_420, q, 0)
        == 0)
        bytes.assign(reinterpret_cast<const char*>(buffer), length);
    tjFree(buffer);
    tjDestroy(handle);
    return bytes;
}

std::string Image::pngData() const
{
    if (m_pixels.empty())
        return {};
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(m_pixelWidth);
    png.height = png_uint_32(m_pixelHeight);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t length = 0;
    // With no memory to write to, this call only reports the length needed; the second call writes
    // the file into a buffer of that length.
    if (!png_image_write_to_memory(&png, nullptr, &length, 0, m_pixels.data(), 0, nullptr))
        return {};
    std::string bytes(length, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &length, 0, m_pixels.data(), 0, nullptr))
        return {};
    bytes.resize(length);
    return bytes;
}

std::shared_ptr<Image> Image::filled(Color color, Size size, double scale)
{
    auto image = std::make_shared<Image>(size, scale);
    // Values outside 0 to 1 are clamped before the conversion to a byte, which would otherwise
    // wrap. 0.5 gives 127.5, rounded to 128.
    auto channel = [](double value) { return uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
    const uint8_t rgba[4] = { channel(color.red), channel(color.green), channel(color.blue), channel(color.alpha) };
    for (size_t i = 0; i < image->m_pixels.size(); i += 4)
        std::copy(rgba, rgba + 4, &image->m_pixels[i]);
    return image;
}

std::shared_ptr<Image> Image::resized(Size size, double scale) const
{
    // Drawn straight into the new picture's pixels: besides the two pictures, only the Cairo
    // copy of this one is made.
    std::optional<ImageSurface> source;
    const int width = m_pixelWidth;
    const int height = m_pixelHeight;
    return ImageSurface::draw(size, scale, [&](cairo_t* cr) {
        if (m_pixels.empty())
            return;
        source.emplace(*this);
        if (!source->get())
            return;
        cairo_surface_t* target = cairo_get_target(cr);
        // The factors come from the target's real pixel sides, already rounded, so the picture
        // reaches the last row and column. The divisions are sound because a picture with pixels
        // has both sides above zero.
        cairo_scale(cr, double(cairo_image_surface_get_width(target)) / width, double(cairo_image_surface_get_height(target)) / height);
        cairo_set_source_surface(cr, source->get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // The filter reads past the border when scaling; repeating the edge pixels there keeps the
        // rim from fading into transparency.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        // Replaces what the target holds instead of blending over it, so the picture's alpha
        // arrives unchanged.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        source.reset();
    });
}

std::shared_ptr<Image> Image::cropped(Rect pixelRect) const
{
    // A rectangle that is not a place on the picture holds none of its pixels (NaN would
    // otherwise slip through the clipping below as the picture's own edges).
    if (!std::isfinite(pixelRect.origin.x) || !std::isfinite(pixelRect.origin.y) || !std::isfinite(pixelRect.size.width)
        || !std::isfinite(pixelRect.size.height))
        return nullptr;
    // Widens outwards, then clips: a span from 1.5 to 3.5 becomes 1 to 4, three pixels. A
    // rectangle wholly outside ends with right not above left, or bottom not above top, and gives
    // null.
    double left = std::max(0.0, std::floor(pixelRect.minX()));
    double top = std::max(0.0, std::floor(pixelRect.minY()));
    double right = std::min(double(m_pixelWidth), std::ceil(pixelRect.maxX()));
    double bottom = std::min(double(m_pixelHeight), std::ceil(pixelRect.maxY()));
    if (!(right > left && bottom > top))
        return nullptr;
    int x = int(left);
    int y = int(top);
    int width = int(right) - x;
    int height = int(bottom) - y;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (int row = 0; row < height; ++row) {
        auto from = m_pixels.begin() + ptrdiff_t((size_t(y + row) * size_t(m_pixelWidth) + size_t(x)) * 4);
        std::copy(from, from + width * 4, pixels.begin() + ptrdiff_t(size_t(row) * size_t(width) * 4));
    }
    return std::make_shared<Image>(width, height, std::move(pixels), m_scale);
}

std::shared_ptr<Image> Image::resizable(EdgeInsets capInsets) const
{
    // The copy has its own pixel buffer, counted in liveBytes, and keeps the serial because the
    // pixels are the same.
    auto copy = std::make_shared<Image>(*this);
    copy->m_capInsets = capInsets;
    copy->m_resizable = true;
    return copy;
}

std::shared_ptr<Image> Image::boxBlurred(int side, int passes) const
{
    auto result = std::make_shared<Image>(*this);
    const int width = m_pixelWidth;
    const int height = m_pixelHeight;
    if (m_pixels.empty() || passes <= 0)
        return result;
    // A side of 0 or less gives k = 1, which leaves values as they are. The upper bound gives a
    // radius of 16384, enough to span the largest picture, and keeps the index sums below well
    // inside an int.
    const int k = std::clamp(side, 0, 2 * MaxPixelSide) | 1;
    const int radius = k / 2;

    // Blurring premultiplied values keeps transparent pixels' colours from bleeding in.
    std::vector<uint32_t> data(m_pixels.size());
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        uint32_t a = m_pixels[i + 3];
        // Rounds to nearest: a channel of 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
        for (size_t c = 0; c < 3; ++c)
            data[i + c] = (m_pixels[i + c] * a + 127) / 255;
        data[i + 3] = a;
    }

    std::vector<uint32_t> line;
    // One pass along rows (step 4, count width) or columns (step width*4, count height).
    auto blurLines = [&](int lines, int count, size_t lineStep, size_t step) {
        line.resize(size_t(count));
        for (int l = 0; l < lines; ++l) {
            for (size_t c = 0; c < 4; ++c) {
                const size_t start = size_t(l) * lineStep + c;
                // The line is copied out because results overwrite `data` in place while the
                // window still needs the original values behind it.
                for (int i = 0; i < count; ++i)
                    line[size_t(i)] = data[start + size_t(i) * step];
                auto at = [&](int i) { return line[size_t(std::clamp(i, 0, count - 1))]; };
                uint64_t sum = 0;
                for (int i = -radius; i <= radius; ++i)
                    sum += at(i);
                // The sum slides along, one sample entering and one leaving, so the cost does not
                // grow with the radius. For 10, 20, 60 with k = 3, the sum starts at 10 + 10 + 20
                // = 40 and gives 13, then 90 gives 30, then 140 gives 47. Adding before
                // subtracting keeps the unsigned sum from dipping below zero.
                for (int i = 0; i < count; ++i) {
                    data[start + size_t(i) * step] = uint32_t((sum + uint64_t(k) / 2) / uint64_t(k));
                    sum += at(i + radius + 1);
                    sum -= at(i - radius);
                }
            }
        }
    };
    // Blurring rows and then columns has the effect of a square box at the cost of two line
    // filters.
    for (int pass = 0; pass < passes; ++pass) {
        blurLines(height, width, size_t(width) * 4, 4);
        blurLines(width, height, 4, size_t(width) * 4);
    }

    auto& out = result->m_pixels;
    // Divides the blurred alpha back out, with 0 standing in where alpha is 0 and no colour can be
    // recovered. The 100 at alpha 128 from above returns as (25500 + 64) / 128 = 199, so rounding
    // can cost a step. The buffer keeps its length, so m_live stays right.
    for (size_t i = 0; i < out.size(); i += 4) {
        uint32_t a = data[i + 3];
        out[i + 3] = uint8_t(a);
        for (size_t c = 0; c < 3; ++c)
            out[i + c] = a == 0 ? 0 : uint8_t(std::min<uint32_t>(255, (data[i + c] * 255 + a / 2) / a));
    }
    return result;
}

}
