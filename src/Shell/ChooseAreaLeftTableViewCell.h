#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
}

// A city row of the picker: the name, a white ground and a red bar at the left edge when marked,
// and the located city's mark.
class ChooseAreaLeftTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "LeftCell";
    ChooseAreaLeftTableViewCell();
    void setShowType(bool marked);
    void setHighlighted(bool highlighted, bool animated = false) override;

    std::shared_ptr<ui::View> chooseBgView;
    std::shared_ptr<ui::View> chooseView;
    std::shared_ptr<ui::ImageView> locationImageView;
    std::shared_ptr<ui::Label> itemLabel;
};
