/*
 * Shows the two sides of a poll and turns a tap into a call with the poll's id and the side. The
 * constructor creates the views with fixed colours; apply then fills them from a precomputed row,
 * including the bar frames, so no share is calculated here. The tap actions are rebound on each
 * apply.
 */
#include "News/Detail/VotePkCell.h"

#include "News/Detail/ArticleCellParts.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <utility>

using namespace ArticleCellParts;

VotePkCell::VotePkCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier)
{
    plain(*this);
    const double W = ui::Screen::main().bounds().width();
    leftName = label({ 20, 0, 100, 25 }, 15, kDarkText);
    // Starts at W - 120 and is 100 wide, so it ends 20 short of the right edge, mirroring the left
    // name.
    rightName = label({ W - 120, 0, 100, 25 }, 15, kDarkText);
    rightName->setTextAlignment(ui::TextAlignment::Right);
    leftButton = std::make_shared<ui::Button>(ui::Rect { 15, 30, 44, 44 });
    rightButton = std::make_shared<ui::Button>(ui::Rect { 261, 30, 44, 44 });
    // The bars and share labels start without a frame, because their geometry depends on the votes
    // and arrives with apply.
    leftBar = std::make_shared<ui::View>(ui::Rect {});
    leftBar->setBackgroundColor(kRed);
    rightBar = std::make_shared<ui::View>(ui::Rect {});
    rightBar->setBackgroundColor(kBlue);
    leftShare = label({}, 13, kRed);
    rightShare = label({}, 13, kBlue);
    for (const auto& view : std::vector<std::shared_ptr<ui::View>> { leftName, rightName, leftButton, rightButton, leftBar,
             leftShare, rightBar, rightShare })
        contentView()->addSubview(view);
}

void VotePkCell::apply(const ArticleVoteLayout::PkRow& row)
{
    leftName->setText(row.leftName);
    rightName->setText(row.rightName);
    leftButton->setTag(row.leftTag);
    rightButton->setTag(row.rightTag);
    leftButton->setImage(ui::Image::named(row.leftImage));
    rightButton->setImage(ui::Image::named(row.rightImage));
    leftBar->setFrame(row.bars.left.bar);
    rightBar->setFrame(row.bars.right.bar);
    leftShare->setFrame(row.bars.left.label);
    leftShare->setText(row.bars.left.text);
    rightShare->setFrame(row.bars.right.label);
    rightShare->setText(row.bars.right.text);
    // The buttons may outlive the cell: their actions hold what they need.
    // A reused cell binds them again to the poll it shows now.
    for (const auto& [button, right] : { std::pair { leftButton, false }, std::pair { rightButton, true } }) {
        // The old action goes first, so a reused cell does not also report its former poll. The
        // new one copies onChoose, so a callback set later takes effect at the next apply.
        button->removeTarget(this);
        if (row.sends && onChoose)
            button->addTarget(this, ui::ControlEvent::TouchUpInside, [choose = onChoose, poll = row.poll, right] { choose(poll, right); });
    }
}
