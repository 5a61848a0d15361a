/*
 * Builds the header above an article and fits its height to its texts. The constructor creates the
 * labels once; showArticle fills them and ends in setTitle, which measures lead title, title and
 * subtitle together and sets the view's own height. The time row and the bottom line are not
 * placed again there: both are pinned to the bottom edge and follow the new height.
 */
#include "News/Detail/DetailTitleView.h"

#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Util/DataTime.h"
#include "News/Detail/ArticleLayout.h"
#include "News/Lists/NewsRowLayout.h"
#include "Views/HorizonLine.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Label> makeLabel(ui::Rect frame, ui::Font font, ui::Color color)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

const ui::Color kGrey = ui::Color::fromRGB255(106, 104, 105);
const ui::Color kDark = ui::Color::fromRGB255(38, 38, 38);

}

DetailTitleView::DetailTitleView(ui::Rect frame)
    : View(frame)
{
    const double W = frame.width();
    const double H = frame.height();
    setBackgroundColor(ui::Color::clearColor());

    // Only the top margin is flexible, so the row stays 35 above the bottom edge: when the header
    // grows from 100 to 140, the row moves from y 65 to y 105.
    authorTimeView = std::make_shared<ui::View>(ui::Rect { 16, H - 35, W, 20 });
    authorTimeView->setBackgroundColor(ui::Color::clearColor());
    authorTimeView->setAutoresizingMask(ui::FlexibleTopMargin);
    addSubview(authorTimeView);
    timeLabelInGrayView = makeLabel({ 0, 0, 130, 20 }, ui::Font::systemFont(15), kGrey);
    authorLabelInGrayView = makeLabel({ 135, 0, 85, 20 }, ui::Font::systemFont(15), ui::Color::fromRGB255(10, 66, 143));
    commentLabel = makeLabel({ 222, 0, 50, 20 }, ui::Font::systemFont(15), ui::Color::fromRGB255(212, 44, 44));
    // The number's box ends at 222 + 50 = 272 and the mark after it starts at 273, so right
    // alignment keeps the two together however many digits there are.
    commentLabel->setTextAlignment(ui::TextAlignment::Right);
    auto commentMark = makeLabel({ 273, 0, 15, 20 }, ui::Font::systemFont(15), kDark);
    commentMark->setText("评");
    // Added last, so it lies over the number and the mark; its clear background leaves them
    // readable and the tint shows only while it is pressed.
    commentButton = std::make_shared<ui::Button>(ui::Rect { 230, 0, 60, 20 });
    commentButton->setBackgroundColor(ui::Color::clearColor());
    commentButton->setBackgroundImage(ui::Image::filled(ui::Color::fromWhite(0, 0.05), { 60, 20 }), ui::ControlStateHighlighted);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>> { timeLabelInGrayView, authorLabelInGrayView,
             commentLabel, commentMark, commentButton })
        authorTimeView->addSubview(view);

    topBigTitleLabel = makeLabel({ 16, 13, 288, 44 }, ui::Font::boldSystemFont(22), kDark);
    topBigTitleLabel->setNumberOfLines(0);
    addSubview(topBigTitleLabel);
    leadtitle = makeLabel({}, ui::Font::systemFont(15), kGrey);
    leadtitle->setNumberOfLines(0);
    addSubview(leadtitle);
    subtitle = makeLabel({}, ui::Font::systemFont(13), kGrey);
    subtitle->setNumberOfLines(0);
    addSubview(subtitle);

    line = std::make_shared<HorizonLine>(ui::Rect { 10, H, W - 20, 1 });
    line->setLineColor(ui::Color::fromRGB255(212, 210, 213));
    line->setAutoresizingMask(ui::FlexibleTopMargin);
    addSubview(line);
}

// The lead title and subtitle are read back from their labels, so a later change to either text
// needs another call before the frames and height fit again.
void DetailTitleView::setTitle(const std::string& title)
{
    // The title's current frame supplies the left edge and width to measure with, at first the
    // constructor's 16 and 288.
    const ui::Rect titleFrame = topBigTitleLabel->frame();
    ArticleLayout::HeaderFrames frames = ArticleLayout::headerFrames(leadtitle->text(), title, subtitle->text(),
        bounds().width(), titleFrame.origin.x, titleFrame.width());
    leadtitle->setFrame(frames.leadtitle);
    topBigTitleLabel->setText(ArticleLayout::headerTitle(title));
    topBigTitleLabel->setFrame(frames.title);
    subtitle->setFrame(frames.subtitle);
    ui::Rect frame = this->frame();
    frame.size.height = frames.height;
    setFrame(frame);
}

// Only the row's visibility changes; the header keeps its height.
void DetailTitleView::setShowTitleOnly(bool titleOnly)
{
    m_showTitleOnly = titleOnly;
    authorTimeView->setHidden(titleOnly);
}

void DetailTitleView::showArticle(const NewsDetailUnit& article, bool paper)
{
    timeLabelInGrayView->setText(DataTime::withoutSeconds(article.time));
    authorLabelInGrayView->setText(article.src);
    setCommentCount(article.cmtnum);
    // Emptied for other articles, so that texts from an earlier paper article are neither shown
    // nor measured. Both must be set before setTitle.
    leadtitle->setText(paper ? article.leadtitle : "");
    subtitle->setText(paper ? article.subtitle : "");
    setTitle(article.title);
}

void DetailTitleView::setCommentCount(int64_t count)
{
    commentLabel->setText(NewsRowLayout::countText(std::to_string(count)));
}
