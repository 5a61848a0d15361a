#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class NewsUnit;
namespace ui { class ImageView; class Label; }

// An item of a day-grouped timeline: a card under a time box, hung on a coloured line down the
// left edge with a dot at each item. The channel's style gives the colour: red for 3, blue for 4.
class MessageTreeTableViewCell : public ui::TableViewCell {
public:
    MessageTreeTableViewCell(std::string reuseIdentifier, int style);
    static ui::Color styleColor(int style);

    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::View> leftView;
    std::shared_ptr<ui::View> leftLineView;
    std::shared_ptr<ui::ImageView> dotView;
    std::shared_ptr<ui::View> timeView;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> descLabel;
    std::shared_ptr<ui::ImageView> pic1ImageView, pic2ImageView, pic3ImageView;

    // Resets every view from the item (NewsRowLayout::timelineRow).
    void fill(const NewsUnit& item, bool read);
    void sethasReaded(bool read);
    void setHighlighted(bool highlighted, bool animated = false) override;
};
