#include "platform/gfx/ImageSurface.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>
#include <vector>

namespace ui {

namespace {

// The surfaces kept for pictures by their serial, the one drawn most recently first.
struct Kept {
    struct Entry {
        uint64_t serial;
        size_t bytes;
        cairo_surface_t* surface;
    };
    std::mutex mutex;
    std::list<Entry> entries;
    size_t bytes { 0 };
    // Read without the lock first: while it is 0 (headless runs, tests) a conversion takes no lock.
    std::atomic<size_t> limit { 0 };

    // Drops the least recent until they fit in the limit; the caller holds the lock.
    void trim()
    {
        while (bytes > limit && !entries.empty()) {
            bytes -= entries.back().bytes;
            cairo_surface_destroy(entries.back().surface);
            entries.pop_back();
        }
    }
};

Kept& kept()
{
    static Kept* instance = new Kept; // left for the process's end: threads may still draw then
    return *instance;
}

}

void ImageSurface::keepSurfaces(size_t bytes)
{
    Kept& store = kept();
    std::lock_guard lock(store.mutex);
    store.limit = bytes;
    store.trim();
}

namespace {

// Each thread converts the pictures it draws through one buffer of its own, made again only when
// a larger picture comes: a picture's copy is needed only while it is painted (Cairo is done with
// its source once the paint returns), and a new copy of each picture at each drawing would cost
// fresh pages every time. Pictures larger than kScratchBytes get a copy of their own.
constexpr size_t kScratchBytes = 1 << 20;

struct Scratch {
    std::vector<uint32_t> words;
    bool inUse { false }; // a second picture painted while the first is still in use gets its own copy
};

Scratch& scratch()
{
    thread_local Scratch instance;
    return instance;
}

// An opaque pixel between the picture's bytes read as a native word (R, G, B, A from the lowest
// byte) and Cairo's word (B, G, R, A from the lowest byte): red and blue change places.
inline uint32_t swapRedAndBlue(uint32_t word)
{
    return (word & 0xFF00FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
}

// Whether the eight words from `words` are all opaque.
inline bool opaqueRun(const uint32_t* words)
{
    uint32_t all = 0xFFFFFFFFu;
    for (int k = 0; k < 8; ++k)
        all &= words[k];
    return (all >> 24) == 0xFF;
}

// The picture's straight RGBA bytes as Cairo's premultiplied native-endian words, row by row.
void convert(const Image& image, unsigned char* data, int stride)
{
    static_assert(std::endian::native == std::endian::little);
    const int width = image.pixelWidth();
    const int height = image.pixelHeight();
    const uint8_t* from = image.pixels().data();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + ptrdiff_t(y) * stride);
        int x = 0;
        while (x < width) {
            // Opaque pixels, most of a picture, need no multiplying: eight at a time.
            uint32_t words[8];
            if (x + 8 <= width) {
                std::memcpy(words, from, sizeof words);
                if (opaqueRun(words)) {
                    for (int k = 0; k < 8; ++k)
                        row[x + k] = swapRedAndBlue(words[k]);
                    x += 8;
                    from += 32;
                    continue;
                }
            }
            const uint32_t a = from[3];
            if (a == 255) {
                row[x] = 0xFF000000u | (uint32_t(from[0]) << 16) | (uint32_t(from[1]) << 8) | from[2];
            } else if (a == 0) {
                row[x] = 0;
            } else {
                const uint32_t r = (from[0] * a + 127) / 255;
                const uint32_t g = (from[1] * a + 127) / 255;
                const uint32_t b = (from[2] * a + 127) / 255;
                row[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
            ++x;
            from += 4;
        }
    }
}

// Cairo's premultiplied words to straight RGBA bytes in place, each pixel read before written.
void unpremultiply(unsigned char* data, size_t count)
{
    auto* words = reinterpret_cast<uint32_t*>(data);
    size_t i = 0;
    while (i < count) {
        // Opaque pixels, most of a screen, only change byte order: eight at a time.
        if (i + 8 <= count && opaqueRun(words + i)) {
            for (int k = 0; k < 8; ++k)
                words[i + k] = swapRedAndBlue(words[i + k]);
            i += 8;
            continue;
        }
        const uint32_t word = words[i];
        const uint32_t a = word >> 24;
        uint8_t* to = data + i * 4;
        if (a == 255) {
            words[i] = swapRedAndBlue(word);
        } else if (a == 0) {
            words[i] = 0;
        } else {
            uint8_t rgb[3];
            for (int c = 0; c < 3; ++c) {
                const uint32_t value = (word >> (16 - 8 * c)) & 0xFF;
                rgb[c] = uint8_t(std::min<uint32_t>(255, (value * 255 + a / 2) / a));
            }
            to[0] = rgb[0];
            to[1] = rgb[1];
            to[2] = rgb[2];
            to[3] = uint8_t(a);
        }
        ++i;
    }
}

}

ImageSurface::ImageSurface(const Image& image)
{
    const int width = image.pixelWidth();
    const int height = image.pixelHeight();
    if (width <= 0 || height <= 0 || image.pixels().size() != size_t(width) * size_t(height) * 4)
        return;
    Kept& store = kept();
    const size_t bytes = size_t(width) * size_t(height) * 4;
    const bool keeping = bytes <= store.limit.load();
    if (keeping) {
        std::lock_guard lock(store.mutex);
        auto it = std::find_if(store.entries.begin(), store.entries.end(), [&](const Kept::Entry& entry) {
            return entry.serial == image.serial();
        });
        if (it != store.entries.end()) {
            store.entries.splice(store.entries.begin(), store.entries, it);
            m_surface = cairo_surface_reference(it->surface);
            return;
        }
    }
    // A surface that is kept outlives this drawing: only the others borrow the thread's buffer.
    Scratch& own = scratch();
    const bool borrowing = !keeping && !own.inUse && bytes <= kScratchBytes
        && cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) == width * 4;
    if (borrowing) {
        if (own.words.size() < bytes / 4)
            own.words = std::vector<uint32_t>(bytes / 4);
        m_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(own.words.data()),
            CAIRO_FORMAT_ARGB32, width, height, width * 4);
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(m_surface);
            m_surface = nullptr;
            return;
        }
        own.inUse = true;
        m_borrowed = true;
    } else {
        m_surface = create(width, height);
    }
    if (!m_surface)
        return;
    cairo_surface_flush(m_surface);
    convert(image, cairo_image_surface_get_data(m_surface), cairo_image_surface_get_stride(m_surface));
    cairo_surface_mark_dirty(m_surface);
    if (!keeping)
        return;
    std::lock_guard lock(store.mutex);
    store.entries.push_front({ image.serial(), bytes, cairo_surface_reference(m_surface) });
    store.bytes += bytes;
    store.trim();
}

