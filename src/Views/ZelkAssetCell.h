#pragma once

#include "Views/ZelkAssetCellDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"

#include <array>
#include <cstdint>
#include <memory>

// One row of the multi-photo picker's grid: three square thumbnails, each with a tick in its top
// right corner and a white veil while its picture is chosen. A tap on a thumbnail flips its
// picture, unless that would choose more than the limit (then a notice says so).
class ZelkAssetCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "Cell";
    static constexpr size_t slotCount = 3;

    // The row's geometry for a grid `width` wide: square slots of side (width − 16) / 3, 4
    // points apart and from the edges.
    static double slotSide(double width) { return (width - 16) / 3; }
    static double rowHeight(double width) { return slotSide(width) + 4; }
    static ui::Rect slotFrame(double width, size_t slot);

    // Builds the three slots for a grid `width` wide.
    static std::shared_ptr<ZelkAssetCell> initWithStyle_reuseIdentifier(double width);
    explicit ZelkAssetCell(double width); // use initWithStyle_reuseIdentifier

    struct Slot {
        std::shared_ptr<ui::Button> imageViewButton; // the thumbnail, as its background image
        std::shared_ptr<ui::View> overView; // the veil
        std::shared_ptr<ui::ImageView> statusImageView; // the tick
        std::shared_ptr<ImageEntity> entity; // none for an empty slot
    };
    std::array<Slot, slotCount> slots;
    std::weak_ptr<ZelkAssetCellDelegate> delegate;
    int64_t selectImageCount { 0 }; // how many pictures were chosen when the row was filled
    int64_t mostCount { 0 }; // the limit

    // Redraws the slots from their pictures: empty ones hidden.
    void resetContentAction();
    // A tap on the slot's thumbnail.
    void imageViewButtonClicked(size_t slot);

private:
    void build(double width);
};
