#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class ColorLabel;
class NewsUnit;
namespace ui { class ImageView; class Label; }

// The multi-picture row: the title, up to three pictures side by side, then comment, like and
// time marks.
class MutilPicTableViewCell : public ui::TableViewCell {
public:
    explicit MutilPicTableViewCell(std::string reuseIdentifier = "CellMP");

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ColorLabel> colorLabel;
    std::shared_ptr<ui::ImageView> pic1ImageView, pic2ImageView, pic3ImageView;
    std::shared_ptr<ui::ImageView> cmtImageView, goodImageView, timeImageView;
    std::shared_ptr<ui::Label> cmtLabel, goodLabel, timeLabel;
    std::shared_ptr<ui::Label> tagLabel;
    std::shared_ptr<ui::View> lineView;

    // Resets every view from the item (NewsRowLayout::multiPictureRow).
    void fill(const NewsUnit& item, bool fromSearch, const std::string& query, bool read);
    void sethasReaded(bool read);
    void setHighlighted(bool highlighted, bool animated = false) override;
};
