/*
 * Builds a white card with a title and a picture once, in the constructor, and fill then swaps
 * only the text and the picture. The frames come from the main screen's width at construction and
 * a fixed height of 220, so a longer title does not make the cell grow.
 */
#include "News/Lists/PictureJokeCell.h"

#include "Model/Entity/NewsUnit.h"
#include "News/Lists/NewsCellParts.h"
#include "platform/ui/Screen.h"

using NewsCellParts::grey;

PictureJokeCell::PictureJokeCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    double width = ui::Screen::main().bounds().width();
    setFrame({ 0, 0, width, 220 });
    backview = std::make_shared<ui::View>(ui::Rect { 8, 6, width - 16, 208 });
    backview->setBackgroundColor(ui::Color::whiteColor());
    contentLabel = NewsCellParts::label(ui::Font::boldSystemFont(16), grey(48), 2);
    contentLabel->setFrame({ 18, 12, width - 36, 40 });
    contentLabel->setAlpha(0.7);
    picImageView = NewsCellParts::picture("news_default");
    picImageView->setFrame({ 18, 56, width - 36, 150 });
    picImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill can make the image larger than its frame; clipping keeps it off the title and
    // the card's edge.
    picImageView->setClipsToBounds(true);
    picImageView->layer().setBorderWidth(0.5);
    picImageView->layer().setBorderColor(grey(182));
    // The order matters: backview goes in first so that it lies behind the other two.
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { backview, contentLabel, picImageView })
        contentView()->addSubview(view);
    setBackgroundColor(grey(244));
}

void PictureJokeCell::fill(const NewsUnit& item)
{
    contentLabel->setText(item.title);
    picUrl = item.thumbImgaeUrl;
    NewsCellParts::loadPicture(picImageView, picUrl, "news_default");
}
