/*
 * Shows a vote between two sides as a table row and reports which side was supported. The
 * constructor puts the views at fixed places with bars of no width; show copies a vote's names,
 * counts and button state into them, and freshProgress turns the stored counts into bar widths and
 * percentages. A tap on a support button passes the side and the row's position to the `vote`
 * callback. The row does not count the tap itself: new figures appear once show, or freshProgress
 * after the counts were changed, has run.
 */
#include "Special/VotePKCell.h"

#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "News/Detail/ArticleVoteLayout.h"
#include "Special/TopicVoteLayout.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenRegistry.h"

namespace {

const ui::Color kRed = ui::Color::fromRGB255(230, 60, 60);
const ui::Color kBlue = ui::Color::fromRGB255(40, 120, 220);

std::shared_ptr<ui::Label> makeLabel(ui::Rect frame, ui::Font font, ui::Color colour, ui::TextAlignment alignment)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(std::move(font));
    label->setTextColor(colour);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(alignment);
    return label;
}

// `side` completes both image names, so it has to match the ending of an existing image. The image
// for the disabled state is set only here; show sets none for it.
std::shared_ptr<ui::Button> supportButton(ui::Rect frame, const char* side)
{
    auto button = std::make_shared<ui::Button>(frame);
    button->setImage(ui::Image::named(std::string("biz_news_special_pk_button_img_normal_") + side));
    button->setImage(ui::Image::named(std::string("biz_news_special_pk_button_img_unable_") + side), ui::ControlStateDisabled);
    return button;
}

}

void VotePKCell::registerLayout()
{
    ui::ScreenRegistry::shared().registerViewLayout(kLayoutName, [] { return std::make_shared<VotePKCell>(); });
}

std::shared_ptr<VotePKCell> VotePKCell::load()
{
    return ui::ScreenRegistry::shared().loadViewAs<VotePKCell>(kLayoutName).object;
}

VotePKCell::VotePKCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    titleLabel = makeLabel({ 13, 10, 294, 40 }, ui::Font::boldSystemFont(16), ui::Color::fromRGB255(51, 51, 51), ui::TextAlignment::Left);
    titleLabel->setNumberOfLines(2);
    titleLabel->setLineBreakMode(ui::LineBreakMode::WordWrap);
    // The banners stretch between their caps.
    leftImgView = std::make_shared<ui::ImageView>(ui::Rect { 13, 55, 145, 28 });
    leftImgView->setImage(ui::Image::named("vote_red")->resizable({ 0, 4, 0, 13 }));
    rightImgView = std::make_shared<ui::ImageView>(ui::Rect { 162, 55, 145, 28 });
    rightImgView->setImage(ui::Image::named("vote_blue")->resizable({ 0, 14, 0, 4 }));
    leftName = makeLabel({ 20, 55, 120, 28 }, ui::Font::boldSystemFont(14), ui::Color::whiteColor(), ui::TextAlignment::Left);
    rightName = makeLabel({ 180, 55, 120, 28 }, ui::Font::boldSystemFont(14), ui::Color::whiteColor(), ui::TextAlignment::Right);
    leftSupportButton = supportButton({ 23, 100, 44, 44 }, "left");
    rightSupportButton = supportButton({ 265, 100, 44, 44 }, "right");
    leftProgressView = std::make_shared<ui::View>(ui::Rect { 77, 106, 0, 6 });
    leftProgressView->setBackgroundColor(kRed);
    // Starts at its right end with no width, as this bar grows to the left.
    rightProgressView = std::make_shared<ui::View>(ui::Rect { TopicVoteLayout::kPkRightEnd, 128, 0, 6 });
    rightProgressView->setBackgroundColor(kBlue);
    leftPercentLabel = makeLabel({ 77, 114, 60, 12 }, ui::Font::systemFont(11), kRed, ui::TextAlignment::Left);
    rightPercentLabel = makeLabel({ 199, 114, 60, 12 }, ui::Font::systemFont(11), kBlue, ui::TextAlignment::Right);
    for (const auto& view : std::vector<std::shared_ptr<ui::View>> { titleLabel, leftImgView, rightImgView, leftName, rightName,
             leftSupportButton, rightSupportButton, leftProgressView, rightProgressView, leftPercentLabel, rightPercentLabel })
        contentView()->addSubview(view);
    // No shared_ptr owns the cell yet while its constructor runs, so the handlers hold a plain
    // `this`. A button kept by other code must not be tapped after the cell is gone.
    leftSupportButton->addTarget(this, ui::ControlEvent::TouchUpInside, [this] { supportLeft(); });
    rightSupportButton->addTarget(this, ui::ControlEvent::TouchUpInside, [this] { supportRight(); });
}

void VotePKCell::show(const VoteInfoUnit& voteInfo)
{
    const auto row = TopicVoteLayout::pkRow(voteInfo);
    titleLabel->setText(voteInfo.title);
    leftName->setText(row.leftName);
    rightName->setText(row.rightName);
    // Option 0 is the left side and option 1 the right. A missing or null option counts as 0, so a
    // vote with a single option still fills the row.
    auto num = [&voteInfo](size_t index) {
        return index < voteInfo.optionItemsArray.size() && voteInfo.optionItemsArray[index] ? int(voteInfo.optionItemsArray[index]->num) : 0;
    };
    leftNum = num(0);
    rightNum = num(1);
    // The total is taken from the vote as given, not added up from the two sides.
    sum = voteInfo.sum;
    leftSupportButton->setEnabled(row.buttonsEnabled);
    rightSupportButton->setEnabled(row.buttonsEnabled);
    // Set again at each call, in both cases, so that a cell shown earlier for a cast vote loses
    // those images when it is filled with an open one.
    leftSupportButton->setImage(ui::Image::named(row.cast ? "vote2_leftgood" : "biz_news_special_pk_button_img_normal_left"));
    rightSupportButton->setImage(ui::Image::named(row.cast ? "vote2_rightbad" : "biz_news_special_pk_button_img_normal_right"));
    // Has to come after the three counts are stored, since it reads them from the members.
    freshProgress();
}

void VotePKCell::supportLeft()
{
    // Calling an empty std::function throws, so a tap without a callback is ignored.
    if (vote)
        vote(true, belongSection, belongRow);
}

void VotePKCell::supportRight()
{
    if (vote)
        vote(false, belongSection, belongRow);
}

// Draws the given numbers without storing them, so a later freshProgress goes back to leftNum,
// rightNum and sum.
void VotePKCell::setProgress_rightNum_Sum(int left, int right, int total)
{
    const auto bars = ArticleVoteLayout::pkBars(left, right, total, TopicVoteLayout::kPkBarWidth);
    auto leftFrame = leftProgressView->frame();
    leftProgressView->setFrame({ leftFrame.minX(), leftFrame.minY(), bars.left.bar.width(), leftFrame.height() });
    leftPercentLabel->setText(bars.left.text);
    auto rightFrame = rightProgressView->frame();
    const double width = bars.right.bar.width();
    // The x moves with the width to keep the right end in place: with that end at 259, a bar 50
    // wide starts at 209. The left bar keeps its x and changes only its width.
    rightProgressView->setFrame({ TopicVoteLayout::kPkRightEnd - width, rightFrame.minY(), width, rightFrame.height() });
    rightPercentLabel->setText(bars.right.text);
}
