/*
 * Exercises TableView with GoogleTest: which rows it asks for, where it puts them, how it answers
 * touches and how it draws separators. Rows acts as data source and delegate at once. A test
 * writes heights into its vectors, tells the table through a reload, insert or delete, and then
 * compares the counters and event log in Rows with what it expects. The vectors have to change
 * before the table is told, because the table reads them back through the callbacks. TableFixture
 * supplies the process, window, rows and touch input, while two plain tests check separator
 * geometry and cell state without a window.
 */
#include "platform/ui/Application.h"
#include "platform/ui/GeometryPrinting.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace ui;

namespace ui {
// Lives in namespace ui so that GoogleTest finds it by argument-dependent lookup. Without it a
// failed comparison would print the raw bytes of the path. The separator test also uses it for its
// trace text.
inline void PrintTo(const IndexPath& p, std::ostream* os) { *os << "[" << p.section << ", " << p.row << "]"; }
}

namespace {

// Counts calls to prepareForReuse, which shows that a cell was recycled rather than newly built.
// The base method must still run, since it clears the highlight and selection left from the
// previous row.
class CountingCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    int reuses { 0 };
    void prepareForReuse() override
    {
        ++reuses;
        TableViewCell::prepareForReuse();
    }
};

// Rows of given heights in sections, with optional section headers and footers; counts what the
// table asks for.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // Indexed as sections[section][row], each value being a row height. The outer size is the
    // section count and each inner size is the row count, so one edit changes counts and heights
    // together.
    std::vector<std::vector<double>> sections;
    std::vector<double> headers; // per section, 0 when missing
    std::vector<double> footers;
    bool nullCells { false };
    // Number of cell requests per row. Tests clear it just before an operation, so what it holds
    // afterwards is what that operation asked for.
    std::map<IndexPath, int> asked;
    // Cells constructed, as opposed to dequeued; it stays small as long as recycling works.
    int made { 0 };
    // Sections in the order their header views were requested. A repeated request would show up as
    // a repeated entry.
    std::vector<int> headerViewsAsked;
    std::vector<std::string> events;

    int numberOfSectionsInTableView(TableView&) override { return int(sections.size()); }
    int tableView_numberOfRowsInSection(TableView&, int section) override { return int(sections[size_t(section)].size()); }
    std::shared_ptr<TableViewCell> tableView_cellForRowAtIndexPath(TableView& table, const IndexPath& path) override
    {
        // Counted before the null check, so requests are recorded even when no cell is given back.
        ++asked[path];
        if (nullCells)
            return nullptr;
        // The identifier must match the one passed to the constructor below, or nothing would ever
        // be dequeued and each request would build a new cell.
        auto cell = table.dequeueReusableCell("row");
        if (!cell) {
            cell = std::make_shared<CountingCell>(TableViewCellStyle::Default, "row");
            ++made;
        }
        // Set on dequeued cells too, since they may still carry the text of the row they showed
        // before.
        cell->textLabel()->setText(std::to_string(path.section) + "." + std::to_string(path.row));
        return cell;
    }
    double tableView_heightForRowAtIndexPath(TableView&, const IndexPath& path) override
    {
        return sections[size_t(path.section)][size_t(path.row)];
    }
    double tableView_heightForHeaderInSection(TableView&, int section) override
    {
        // The vector may be shorter than the list of sections: with headers empty, each section
        // gets height 0.
        return size_t(section) < headers.size() ? headers[size_t(section)] : 0;
    }
    double tableView_heightForFooterInSection(TableView&, int section) override
    {
        return size_t(section) < footers.size() ? footers[size_t(section)] : 0;
    }
    std::shared_ptr<View> tableView_viewForHeaderInSection(TableView&, int section) override
    {
        headerViewsAsked.push_back(section);
        auto view = std::make_shared<View>();
        // The tag lets a test find a given header with viewWithTag: section 0 has 1000, section 1
        // has 1001.
        view->setTag(1000 + section);
        return view;
    }
    bool tableView_shouldHighlightRowAtIndexPath(TableView&, const IndexPath&) override { return true; }
    // The four callbacks below write into one shared log, so tests can check the order between
    // highlighting and selecting and not just that each happened.
    void tableView_didHighlightRowAtIndexPath(TableView&, const IndexPath& p) override { events.push_back("highlight " + name(p)); }
    void tableView_didUnhighlightRowAtIndexPath(TableView&, const IndexPath& p) override { events.push_back("unhighlight " + name(p)); }
    void tableView_didSelectRowAtIndexPath(TableView&, const IndexPath& p) override { events.push_back("select " + name(p)); }
    void tableView_didDeselectRowAtIndexPath(TableView&, const IndexPath& p) override { events.push_back("deselect " + name(p)); }

    static std::string name(const IndexPath& p) { return std::to_string(p.section) + "." + std::to_string(p.row); }
};

