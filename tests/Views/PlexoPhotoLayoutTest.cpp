/*
 * Pins down the photo gallery's geometry and text rules as pure functions, with no view or
 * controller involved. The paging tests cover which pages to hold, which index an offset means and
 * where each page lies. The sheet tests share one geometry, a 568-high screen with a resting y of
 * 424, and feed a proposed position in to read the permitted one back.
 */
#include "Views/PlexoPhotoLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace layout = PlexoPhotoLayout;
using ui::Rect;

namespace {

// Compared side by side with a tolerance, because the zoom divides by the scale and 568 / 5 =
// 113.6 has no exact binary form.
void expectRect(Rect actual, Rect expected)
{
    EXPECT_DOUBLE_EQ(actual.origin.x, expected.origin.x);
    EXPECT_DOUBLE_EQ(actual.origin.y, expected.origin.y);
    EXPECT_DOUBLE_EQ(actual.width(), expected.width());
    EXPECT_DOUBLE_EQ(actual.height(), expected.height());
}

TEST(PlexoPhotoLayout, KeepsPagesOnlyAroundTheCurrentOne)
{
    struct Case {
        int64_t index, count;
        std::vector<int64_t> load, unload;
    };
    // The load order is part of the contract: the current page, then the next, then the previous.
    // Unload names the pages two away, and both lists leave out indexes outside 0 to count − 1.
    const Case cases[] = {
        { 3, 5, { 3, 4, 2 }, { 1 } }, // 5 is past the end
        { 0, 5, { 0, 1 }, { 2 } },
        { -1, 5, { 0 }, { 1 } }, // the bounce before the first page
        { 2, 5, { 2, 3, 1 }, { 4, 0 } },
        { 0, 0, {}, {} },
    };
    for (const auto& c : cases) {
        const auto window = layout::pageWindow(c.index, c.count);
        EXPECT_EQ(window.load, c.load) << c.index << " of " << c.count;
        EXPECT_EQ(window.unload, c.unload) << c.index << " of " << c.count;
    }
}

TEST(PlexoPhotoLayout, CountsFromOneAndReadsTheBounceAsTheFirstPage)
{
    EXPECT_EQ(layout::counterText(3, 5), "4/5");
    EXPECT_EQ(layout::counterText(-1, 5), "1/5");
    EXPECT_EQ(layout::counterText(0, 0), "1/0");
    EXPECT_EQ(layout::indexForOffset(960, 320), 3);
    // Offsets round down, not to the nearest page: 959.5 / 320 is just under 3 and gives 2.
    // Rounding down is also what makes −0.5 give −1 instead of 0.
    EXPECT_EQ(layout::indexForOffset(959.5, 320), 2);
    EXPECT_EQ(layout::indexForOffset(-0.5, 320), -1);
}

TEST(PlexoPhotoLayout, ClosingAndSavingUseTheFirstSlotOutsideTheSlots)
{
    EXPECT_EQ(layout::slotInUse(2, 5), 2);
    EXPECT_EQ(layout::slotInUse(-1, 5), 0);
    EXPECT_EQ(layout::slotInUse(5, 5), 0);
    EXPECT_EQ(layout::slotInUse(0, 0), -1) << "no slot at all";
}

TEST(PlexoPhotoLayout, PlacesPagesSideBySideAtTheTopOfTheScrollView)
{
    EXPECT_EQ(layout::contentSize(5, { 320, 568 }), (ui::Size { 1600, 284 }));
    // With no pages the content is still one page wide.
    EXPECT_EQ(layout::contentSize(0, { 320, 568 }), (ui::Size { 320, 284 }));
    const Rect bounds { 640, 0, 320, 568 };
    EXPECT_EQ(layout::pageFrame(3, bounds), (Rect { 960, 0, 320, 568 }));
    EXPECT_EQ(layout::pageRect(2, { 320, 568 }), (Rect { 640, 0, 320, 568 }));
    EXPECT_EQ(layout::plainBarRowY(548, false), 511);
    EXPECT_EQ(layout::plainBarRowY(548, true), 531);
}

TEST(PlexoPhotoLayout, ZoomsOnARectangleOfThePageDividedByTheScaleCentredOnTheTap)
{
    // At scale 5 the rectangle is 320 / 5 = 64 wide, so its x is 100 − 32 = 68. It is not kept
    // inside the page: a tap at the corner gives a negative origin.
    expectRect(layout::zoomRect(5, { 100, 200 }, { 320, 568 }), { 68, 143.2, 64, 113.6 });
    expectRect(layout::zoomRect(5, { 0, 0 }, { 320, 568 }), { -32, -56.8, 64, 113.6 });
}

TEST(PlexoPhotoLayout, CapsTheCommentCountAt99999)
{
    EXPECT_EQ(layout::commentCountText(0), "0 评");
    EXPECT_EQ(layout::commentCountText(99999), "99999 评");
    EXPECT_EQ(layout::commentCountText(100000), "99999+ 评");
    EXPECT_EQ(layout::commentCountText(123456789), "99999+ 评");
}

TEST(PlexoPhotoLayout, SizesTheSheetToTheCaptionButNeverShorterThanTheScreenAboveTheBar)
{
    // H 568: rest y 424, the screen above the bar 519.
    EXPECT_EQ(layout::sheetFrame(24, 320, 568), (Rect { 0, 424, 320, 519 }));
    EXPECT_EQ(layout::sheetFrame(600, 320, 568), (Rect { 0, 424, 320, 600 }));
    // A 100-high screen leaves 100 − 49 = 51 above the bar, less than both the caption's 90 and
    // the minimum of 95.
    EXPECT_EQ(layout::sheetFrame(90, 320, 100), (Rect { 0, -44, 320, 95 })) << "at least 95";
}

TEST(PlexoPhotoLayout, DragsAShortSheetBetweenTheTitleAndItsRest)
{
    // H 568, topTitleHeight 100, top 20; the sheet is 519 high.
    struct Case {
        double movedY, sheetY;
    };
    // The sheet is held between y 100, under the title, and y 424, its rest.
    const Case cases[] = { { 300, 300 }, { 50, 100 }, { 500, 424 } };
    for (const auto& c : cases) {
        const auto drag = layout::dragSheet({ 0, c.movedY, 320, 519 }, 20, 568, 100, 20);
        EXPECT_EQ(drag.sheetY, c.sheetY) << c.movedY;
        EXPECT_FALSE(drag.movesTitle);
    }
}

TEST(PlexoPhotoLayout, DragsATallSheetWithTheTitleUntilItsBottomMeetsTheBar)
{
    // A 700-high sheet: its top may rise to 519 − 700 = −181.
    struct Case {
        double movedY, titleY, sheetY, newTitleY;
    };
    // Columns: the finger's proposed sheet y, the title's y before, then the sheet and title y
    // expected after.
    const Case cases[] = {
        { 150, -10, 150, 20 }, // below the title: the title back at top
        { 80, -10, 80, -10 }, // passing under the title: it follows the finger
        { 80, 40, 80, 20 }, // never lower than top
        { -300, -400, -181, -400 },
        { 500, 20, 424, 20 },
    };
    for (const auto& c : cases) {
        const auto drag = layout::dragSheet({ 0, c.movedY, 320, 700 }, c.titleY, 568, 100, 20);
        EXPECT_TRUE(drag.movesTitle);
        EXPECT_EQ(drag.sheetY, c.sheetY) << c.movedY;
        EXPECT_EQ(drag.titleY, c.newTitleY) << c.movedY;
    }
}

TEST(PlexoPhotoLayout, ATapRaisesTheSheetAtRestAndLowersARaisedOne)
{
    EXPECT_EQ(layout::sheetTapTargetY(424, 568, 100), 100);
    EXPECT_EQ(layout::sheetTapTargetY(200, 568, 100), 424);
    // As a double this is below 424 and would count as raised; as a float it equals 424 and counts
    // as at rest.
    EXPECT_EQ(layout::sheetTapTargetY(423.99999999, 568, 0), 0) << "compared in single precision";
}

TEST(PlexoPhotoLayout, GoesBackPastTheArticleAndHandsEdgePansToTheDragBack)
{
    // The index is three less than the count: with five controllers the gallery is at 4, the
    // article at 3 and the opener at 2.
    EXPECT_EQ(layout::backIndex(5), 2);
    struct Case {
        double offset, dx;
        bool handed;
    };
    const Case cases[] = {
        { 0, 30, true }, // rightward on the first picture
        { 9.9, 30, true },
        { 10, 30, false },
        { 319, -30, true }, // leftward: up to W
        { 320, -30, false },
        { 640, 30, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout::handsPanToDragBack(c.offset, c.dx, 320), c.handed) << c.offset << " " << c.dx;
}

}
