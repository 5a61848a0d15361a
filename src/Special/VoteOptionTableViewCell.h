#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// An option of a poll that can still be chosen: its text on a rounded, bordered band, which
// the caller recolours when the option is chosen.
class VoteOptionTableViewCell : public ui::TableViewCell {
public:
    VoteOptionTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::Label> itemLabel; // inside bgView

    void layoutSubviews() override;
};
