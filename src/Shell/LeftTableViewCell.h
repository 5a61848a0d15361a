#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
}

// A row of the left drawer's menu: title, a right-hand text, the arrow, a switch button and a
// bottom line; which of them show is the drawer's choice per row.
class LeftTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CellIdEsview";

    LeftTableViewCell();
    void setHighlighted(bool highlighted, bool animated = false) override;

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> descLabel;
    std::shared_ptr<ui::ImageView> moreImageView;
    std::shared_ptr<ui::Button> actionButton;
    std::shared_ptr<ui::View> lineView;
};