using Paths = std::vector<IndexPath>;

// Takes the section first, the reverse of the factory it calls: at(2, 0) is row 0 of section 2.
IndexPath at(int section, int row)
{
    return IndexPath::indexPathForRow_inSection(row, section);
}

// Members are built in the order declared: the process comes before any UI object, and the window
// before the touch driver that is initialised from it.
struct TableFixture : ::testing::Test {
    testsupport::TestProcess process;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    testsupport::TouchDriver touch { window };

    TableFixture() { window->makeKeyAndVisible(); }

    // Connects the table to whatever rows points to at the time of the call, so a test that wants
    // fresh counters must replace rows first. The explicit reload means that the table can be
    // queried at once, without waiting for a layout pass.
    std::shared_ptr<TableView> makeTable(Rect frame, TableViewStyle style = TableViewStyle::Plain)
    {
        auto table = std::make_shared<TableView>(frame, style);
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        table->reloadData();
        return table;
    }
};

}

TEST_F(TableFixture, ScrollingAThousandRowsBuildsOnlyTheCellsInViewAndAsksForEachRowOnce)
{
    struct Case {
        const char* name;
        std::vector<double> heights;
    };
    std::vector<double> uniform(1000, 44);
    std::vector<double> mixed;
    // Every seventh row, starting with row 0, has height 0; the others range from 30 to 90. Row 1
    // gets 30 + 37 = 67, and row 2 gets 30 + 74 % 61 = 43.
    for (int i = 0; i < 1000; ++i)
        mixed.push_back(i % 7 == 0 ? 0 : 30 + (i * 37) % 61); // some rows of no height
    for (const Case& c : { Case { "44-pt rows", uniform }, Case { "mixed heights", mixed } }) {
        SCOPED_TRACE(c.name);
        rows = std::make_shared<Rows>();
        rows->sections = { c.heights };
        auto table = makeTable({ 0, 0, 320, 440 }); // ten 44-pt rows

        size_t mostVisible = 0;
        // The largest offset that still fills the view: for the uniform rows 44000 - 440 = 43560.
        double end = table->contentSize().height - 440;
        // Moves down one point at a time and never back, so no row has a reason to be requested
        // twice.
        for (double y = 0; y <= end; y += 1) {
            table->setContentOffset({ 0, y });
            mostVisible = std::max(mostVisible, table->indexPathsForVisibleRows().size());
            // Allows a single spare cell beyond the most rows seen at once. Checking inside the
            // loop stops at the first offset where recycling falls behind.
            ASSERT_LE(size_t(rows->made), mostVisible + 1) << "at offset " << y;
        }
        if (c.heights == uniform) {
            // At offset 0 rows 0 to 9 fit exactly. At offset 1 row 0 is still partly in view and
            // row 10 has begun to show, which makes eleven.
            EXPECT_EQ(mostVisible, 11u) << "ten rows, eleven while one is half out";
        }
        // Together with the next check this means each row was asked for exactly once, rows of no
        // height included.
        EXPECT_EQ(rows->asked.size(), 1000u);
        EXPECT_TRUE(std::all_of(rows->asked.begin(), rows->asked.end(), [](const auto& entry) { return entry.second == 1; }));
        int reuses = 0;
        for (auto& cell : table->visibleCells())
            reuses += static_cast<CountingCell&>(*cell).reuses;
        EXPECT_GT(reuses, 0) << "cells come back through prepareForReuse";
        // The cells in view are exactly the rows under the visible area.
        for (auto& path : table->indexPathsForVisibleRows()) {
            Rect rect = table->rectForRowAtIndexPath(path);
            // A normal row must reach below the top edge of the view. A row of no height lying
            // exactly on that edge has maxY equal to end, so it needs the second condition.
            EXPECT_TRUE(rect.maxY() > end || (rect.height() == 0 && rect.minY() >= end));
            EXPECT_LE(rect.minY(), end + 440);
            EXPECT_EQ(table->cellForRowAtIndexPath(path)->frame(), rect);
        }
        // The window is shared by both cases, so the first table is taken out before the second is
        // added.
        table->removeFromSuperview();
    }
}