ImageSurface::~ImageSurface()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
    if (m_borrowed)
        scratch().inUse = false;
}

cairo_surface_t* ImageSurface::create(int pixelWidth, int pixelHeight)
{
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

std::shared_ptr<Image> ImageSurface::draw(Size size, double scale, const std::function<void(cairo_t*)>& paint)
{
    auto image = std::make_shared<Image>(size, scale);
    paintInto(*image, paint);
    return image;
}

bool ImageSurface::redraw(Image& picture, const std::function<void(cairo_t*)>& paint)
{
    if (picture.m_pixels.empty())
        return false;
    // New pixels: whatever was made from the old ones under the old serial no longer stands for them.
    picture.m_serial = Image::nextSerial();
    std::fill(picture.m_pixels.begin(), picture.m_pixels.end(), uint8_t(0));
    return paintInto(picture, paint);
}

bool ImageSurface::paintInto(Image& image, const std::function<void(cairo_t*)>& paint)
{
    const int width = image.m_pixelWidth;
    const int height = image.m_pixelHeight;
    // ARGB32 rows need no padding, so the picture's rows are the surface's.
    if (width <= 0 || height <= 0 || cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) != width * 4
        || image.m_pixels.size() != size_t(width) * size_t(height) * 4)
        return false;
    unsigned char* data = image.m_pixels.data();
    cairo_surface_t* surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, width * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    unpremultiply(data, size_t(width) * size_t(height));
    return true;
}

std::shared_ptr<Image> ImageSurface::toImage(cairo_surface_t* surface, Size size, double scale)
{
    if (!surface || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return nullptr;
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + size_t(y) * rowBytes, data + ptrdiff_t(y) * stride, rowBytes);
    unpremultiply(pixels.data(), size_t(width) * size_t(height));
    auto image = std::make_shared<Image>(width, height, std::move(pixels), scale);
    // Keep the size asked for: a fraction of a point need not be a whole pixel.
    if (size.width >= 0 && size.height >= 0)
        image->m_size = size;
    return image;
}

}
