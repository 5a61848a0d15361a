#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

namespace ui {
class Label;
}

// A county row of the picker: the name over a thin separator.
class ChooseAreaRightTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RightCell";
    ChooseAreaRightTableViewCell();
    void setShowType(bool marked);
    void setHighlighted(bool highlighted, bool animated = false) override;
    // The bold, centred, clear name label of both kinds of picker rows.
    static std::shared_ptr<ui::Label> makeItemLabel(ui::Rect frame, double size);

    std::shared_ptr<ui::Label> itemLabel;
    std::shared_ptr<ui::View> separator;
};
