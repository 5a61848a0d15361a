/*
 * Places a picture in the view's bounds by the content mode and draws it, first running a stored
 * callback that may supply the picture again. Moving into a window and drawing in sight both take
 * that callback out of its member, so whichever comes first uses it up.
 */
#include "platform/ui/ImageView.h"

#include "platform/gfx/Painter.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// Where a picture of `size` goes in `bounds` for the content mode.
Rect placeImage(ContentMode mode, Size size, Rect bounds)
{
    // Also keeps the divisions below from dividing by zero.
    if (size.width <= 0 || size.height <= 0)
        return {};
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        double sx = bounds.width() / size.width;
        double sy = bounds.height() / size.height;
        // A 200 by 100 picture in a 100 by 100 box has ratios 0.5 and 1: fit takes 0.5 and leaves
        // bands above and below, fill takes 1 and overhangs by 50 on the left and right.
        double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        Size scaled { size.width * s, size.height * s };
        return { bounds.midX() - scaled.width / 2, bounds.midY() - scaled.height / 2, scaled.width, scaled.height };
    }
    default:
        break;
    }
    // The picture at its own size, against an edge or corner, else centred.
    double x = bounds.midX() - size.width / 2;
    double y = bounds.midY() - size.height / 2;
    if (mode == ContentMode::Left || mode == ContentMode::TopLeft || mode == ContentMode::BottomLeft)
        x = bounds.minX();
    if (mode == ContentMode::Right || mode == ContentMode::TopRight || mode == ContentMode::BottomRight)
        x = bounds.maxX() - size.width;
    if (mode == ContentMode::Top || mode == ContentMode::TopLeft || mode == ContentMode::TopRight)
        y = bounds.minY();
    if (mode == ContentMode::Bottom || mode == ContentMode::BottomLeft || mode == ContentMode::BottomRight)
        y = bounds.maxY() - size.height;
    return { x, y, size.width, size.height };
}

}

ImageView::ImageView()
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(Rect frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

// The base is initialised before `m_image`, so the size is read before the pointer is moved away.
// A null image gives an empty frame.
ImageView::ImageView(std::shared_ptr<Image> image)
    : View(Rect({}, image ? image->size() : Size {}))
    , m_image(std::move(image))
{
    setUserInteractionEnabled(false);
}

void ImageView::didMoveToWindow()
{
    View::didMoveToWindow();
    // Without a window the callback is kept for later. It is emptied before it runs, so a new one
    // set from inside it is not lost.
    if (m_restoreWhenShown && window())
        std::exchange(m_restoreWhenShown, nullptr)();
}

void ImageView::setImage(std::shared_ptr<Image> image)
{
    m_image = std::move(image);
    setNeedsDisplay();
}

const std::shared_ptr<Image>& ImageView::currentImage() const
{
    return m_image;
}

Size ImageView::sizeThatFits(Size size) const
{
    const auto& image = currentImage();
    return image ? image->size() : size;
}

void ImageView::draw(Painter& painter)
{
    // A picture scrolled or clipped out of sight is neither drawn nor made again: a long page of
    // pictures draws only those it shows.
    const auto& shown = currentImage();
    if (painter.isClippedOut(shown ? placeImage(contentMode(), shown->size(), bounds()) : bounds()))
        return;
    if (m_restoreWhenShown)
        std::exchange(m_restoreWhenShown, nullptr)();
    // Placed afresh, as the callback may have set a picture of another size than the one tested
    // above.
    if (const auto& image = currentImage())
        painter.drawImage(*image, placeImage(contentMode(), image->size(), bounds()));
}

}
