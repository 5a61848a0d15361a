#pragma once

#include "platform/gfx/Image.h"

#include <functional>
#include <memory>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace ui {

// A Cairo image surface holding a copy of a picture's pixels (Cairo's ARGB32: native-endian
// words, alpha premultiplied), and the way back from such a surface to a picture.
//
// A screen that draws frame after frame (the desktop window) keeps the surfaces of the pictures
// it drew last, up to a number of bytes, so that a picture shown in many frames (the screens of a
// slide, a list's thumbnails) is converted once; by default none is kept.
class ImageSurface {
public:
    // The picture's surface: the one kept for its pixels, or a copy (kept while keeping). A copy
    // that is not kept may be made in a buffer the thread reuses for the next picture it draws:
    // the surface is for painting from while this object lives, not for holding on to.
    explicit ImageSurface(const Image& image);
    ~ImageSurface();
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    // Null when the picture has no pixels or Cairo could not make the surface.
    cairo_surface_t* get() const { return m_surface; }

    // Keeps the surfaces of the pictures drawn most recently, up to `bytes` in all; 0 keeps none
    // and lets those kept go. For the whole process, from any thread.
    static void keepSurfaces(size_t bytes);

    // A new ARGB32 surface of the size, transparent; null when it cannot be made.
    static cairo_surface_t* create(int pixelWidth, int pixelHeight);
    // The surface's pixels as a picture of `size` points at `scale` (the surface must be ARGB32).
    static std::shared_ptr<Image> toImage(cairo_surface_t* surface, Size size, double scale);
    // A picture of `size` points at `scale`, drawn by `paint` on a transparent Cairo context
    // whose surface is the picture's own pixel buffer: no second buffer is made, and the
    // pixels are turned from Cairo's format into the picture's in place. A size beyond the
    // limits answers a picture without pixels, and `paint` is not called.
    static std::shared_ptr<Image> draw(Size size, double scale, const std::function<void(cairo_t*)>& paint);
    // Draws the picture again in place, as `draw` drew it: its pixels made transparent, then
    // painted by `paint`, with a new serial. Only for a picture no one else looks at meanwhile
    // (pictures are otherwise never changed once made). False, with `paint` not called, for a
    // picture without pixels.
    static bool redraw(Image& picture, const std::function<void(cairo_t*)>& paint);

private:
    static bool paintInto(Image& image, const std::function<void(cairo_t*)>& paint);

    cairo_surface_t* m_surface { nullptr };
    bool m_borrowed { false }; // the pixels are the thread's conversion buffer
};

}
