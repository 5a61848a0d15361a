#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// One pixel: 8 bits per channel, alpha not premultiplied.
struct Rgba {
    uint8_t r { 0 };
    uint8_t g { 0 };
    uint8_t b { 0 };
    uint8_t a { 0 };
    bool operator==(const Rgba&) const = default;
};

// A picture, shared as std::shared_ptr<Image>. Its size is in points; `scale` is the number of
// pixels per point (2 for a picture drawn for the phone's screen). The pixels are RGBA, 8 bits
// per channel, alpha not premultiplied, rows top to bottom without padding; there are
// size × scale of them in each direction, rounded.
//
// A picture never changes once made: every operation answers a new one, so one picture can be
// shared by the image cache and any number of views, from any thread.
class Image {
public:
    // What `named` answers for a name without a file: a plain light-grey picture of this size.
    static constexpr Size PlaceholderSize { 20, 20 };
    static constexpr Rgba PlaceholderColor { 221, 221, 221, 255 };
    // Decoding refuses pictures larger than this (a broken or hostile header must not make us
    // allocate gigabytes), and so does every operation that makes a picture.
    static constexpr int MaxPixelSide = 16384;
    static constexpr int64_t MaxPixelCount = 40'000'000;

    // A transparent picture of the size.
    explicit Image(Size size, double scale = 1.0);
    // A picture of these pixels (`pixels` padded with transparent pixels or cut to
    // width × height × 4 bytes); its size is the pixel size divided by the scale.
    Image(int pixelWidth, int pixelHeight, std::vector<uint8_t> pixels, double scale = 1.0);
    virtual ~Image() = default;
    Image(const Image&) = default;
    Image(Image&&) = default;
    Image& operator=(const Image&) = default;
    Image& operator=(Image&&) = default;

    Size size() const { return m_size; }
    double scale() const { return m_scale; }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    // Names the pixels: pictures with the same serial have the same pixels (a copy keeps it,
    // every new picture gets its own), so what is made from them can be kept under it.
    uint64_t serial() const { return m_serial; }
    // Transparent outside the picture.
    Rgba pixelAt(int x, int y) const;

    // Set on a copy by `resizable`: drawn into a larger or smaller rectangle, the corners keep
    // their size, the edges stretch along their side and the middle in both directions.
    const EdgeInsets& capInsets() const { return m_capInsets; }
    bool isResizable() const { return m_resizable; }

    // A JPEG or PNG file's picture, told apart by its first bytes; null for anything else, a
    // broken or truncated file, or one larger than the limits above.
    static std::shared_ptr<Image> decode(std::string_view bytes, double scale = 1.0);
    static std::shared_ptr<Image> fromFile(const std::filesystem::path& path, double scale = 1.0);
    // A picture of the program's resources/images, else of the pictures the build draws
    // (tools/artwork): "<name>@2x.png" (scale 2), else "<name>.png", else "<name>.jpg". A name
    // ending in ".png" is looked for as "<name without .png>@2x.png", then as it is; one ending
    // in ".jpg" as it is. A name with no readable file gives a PlaceholderSize picture of
    // PlaceholderColor, so that every screen builds and draws, and is kept in `missingNames`.
    // The same name answers the same object; a large picture (a full screen's) only while it is
    // in use, and read again after that.
    static std::shared_ptr<Image> named(std::string_view name);
    // The names `named` found no picture for in this process, in the order first asked.
    static std::vector<std::string> missingNames();
    // Lets go of the larger named pictures kept only because they were asked for recently; those
    // still in use stay the answer to their names, and icons stay for the process. For a memory
    // warning.
    static void purgeUnusedNamed();
    // The bytes of the named pictures held now (kept by `named` or still shown) that `counted`
    // does not hold yet; they are added to it. For the memory figures.
    static uint64_t namedPixelBytes(std::set<const Image*>& counted);
    // The pixel bytes of every picture alive in the process now, wherever it is held.
    static uint64_t liveBytes();

    // The file's bytes, or empty when the picture has no pixels or the encoder fails. JPEG has no
    // alpha: the colour of each pixel is kept and its alpha dropped. `quality` from 0 to 1.
    std::string jpegData(double quality) const;
    std::string pngData() const;

    // A picture of the size filled with the colour.
    static std::shared_ptr<Image> filled(Color color, Size size, double scale = 1.0);
    // This picture drawn into a new one of `size` (points, at `scale`), stretched to fill it.
    std::shared_ptr<Image> resized(Size size, double scale = 1.0) const;
    // The pixels inside the rectangle (pixel coordinates, widened to whole pixels), clipped to
    // the picture, at this picture's scale; null when no pixel of the picture is inside, and for
    // a rectangle with a NaN or infinite value.
    std::shared_ptr<Image> cropped(Rect pixelRect) const;
    // A copy that stretches between caps (in points) when drawn; see capInsets.
    std::shared_ptr<Image> resizable(EdgeInsets capInsets) const;
    // A box filter of `side` × `side` pixels (made odd by setting its lowest bit, so 0 gives 1
    // and 20 gives 21) run `passes` times; pixels beyond the border repeat the edge.
    std::shared_ptr<Image> boxBlurred(int side, int passes = 3) const;

private:
    friend class ImageSurface;
    static uint64_t nextSerial();

    // Adds a picture's pixel bytes to liveBytes while it lives; copies add theirs, a picture
    // moved from gives its bytes to the one it moved to.
    class LiveBytes {
    public:
        LiveBytes() = default;
        ~LiveBytes();
        LiveBytes(const LiveBytes& other);
        LiveBytes(LiveBytes&& other) noexcept;
        LiveBytes& operator=(const LiveBytes& other);
        LiveBytes& operator=(LiveBytes&& other) noexcept;
        void set(uint64_t bytes);

    private:
        uint64_t m_bytes { 0 };
    };

    Size m_size;
    double m_scale;
    int m_pixelWidth { 0 };
    int m_pixelHeight { 0 };
    std::vector<uint8_t> m_pixels;
    uint64_t m_serial { nextSerial() };
    EdgeInsets m_capInsets;
    bool m_resizable { false };
    LiveBytes m_live;
};

}
