#pragma once

#include "platform/base/Date.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

#include "News/Lists/NewsRowLayout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class NewsUnit;
class SpecialType;

// The special-topic page as plain values: its sections, the type bar, and one function per row
// kind giving the row's frames, texts and height, measured with the current text measurer. The
// page's heights and its cells read the same values, so a cell stands as high as its row.
//
// Section 0 holds the banner (row 0) and the type bar (row 1); block i is section i + 1.
namespace TopicLayout {

// Block styles the page tells apart; any other style lists news rows.
enum Style : int32_t {
    ColourTags = 2,
    RichText = 3,
    Navigation = 4,
    PictureGrid = 5,
    VideoGrid = 6,
    Timeline = 7,
    Votes = 8,
    Enrolment = 9,
    Comments = 10,
};

// --- Sections ---
// None while the topic has no title; otherwise section 0 and one per block.
int numberOfSections(const std::string& stitle, size_t blocks);
// Rows of a block: one for the single-row styles (2, 4, 5, 6, 9), the comments and a "more" row
// for style 10, one per item otherwise.
int rowsInBlock(const SpecialType& block);
// A block section has a 30 pt header only when the topic has two blocks or more.
double headerHeight(size_t blocks);

// --- The type bar: one button per block, four to a row ---
// Button i is tagged 100 + i, so that it can be found by it.
constexpr int kTypeTagBase = 100;
// A name cut with "…" keeps this far from its button's border on either side, as the titles in
// the page's other bordered tiles do.
constexpr double kTypeTitleInset = 5;
constexpr double kTypeTitleFontSize = 13;
struct TypeBar {
    ui::Rect frame; // zero when there is no bar
    std::vector<ui::Rect> buttons;
};
// No bar for one block or none, or when "showtype" is 0.
TypeBar typeBar(size_t blocks, int32_t showtype, double width);
// The room of a button's name, in the button's coordinates: the whole button when the name, on
// one line in the bar's font (measured as a title is, rounded up to whole points), fits in it; the
// button less kTypeTitleInset on either side when it is cut.
ui::Rect typeTitleRoom(const std::string& name, ui::Size button);
// The section type-bar button `index` jumps to: its block's.
constexpr int sectionForType(size_t index) { return static_cast<int>(index) + 1; }

// --- Banner (section 0, row 0) ---
constexpr double kBannerWidth = 320;
constexpr double kBannerWaitingHeight = 80;
struct BannerRow {
    double pictureHeight { kBannerWaitingHeight };
    ui::Rect picture;
    bool showsAbstract { false }; // the abstract shows once the picture is in
    ui::Rect abstract;
    double height { 0 };
};
// `picture`: the size of the banner picture once it arrived.
BannerRow bannerRow(const std::string& abstract, std::optional<ui::Size> picture, double width);

// --- Rows of the blocks ---
// News row (HomeCell): the list's one-picture row, with the topic's marks: the date and the
// comment count, or none of them beside a text tag; no like count.
struct NewsRow {
    NewsRowLayout::OnePictureRow row;
    bool showsDateMarks { true };
    std::string dateText;
};
NewsRow newsRow(const NewsUnit& item);

// Coloured tag blocks: 79, 95, 175, 167, 245 pt for 1 to 5 items; 87 for any other count, which
// has no layout and shows an empty row.
double colourBlockHeight(size_t items);
bool hasColourBlockLayout(size_t items);
// The frame of item 1's title (view 101) in a layout that has an abstract label.
ui::Rect colourBlockTitleFrame(bool abstractShown);

// Picture and video grids: two tiles to a grid row.
struct Grid {
    std::vector<ui::Rect> tiles;
    double height { 0 };
};
Grid grid(size_t items, double width);
// A tile's button tag: i + section x 500 (pictures) or x 600 (videos).
int gridTag(int32_t style, int section, int index);

// Timeline row (SubjectTimelineTableViewCell).
struct TimelineRow {
    std::string time;
    // The title as measured: a long one cut with "…" (TextBounds).
    std::string titleText;
    ui::Rect title;
    bool showsThumb { false };
    ui::Rect thumb;
    bool showsDesc { false };
    ui::Rect desc;
    ui::Rect leftLine, bottomLine;
    double height { 0 };
};
TimelineRow timelineRow(const NewsUnit& item, bool first, bool last, double width);
// "MM-dd" when the time is 00:00, otherwise the day above the time; empty without a date.
std::string timestrStyle7(std::optional<base::Date> date);

// A vote item: by its template and state; an item of another template is a news row.
double voteRowHeight(const NewsUnit& item);
// The enrolment form of a block, before or after a submission on this page.
double enrolmentRowHeight(const SpecialType& block, bool hasSign);
// The "more" row under the comments: 60 in the last block, 44 otherwise.
double commentMoreRowHeight(bool lastBlock) ;
constexpr double kCommentMoreButtonHeight = 60;

// The height of row `row` of a block; `lastBlock` says whether it is the topic's last block.
double blockRowHeight(const SpecialType& block, int row, bool lastBlock, bool isLogin, double width);

}
