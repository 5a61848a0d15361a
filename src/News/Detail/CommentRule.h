#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

#include <cstddef>
#include <string>

class NewsCommentUnit;

// The comment rows as plain values: one function of the comment, the reader's login and the
// screen width gives every frame, text and the row's height, measured with the current text
// measurer. The comment page and the article's hot comments size their rows with it and the
// cells lay themselves out with it, so a row always stands as high as what its cell draws.
namespace CommentRule {

// Texts longer than this show folded until opened.
constexpr size_t kFoldLength = 50;
constexpr double kTextWidth = 296;
constexpr double kFloorTextWidth = 276;
constexpr double kBoxTextWidth = 282;

// Row buttons are tagged with their place, base x section + row, so that they can be found by
// it; their actions carry the place themselves.
constexpr int kLikeTag = 110000;
constexpr int kFloorFullTag = 130000;
constexpr int kFloorMoreTag = 140000;
constexpr int tag(int base, int section, int row) { return base * section + row; }

// A text longer than 50 characters that is not opened shows folded.
bool isFolded(const std::string& text, bool isOpen);
// The text as shown: whole (within TextBounds::kCommentCharacters), or its first 50 characters
// and "...".
std::string shownText(const std::string& text, bool isOpen);
// Comment text as rows draw and measure it: system 17, lines 5 pt apart.
ui::AttributedString styledText(const std::string& text, ui::Color color, bool justified);

// The page's height rule of a comment (floor false, 80 + the text) or a floor (60 + the text),
// the text measured at `width`; a floor's text under 30 pt counts 8 pt less; a folded one adds 22 for
// its "查看全部".
double heightRule(const std::string& text, double width, bool whole, bool floor);

// A like the server counted: the reader likes the comment and its count is one more.
void countLike(NewsCommentUnit& comment);

// The like counter: "赞" at 40 wide for a count under 1, else "<count> 赞" sized to its text.
struct LikeCounter {
    std::string text;
    double width { 40 };
    bool liked { false }; // red: the reader is logged in and liked it
    ui::Rect label, button;
};
LikeCounter likeCounter(const NewsCommentUnit& comment, bool isLogin, double screenWidth);

// A comment row (NewsCommentCell): author, time, like counter, the text, "查看全部" when folded,
// the quoted comment's grey box when the text is shown whole, and the separator.
struct CommentRow {
    LikeCounter like;
    std::string text;
    ui::Rect content;
    bool folded { false };
    ui::Rect more;
    bool hasBox { false };
    std::string boxText; // "<name>：<quoted text>", each within TextBounds::kCommentCharacters
    ui::Rect box, boxLabel, boxButton;
    ui::Rect separator;
    // Down to the separator's bottom: the box, when there is one, is inside the row.
    double height { 0 };
};
CommentRow commentRow(const NewsCommentUnit& comment, bool isLogin, double screenWidth);
// The comment row of the comment page: a comment whose quoted chain follows as floors shows
// the quote there only, so its row has no box.
CommentRow pageCommentRow(const NewsCommentUnit& comment, bool isLogin, double screenWidth);

// Rows of a comment's section on the comment page: the comment, then its quoted chain, folded
// to three floors when the chain is longer than three and not opened.
size_t rowsInSection(const NewsCommentUnit& comment);
// Row r (1 ...) of the section is the third floor of a folded chain: it carries "查看所有评论".
bool endsFoldedChain(const NewsCommentUnit& comment, size_t row);

// Floor row r (1 ...) under `comment` (PrecommentTableViewCell); `section` goes into the tags.
struct FloorRow {
    std::string name;
    std::string number; // the first floor carries the chain's length, the last 1
    std::string text;
    ui::Rect content;
    ui::Rect box, blank;
    bool folded { false };
    ui::Rect full;
    int fullTag { 0 };
    bool showsMore { false };
    ui::Rect moreButton;
    int moreTag { 0 };
    bool showsLine { false };
    ui::Rect line;
    double height { 0 };
};
FloorRow floorRow(const NewsCommentUnit& comment, size_t row, int section, double screenWidth);

}
