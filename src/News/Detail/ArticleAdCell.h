#pragma once

#include "News/Detail/ArticleLayout.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

namespace ui {
class ImageView;
}

// The advertisement under an article: its picture, loaded without a placeholder.
class ArticleAdCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "CellAd";

    ArticleAdCell();

    std::shared_ptr<ui::ImageView> picture;

    void apply(const ArticleLayout::AdRow& row);
};
