/*
 * Builds and fills a list row with a title, up to three pictures, and comment, like and time
 * marks. The constructor creates the views once and adds them to the content view; fill then runs
 * for each item the cell shows, including after reuse. NewsRowLayout::multiPictureRow supplies the
 * frames and count texts, and NewsCellParts::showTitle picks which of the two title labels is
 * visible. A reused cell keeps its old state, so fill sets both the hidden and the shown case of
 * what varies between items.
 */
#include "News/Lists/MutilPicTableViewCell.h"

#include "Model/Entity/NewsUnit.h"
#include "Model/Util/DataTime.h"
#include "News/Lists/NewsCellParts.h"
#include "News/Lists/NewsRowLayout.h"
#include "Views/ColorLabel.h"
#include "platform/ui/Screen.h"

using NewsCellParts::grey;

MutilPicTableViewCell::MutilPicTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setFrame({ 0, 0, ui::Screen::main().bounds().width(), 151 });
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    titleLabel = NewsCellParts::label(ui::Font::boldSystemFont(17), grey(48), 0);
    // Both title labels use the same bold 17 pt font and unlimited lines, because the keyword
    // label takes over the plain title's frame and has to wrap in the same space.
    colorLabel = std::make_shared<ColorLabel>();
    colorLabel->setFont(ui::Font::boldSystemFont(17));
    colorLabel->setNumberOfLines(0);
    pic1ImageView = NewsCellParts::picture("news_mulpic");
    pic2ImageView = NewsCellParts::picture("news_mulpic");
    pic3ImageView = NewsCellParts::picture("news_mulpic");
    auto countFont = ui::Font::named("Helvetica Neue", 11);
    cmtImageView = NewsCellParts::picture("icon_comment");
    goodImageView = NewsCellParts::picture("news_good");
    timeImageView = NewsCellParts::picture("icon_time");
    cmtLabel = NewsCellParts::label(countFont, grey(169));
    goodLabel = NewsCellParts::label(countFont, grey(169));
    timeLabel = NewsCellParts::label(countFont, grey(169));
    tagLabel = NewsCellParts::label(ui::Font::systemFont(10), ui::Color::whiteColor());
    tagLabel->setBackgroundColor(ui::Color::fromRGB255(68, 120, 249));
    tagLabel->layer().setCornerRadius(3);
    tagLabel->setHidden(true);
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::fromRGB255(236, 234, 237));
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { titleLabel, colorLabel, pic1ImageView, pic2ImageView,
             pic3ImageView, cmtImageView, cmtLabel, goodImageView, goodLabel, timeImageView, timeLabel, tagLabel, lineView })
        contentView()->addSubview(view);
}

void MutilPicTableViewCell::fill(const NewsUnit& item, bool fromSearch, const std::string& query, bool read)
{
    sethasReaded(read);
    auto row = NewsRowLayout::multiPictureRow(item, ui::Screen::main().bounds().width());
    // The frame is set before showTitle, which copies it to the keyword label in a search result.
    titleLabel->setFrame(row.title);
    NewsCellParts::showTitle(*titleLabel, *colorLabel, item.title, fromSearch, query);
    const std::shared_ptr<ui::ImageView> pictures[] = { pic1ImageView, pic2ImageView, pic3ImageView };
    for (size_t i = 0; i < 3; ++i) {
        // With two frames in the row, i = 2 hides the third view and skips its load. item.pics is
        // indexed up to the row's count, so the layout must not give more frames than the item has
        // addresses.
        pictures[i]->setHidden(i >= row.pictures.size());
        if (i < row.pictures.size()) {
            pictures[i]->setFrame(row.pictures[i]);
            NewsCellParts::loadPicture(pictures[i], item.pics[i], "news_mulpic");
        }
    }
    timeLabel->setText(DataTime::getPostBarTimeAction(item.ntime));
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { timeImageView, cmtImageView, cmtLabel })
        view->setHidden(false);
    cmtLabel->setText(row.cmtText);
    goodLabel->setText(row.goodText);
    cmtImageView->setFrame(row.cmtIcon);
    cmtLabel->setFrame(row.cmtLabel);
    goodImageView->setFrame(row.goodIcon);
    goodLabel->setFrame(row.goodLabel);
    timeImageView->setFrame(row.timeIcon);
    timeLabel->setFrame(row.timeLabel);
    lineView->setFrame(row.line);
}

// Colours both labels, whichever is visible, so the read state shows in a search result and
// outside it alike. It touches no frame or text.
void MutilPicTableViewCell::sethasReaded(bool read)
{
    titleLabel->setTextColor(NewsCellParts::titleColor(read));
    colorLabel->setStringColor(NewsCellParts::titleColor(read));
}

void MutilPicTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    // The base class runs first, so the background chosen here is applied after whatever it does.
    ui::TableViewCell::setHighlighted(highlighted, animated);
    contentView()->setBackgroundColor(highlighted ? grey(240) : ui::Color::whiteColor());
}
