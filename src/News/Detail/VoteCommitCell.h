#pragma once

#include "News/Detail/ArticleVoteLayout.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>

namespace ui {
class Button;
}

// A poll's "提交" row: a blue rounded button across the row.
class VoteCommitCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "cellVoteCommit";

    VoteCommitCell();

    std::shared_ptr<ui::Button> commitButton;
    // The button was tapped; it carries the row's poll. Set before apply.
    std::function<void(int64_t poll)> onCommit;

    void apply(const ArticleVoteLayout::CommitRow& row);
};
