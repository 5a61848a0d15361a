#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
}

// Hears the taps on a tile of the composer's picture strip, each with the tile's index.
class PostSelectImageDelegate {
public:
    virtual ~PostSelectImageDelegate() = default;
    virtual void deleteAction(int index) = 0;
    virtual void browseAction(int index) = 0;
};

// A 90 × 90 tile of the picture strip: a photo with its delete badge (type 0) or the add tile
// (type 1). A tap on the tile browses, a tap on the badge's button deletes.
class PostSelectImageView : public ui::View {
public:
    explicit PostSelectImageView(ui::Rect frame);

    // Shows the delete badge for a photo and hides it for the add tile; set type and index first.
    void setShowAction();

    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::ImageView> deleteImageView;
    std::shared_ptr<ui::Button> deleteButton;
    int index { 0 };
    int type { 0 }; // 0 photo, 1 add tile
    std::weak_ptr<PostSelectImageDelegate> delegate;
};