TEST_F(TableFixture, ContentSizeIsTheSumOfItsPartsThroughReloadInsertAndDelete)
{
    rows->sections = { { 40, 40, 40 }, {}, { 60, 60 } };
    rows->headers = { 20, 10, 0 };
    rows->footers = { 5, 0, 15 };
    auto table = makeTable({ 0, 0, 320, 300 });
    // Section by section: 20 + 120 + 5 = 145, then 10 for the empty section, which keeps its
    // header, then 120 + 15 = 135, giving 290.
    EXPECT_EQ(table->contentSize(), Size(320, 20 + 120 + 5 + 10 + 0 + 120 + 15));

    auto header = std::make_shared<View>(Rect { 0, 0, 100, 50 });
    auto footer = std::make_shared<View>(Rect { 0, 0, 100, 30 });
    table->setTableHeaderView(header);
    table->setTableFooterView(footer);
    EXPECT_EQ(table->contentSize().height, 50 + 290 + 30);
    // The view was 100 wide: the table stretches it to its own width and keeps its height. The
    // footer is treated the same way and starts at 50 + 290 = 340.
    EXPECT_EQ(header->frame(), Rect(0, 0, 320, 50));
    EXPECT_EQ(footer->frame(), Rect(0, 340, 320, 30));
    EXPECT_EQ(table->rectForRowAtIndexPath(at(0, 0)), Rect(0, 70, 320, 40));
    // 70 is the top of the first row, 125 its section's rows and footer, 10 the header of the
    // empty section, and 60 the row just above.
    EXPECT_EQ(table->rectForRowAtIndexPath(at(2, 1)), Rect(0, 70 + 125 + 10 + 60, 320, 60));

    // Two rows inserted at the top of section 0: the cells in view stay, only the new rows are asked for.
    auto firstCell = table->cellForRowAtIndexPath(at(0, 0));
    rows->asked.clear();
    rows->sections[0].insert(rows->sections[0].begin(), { 30, 35 });
    // The paths name positions after the insertion. The old first row therefore becomes row 2 and
    // moves down by 30 + 35 = 65, keeping the same cell object.
    table->insertRowsAtIndexPaths({ at(0, 0), at(0, 1) }, TableViewRowAnimation::Automatic);
    EXPECT_EQ(table->contentSize().height, 370 + 65);
    EXPECT_EQ(table->cellForRowAtIndexPath(at(0, 2)), firstCell);
    EXPECT_EQ(firstCell->frame(), Rect(0, 70 + 65, 320, 40));
    EXPECT_EQ(rows->asked, (std::map<IndexPath, int> { { at(0, 0), 1 }, { at(0, 1), 1 } }));

    // Rows deleted from two sections.
    rows->sections[0].erase(rows->sections[0].begin() + 1);
    rows->sections[2].erase(rows->sections[2].begin());
    // Here the paths name positions before the deletion, and they are not in ascending order.
    // Section 0 is left with 30, 40, 40, 40, so the tracked cell moves from row 2 to row 1.
    table->deleteRowsAtIndexPaths({ at(2, 0), at(0, 1) }, TableViewRowAnimation::Fade);
    EXPECT_EQ(table->contentSize().height, 435 - 35 - 60);
    EXPECT_EQ(table->cellForRowAtIndexPath(at(0, 1)), firstCell);
    EXPECT_EQ(table->numberOfRowsInSection(2), 1);

    // A change the data source does not hold reloads everything instead.
    rows->asked.clear();
    // The vectors were not touched, so the announced row does not match the row count that the
    // data source reports.
    table->insertRowsAtIndexPaths({ at(0, 0) }, TableViewRowAnimation::None);
    EXPECT_EQ(table->contentSize().height, 340);
    EXPECT_EQ(rows->asked.size(), table->indexPathsForVisibleRows().size());

    // Reloading rows asks for those rows (and their heights) only.
    rows->asked.clear();
    rows->sections[0][1] = 100;
    table->reloadRowsAtIndexPaths({ at(0, 1) }, TableViewRowAnimation::Automatic);
    EXPECT_EQ(rows->asked, (std::map<IndexPath, int> { { at(0, 1), 1 } }));
    // The row grew from 40 to 100, so the total goes from 340 to 400.
    EXPECT_EQ(table->contentSize().height, 400);

    rows->sections = { { 44 } };
    table->reloadData();
    // The table's own header and footer views survive the reload. The heights left in headers and
    // footers for sections 1 and 2 no longer count, as those sections are gone.
    EXPECT_EQ(table->contentSize().height, 50 + 20 + 44 + 5 + 30);
}

