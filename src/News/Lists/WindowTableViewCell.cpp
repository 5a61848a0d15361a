/*
 * Builds a large-picture news row and arranges it for the item in showEntity. The constructor
 * creates the views without most of their frames, because these depend on the item;
 * resetViewLoadAction gets them from NewsRowLayout::bigPictureRow and applies them. showEntity
 * must therefore be set before that call. The read colour and the highlight are set separately and
 * do not touch the layout.
 */
#include "News/Lists/WindowTableViewCell.h"

#include "Model/Entity/NewsUnit.h"
#include "News/Lists/NewsCellParts.h"
#include "News/Lists/NewsRowLayout.h"
#include "Views/ColorLabel.h"
#include "platform/ui/Screen.h"

using NewsCellParts::grey;

WindowTableViewCell::WindowTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    double width = ui::Screen::main().bounds().width();
    setFrame({ 0, 0, width, 250 });
    bgView = std::make_shared<ui::View>();
    bgView->setBackgroundColor(ui::Color::whiteColor());
    bigImageView = NewsCellParts::picture("news_window");
    // The one view inside the card whose frame is set here for good: on a screen 320 wide the
    // picture is 300 by 150.
    bigImageView->setFrame({ 0, 0, width - 20, 150 });
    bigImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    bigImageView->setClipsToBounds(true);
    // A line count of 0 sets no limit, so the height comes from the title frame worked out for the
    // item.
    titleLabel = NewsCellParts::label(ui::Font::boldSystemFont(17), grey(48), 0);
    colorLabel = std::make_shared<ColorLabel>();
    colorLabel->setFont(ui::Font::boldSystemFont(17));
    colorLabel->setNumberOfLines(0);
    timeImageView = NewsCellParts::picture("icon_time");
    timeLabel = NewsCellParts::label(ui::Font::systemFont(11), grey(169));
    cmtImageView = NewsCellParts::picture("icon_comment");
    cmtLabel = NewsCellParts::label(ui::Font::systemFont(11), grey(169));
    goodImageView = NewsCellParts::picture("news_good");
    goodLabel = NewsCellParts::label(ui::Font::systemFont(11), grey(169));
    tagLabel = NewsCellParts::label(ui::Font::systemFont(10), ui::Color::whiteColor());
    tagLabel->setBackgroundColor(ui::Color::fromRGB255(232, 91, 79));
    tagLabel->setTextAlignment(ui::TextAlignment::Center);
    tagLabel->layer().setCornerRadius(3);
    // The rounded corners show only if the background is clipped to them.
    tagLabel->setClipsToBounds(true);
    tagLabel->setHidden(true);
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { bigImageView, titleLabel, colorLabel, timeImageView,
             timeLabel, cmtImageView, cmtLabel, goodImageView, goodLabel, tagLabel })
        bgView->addSubview(view);
    contentView()->addSubview(bgView);
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::fromRGB255(236, 234, 237));
    contentView()->addSubview(lineView);
}

void WindowTableViewCell::resetViewLoadAction(bool tagMode)
{
    // Without an item the row keeps its present content and frames.
    if (!showEntity)
        return;
    double width = ui::Screen::main().bounds().width();
    auto row = NewsRowLayout::bigPictureRow(*showEntity, tagMode, width);
    NewsCellParts::loadPicture(bigImageView, showEntity->thumbImgaeUrl, "news_window");
    titleLabel->setFrame(row.title);
    titleLabel->setText(showEntity->title);
    // Hidden flags are set in both directions, because a reused row may last have been laid out in
    // the other mode.
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { cmtImageView, cmtLabel, goodImageView, goodLabel })
        view->setHidden(tagMode);
    tagLabel->setHidden(!tagMode);
    // The tag takes the place of the comment and good counts, so only the views that show get
    // frames and texts.
    if (tagMode) {
        tagLabel->setFrame(row.tag);
    } else {
        cmtImageView->setFrame(row.cmtIcon);
        cmtLabel->setFrame(row.cmtLabel);
        cmtLabel->setText(row.cmtText);
        goodImageView->setFrame(row.goodIcon);
        goodLabel->setFrame(row.goodLabel);
        goodLabel->setText(row.goodText);
    }
    timeImageView->setFrame(row.timeIcon);
    timeLabel->setFrame(row.timeLabel);
    bgView->setFrame(row.card);
    lineView->setFrame(row.line);
}

void WindowTableViewCell::sethasReaded(bool read)
{
    titleLabel->setTextColor(NewsCellParts::titleColor(read));
}

void WindowTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    // The base class goes first, so the card's colour below is set last. The change of colour is
    // immediate; animated reaches only the base class.
    ui::TableViewCell::setHighlighted(highlighted, animated);
    bgView->setBackgroundColor(highlighted ? grey(240) : ui::Color::whiteColor());
}
