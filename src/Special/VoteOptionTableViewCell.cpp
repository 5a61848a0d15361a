/*
 * Builds a table row with one label inside a bordered band and fits both to the row's width at
 * each layout.
 */
#include "Special/VoteOptionTableViewCell.h"

#include "platform/gfx/Font.h"
#include "platform/ui/Label.h"

VoteOptionTableViewCell::VoteOptionTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    bgView = std::make_shared<ui::View>(ui::Rect {});
    bgView->setBackgroundColor(ui::Color::whiteColor());
    bgView->layer().setCornerRadius(5);
    bgView->setClipsToBounds(true);
    bgView->layer().setBorderWidth(1);
    bgView->layer().setBorderColor(ui::Color::fromRGB255(226, 226, 226));
    itemLabel = std::make_shared<ui::Label>(ui::Rect {});
    itemLabel->setFont(ui::Font::systemFont(15));
    itemLabel->setTextColor(ui::Color::fromRGB255(77, 77, 77));
    itemLabel->setBackgroundColor(ui::Color::clearColor());
    bgView->addSubview(itemLabel);
    contentView()->addSubview(bgView);
}

void VoteOptionTableViewCell::layoutSubviews()
{
    // Both views are created with empty frames and get their size here. The label is placed in the
    // band's coordinates: a row 320 wide gives a band of 290 and a label of 270, which leaves 10
    // on either side.
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().width();
    bgView->setFrame({ 15, 10, width - 30, 38 });
    itemLabel->setFrame({ 10, 10, width - 50, 18 });
}
