#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// An option of a poll with its share of the votes: its text, a bar and the percentage. The
// caller colours the bar and the percentage.
class VoteResultTableViewCell : public ui::TableViewCell {
public:
    VoteResultTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    std::shared_ptr<ui::Label> itemLabel;
    std::shared_ptr<ui::View> progressView;
    std::shared_ptr<ui::Label> progressLabel;

    // `ratio` 0..1: the bar 100 × ratio wide and "%.0f%%" of it beside the bar.
    void showProgress(float ratio);
    // "%.0f%%" of a ratio 0..1: 0.75 is "75%".
    static std::string percentText(double ratio);

    void layoutSubviews() override;
};