TEST_F(TableFixture, RowsAreFoundByPointAndScrolledToByPosition)
{
    rows->sections = { std::vector<double>(20, 50), {}, std::vector<double>(20, 50) };
    rows->headers = { 0, 0, 30 };
    auto table = makeTable({ 0, 0, 320, 200 });
    // Section 2 starts at 1000 with its 30-pt header; its rows from 1030.

    EXPECT_EQ(table->indexPathsForVisibleRows(), (Paths { at(0, 0), at(0, 1), at(0, 2), at(0, 3) }));
    EXPECT_EQ(table->cellForRowAtIndexPath(at(0, 5)), nullptr);
    // Section 1 has no rows, so the path names nothing and yields an empty rectangle rather than a
    // failure.
    EXPECT_EQ(table->rectForRowAtIndexPath(at(1, 0)), Rect());

    struct Probe {
        double y;
        std::optional<IndexPath> row;
    };
    // A row owns its top edge but not its bottom edge: 49.5 is in row 0 and 50 is in row 1. The
    // points without a row lie in a section header (1010), at the end of the content (2030) and
    // above it (-5).
    for (const Probe& p : { Probe { 0, at(0, 0) }, Probe { 49.5, at(0, 0) }, Probe { 50, at(0, 1) },
             Probe { 1010, std::nullopt }, Probe { 1030, at(2, 0) }, Probe { 2030, std::nullopt }, Probe { -5, std::nullopt } }) {
        SCOPED_TRACE(p.y);
        EXPECT_EQ(table->indexPathForRowAtPoint({ 10, p.y }), p.row);
    }

    struct Case {
        const char* name;
        IndexPath row;
        TableViewScrollPosition position;
        double from;
        double offset;
    };
    // Row 10 of section 0 spans 500 to 550 in a view 200 high, so Middle gives 525 - 100 = 425 and
    // Bottom 550 - 200 = 350. Row 0 of section 2 starts at 1030 but stops at 1000, leaving room
    // for the 30-point header. None moves as little as possible: to the bottom edge when the row
    // lies below the view, to the top edge when it lies above. Results stay between 0 and 1830;
    // Bottom for the first row would otherwise be 50 - 200 = -150.
    const Case cases[] = {
        { "top", at(0, 10), TableViewScrollPosition::Top, 0, 500 },
        { "middle", at(0, 10), TableViewScrollPosition::Middle, 0, 425 },
        { "bottom", at(0, 10), TableViewScrollPosition::Bottom, 0, 350 },
        { "top, under its floating header", at(2, 0), TableViewScrollPosition::Top, 0, 1000 },
        { "none when visible", at(0, 3), TableViewScrollPosition::None, 0, 0 },
        { "none from above", at(0, 10), TableViewScrollPosition::None, 0, 350 },
        { "none from below", at(0, 10), TableViewScrollPosition::None, 900, 500 },
        { "top, kept within the content", at(2, 19), TableViewScrollPosition::Top, 0, 2030 - 200 },
        { "bottom of the first row stays at 0", at(0, 0), TableViewScrollPosition::Bottom, 300, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting offset matters for None, whose result depends on where the view was before.
        table->setContentOffset({ 0, c.from });
        table->scrollToRowAtIndexPath(c.row, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.offset);
    }
    table->setContentOffset({ 0, 1005 });
    // The view starts inside the header of section 2, past the last row of section 0, which ended
    // at 1000.
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), at(2, 0));
}

