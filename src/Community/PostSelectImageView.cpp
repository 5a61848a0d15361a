/*
 * A 90 × 90 picture tile that reports taps on the picture and on its delete corner, by index, to a
 * weakly held delegate.
 */
#include "Community/PostSelectImageView.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

// The button, x 60 to 95 and y 0 to 30, surrounds the 20-pt icon at (68, 2), so the corner is
// easier to hit.
PostSelectImageView::PostSelectImageView(ui::Rect frame)
    : ui::View(frame)
    , imageView(std::make_shared<ui::ImageView>(ui::Rect { 0, 0, 90, 90 }))
    , deleteImageView(std::make_shared<ui::ImageView>(ui::Rect { 68, 2, 20, 20 }))
    , deleteButton(std::make_shared<ui::Button>(ui::Rect { 60, 0, 35, 30 }))
{
    imageView->setClipsToBounds(true);
    addSubview(imageView);
    deleteImageView->setImage(ui::Image::named("common_icon_delete"));
    addSubview(deleteImageView);
    deleteButton->addTarget(this, ui::ControlEvent::TouchUpInside, [this] {
        // The index is read at the tap, so a tile renumbered later reports its new number.
        if (auto target = delegate.lock())
            target->deleteAction(index);
    });
    addSubview(deleteButton);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(this, [this](ui::GestureRecognizer&) {
        if (auto target = delegate.lock())
            target->browseAction(index);
    });
    addGestureRecognizer(tap);
}

// Must be called again after type changes; only type 0 shows the delete corner.
void PostSelectImageView::setShowAction()
{
    deleteImageView->setHidden(type != 0);
    deleteButton->setHidden(type != 0);
}
