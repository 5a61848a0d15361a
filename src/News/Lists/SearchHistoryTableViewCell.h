#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// One row of the search history: the query, and a line the panel places.
class SearchHistoryTableViewCell : public ui::TableViewCell {
public:
    explicit SearchHistoryTableViewCell(std::string reuseIdentifier);

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::View> lineView;

    // Light grey while highlighted, white otherwise.
    void setHighlighted(bool highlighted, bool animated = false) override;
};
