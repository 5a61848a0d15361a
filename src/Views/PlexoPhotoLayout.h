#pragma once

#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

#include <cstdint>
#include <string>
#include <vector>

// The picture gallery's decisions, apart from its views: which pages live, where they sit, what
// the counters read, where the description sheet may go and when a pan belongs to the drag-back.
// PlexoPhotoScrollViewController and PlexoPhotoView apply them.
namespace PlexoPhotoLayout {

// Pages live only around the current one: entering page i loads i, i + 1 and i − 1 (in that
// order; indexes outside the pictures are left out) and drops i + 2 and i − 2.
struct PageWindow {
    std::vector<int64_t> load;
    std::vector<int64_t> unload;
};
PageWindow pageWindow(int64_t index, int64_t count);

// The page the reader sees for the current index: index + 1, or 1 while the view bounces before
// the first page (index −1).
int64_t pageNumber(int64_t index);
// The plain bar's counter, "4/5"; "1/0" without pictures.
std::string counterText(int64_t index, int64_t count);
// The current page for a content offset: floor(offset ÷ page width) in single precision, so that
// the bounce before the first page reads −1.
int64_t indexForOffset(double offsetX, double pageWidth);
// The slot that closing and saving use: the current one, or the first while the index is outside
// the slots (an unsigned comparison, as the bounce's −1 is). −1 when there are no slots.
int64_t slotInUse(int64_t index, int64_t slotCount);

// The content: one page per picture (one when there are none), half the height so that the pages
// never scroll vertically.
ui::Size contentSize(int64_t count, ui::Size scrollSize);
// Page i of the scroll view with those bounds, at the scroll view's top whether the gallery was
// pushed or presented: its view starts at the screen's top, so a page placed higher would leave
// the top of a zoomed picture out of reach.
ui::Rect pageFrame(int64_t index, ui::Rect scrollBounds);
// The rectangle to make visible for page i.
ui::Rect pageRect(int64_t index, ui::Size scrollFrameSize);

// The zoom rectangle of a double tap: the page divided by the scale, centred on the point.
ui::Rect zoomRect(double scale, ui::Point center, ui::Size pageSize);

// Where plain mode's buttons and counter sit (y of their 30-pt row): the application frame's
// height, plus 20 on system 7 and later, minus 37.
double plainBarRowY(double applicationFrameHeight, bool systemAtLeast7);

// Group mode.
// "%ld 评" below 100000, "99999+ 评" from there.
std::string commentCountText(int64_t count);
// The description sheet: at rest its top is 95 above the action bar; its height is the caption's
// b, at least 95 and at least the screen above the bar (H − 49).
ui::Rect sheetFrame(double captionHeight, double screenWidth, double screenHeight);
double sheetRestY(double screenHeight);

// One step of dragging the sheet, with the sheet's frame already moved by the finger.
struct SheetDrag {
    double sheetY = 0;
    bool movesTitle = false; // the title panel moved with the finger, then takes titleY
    double titleY = 0;
};
// titleY is the panel's y after it moved with the finger (used for a tall caption only).
SheetDrag dragSheet(ui::Rect movedSheet, double titleY, double screenHeight, double topTitleHeight, double top);
// A tap on the sheet: back to rest when it is raised, otherwise raised to topTitleHeight.
double sheetTapTargetY(double sheetY, double screenHeight, double topTitleHeight);

// Back from a group gallery: the stack position to pop to (count − 3), past the article to its
// opener.
int64_t backIndex(int64_t stackCount);
// Whether a pan of the pictures goes to the drag-back: when the content offset is below the
// limit, W for a leftward pan (dx < 0), else 10.
bool handsPanToDragBack(double contentOffsetX, double dx, double screenWidth);

}
