/*
 * Builds the views of the one-picture row once, in the constructor, and refills them from a
 * NewsRowLayout::OnePictureRow whenever apply runs. The views outlive a single row, so apply
 * writes each row-dependent frame and hidden flag for both outcomes; one left out would keep the
 * look of the row shown before. apply first picks the layout through loadThumbImg or longScale,
 * then places the marks, the tag, the title and the date, and moves the bottom line last.
 */
#include "News/Lists/HomeCell.h"

#include "News/Lists/NewsCellParts.h"
#include "News/Lists/NewsRowLayout.h"
#include "Views/ColorLabel.h"
#include "Views/HorizonLine.h"
#include "platform/ui/Screen.h"

using NewsCellParts::grey;

namespace {
// Where this cell puts the picture, the title beside it and the tag.
const ui::Rect kPicture { 10, 11, 85, 64 };
// The picture ends at 10 + 85 = 95, so the title starts 10 points to its right.
constexpr double kTitleX = 105;
}

HomeCell::HomeCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    // The screen's width stands in for the row's here. On a screen 320 wide the title gets 320 -
    // 105 - 10 = 205 and the tag spans 278 to 310.
    double width = ui::Screen::main().bounds().width();
    setFrame({ 0, 0, width, 87 });
    setBackgroundColor(ui::Color::whiteColor());
    auto& content = contentView();
    image1 = NewsCellParts::picture("news_default");
    image1->setFrame(kPicture);
    image1->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill lets a picture of another shape spill over its frame; clipping keeps it off the
    // title.
    image1->setClipsToBounds(true);
    titleView = NewsCellParts::label(ui::Font::systemFont(16), grey(48), 2);
    titleView->setFrame({ kTitleX, 6, width - kTitleX - 10, 48 });
    colorTitleLabel = std::make_shared<ColorLabel>(titleView->frame());
    colorTitleLabel->setFont(ui::Font::systemFont(16));
    colorTitleLabel->setNumberOfLines(2);
    tagLabel = NewsCellParts::label(ui::Font::systemFont(10), ui::Color::whiteColor());
    tagLabel->setFrame({ width - 42, 59, 32, 16 });
    tagLabel->setTextAlignment(ui::TextAlignment::Center);
    tagLabel->layer().setCornerRadius(3);
    tagLabel->setClipsToBounds(true);
    tagImgView = NewsCellParts::picture("news_video");
    tagImgView->setFrame({ 14, 15, 18, 18 });
    dateImg = NewsCellParts::picture("icon_time");
    dateLabel = NewsCellParts::label(ui::Font::named("Helvetica Neue", 11), grey(169));
    cmtImgView = NewsCellParts::picture("icon_comment");
    cmtLabel = NewsCellParts::label(ui::Font::named("Helvetica Neue", 11), grey(169));
    goodImgView = NewsCellParts::picture("news_good");
    goodLabel = NewsCellParts::label(ui::Font::named("Helvetica Neue", 11), grey(169));
    // Later views are drawn over earlier ones: the video mark at (14, 15) lies inside the
    // picture's frame, so it has to come after image1.
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { image1, titleView, colorTitleLabel, tagLabel,
             tagImgView, dateImg, dateLabel, cmtImgView, cmtLabel, goodImgView, goodLabel })
        content->addSubview(view);
    line = std::make_shared<HorizonLine>(ui::Rect { 9, frame().height() - 0.5, width - 18, 1 });
    line->setLineColor(grey(211));
    addSubview(line);
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { cmtImgView, cmtLabel, goodImgView, goodLabel, colorTitleLabel })
        view->setHidden(true);
}

// Undoes longScale on a reused cell by showing the picture and narrowing the title again. The last
// address of the list is the one loaded; an empty list passes an empty address along with the
// default picture's name.
void HomeCell::loadThumbImg(const std::vector<std::string>& addresses)
{
    image1->setHidden(false);
    image1->setFrame(kPicture);
    titleView->setFrame({ kTitleX, titleView->frame().minY(), bounds().width() - kTitleX - 10, titleView->frame().height() });
    NewsCellParts::loadPicture(image1, addresses.empty() ? std::string() : addresses.back(), "news_default");
}

// Only x and width change, so the title keeps its top and its height for two lines: in a row 320
// wide it runs from 10 to 310.
void HomeCell::longScale()
{
    image1->setHidden(true);
    auto frame = titleView->frame();
    titleView->setFrame({ 10, frame.minY(), bounds().width() - 20, frame.height() });
}

void HomeCell::sethasReaded(bool read)
{
    titleView->setTextColor(NewsCellParts::titleColor(read));
    colorTitleLabel->setTextColor(NewsCellParts::titleColor(read));
    colorTitleLabel->setStringColor(NewsCellParts::titleColor(read));
}

void HomeCell::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    setBackgroundColor(highlighted ? grey(240) : ui::Color::whiteColor());
}

void HomeCell::apply(const NewsRowLayout::OnePictureRow& row, const std::string& thumb, const std::string& date,
    bool fromSearch, const std::string& query, bool read)
{
    if (row.hasPicture) {
        loadThumbImg({ thumb });
        setTagPlace(0);
    } else {
        longScale();
        setTagPlace(1);
    }
    cmtImgView->setFrame(row.cmtIcon);
    cmtLabel->setFrame(row.cmtLabel);
    goodImgView->setFrame(row.goodIcon);
    goodLabel->setFrame(row.goodLabel);
    tagImgView->setHidden(!row.videoTag);
    tagLabel->setHidden(!row.tagMode);
    if (row.tagMode) {
        tagLabel->setText(row.tagText);
        tagLabel->setBackgroundColor(ui::Color::fromRGB255(232, 91, 79));
    }
    sethasReaded(read);
    NewsCellParts::showTitle(*titleView, *colorTitleLabel, row.title, fromSearch, query);
    dateImg->setFrame(row.dateIcon);
    dateLabel->setFrame(row.dateLabel);
    dateLabel->setText(date);
    // With marks and no tag, all the marks show. With marks and a tag, only the date and the
    // comment label stay, without the comment icon. Without marks, none of them show.
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { cmtImgView, goodImgView, goodLabel })
        view->setHidden(row.tagMode || !row.marks);
    cmtLabel->setHidden(!row.marks);
    dateImg->setHidden(!row.marks);
    dateLabel->setHidden(!row.marks);
    cmtLabel->setText(row.cmtText);
    goodLabel->setText(row.goodText);
    // Only the line's y follows the row: a height of 87 puts it at 86.5, while the inset and width
    // from the constructor stay.
    auto bottom = line->frame();
    line->setFrame({ bottom.minX(), row.height - 0.5, bottom.width(), bottom.height() });
}
