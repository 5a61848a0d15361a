#pragma once

#include "platform/gfx/Image.h"

#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

// A Cairo image surface holding a copy of a picture's pixels (Cairo's ARGB32: native-endian
// words, alpha premultiplied), and the way back from such a surface to a picture.
class ImageSurface {
public:
    explicit ImageSurface(const Image& image);
    ~ImageSurface();
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    // Null when the picture has no pixels or Cairo could not make the surface.
    cairo_surface_t* get() const { return m_surface; }

    // A new ARGB32 surface of the size, transparent; null when it cannot be made.
    static cairo_surface_t* create(int pixelWidth, int pixelHeight);
    // The surface's pixels as a picture of `size` points at `scale` (the surface must be ARGB32).
    static std::shared_ptr<Image> toImage(cairo_surface_t* surface, Size size, double scale);

private:
    cairo_surface_t* m_surface { nullptr };
};

}
