#pragma once

#include "News/Detail/ArticleLayout.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
}

// A printed-paper article's picture row: the picture, filling its frame and clipped to it, and
// its intro under it, grey and centred.
class PaperDetailPicTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "CellPaperImg";

    PaperDetailPicTableViewCell();

    std::shared_ptr<ui::ImageView> picImageView;
    std::shared_ptr<ui::Label> introLabel;

    // Places and fills both from the row; the picture loads with the placeholder "news_detail".
    void apply(const ArticleLayout::PaperPictureRow& row);
};
