#pragma once

#include "News/Detail/ArticleVoteLayout.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <vector>

namespace ui {
class Label;
}

// A poll's title row: the title, the date and state, the kind tag at the right; the total under
// the tag for a "vote" poll, the red and blue banners of the two sides with "VS" for a "pk" poll.
class VoteTitleCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "CellVoteTitle";

    VoteTitleCell();

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> stateLabel;
    std::shared_ptr<ui::Label> kindLabel;
    std::shared_ptr<ui::Label> totalLabel;

    void apply(const ArticleVoteLayout::TitleRow& row);

private:
    std::vector<std::shared_ptr<ui::View>> m_sides; // the banners and "VS"
};
