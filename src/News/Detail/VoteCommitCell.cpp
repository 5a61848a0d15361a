#include "News/Detail/VoteCommitCell.h"

#include "News/Detail/ArticleCellParts.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

VoteCommitCell::VoteCommitCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier)
{
    ArticleCellParts::plain(*this);
    commitButton = std::make_shared<ui::Button>(ui::Rect { 15, 10, ui::Screen::main().bounds().width() - 30, 36 });
    commitButton->setClipsToBounds(true);
    commitButton->layer().setCornerRadius(5);
    commitButton->setBackgroundColor(ui::Color::fromRGB255(57, 173, 230));
    commitButton->setFont(ui::Font::systemFont(17));
    commitButton->setTitleColor(ui::Color::whiteColor());
    commitButton->setTitle("提交");
    contentView()->addSubview(commitButton);
}

void VoteCommitCell::apply(const ArticleVoteLayout::CommitRow& row)
{
    commitButton->setTag(row.tag);
    // The button may outlive the cell: its action holds what it needs. A reused cell binds it
    // again to the poll it shows now.
    commitButton->removeTarget(this);
    if (onCommit)
        commitButton->addTarget(this, ui::ControlEvent::TouchUpInside, [commit = onCommit, poll = row.poll] { commit(poll); });
}
