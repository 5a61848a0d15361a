#pragma once

#include "News/Detail/ArticleVoteLayout.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// The row above an article's poll: a line with the rounded "投票" badge over it above the first
// poll, nothing above the others.
class VoteHeaderCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "CellVoteHeader";

    VoteHeaderCell();

    void apply(const ArticleVoteLayout::HeaderRow& row);

private:
    std::shared_ptr<ui::View> m_line;
    std::shared_ptr<ui::View> m_badge;
};