TEST_F(TableFixture, SectionHeadersAreAskedForInViewAndStayOnTopInAPlainTable)
{
    rows->sections = { std::vector<double>(10, 50), std::vector<double>(10, 50), std::vector<double>(10, 50) };
    rows->headers = { 20, 20, 20 };
    for (auto style : { TableViewStyle::Plain, TableViewStyle::Grouped }) {
        SCOPED_TRACE(style == TableViewStyle::Plain ? "plain" : "grouped");
        // Both styles share one Rows object, so the log starts afresh for each.
        rows->headerViewsAsked.clear();
        auto table = makeTable({ 0, 0, 320, 200 }, style);
        EXPECT_EQ(rows->headerViewsAsked, std::vector<int> { 0 });

        table->setContentOffset({ 0, 100 }); // inside section 0 (0 to 520)
        auto header = table->viewWithTag(1000);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->frame().minY(), style == TableViewStyle::Plain ? 100 : 0);
        // The header of section 1 starts at 520 and the floating one is 20 high, so it can sit no
        // lower than 500 although the view starts at 510.
        table->setContentOffset({ 0, 510 }); // section 1's header pushes it up
        if (style == TableViewStyle::Plain) {
            EXPECT_EQ(header->frame().minY(), 500);
        }
        // Section 0 stayed in view throughout, so its header view is kept and not requested again.
        EXPECT_EQ(rows->headerViewsAsked, (std::vector<int> { 0, 1 }));

        table->setContentOffset({ 0, 1400 });
        EXPECT_FALSE(table->viewWithTag(1000)) << "gone with its section";
        EXPECT_EQ(rows->headerViewsAsked, (std::vector<int> { 0, 1, 2 }));
        table->removeFromSuperview();
    }
}

