#pragma once

#include "platform/gfx/Image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace base {
class BackgroundQueue;
}

namespace ui {

// A picture's size in pixels.
struct PixelSize {
    int width { 0 };
    int height { 0 };
    bool operator==(const PixelSize&) const = default;
};

// How a picture goes into a box of pixels: stretched to the box, fitted inside it with its
// shape kept, or covering it with its shape kept (the part outside is drawn clipped).
enum class PixelFit { Stretch, Fit, Cover };

// The pixel size a JPEG or PNG file's header gives, without decoding the picture; nothing for
// any other bytes.
std::optional<PixelSize> imagePixelSize(std::string_view bytes);

// The size a picture of `picture` pixels takes in `box` by `fit`, never larger than the picture
// (a small picture is not blown up), at least one pixel each way.
PixelSize pixelSizeInBox(PixelSize picture, PixelSize box, PixelFit fit);

// The picture decoded at the size it is shown, at most: a JPEG is decoded scaled down by the
// decoder (by 1/2, 1/4 or 1/8, to the smallest size that still covers the target) and then
// scaled once to the target; a PNG is decoded whole and scaled once. A picture already within
// the target is decoded as it is. Null as Image::decode; `scale` as there.
std::shared_ptr<Image> decodeImageForBox(std::string_view bytes, PixelSize box, PixelFit fit, double scale = 1.0);
std::shared_ptr<Image> imageFromFileForBox(const std::filesystem::path& path, PixelSize box, PixelFit fit, double scale = 1.0);

// How a JPEG is brought to a size past the decoder's own scales: a row at a time into the picture,
// each decoded row averaged into the pixels it covers (what the app does), or through a decoded
// copy of four bytes a pixel that Cairo scales (what the app does for the colour spaces the rows do
// not take; the figures' control).
enum class JpegScaling { RowByRow, DecodedCopy };
// The JPEG decoded at exactly `target` pixels (decodeImageForBox's way for a JPEG); null for a file
// that does not decode or is past the limits.
std::shared_ptr<Image> decodeJpegAtSize(std::string_view bytes, PixelSize target, double scale = 1.0,
    JpegScaling scaling = JpegScaling::RowByRow);

// A picture for a view of `box` pixels: decoded as decodeImageForBox, with its size in points
// kept as the whole picture's at scale 1, so that layouts that read its size or shape see the
// same picture with fewer pixels.
std::shared_ptr<Image> decodeImageForView(std::string_view bytes, PixelSize box, PixelFit fit);

// The middle square of the picture's file, `side` pixels wide, decoded at that size (a library
// thumbnail); null when the file does not decode.
std::shared_ptr<Image> squareThumbnailFromFile(const std::filesystem::path& path, int side, double scale = 1.0);

// The process's one thread for decoding pictures off the main loop (stored and downloaded ones),
// so that a screenful of them arriving together does not hold it.
base::BackgroundQueue& pictureDecodingQueue();

// Pictures decoded on the calling thread so far, whole or scaled (Image::decode and the
// functions above): tests see with it that a thread decoded nothing.
uint64_t imageDecodesOnThisThread();
// Pictures decoded in the process so far, on any thread.
uint64_t imageDecodes();
// Counted by every decoder.
void countImageDecode();

}
