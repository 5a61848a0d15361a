#include "platform/gfx/ImageSurface.h"

#include <cairo.h>

#include <algorithm>

namespace ui {

ImageSurface::ImageSurface(const Image& image)
{
    const int width = image.pixelWidth();
    const int height = image.pixelHeight();
    if (width <= 0 || height <= 0)
        return;
    m_surface = create(width, height);
    if (!m_surface)
        return;
    cairo_surface_flush(m_surface);
    unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    const uint8_t* from = image.pixels().data();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x, from += 4) {
            uint32_t a = from[3];
            uint32_t r = (from[0] * a + 127) / 255;
            uint32_t g = (from[1] * a + 127) / 255;
            uint32_t b = (from[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(m_surface);
}

ImageSurface::~ImageSurface()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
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
    uint8_t* to = pixels.data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x, to += 4) {
            uint32_t word = row[x];
            uint32_t a = word >> 24;
            to[3] = uint8_t(a);
            if (a == 0) {
                to[0] = to[1] = to[2] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                uint32_t value = (word >> (16 - 8 * c)) & 0xFF;
                to[c] = uint8_t(std::min<uint32_t>(255, (value * 255 + a / 2) / a));
            }
        }
    }
    auto image = std::make_shared<Image>(width, height, std::move(pixels), scale);
    // Keep the size asked for: a fraction of a point need not be a whole pixel.
    if (size.width >= 0 && size.height >= 0)
        image->m_size = size;
    return image;
}

}
