/*
 * Builds and fills one row of a topic's timeline. The constructor creates the subviews once, with
 * what stays the same for every item: fonts, colours and the places of the time and the dot.
 * apply() then sets the texts and the remaining frames from a row measured by TopicLayout, so a
 * recycled cell must pass through it before it shows another item. Highlighting touches only the
 * background.
 */
#include "Special/SubjectTimelineTableViewCell.h"

#include "Model/Entity/NewsUnit.h"
#include "News/Lists/NewsCellParts.h"
#include "Special/TopicLayout.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using NewsCellParts::grey;

SubjectTimelineTableViewCell::SubjectTimelineTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier)
{
    // The built-in selection look is off; the feedback for a press is the grey painted in
    // setHighlighted().
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto& content = contentView();
    content->setBackgroundColor(ui::Color::whiteColor());
    timeLabel = NewsCellParts::label(ui::Font::systemFont(11), grey(169), 2);
    timeLabel->setFrame({ 5, 10, 38, 30 });
    timeLabel->setTextAlignment(ui::TextAlignment::Right);
    leftLine = std::make_shared<ui::View>();
    leftLine->setBackgroundColor(grey(211));
    // The dot is centred on the line: 47.5 plus half of 6 is 50.5, the middle of the 1 pt line
    // that timelineRow() puts at x 50. A change to either must move the other.
    dotView = std::make_shared<ui::View>(ui::Rect { 47.5, 20, 6, 6 });
    dotView->setBackgroundColor(ui::Color::whiteColor());
    dotView->layer().setCornerRadius(3);
    dotView->layer().setBorderWidth(1);
    dotView->layer().setBorderColor(ui::Color::fromRGB255(255, 0, 0));
    dotView->setClipsToBounds(true);
    titleLabel = NewsCellParts::label(ui::Font::boldSystemFont(16), grey(52), 0);
    thumbView = NewsCellParts::picture("活动等待");
    thumbView->setContentMode(ui::ContentMode::ScaleAspectFill);
    thumbView->setClipsToBounds(true);
    descLabel = NewsCellParts::label(ui::Font::systemFont(12), grey(169), 2);
    bottomLineView = std::make_shared<ui::View>();
    bottomLineView->setBackgroundColor(grey(211));
    // The list's type is spelled out because the pointers have different element types and could
    // not be deduced as one list.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>> { timeLabel, leftLine, dotView, titleLabel, thumbView, descLabel, bottomLineView })
        content->addSubview(view);
}

void SubjectTimelineTableViewCell::apply(const NewsUnit& item, const TopicLayout::TimelineRow& row)
{
    timeLabel->setText(row.time);
    titleLabel->setFrame(row.title);
    titleLabel->setText(row.titleText);
    // Set for every item, since a recycled cell may come from a row of the other kind. A hidden
    // picture keeps its old frame and image.
    thumbView->setHidden(!row.showsThumb);
    if (row.showsThumb) {
        thumbView->setFrame(row.thumb);
        NewsCellParts::loadPicture(thumbView, item.thumbImgaeUrl, "活动等待");
    }
    descLabel->setFrame(row.desc);
    // The empty text wipes the abstract left by the cell's previous item.
    descLabel->setText(row.showsDesc ? item.abstract : std::string());
    leftLine->setFrame(row.leftLine);
    bottomLineView->setFrame(row.bottomLine);
    // The dot stays over the line.
    contentView()->bringSubviewToFront(dotView.get());
}

// The colour is set after the base class has done its part, so this one stands. The white must
// match the constructor's, or a released row would differ from one never pressed.
void SubjectTimelineTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    contentView()->setBackgroundColor(highlighted ? grey(240) : ui::Color::whiteColor());
}
