/*
 * Draws one timeline item as a bordered card with a time box, a title, an abstract and up to three
 * pictures, beside a line with a dot. The constructor makes the views and fixes whatever depends
 * on the style; fill then sets texts, frames and pictures for each item from the computed row. A
 * reused cell therefore keeps the colours of the style it was made with, while the item's content
 * is replaced.
 */
#include "News/Lists/MessageTreeTableViewCell.h"

#include "Model/Entity/NewsUnit.h"
#include "News/Lists/NewsCellParts.h"
#include "News/Lists/NewsRowLayout.h"
#include "platform/ui/Screen.h"

using NewsCellParts::grey;

ui::Color MessageTreeTableViewCell::styleColor(int style)
{
    // Every style but 4 gets the red here; the constructor applies the result only for styles 3
    // and 4.
    return style == 4 ? ui::Color::fromRGB255(9, 66, 136) : ui::Color::fromRGB255(230, 80, 70);
}

MessageTreeTableViewCell::MessageTreeTableViewCell(std::string reuseIdentifier, int style)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setFrame({ 0, 0, ui::Screen::main().bounds().width(), 100 });
    bool coloured = style == 3 || style == 4;
    auto colour = styleColor(style);
    bgView = std::make_shared<ui::View>();
    bgView->setBackgroundColor(ui::Color::whiteColor());
    bgView->layer().setCornerRadius(10);
    // Clipping makes the rounded corners cut off whatever is placed inside the card as well.
    bgView->setClipsToBounds(true);
    bgView->layer().setBorderWidth(1);
    timeView = std::make_shared<ui::View>();
    timeView->setBackgroundColor(ui::Color::whiteColor());
    timeLabel = NewsCellParts::label(ui::Font::boldSystemFont(16), ui::Color::blackColor());
    timeLabel->setTextAlignment(ui::TextAlignment::Center);
    timeView->addSubview(timeLabel);
    leftView = std::make_shared<ui::View>();
    leftView->setBackgroundColor(ui::Color::whiteColor());
    leftLineView = std::make_shared<ui::View>();
    leftView->addSubview(leftLineView);
    dotView = NewsCellParts::picture(style == 4 ? "newstree_dot_blue" : "newstree_dot");
    // An 8-point dot at 16, 19 has its centre at 20, 23 within the left strip.
    dotView->setFrame({ 16, 19, 8, 8 });
    leftView->addSubview(dotView);
    if (coloured) {
        bgView->layer().setBorderColor(colour);
        timeLabel->setTextColor(colour);
        leftLineView->setBackgroundColor(colour);
    }
    titleLabel = NewsCellParts::label(ui::Font::boldSystemFont(17), ui::Color::fromRGB255(52, 52, 52), 0);
    descLabel = NewsCellParts::label(ui::Font::systemFont(13), grey(122), 2);
    pic1ImageView = NewsCellParts::picture("news_default");
    pic2ImageView = NewsCellParts::picture("news_default");
    pic3ImageView = NewsCellParts::picture("news_default");
    // The card goes in first so that the time box, texts and pictures added after it are drawn
    // over it.
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { bgView, timeView, leftView, titleLabel, descLabel,
             pic1ImageView, pic2ImageView, pic3ImageView })
        contentView()->addSubview(view);
}

void MessageTreeTableViewCell::fill(const NewsUnit& item, bool read)
{
    auto row = NewsRowLayout::timelineRow(item, ui::Screen::main().bounds().width());
    timeView->setFrame(row.timeView);
    timeLabel->setFrame(row.timeLabel);
    timeLabel->setText(row.time);
    titleLabel->setFrame(row.title);
    titleLabel->setText(item.title);
    descLabel->setFrame(row.abstract);
    // An abstract that is not shown is emptied, or a reused cell would keep the previous item's
    // text.
    descLabel->setText(row.showsAbstract ? item.abstract : std::string());
    const std::shared_ptr<ui::ImageView> pictures[] = { pic1ImageView, pic2ImageView, pic3ImageView };
    for (size_t i = 0; i < 3; ++i) {
        // With two pictures in the row, slots 0 and 1 are shown and loaded and slot 2 is hidden.
        // The row must not list more pictures than the item has, since the same index reads both.
        pictures[i]->setHidden(i >= row.pictures.size());
        if (i < row.pictures.size()) {
            pictures[i]->setFrame(row.pictures[i]);
            NewsCellParts::loadPicture(pictures[i], item.pics[i], "news_default");
        }
    }
    leftView->setFrame(row.leftView);
    // The line is a child of the left strip, so its frame is in the strip's coordinates, not the
    // cell's.
    leftLineView->setFrame(row.leftLine);
    bgView->setFrame(row.card);
    sethasReaded(read);
}

void MessageTreeTableViewCell::sethasReaded(bool read)
{
    titleLabel->setTextColor(NewsCellParts::titleColor(read));
}

void MessageTreeTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    // The opaque card covers the cell's own background, so the highlight has to be painted on the
    // card itself.
    bgView->setBackgroundColor(highlighted ? grey(240) : ui::Color::whiteColor());
}
