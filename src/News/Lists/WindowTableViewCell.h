#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class ColorLabel;
class NewsUnit;
namespace ui { class ImageView; class Label; }

// The big-picture row: a white card with a picture across it, the title under the picture and a
// line of counts, or a tag and the time for a topic.
class WindowTableViewCell : public ui::TableViewCell {
public:
    explicit WindowTableViewCell(std::string reuseIdentifier = "CellWindow");

    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::ImageView> bigImageView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ColorLabel> colorLabel;
    std::shared_ptr<ui::ImageView> timeImageView;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::ImageView> cmtImageView;
    std::shared_ptr<ui::Label> cmtLabel;
    std::shared_ptr<ui::ImageView> goodImageView;
    std::shared_ptr<ui::Label> goodLabel;
    std::shared_ptr<ui::Label> tagLabel;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<NewsUnit> showEntity;

    // Lays the card out from showEntity (NewsRowLayout::bigPictureRow).
    void resetViewLoadAction(bool tagMode);
    void sethasReaded(bool read);
    void setHighlighted(bool highlighted, bool animated = false) override;
};
