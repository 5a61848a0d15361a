#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
}

// The article's video row: the video's still picture with a play button over it. The owner
// connects the button; the cell's own action does nothing.
class VideoCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "VideoCell";

    VideoCell();

    // Where the inline player sits in the table, from the video row's rectangle: 300 × 228,
    // 10 pt in from the row's left and top. The still picture takes the same place in the row.
    static ui::Rect playerRect(ui::Rect row) { return { 10, row.minY() + 10, 300, 228 }; }

    std::shared_ptr<ui::ImageView> imgview;
    std::shared_ptr<ui::Button> playbutton;
};
