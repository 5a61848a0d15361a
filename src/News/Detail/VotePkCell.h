#pragma once

#include "News/Detail/ArticleVoteLayout.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>

namespace ui {
class Button;
class Label;
}

// The two sides of a "pk" poll: their names, a button each, and under them the red and blue
// bars with the shares of the votes.
class VotePkCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "cellPKCommit";

    VotePkCell();

    std::shared_ptr<ui::Label> leftName, rightName;
    std::shared_ptr<ui::Button> leftButton, rightButton;
    std::shared_ptr<ui::View> leftBar, rightBar;
    std::shared_ptr<ui::Label> leftShare, rightShare;
    // A side's button was tapped while the poll takes votes; it carries the row's poll. Set
    // before apply.
    std::function<void(int64_t poll, bool right)> onChoose;

    void apply(const ArticleVoteLayout::PkRow& row);
};
