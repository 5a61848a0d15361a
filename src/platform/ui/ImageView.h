#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {

// Shows an image. Takes no touches unless told to.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(Rect frame);
    // As large as the image.
    explicit ImageView(std::shared_ptr<Image> image);

    const std::shared_ptr<Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<Image> image);
    // The image shown now.
    const std::shared_ptr<Image>& currentImage() const;

    Size sizeThatFits(Size size) const override;
    // The current image placed in the bounds by the content mode.
    void draw(Painter& painter) override;

    // Runs `restore` once, the next time the view is put in a window or drawn where it shows (a
    // picture given back while the view was off screen is made again before it is seen, also in
    // a picture of its screen drawn off screen); a later call replaces it, null clears it.
    void setRestoreWhenShown(std::function<void()> restore) { m_restoreWhenShown = std::move(restore); }

protected:
    void didMoveToWindow() override;

private:
    std::shared_ptr<Image> m_image;
    std::function<void()> m_restoreWhenShown;
};

}
