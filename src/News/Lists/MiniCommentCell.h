#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class NewsUnit;
namespace ui { class ImageView; class Label; }

// The comment-style row: a round head picture, the author, and the abstract as a quoted remark
// on a card inset 7 pt in the row.
class MiniCommentCell : public ui::TableViewCell {
public:
    explicit MiniCommentCell(std::string reuseIdentifier = "CellMINI");

    std::shared_ptr<ui::ImageView> headImageView;
    std::shared_ptr<ui::Label> nickNameLabel;
    std::shared_ptr<ui::Label> content;
    std::shared_ptr<ui::ImageView> header;
    std::shared_ptr<ui::View> card;
    double contentHeight { 0 };

    // The abstract, the author and the heights (NewsRowLayout::miniCommentRow).
    void fill(const NewsUnit& item);
    void layoutSubviews() override;
};
