/*
 * Shows a short comment with a head picture, the author's name and the text beside a quote mark,
 * on a bordered card. Filling the cell stores the measured text height and asks for layout; the
 * layout pass then applies that height and fits the card to the cell's current size.
 */
#include "News/Lists/MiniCommentCell.h"

#include "Model/Entity/NewsUnit.h"
#include "News/Lists/NewsCellParts.h"
#include "News/Lists/NewsRowLayout.h"
#include "platform/ui/Screen.h"

using NewsCellParts::grey;

MiniCommentCell::MiniCommentCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    double width = ui::Screen::main().bounds().width();
    setFrame({ 0, 0, width, 100 });
    setBackgroundColor(grey(244));
    card = std::make_shared<ui::View>();
    card->setBackgroundColor(ui::Color::whiteColor());
    card->layer().setBorderWidth(0.5);
    card->layer().setBorderColor(grey(182));
    headImageView = NewsCellParts::picture("mini_head");
    headImageView->setFrame({ 15, 15, 30, 30 });
    // Half of the 30-point side, which turns the square picture into a circle.
    headImageView->layer().setCornerRadius(15);
    headImageView->setClipsToBounds(true);
    headImageView->layer().setBorderWidth(0.5);
    headImageView->layer().setBorderColor(grey(182));
    nickNameLabel = NewsCellParts::label(ui::Font::boldSystemFont(14), grey(90));
    // The 70 is the left edge at 55 plus a right margin of 15: on a 320-point screen the name is
    // 250 wide and ends at 305.
    nickNameLabel->setFrame({ 55, 15, width - 70, 20 });
    content = NewsCellParts::label(ui::Font::systemFont(17), grey(48), 0);
    content->setFrame({ 30, 40, 270, 20 });
    header = NewsCellParts::picture("quotes");
    header->setFrame({ 15, 44, 14, 12 });
    addSubview(card);
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { headImageView, nickNameLabel, header, content })
        contentView()->addSubview(view);
}

void MiniCommentCell::fill(const NewsUnit& item)
{
    content->setText(item.abstract);
    nickNameLabel->setText(item.author);
    contentHeight = NewsRowLayout::miniCommentRow(item.abstract).contentHeight;
    // Needed because a reused cell may keep its size, and the new text height takes effect only in
    // layout.
    setNeedsLayout();
}

void MiniCommentCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    auto bounds = this->bounds();
    // A margin of 7 on each side: a cell of 320 by 100 gets a card of 306 by 86.
    card->setFrame({ 7, 7, bounds.width() - 14, bounds.height() - 14 });
    auto frame = content->frame();
    content->setFrame({ frame.minX(), frame.minY(), frame.width(), contentHeight });
}
