/*
 * Works out the texts, frames and heights of comment and floor rows from the comment, the login
 * and the screen width, without touching a view. Folding decides the shown text, that text is
 * measured at its column's fixed width, and the frames below it are stacked from the measured
 * height. Row counts and the folded chain's last row follow the same limit of three floors, so
 * these functions have to change together. Apart from countLike, which updates the comment, the
 * functions only read their input.
 */
#include "News/Detail/CommentRule.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Util/TextBounds.h"
#include "platform/base/Text.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextMeasurer.h"


namespace CommentRule {

namespace {

constexpr double kMoreLabelHeight = 22; // "查看全部" under a folded text

// Drops the fraction toward zero, so 142.9 becomes 142.
double whole(double value) { return static_cast<double>(static_cast<long long>(value)); }

double measured(const std::string& text, double width)
{
    // The colour is left at its default because it has no bearing on the height; font, spacing and
    // alignment must match what is drawn.
    return ui::TextMeasurer::current().heightOfAttributedString(styledText(text, {}, true), width);
}

}

bool isFolded(const std::string& text, bool isOpen)
{
    // Exactly 50 characters still show whole; 51 fold.
    return !isOpen && base::Text::length(text) > kFoldLength;
}

std::string shownText(const std::string& text, bool isOpen)
{
    return isFolded(text, isOpen) ? base::Text::substringTo(text, kFoldLength) + "..." : TextBounds::shown(text, TextBounds::kCommentCharacters);
}

ui::AttributedString styledText(const std::string& text, ui::Color color, bool justified)
{
    ui::TextAttributes attributes;
    attributes.font = ui::Font::systemFont(17);
    attributes.foregroundColor = color;
    ui::ParagraphStyle style;
    style.lineSpacing = 5;
    if (justified)
        style.alignment = ui::TextAlignment::Justified;
    attributes.paragraphStyle = style;
    return ui::AttributedString(text, attributes);
}

// wholeText acts as the open state and also decides the extra 22 pt, whatever the text's length. A
// caller should therefore pass false only for a text that really folds, as floorRow does.
double heightRule(const std::string& text, double width, bool wholeText, bool floor)
{
    const std::string shown = shownText(text, wholeText);
    // A floor text measuring 20.5 gives 60 + 12.5, cut to 72; one measuring 41 gives 101.
    const double m = measured(shown, width);
    // A floor's one-line text counts 8 pt less; a comment's counts whole, as its row draws it.
    double height = floor ? whole(60 + (m > 30 ? m : m - 8)) : whole(80 + m);
    if (!wholeText)
        height += kMoreLabelHeight;
    return height;
}

void countLike(NewsCommentUnit& comment)
{
    comment.is_support = 1;
    // The count is kept as text, so it is parsed, raised and written back: "12" becomes "13".
    comment.support = std::to_string(base::Text::intValue(comment.support) + 1);
}

LikeCounter likeCounter(const NewsCommentUnit& comment, bool isLogin, double screenWidth)
{
    LikeCounter counter;
    // A like stored in the comment does not show while nobody is logged in.
    counter.liked = isLogin && comment.is_support != 0;
    if (base::Text::intValue(comment.support) < 1) {
        counter.text = "赞";
        counter.width = 40;
    } else {
        counter.text = comment.support + " 赞";
        const double w = ui::TextMeasurer::current().sizeOfText(counter.text, ui::Font::systemFont(15), 90).width;
        // A text 40.6 wide gives 53. On a 320 pt screen the label then spans 253 to 306 and the
        // button 247 to 312, 6 pt more on either side.
        counter.width = w > 30 ? whole(w + 13) : 40;
    }
    const double b = counter.width;
    counter.label = { screenWidth - b - 14, 17, b, 21 };
    counter.button = { screenWidth - b - 20, 2, b + 12, 50 };
    return counter;
}

namespace {

CommentRow rowWithBox(const NewsCommentUnit& comment, bool isLogin, double screenWidth, bool boxAllowed)
{
    CommentRow row;
    row.like = likeCounter(comment, isLogin, screenWidth);
    row.folded = isFolded(comment.content, comment.isOpen);
    row.text = shownText(comment.content, comment.isOpen);
    const double x = measured(row.text, kTextWidth);
    row.content = { 12, 62, kTextWidth, x + 1 };
    // The text's foot: what follows (the quoted box, "查看全部", the separator) starts below all of
    // its lines, a single one included.
    const double y = x + 1 + 62;

    double separatorY = whole(y) + 16.5;
    // The box and "查看全部" would take the same place under the text, so a folded row has no box and
    // the separator is moved for one of them at most.
    row.hasBox = boxAllowed && !comment.pre_comment_uid.empty() && !row.folded;
    if (row.hasBox) {
        row.boxText = TextBounds::shown(comment.pre_comment_uname, TextBounds::kCommentCharacters) + "："
            + TextBounds::shown(comment.pre_comment_ucontent, TextBounds::kCommentCharacters);
        const double q = measured(row.boxText, kBoxTextWidth);
        // Under 30 pt the quote counts as a single line and gets less padding. With y at 104, a
        // quote of 20.5 puts the separator at 154.5, while one of 41 puts it at 181.5.
        if (q < 30) {
            row.box = { 12, y + 5, kTextWidth, q + 7 };
            row.boxLabel = { 7, 9, kBoxTextWidth, q - 5 };
            row.boxButton = { 0, 0, kTextWidth, q + 7 };
            separatorY = whole(y + 7 + q + 7) + 16.5;
        } else {
            row.box = { 12, y + 5, kTextWidth, q + 13 };
            row.boxLabel = { 7, 6, kBoxTextWidth, q + 1 };
            row.boxButton = { 0, 0, kTextWidth, q + 13 };
            separatorY = whole(y + 7 + q + 13) + 16.5;
        }
    }
    if (row.folded) {
        row.more = { 12, y + 4, 90, 17 };
        // For a folded text measuring 41, y is 104, the separator moves from 120.5 to 142.5 and
        // the row is 143 high.
        separatorY += kMoreLabelHeight;
    }
    row.separator = { 10, separatorY, screenWidth - 20, 0.5 };
    row.height = separatorY + 0.5;
    return row;
}

}

CommentRow commentRow(const NewsCommentUnit& comment, bool isLogin, double screenWidth)
{
    return rowWithBox(comment, isLogin, screenWidth, true);
}

CommentRow pageCommentRow(const NewsCommentUnit& comment, bool isLogin, double screenWidth)
{
    return rowWithBox(comment, isLogin, screenWidth, comment.prePosts.empty());
}

size_t rowsInSection(const NewsCommentUnit& comment)
{
    const size_t chain = comment.prePosts.size();
    // Three floors give 4 rows; five give 4 while folded and 6 once opened.
    if (chain > 3 && !comment.isFloorOpen)
        return 4;
    return 1 + chain;
}

bool endsFoldedChain(const NewsCommentUnit& comment, size_t row)
{
    // Has to agree with rowsInSection: "at least 4" here is its "more than 3", so row 3 is the
    // last row shown.
    return row == 3 && !comment.isFloorOpen && comment.prePosts.size() >= 4;
}

FloorRow floorRow(const NewsCommentUnit& comment, size_t r, int section, double screenWidth)
{
    FloorRow row;
    // Row 0 is the comment itself, so r runs from 1 to the chain's length; anything else makes
    // at() throw.
    const auto& floor = *comment.prePosts.at(r - 1);
    const size_t chain = comment.prePosts.size();
    row.name = floor.username;
    // Numbers count down: in a chain of five, row 1 shows "5" and row 5 shows "1".
    row.number = std::to_string(chain - r + 1);
    row.folded = isFolded(floor.content, floor.isOpen);
    row.text = shownText(floor.content, floor.isOpen);
    const double b = measured(row.text, kFloorTextWidth);
    row.content = { 10, 40, kFloorTextWidth, b + 1 };
    double e = (b > 30 ? b : b - 6) + 60;
    if (row.folded) {
        // Placed from the foot before the extra 22 pt are added, so the button ends 7 pt above the
        // box's new bottom.
        row.full = { 8, e - 15, 65, 30 };
        row.fullTag = tag(kFloorFullTag, section, static_cast<int>(r));
        e += kMoreLabelHeight;
    }
    row.box = { 12, 0, kTextWidth, e };
    row.blank = { 0, 0, 12, e };

    // Passes the folded state rather than isOpen, since a short text that was never opened must
    // not get the extra 22 pt.
    const double h = heightRule(floor.content, kFloorTextWidth, !row.folded, true);
    if (endsFoldedChain(comment, r)) {
        row.showsMore = true;
        row.moreButton = { 12, e - 0.5, kTextWidth, 48 };
        row.moreTag = tag(kFloorMoreTag, section, static_cast<int>(r));
        row.showsLine = true;
        row.line = { 10, whole(e + 69) - 2.5, screenWidth - 20, 0.5 };
        row.height = whole(h + 69);
    } else if (r == chain) {
        row.showsLine = true;
        // For a one-line text measuring 20.5, e is 74.5 and the line lies at 93.5; h is 72, so the
        // row is 94 high and ends with the line.
        row.line = { 10, whole(e + 22) - 2.5, screenWidth - 20, 0.5 };
        row.height = whole(h + 22);
    } else {
        row.height = whole(h);
    }
    return row;
}

}
