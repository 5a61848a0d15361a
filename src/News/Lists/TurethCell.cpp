/*
 * Builds a fixed-position news row once and refills it for each item. The constructor makes the
 * views and adds them to contentView; fill then sets the read colour, title, date and picture,
 * overwriting what the row showed before. Two title labels share one place, and both are handed to
 * showTitle together with the search query.
 */
#include "News/Lists/TurethCell.h"

#include "Model/Entity/NewsUnit.h"
#include "Model/Util/SystemUtils.h"
#include "News/Lists/NewsCellParts.h"
#include "Views/ColorLabel.h"
#include "platform/ui/Screen.h"

using NewsCellParts::grey;

TurethCell::TurethCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setFrame({ 0, 0, ui::Screen::main().bounds().width(), 87 });
    setBackgroundColor(grey(244));
    auto card = std::make_shared<ui::View>(ui::Rect { 8, 8, 304, 98 });
    card->setBackgroundColor(ui::Color::whiteColor());
    card->layer().setBorderWidth(0.5);
    card->layer().setBorderColor(grey(182));
    titleView = NewsCellParts::label(ui::Font::systemFont(16), grey(48), 2);
    titleView->setFrame({ 18, 14, 190, 40 });
    // Takes the frame, font size and line count of titleView, so the title keeps its place
    // whichever label shows it.
    colorTitleLabel = std::make_shared<ColorLabel>(titleView->frame());
    colorTitleLabel->setFont(ui::Font::systemFont(16));
    colorTitleLabel->setNumberOfLines(2);
    dateLabel = NewsCellParts::label(ui::Font::systemFont(11), grey(169));
    dateLabel->setFrame({ 18, 58, 120, 16 });
    periodNumLabel = NewsCellParts::label(ui::Font::systemFont(11), grey(169));
    periodNumLabel->setFrame({ 140, 58, 60, 16 });
    rightImageView = NewsCellParts::picture("news_default");
    // Top and bottom line up with the texts: both start at 14, and 14 + 60 meets the date's 58 +
    // 16 at 74.
    rightImageView->setFrame({ 218, 14, 84, 60 });
    rightImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    rightImageView->setClipsToBounds(true);
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { card, titleView, colorTitleLabel, dateLabel,
             periodNumLabel, rightImageView })
        contentView()->addSubview(view);
}

void TurethCell::fill(const NewsUnit& item, bool fromSearch, const std::string& query, bool read)
{
    sethasReaded(read);
    NewsCellParts::showTitle(*titleView, *colorTitleLabel, item.title, fromSearch, query);
    picUrl = item.thumbImgaeUrl;
    // An item without a date sets an empty text, so a reused row does not keep the previous item's
    // date.
    dateLabel->setText(item.ndate ? SystemUtils::stringByTime(*item.ndate) : std::string());
    NewsCellParts::loadPicture(rightImageView, picUrl, "news_default");
}

void TurethCell::sethasReaded(bool read)
{
    // Both labels are coloured, so the read state holds for either one.
    titleView->setTextColor(NewsCellParts::titleColor(read));
    colorTitleLabel->setStringColor(NewsCellParts::titleColor(read));
}
