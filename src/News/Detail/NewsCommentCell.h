#pragma once

#include "News/Detail/CommentRule.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

class NewsCommentUnit;
namespace ui {
class Button;
class Label;
}

// One comment: author, time, like counter, the text folded after 50 characters with "查看全部",
// and the comment it quotes in a grey box. Every frame comes from CommentRule::commentRow; the
// fold flags live on the comment, so a reused cell never keeps another comment's state.
//
// The list sets `newsCommentUnit` and `isLogin`, wires `zanButton` (and `preCommentButton` when
// the box should act), then calls reloadShowContentAction.
class NewsCommentCell : public ui::TableViewCell {
public:
    explicit NewsCommentCell(std::string reuseIdentifier);

    std::shared_ptr<NewsCommentUnit> newsCommentUnit;
    bool isLogin { false };

    std::shared_ptr<ui::Label> nameLabel, timeLabel, zanLabel, contentLabel, moreLabel, preCommentLabel;
    std::shared_ptr<ui::Button> zanButton, preCommentButton;
    std::shared_ptr<ui::View> preCommentView, lineView;

    void reloadShowContentAction();
    // Lays the cell out from `row`, made for `newsCommentUnit` (the comment page's row has no box
    // over its floors).
    void showRow(const CommentRule::CommentRow& row);
};

// One comment of a quoted chain (a floor) under a comment on the comment page.
class PrecommentTableViewCell : public ui::TableViewCell {
public:
    explicit PrecommentTableViewCell(std::string reuseIdentifier);

    std::shared_ptr<ui::Button> blankButton, nameButton, fullButton, moreButton;
    std::shared_ptr<ui::View> whiteBgView, lineView;
    std::shared_ptr<ui::Label> nameLabel, floorUnitLabel, floorLabel, contentLabel;

    // Floor `row` (1 ...) under `comment` in `section`; the tags of the two buttons are set here,
    // their actions by the page.
    void fill(const NewsCommentUnit& comment, size_t row, int section);
    void setHighlighted(bool highlighted, bool animated = false) override;
};
