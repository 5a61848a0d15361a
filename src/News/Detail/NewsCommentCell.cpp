/*
 * Draws the two kinds of row in a comment list: a comment with its like count and quoted box, and
 * a single floor of quoted comments. Both cells create their views once with mostly empty frames,
 * then take text, frames and visibility from a row computed by CommentRule. Because a cell can be
 * reused for another comment, each fill sets shown and hidden parts alike. The layout rules live
 * in CommentRule; these cells apply them and supply the colours.
 */
#include "News/Detail/NewsCommentCell.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Util/ImageExtend.h"
#include "News/Detail/CommentRule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

ui::Color rgb(double r, double g, double b) { return ui::Color::fromRGB255(r, g, b); }

// One line unless told otherwise; a count of 0 lets the text wrap over as many lines as its frame
// holds.
std::shared_ptr<ui::Label> label(ui::Rect frame, ui::Font font, ui::Color color, int lines = 1)
{
    auto made = std::make_shared<ui::Label>(frame);
    made->setFont(std::move(font));
    made->setTextColor(color);
    made->setBackgroundColor(ui::Color::clearColor());
    made->setNumberOfLines(lines);
    return made;
}

std::shared_ptr<ui::Button> clearButton()
{
    auto made = std::make_shared<ui::Button>(ui::Rect {});
    made->setBackgroundColor(ui::Color::clearColor());
    return made;
}

void border(ui::View& view, double width, ui::Color color)
{
    view.layer().setBorderWidth(width);
    view.layer().setBorderColor(color);
}

double screenWidth() { return ui::Screen::main().bounds().width(); }

const ui::Color kText = rgb(69, 69, 69);
const ui::Color kFloorBox = rgb(248, 248, 248);
const ui::Color kLink = rgb(4, 62, 136);

}

NewsCommentCell::NewsCommentCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    // The height of 100 is only a starting value: the parts that depend on the text get their
    // frames from showRow.
    setFrame({ 0, 0, screenWidth(), 100 });
    nameLabel = label({ 12, 17, 152, 17 }, ui::Font::systemFont(15), rgb(101, 154, 222));
    timeLabel = label({ 12, 36, 99, 21 }, ui::Font::systemFont(14), rgb(179, 179, 179));
    zanLabel = label({}, ui::Font::systemFont(11), rgb(148, 148, 148));
    zanLabel->setTextAlignment(ui::TextAlignment::Center);
    zanLabel->layer().setCornerRadius(3);
    zanLabel->setClipsToBounds(true);
    zanButton = clearButton();
    contentLabel = label({}, ui::Font::systemFont(17), kText, 0);
    lineView = std::make_shared<ui::View>(ui::Rect {});
    lineView->setBackgroundColor(rgb(211, 211, 211));
    moreLabel = label({}, ui::Font::boldSystemFont(15), kLink);
    // The text never changes, so showRow only has to show, hide and place this label.
    moreLabel->setText("查看全部");
    moreLabel->setHidden(true);
    preCommentView = std::make_shared<ui::View>(ui::Rect {});
    preCommentView->setBackgroundColor(rgb(236, 236, 236));
    preCommentLabel = label({}, ui::Font::systemFont(17), rgb(145, 145, 145), 0);
    preCommentButton = clearButton();
    // Label and button sit inside the box, so their frames are relative to it and hiding the box
    // hides both. The button comes second and lies over the text.
    preCommentView->addSubview(preCommentLabel);
    preCommentView->addSubview(preCommentButton);
    // The casts give every element the same type, which a braced list in a range-based for needs;
    // lineView and preCommentView already have it.
    for (const std::shared_ptr<ui::View>& view : { std::static_pointer_cast<ui::View>(nameLabel), std::static_pointer_cast<ui::View>(contentLabel),
             std::static_pointer_cast<ui::View>(timeLabel), std::static_pointer_cast<ui::View>(zanLabel), std::static_pointer_cast<ui::View>(zanButton),
             lineView, std::static_pointer_cast<ui::View>(moreLabel), preCommentView })
        contentView()->addSubview(view);
}

// Computes the row and shows it in one step. newsCommentUnit and isLogin have to be set first, as
// both feed the layout; without a comment the cell stays as it was.
void NewsCommentCell::reloadShowContentAction()
{
    if (!newsCommentUnit)
        return;
    showRow(CommentRule::commentRow(*newsCommentUnit, isLogin, screenWidth()));
}

// Takes a row that is already computed. Name and time come from newsCommentUnit and the rest from
// the row, so the row must have been made from that same comment, or the cell would mix two of
// them.
void NewsCommentCell::showRow(const CommentRule::CommentRow& row)
{
    if (!newsCommentUnit)
        return;
    const auto& comment = *newsCommentUnit;
    nameLabel->setText(comment.username);
    timeLabel->setText(comment.addtime);

    // A liked comment has the same red for text and border; otherwise the border is a lighter grey
    // than the text. Both are set on each call, so a reused cell does not keep the red.
    const ui::Color likeColor = row.like.liked ? rgb(212, 44, 44) : rgb(148, 148, 148);
    zanLabel->setTextColor(likeColor);
    border(*zanLabel, 0.5, row.like.liked ? rgb(212, 44, 44) : rgb(211, 211, 211));
    zanLabel->setText(row.like.text);
    zanLabel->setFrame(row.like.label);
    zanButton->setFrame(row.like.button);

    contentLabel->setAttributedText(std::make_shared<const ui::AttributedString>(CommentRule::styledText(row.text, kText, false)));
    contentLabel->setFrame(row.content);

    // Frames are set even when there is no box; hiding is what removes it. The old quoted text may
    // stay in the label, unseen, until a row with a box replaces it.
    preCommentView->setFrame(row.box);
    preCommentLabel->setFrame(row.boxLabel);
    preCommentButton->setFrame(row.boxButton);
    preCommentView->setHidden(!row.hasBox);
    if (row.hasBox)
        preCommentLabel->setAttributedText(std::make_shared<const ui::AttributedString>(CommentRule::styledText(row.boxText, rgb(145, 145, 145), false)));

    moreLabel->setHidden(!row.folded);
    // The frame is only read when the text is folded; the label is hidden otherwise, so an old
    // frame does no harm.
    if (row.folded)
        moreLabel->setFrame(row.more);
    lineView->setFrame(row.separator);
}

