/*
 * Does the gallery's arithmetic in functions that keep no state, so a result depends on its
 * arguments alone. The paging functions turn a content offset into an index, and an index into
 * pages to load, pages to drop and frames. The sheet functions share the two constants below and
 * measure from sheetRestY, so a drag, a tap and a fresh layout agree on where the sheet rests.
 */
#include "Views/PlexoPhotoLayout.h"

#include "platform/base/Text.h"

#include <algorithm>
#include <cmath>

namespace PlexoPhotoLayout {

namespace {

constexpr double kBarHeight = 49;
constexpr double kSheetShown = 95;

}

PageWindow pageWindow(int64_t index, int64_t count)
{
    PageWindow window;
    // During the bounce index is −1: of 0, −1 and −2 only page 0 passes the range check, so the
    // first page stays loaded.
    for (int64_t page : { index, index + 1, index - 1 }) {
        if (page >= 0 && page < count)
            window.load.push_back(page);
    }
    for (int64_t page : { index + 2, index - 2 }) {
        if (page >= 0 && page < count)
            window.unload.push_back(page);
    }
    return window;
}

int64_t pageNumber(int64_t index)
{
    return index < 0 ? 1 : index + 1;
}

std::string counterText(int64_t index, int64_t count)
{
    return base::Text::format("%ld/%ld", long(pageNumber(index)), long(count));
}

int64_t indexForOffset(double offsetX, double pageWidth)
{
    if (pageWidth <= 0)
        return 0;
    // floor, not a plain cast, which rounds towards zero: −10 on a 320-point page must give −1,
    // not 0.
    return int64_t(std::floor(float(offsetX) / float(pageWidth)));
}

int64_t slotInUse(int64_t index, int64_t slotCount)
{
    if (slotCount <= 0)
        return -1;
    // As unsigned, a negative index becomes huge, so one comparison catches both ends.
    return uint64_t(index) >= uint64_t(slotCount) ? 0 : index;
}

ui::Size contentSize(int64_t count, ui::Size scrollSize)
{
    return { double(count == 0 ? 1 : count) * scrollSize.width, scrollSize.height / 2 };
}

ui::Rect pageFrame(int64_t index, ui::Rect scrollBounds)
{
    return { double(index) * scrollBounds.width(), scrollBounds.origin.y, scrollBounds.width(), scrollBounds.height() };
}

ui::Rect pageRect(int64_t index, ui::Size scrollFrameSize)
{
    return { double(index) * scrollFrameSize.width, 0, scrollFrameSize.width, scrollFrameSize.height };
}

ui::Rect zoomRect(double scale, ui::Point center, ui::Size pageSize)
{
    const double width = pageSize.width / scale;
    const double height = pageSize.height / scale;
    return { center.x - width / 2, center.y - height / 2, width, height };
}

double plainBarRowY(double applicationFrameHeight, bool systemAtLeast7)
{
    return applicationFrameHeight + (systemAtLeast7 ? 20 : 0) - 37;
}

std::string commentCountText(int64_t count)
{
    if (count < 100000)
        return base::Text::format("%ld 评", long(count));
    return "99999+ 评";
}

ui::Rect sheetFrame(double captionHeight, double screenWidth, double screenHeight)
{
    double height = std::max(captionHeight, kSheetShown);
    // On a 568-point screen the sheet is at least 568 − 49 = 519 high; only a caption above that
    // makes it taller.
    if (height < screenHeight - kBarHeight)
        height = screenHeight - kBarHeight;
    return { 0, sheetRestY(screenHeight), screenWidth, height };
}

double sheetRestY(double screenHeight)
{
    return screenHeight - kBarHeight - kSheetShown;
}

SheetDrag dragSheet(ui::Rect movedSheet, double titleY, double screenHeight, double topTitleHeight, double top)
{
    SheetDrag drag;
    double y = movedSheet.origin.y;
    if (movedSheet.height() > screenHeight - kBarHeight) {
        // A caption taller than the screen above the bar: the title panel goes up with the sheet
        // once the sheet passes under it, and the sheet's bottom never rises above the bar.
        drag.movesTitle = true;
        drag.titleY = y > topTitleHeight ? top : std::min(titleY, top);
        // With a 600-point sheet on a 568-point screen the top may rise to 568 − 49 − 600 = −81,
        // where the caption's end meets the bar.
        y = std::max(y, screenHeight - kBarHeight - movedSheet.height());
    } else {
        y = std::max(y, topTitleHeight);
    }
    // Applied last, so the rest position wins over both upper limits: the sheet can't be dragged
    // below it.
    drag.sheetY = std::min(y, sheetRestY(screenHeight));
    return drag;
}

double sheetTapTargetY(double sheetY, double screenHeight, double topTitleHeight)
{
    const double rest = sheetRestY(screenHeight);
    return float(sheetY) < rest ? rest : topTitleHeight;
}

int64_t backIndex(int64_t stackCount)
{
    return stackCount - 3;
}

bool handsPanToDragBack(double contentOffsetX, double dx, double screenWidth)
{
    const float delta = float(dx);
    const double limit = delta < 0 ? screenWidth : 10;
    return contentOffsetX < limit;
}

}
