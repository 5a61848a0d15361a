/*
 * Checks the sheet that lays views out in rows with labels beneath, first as geometry, then
 * through rendered pixels. The layout test calls layOut on plain sizes and needs no view. The two
 * picture tests start a TestProcess first, then ask viewsheet for its entries and make views from
 * them. The last test computes the layout itself and compares it with the PNG that writeSheet
 * produced, so both sides have to agree on sizes, order and sheet width.
 */
#include "tools/viewsheet/ViewSheet.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using viewsheet::Layout;

// The comparisons are strict, so rectangles that only share an edge do not count as overlapping; a
// label touching its neighbour passes.
bool overlaps(ui::Rect a, ui::Rect b)
{
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

TEST(ViewSheetLayout, CellsFillRowsWithoutOverlapInsideTheSheet)
{
    struct Case {
        const char* name;
        std::vector<ui::Size> sizes;
        int rows;
    };
    // Rows are worked out for a sheet 1000 wide. Two views of 400 take 800 and leave no room for a
    // third, hence 2 rows; the 1200 view fits beside nothing, so the small ones before and after
    // it make 3.
    const Case cases[] = {
        { "one small view", { { 20, 20 } }, 1 },
        { "small views share a row", { { 20, 20 }, { 51, 31 }, { 40, 12 } }, 1 },
        { "wide views wrap", { { 400, 44 }, { 400, 44 }, { 400, 44 } }, 2 },
        { "a view wider than the sheet gets a row of its own", { { 10, 10 }, { 1200, 30 }, { 10, 10 } }, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout layout = viewsheet::layOut(c.sizes, 1000);
        ASSERT_EQ(layout.viewRects.size(), c.sizes.size());
        ASSERT_EQ(layout.labelRects.size(), c.sizes.size());
        const ui::Rect sheet { { 0, 0 }, layout.size };
        std::set<double> rowTops;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(layout.viewRects[i].size, c.sizes[i]);
            EXPECT_TRUE(sheet.containsRect(layout.viewRects[i]));
            EXPECT_TRUE(sheet.containsRect(layout.labelRects[i]));
            EXPECT_GE(layout.labelRects[i].size.width, Layout::MinimumCellWidth);
            EXPECT_EQ(layout.labelRects[i].minY(), layout.viewRects[i].maxY());
            // Rows are counted by distinct top edges, so the views of one row must share exactly
            // the same minY.
            rowTops.insert(layout.viewRects[i].minY());
            for (size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(overlaps(layout.viewRects[i], layout.viewRects[j])) << i << " and " << j;
                EXPECT_FALSE(overlaps(layout.labelRects[i], layout.labelRects[j])) << i << " and " << j;
            }
        }
        EXPECT_EQ(int(rowTops.size()), c.rows);
    }
}

// The image switch's buttons overlap; its pictures are made so that each state shows one band,
// the on button's red or the off button's grey, never parts of both.
TEST(ViewSheet, EachSwitchShowsOneWordInEitherState)
{
    testsupport::TestProcess process;
    const ui::Rgba red { 212, 44, 44, 255 };
    const ui::Rgba grey { 150, 150, 150, 255 };
    const struct {
        const char* label;
        ui::Rgba shown;
        ui::Rgba hidden;
    } cases[] = {
        { "switch arrange 0, status 0", red, grey },
        { "switch arrange 0, status 1", grey, red },
        { "switch arrange 1, status 0", red, grey },
        { "switch arrange 1, status 1", grey, red },
        { "switch built in code (unmasked: the off button reaches past it)", red, grey },
    };
    const auto entries = viewsheet::entries("views");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto entry = std::find_if(entries.begin(), entries.end(), [&c](const auto& e) { return e.label == c.label; });
        ASSERT_NE(entry, entries.end());
        auto view = entry->make();
        // At scale 2 the window's 10 and 6 pt offsets become pixels 20 and 12, and its 40 × 18 pt
        // become 80 × 36 pixels, which gives the loop bounds 20 to 100 and 12 to 48.
        const auto picture = ui::Renderer::snapshot(*view, 2);
        // The switch's 40 × 18 window, 10 pt in and 6 pt down in its 60 × 30 cell.
        int shown = 0;
        int hidden = 0;
        for (int y = 12; y < 48; ++y) {
            for (int x = 20; x < 100; ++x) {
                shown += picture->pixelAt(x, y) == c.shown;
                hidden += picture->pixelAt(x, y) == c.hidden;
            }
        }
        // Colours are compared exactly, so blended edge pixels count for neither side. Of the 2880
        // pixels scanned, over 200 must be the shown colour, while a single one of the hidden
        // colour fails.
        EXPECT_GT(shown, 200);
        EXPECT_EQ(hidden, 0);
    }
}

// The sheet of every group: each entry makes a view, and each shows in the PNG where the layout
// puts it (its cell is not the bare ground of the sheet).
TEST(ViewSheet, WritesEveryEntryIntoThePicture)
{
    testsupport::TestProcess process;
    const auto entries = viewsheet::entries();
    ASSERT_FALSE(entries.empty());
    std::set<std::string> labels;
    std::vector<ui::Size> sizes;
    for (const auto& entry : entries) {
        // The group is part of the key, so two groups may use the same label but one group may not
        // repeat it.
        EXPECT_TRUE(labels.insert(entry.group + ": " + entry.label).second) << "twice: " << entry.label;
        auto view = entry.make();
        ASSERT_TRUE(view) << entry.label;
        EXPECT_GT(view->bounds().size.width * view->bounds().size.height, 0) << entry.label;
        // Sizes are gathered in entry order, because viewRects[i] is later matched with
        // entries[i].
        sizes.push_back(view->bounds().size);
    }

    const auto file = process.home() / "sheet.png";
    // Scale 1 makes one sheet pixel equal one layout unit, so the rectangles below can be used
    // directly as pixel positions.
    ASSERT_TRUE(viewsheet::writeSheet(entries, file, 1));
    const auto sheet = ui::Image::fromFile(file);
    ASSERT_TRUE(sheet);
    const Layout layout = viewsheet::layOut(sizes);
    EXPECT_EQ(sheet->pixelWidth(), int(std::lround(layout.size.width)));
    EXPECT_EQ(sheet->pixelHeight(), int(std::lround(layout.size.height)));
    // The corner pixel stands for the bare sheet, which holds only while no cell covers the
    // corner.
    const ui::Rgba ground = sheet->pixelAt(0, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const ui::Rect r = layout.viewRects[i];
        // The probe sits one pixel inside the view's top left corner, so an entry has to paint
        // something other than the ground colour right there.
        EXPECT_NE(sheet->pixelAt(int(r.minX()) + 1, int(r.minY()) + 1), ground) << entries[i].label;
    }
    EXPECT_TRUE(viewsheet::entries("no such group").empty());
}

}