TEST_F(TableFixture, ATapSelectsARowAndADragDoesNot)
{
    rows->sections = { std::vector<double>(30, 50) };
    auto table = makeTable({ 0, 100, 320, 300 });

    // Touches are in window coordinates and the table starts at y 100, so this lands at 75 in the
    // table, within row 1 (50 to 100).
    touch.tap({ 100, 100 + 75 }); // row 1
    EXPECT_EQ(rows->events, (std::vector<std::string> { "highlight 0.1", "unhighlight 0.1", "select 0.1" }));
    EXPECT_EQ(table->indexPathForSelectedRow(), at(0, 1));
    auto cell = table->cellForRowAtIndexPath(at(0, 1));
    EXPECT_TRUE(cell->isSelected());
    ASSERT_TRUE(cell->selectedBackgroundView());
    EXPECT_EQ(cell->selectedBackgroundView()->superview(), cell);

    rows->events.clear();
    process.advance(1);
    touch.tap({ 100, 100 + 175 }); // row 3
    // The old row is deselected before the new one is selected, and both come after the highlight
    // has ended.
    EXPECT_EQ(rows->events, (std::vector<std::string> { "highlight 0.3", "unhighlight 0.3", "deselect 0.1", "select 0.3" }));
    EXPECT_FALSE(cell->isSelected());
    EXPECT_EQ(cell->selectedBackgroundView()->superview(), nullptr);

    // A drag scrolls and selects nothing.
    rows->events.clear();
    touch.dragScrollView(*table, { 0, -100 });
    // Touching down highlights the row under the finger, and the drag then takes the highlight
    // back. No deselect is logged, so row 3 is still selected for the steps below.
    EXPECT_EQ(rows->events, (std::vector<std::string> { "highlight 0.3", "unhighlight 0.3" }));
    EXPECT_EQ(table->contentOffset(), Point(0, 100));

    // The selection follows its row out of view and back.
    table->setContentOffset({ 0, 1000 });
    table->setContentOffset({ 0, 0 });
    EXPECT_TRUE(table->cellForRowAtIndexPath(at(0, 3))->isSelected());
    // So does it through a reload of its row, which asks for a new cell.
    rows->asked.clear();
    table->reloadRowsAtIndexPaths({ at(0, 3) }, TableViewRowAnimation::Fade);
    EXPECT_EQ(rows->asked[at(0, 3)], 1);
    EXPECT_TRUE(table->cellForRowAtIndexPath(at(0, 3))->isSelected());
    table->deselectRowAtIndexPath(at(0, 3), true);
    EXPECT_FALSE(table->cellForRowAtIndexPath(at(0, 3))->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

    // A cell without a selection style shows no selection.
    table->cellForRowAtIndexPath(at(0, 2))->setSelectionStyle(TableViewCellSelectionStyle::None);
    process.advance(1);
    touch.tap({ 100, 100 + 125 });
    // The style affects appearance alone: the row still counts as selected, but no background view
    // exists for it.
    EXPECT_TRUE(table->cellForRowAtIndexPath(at(0, 2))->isSelected());
    EXPECT_EQ(table->cellForRowAtIndexPath(at(0, 2))->selectedBackgroundView(), nullptr);

    table->reloadData();
    // Unlike reloading a single row, a full reload drops the selection.
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST_F(TableFixture, ATableLoadsInItsFirstLayoutAndSurvivesDataSourcesThatGiveNoCells)
{
    rows->sections = { { 44, 44 } };
    rows->nullCells = true;
    // Built by hand instead of through makeTable, whose reloadData would load the rows at once and
    // hide the deferred load tested here.
    auto table = std::make_shared<TableView>(Rect { 0, 0, 320, 200 });
    auto background = std::make_shared<View>();
    table->setBackgroundView(background);
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    EXPECT_TRUE(rows->asked.empty());
    // Lets the pending layout run, which is when the table first requests its cells.
    process.runUntilIdle();
    EXPECT_EQ(rows->asked.size(), 2u);
    EXPECT_EQ(table->visibleCells().size(), 2u) << "empty rows stand in for missing cells";

    table->setContentOffset({ 0, -40 });
    EXPECT_EQ(background->frame(), Rect(0, -40, 320, 200)) << "the background stays behind the visible area";
    // First among the subviews means drawn first, and so behind the rows.
    EXPECT_EQ(table->subviews().front(), background);

    // Gone data source: an empty table.
    rows.reset();
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_EQ(table->contentSize().height, 0);
}

TEST(TableViewSeparators, ARowGetsALineAlongItsBottomAndAGroupedSectionIsClosedAcrossTheWidth)
{
    struct Case {
        const char* name;
        TableViewStyle style;
        TableViewCellSeparatorStyle separators;
        double height;
        // Whether the row is the first or the last of its section; both are true when it is alone
        // there. For the lines below, an empty optional means that no line is expected.
        bool first, last;
        EdgeInsets inset;
        std::optional<Rect> top, bottom;
    };
    const auto single = TableViewCellSeparatorStyle::SingleLine;
    const auto plain = TableViewStyle::Plain;
    const auto grouped = TableViewStyle::Grouped;
    const EdgeInsets usual { 0, 15, 0, 0 };
    // The line sits inside the row's bottom edge: 44 - 0.5 = 43.5. The left inset of 15 leaves 320
    // - 15 = 305 of width.
    const Rect inner { 15, 43.5, 305, 0.5 };
    const Rect across { 0, 43.5, 320, 0.5 };
    // In the grouped style the top line appears on the first row, and the closing line of the last
    // row ignores the inset. The custom inset cuts both sides: 320 - 60 - 10 = 250. A row of no
    // height gets no lines, even when it is both first and last.
    const Case cases[] = {
        { "plain, a middle row", plain, single, 44, false, false, usual, std::nullopt, inner },
        { "plain, the last row keeps the inset", plain, single, 44, false, true, usual, std::nullopt, inner },
        { "plain, the first row has no top line", plain, single, 44, true, true, usual, std::nullopt, inner },
        { "grouped, a middle row", grouped, single, 44, false, false, usual, std::nullopt, inner },
        { "grouped, the first row", grouped, single, 44, true, false, usual, Rect(0, 0, 320, 0.5), inner },
        { "grouped, the last row", grouped, single, 44, false, true, usual, std::nullopt, across },
        { "grouped, a section of one row", grouped, single, 44, true, true, usual, Rect(0, 0, 320, 0.5), across },
        { "an inset of the table's own", plain, single, 44, false, false, { 0, 60, 0, 10 }, std::nullopt, Rect(60, 43.5, 250, 0.5) },
        { "style none", plain, TableViewCellSeparatorStyle::None, 44, false, false, usual, std::nullopt, std::nullopt },
        { "style none, grouped", grouped, TableViewCellSeparatorStyle::None, 44, true, true, usual, std::nullopt, std::nullopt },
        { "a row of no height", grouped, single, 0, true, true, usual, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = TableView::separatorLines(c.style, c.separators, { 320, c.height }, c.first, c.last, c.inset, 0.5);
        EXPECT_EQ(lines.top, c.top);
        EXPECT_EQ(lines.bottom, c.bottom);
    }
}

TEST_F(TableFixture, TheLinesAreDrawnOverTheCellsAndFollowTheRowsAndTheStyle)
{
    // A grouped table whose second row and second section have no height, as rows hidden from
    // a reader are.
    rows->sections = { { 55, 0, 55 }, { 0, 0 }, { 55 } };
    auto table = makeTable({ 0, 0, 320, 400 }, TableViewStyle::Grouped);
    const Color red = Color::fromRGB255(255, 0, 0);
    table->setSeparatorColor(red);
    for (auto& cell : table->visibleCells()) {
        // Content that fills the cell: the lines must lie over it.
        auto cover = std::make_shared<View>(cell->bounds());
        cover->setBackgroundColor(Color::whiteColor());
        cell->contentView()->addSubview(cover);
    }
    const Rect inner { 15, 54.5, 305, 0.5 };
    const Rect across { 0, 54.5, 320, 0.5 };
    const Rect topEdge { 0, 0, 320, 0.5 };
    struct Expected {
        IndexPath row;
        std::optional<Rect> top, bottom;
    };
    // Each rectangle is in its cell's own coordinates, so rows of equal height share the same
    // values wherever they lie in the table.
    const Expected expected[] = {
        { at(0, 0), topEdge, inner },
        { at(0, 1), std::nullopt, std::nullopt },
        { at(0, 2), std::nullopt, across },
        { at(1, 0), std::nullopt, std::nullopt },
        { at(2, 0), topEdge, across },
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::PrintToString(e.row));
        auto cell = table->cellForRowAtIndexPath(e.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->separators(), (TableViewCellSeparators { e.top, e.bottom }));
    }

    // Drawn one pixel high at the screen's scale, over the white content.
    auto picture = Renderer::snapshot(*table, 2.0);
    // Converts points to pixels and truncates: 54.75 becomes pixel row 109, which covers 54.5 to
    // 55, where the line is. 54 becomes row 108, just above it.
    auto pixel = [&](double x, double y) { return picture->pixelAt(int(x * 2), int(y * 2)); };
    const Rgba lineColour { 255, 0, 0, 255 };
    const Rgba white { 255, 255, 255, 255 };
    EXPECT_EQ(pixel(100, 54.75), lineColour) << "under the first row";
    EXPECT_EQ(pixel(5, 54.75), white) << "within the inset";
    EXPECT_EQ(pixel(100, 54), white) << "one pixel high";
    EXPECT_EQ(pixel(5, 109.75), lineColour) << "the section's last row, across the width";
    EXPECT_EQ(pixel(5, 0.25), lineColour) << "over the section's first row";

    // A row added at the end of the first section takes over its closing line.
    rows->sections[0].push_back(30);
    table->insertRowsAtIndexPaths({ at(0, 3) }, TableViewRowAnimation::Automatic);
    // The cell was already on screen with a full-width line as the last row, so the insertion has
    // to update it as well as the new cell.
    EXPECT_EQ(table->cellForRowAtIndexPath(at(0, 2))->separators().bottom, inner);
    EXPECT_EQ(table->cellForRowAtIndexPath(at(0, 3))->separators().bottom, Rect(0, 29.5, 320, 0.5));

    // Style none takes the lines off the cells in view and draws none on the cells to come.
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    for (auto& cell : table->visibleCells())
        EXPECT_EQ(cell->separators(), TableViewCellSeparators {});
    rows->sections[2] = std::vector<double>(20, 55);
    table->reloadData();
    // Moves well into the enlarged section 2, so that cells requested after the style changed are
    // checked too.
    table->setContentOffset({ 0, 600 });
    for (auto& cell : table->visibleCells())
        EXPECT_EQ(cell->separators(), TableViewCellSeparators {});
    picture = Renderer::snapshot(*table, 2.0);
    // Scans one column in the middle of the picture from top to bottom; a separator at any height
    // would cross it.
    for (int y = 0; y < picture->pixelHeight(); ++y)
        ASSERT_NE(picture->pixelAt(320, y), lineColour) << "at pixel row " << y;
}

TEST(TableViewCell, LaysOutItsPartsByStyleAndClearsItsStateForReuse)
{
    testsupport::TestProcess process; // not the default process on the real home
    auto plain = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "plain");
    EXPECT_EQ(plain->reuseIdentifier(), "plain");
    // The Default style has no detail label, so callers must expect null here; the Subtitle style
    // below does have one.
    EXPECT_EQ(plain->detailTextLabel(), nullptr);
    plain->textLabel()->setText("title");
    EXPECT_EQ(plain->textLabel()->superview(), plain->contentView());
    EXPECT_EQ(plain->contentView()->superview(), plain);

    auto subtitle = std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle, "sub");
    subtitle->setFrame({ 0, 0, 320, 60 });
    ASSERT_TRUE(subtitle->detailTextLabel());
    subtitle->textLabel();
    // The frames checked next are set during layout, so it has to be forced first.
    subtitle->layoutIfNeeded();
    EXPECT_EQ(subtitle->contentView()->frame(), Rect(0, 0, 320, 60));
    EXPECT_LT(subtitle->textLabel()->frame().maxY(), subtitle->detailTextLabel()->frame().maxY());

    auto custom = std::make_shared<View>();
    subtitle->setSelectedBackgroundView(custom);
    // Highlighting alone is enough to put the selected background in place; the cell need not be
    // selected.
    subtitle->setHighlighted(true);
    EXPECT_EQ(custom->superview(), subtitle);
    EXPECT_EQ(subtitle->subviews().front(), custom) << "behind the content view";
    subtitle->setSelected(true);
    subtitle->prepareForReuse();
    EXPECT_FALSE(subtitle->isHighlighted());
    EXPECT_FALSE(subtitle->isSelected());
    // Resetting the cell also takes the background out of the hierarchy. The local pointer keeps
    // the view alive so that this can be checked.
    EXPECT_EQ(custom->superview(), nullptr);
}