PrecommentTableViewCell::PrecommentTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setFrame({ 0, 0, screenWidth(), 100 });
    blankButton = clearButton();
    // The empty action is deliberate: the button takes the taps on the blank area and does nothing
    // with them.
    blankButton->addTarget(this, ui::ControlEvent::TouchUpInside, [] { });
    whiteBgView = std::make_shared<ui::View>(ui::Rect {});
    whiteBgView->setBackgroundColor(kFloorBox);
    border(*whiteBgView, 0.5, rgb(226, 226, 226));
    // Content reaching past the box is cut at its edge.
    whiteBgView->setClipsToBounds(true);
    nameLabel = label({ 10, 10, 150, 17 }, ui::Font::systemFont(15), rgb(101, 154, 222));
    nameButton = clearButton();
    // The number is right-aligned in a box ending at 221 + 50 = 271 and the unit starts at 274, so
    // the gap between them stays the same for one digit or three.
    floorUnitLabel = label({ 274, 14, 12, 13 }, ui::Font::systemFont(11), rgb(148, 148, 148));
    floorUnitLabel->setText("楼");
    floorLabel = label({ 221, 14, 50, 14 }, ui::Font::systemFont(13), rgb(148, 148, 148));
    floorLabel->setTextAlignment(ui::TextAlignment::Right);
    contentLabel = label({}, ui::Font::systemFont(17), kText, 0);
    fullButton = std::make_shared<ui::Button>(ui::Rect {});
    fullButton->setTitle("查看全部");
    fullButton->setFont(ui::Font::systemFont(15));
    fullButton->setTitleColor(kLink);
    // The image is seen only while the button is pressed, as a translucent darkening over the box.
    fullButton->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromWhite(0, 0.15), { 65, 30 }), ui::ControlStateHighlighted);
    for (const std::shared_ptr<ui::View>& view : { std::static_pointer_cast<ui::View>(nameLabel), std::static_pointer_cast<ui::View>(nameButton),
             std::static_pointer_cast<ui::View>(floorUnitLabel), std::static_pointer_cast<ui::View>(floorLabel),
             std::static_pointer_cast<ui::View>(contentLabel), std::static_pointer_cast<ui::View>(fullButton) })
        whiteBgView->addSubview(view);
    moreButton = std::make_shared<ui::Button>(ui::Rect {});
    moreButton->setTitle("查看所有评论");
    moreButton->setFont(ui::Font::systemFont(17));
    moreButton->setTitleColor(kLink);
    moreButton->setBackgroundColor(kFloorBox);
    border(*moreButton, 0.5, rgb(226, 226, 226));
    moreButton->setClipsToBounds(true);
    moreButton->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromWhite(0, 0.15), { 65, 44 }), ui::ControlStateHighlighted);
    lineView = std::make_shared<ui::View>(ui::Rect {});
    lineView->setBackgroundColor(rgb(211, 211, 211));
    // The blank button goes in first, so the box, the more button and the line lie above it and
    // keep their own taps.
    contentView()->addSubview(blankButton);
    contentView()->addSubview(whiteBgView);
    contentView()->addSubview(moreButton);
    contentView()->addSubview(lineView);
}

// Shows floor r of the comment's quoted ones. Nothing is kept from the comment itself, so the cell
// has to be filled again whenever the comment, the floor or the section changes.
void PrecommentTableViewCell::fill(const NewsCommentUnit& comment, size_t r, int section)
{
    const auto row = CommentRule::floorRow(comment, r, section, screenWidth());
    nameLabel->setText(row.name);
    floorLabel->setText(row.number);
    contentLabel->setAttributedText(std::make_shared<const ui::AttributedString>(CommentRule::styledText(row.text, kText, true)));
    contentLabel->setFrame(row.content);
    whiteBgView->setFrame(row.box);
    blankButton->setFrame(row.blank);
    fullButton->setHidden(!row.folded);
    fullButton->setFrame(row.full);
    // Both tags come from the row and are written on each fill, even for a hidden button, so that
    // a reused cell does not carry the tag of the floor it showed before.
    fullButton->setTag(row.fullTag);
    moreButton->setHidden(!row.showsMore);
    moreButton->setFrame(row.moreButton);
    moreButton->setTag(row.moreTag);
    lineView->setHidden(!row.showsLine);
    lineView->setFrame(row.line);
}

// The box has its own opaque background, which would cover a highlight drawn behind it, so it is
// darkened here as well. Ending the highlight returns it to kFloorBox, the colour given in the
// constructor; the two must stay the same.
void PrecommentTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    whiteBgView->setBackgroundColor(highlighted ? rgb(220, 220, 220) : kFloorBox);
}
