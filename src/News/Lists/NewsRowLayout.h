#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Rect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class NewsUnit;

// The rows of a news list as plain values: one function per row kind takes the item, the width
// of the main screen and the current text measurer, and gives every frame, text and the height.
// The list's heights and the cells both read them, so a cell always stands as high as its row.
namespace NewsRowLayout {

// A comment or like count for a row: "9999+" when its integer value passes 9999, else as sent.
std::string countText(std::string_view count);

// The ad row the list appends to a full page: no title, picture or tag. An ad row the server
// sends carries them and is drawn as a plain one-picture row.
bool emptyAdRow(const NewsUnit& item);

// The one-picture row (HomeCell), 87 high; an empty ad row is a blank row 70 high. The cell's
// bottom line stands at the row's height.
struct OnePictureRow {
    std::string title; // cut where its running width passes 44 when the row has a picture
    bool hasPicture { false };
    bool videoTag { false };
    // A text tag (any iconStr but "video"): the date moves left and the counts go.
    bool tagMode { false };
    std::string tagText;
    ui::Rect cmtIcon, cmtLabel, goodIcon, goodLabel, dateIcon, dateLabel;
    std::string cmtText, goodText; // empty in tag mode
    bool marks { true }; // the date, comment and like marks; an empty ad row shows none
    double height { 87 };
};
OnePictureRow onePictureRow(const NewsUnit& item);

// The big-picture card (WindowTableViewCell): picture, title under it, counts or a tag. Its counts
// are shown as sent.
struct BigPictureRow {
    double titleHeight { 0 };
    ui::Rect title, card, line;
    bool tagMode { false };
    ui::Rect tag, timeIcon, timeLabel, cmtIcon, cmtLabel, goodIcon, goodLabel;
    std::string cmtText, goodText; // empty in tag mode
    double height { 0 };
};
BigPictureRow bigPictureRow(const NewsUnit& item, bool tagMode, double width);

// The multi-picture row (MutilPicTableViewCell): title, up to three pictures, counts and time.
struct MultiPictureRow {
    ui::Rect title;
    std::vector<ui::Rect> pictures; // one per shown address, at most three
    ui::Rect cmtIcon, cmtLabel, goodIcon, goodLabel, timeIcon, timeLabel, line;
    std::string cmtText, goodText;
    double height { 0 };
};
MultiPictureRow multiPictureRow(const NewsUnit& item, double width);

// An item of a day-grouped timeline (MessageTreeTableViewCell).
struct TimelineRow {
    std::string time; // "hh:mm a"
    ui::Rect timeView, timeLabel, title;
    bool showsAbstract { false };
    ui::Rect abstract; // zero when pictures are shown
    std::vector<ui::Rect> pictures;
    ui::Rect leftView, leftLine, card;
    double height { 0 };
};
TimelineRow timelineRow(const NewsUnit& item, double width);

// The comment-style row (MiniCommentCell): its content label's height and the row's.
struct MiniCommentRow {
    double textHeight { 0 }; // the abstract in system 17 within 270
    double contentHeight { 0 };
    double height { 0 };
};
MiniCommentRow miniCommentRow(std::string_view abstract);

// The headline row of a channel's head, built from its first focus item.
struct HeadlineRow {
    ui::Rect tag, title;
    bool hasAbstract { false };
    ui::Rect quote, abstract;
    ui::Rect cmtIcon, cmtLabel, goodIcon, goodLabel, timeIcon, timeLabel, line;
    std::string cmtText, goodText;
    double height { 0 };
};
HeadlineRow headlineRow(const NewsUnit& item, double width);
// The headline's abstract as it is drawn and measured: system 13, grey 122, lines 3 pt apart.
ui::AttributedString headlineAbstract(const std::string& text);


}
