/*
 * Drives a picker wheel and a date wheel by synthetic touches, wheel deltas and direct calls, then
 * compares what they select, where they draw their rows and what they report through their
 * callbacks. Two fixtures put a wheel in a visible window and collect its reports in a vector, so
 * a test can tell a silent change from a reported one. Touch positions are window points, while
 * row rectangles are in the wheel's own coordinates, so the wheel's y of 300 has to be added or
 * converted. The last test checks the flip transition through a recorder of layer animations.
 */
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlipTransition.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "support/AnimationRecorder.h"
#include "support/LocalTime.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A wheel of five rows, 35 high, in the middle of a window.
class PickerWheel : public ::testing::Test {
protected:
    // The callback is installed after the titles, so nothing that setting up the rows might select
    // can end up in `reported`.
    PickerWheel()
    {
        window->makeKeyAndVisible();
        picker->setRowHeight(35);
        picker->setTitles({ "第01版", "第02版", "第03版", "第04版", "第05版" });
        picker->onSelect = [this](int row) { reported.push_back(row); };
        window->addSubview(picker);
    }
    // The window point of the middle of row `row` as the wheel draws it now.
    ui::Point rowPoint(int row) const { return picker->convertPointTo(picker->rectForRow(row).center(), nullptr); }

    // Members are built in this order and destroyed in reverse, so the process exists before the
    // window and the wheel and outlasts the fixture's hold on them.
    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    // A height of 180 puts the middle band at y 90 of the wheel, which is y 390 of the window. The
    // tests below count on that 90.
    std::shared_ptr<ui::PickerView> picker = std::make_shared<ui::PickerView>(ui::Rect { 0, 300, 320, 180 });
    std::vector<int> reported;
};

}

TEST_F(PickerWheel, ATapOnARowOrADragByRowsSelectsAndReportsIt)
{
    EXPECT_EQ(picker->selectedRow(), 0);
    testsupport::TouchDriver touch(window);
    // With row 0 in the band, row 2 is drawn two rows of 35 lower, with its middle at y 90 + 70 =
    // 160 of the wheel, so the tap lands on a visible row.
    touch.tap(rowPoint(2));
    EXPECT_EQ(picker->selectedRow(), 2);
    EXPECT_EQ(picker->rectForRow(2).midY(), 90) << "the selected row sits in the middle band";

    // Taken while row 2 rests in the band, so this is the middle of the band itself. Both drags
    // start from it, whichever row is there by then.
    const ui::Point middle = rowPoint(2);
    touch.pan(middle, { middle.x, middle.y + 70 });
    EXPECT_EQ(picker->selectedRow(), 0) << "a drag two rows down brings two earlier rows to the middle";
    // 400 points are more than eleven rows of 35, far past the four rows that follow row 0.
    touch.pan(middle, { middle.x, middle.y - 400 });
    EXPECT_EQ(picker->selectedRow(), 4) << "kept within the rows";
    // Row 4 is in the band now, so this taps the selected row, and the list below must not get a
    // fourth entry.
    touch.tap(rowPoint(4));
    EXPECT_EQ(reported, (std::vector<int> { 2, 0, 4 })) << "the row already selected is not reported again";
}

// The selection is forced to change three times here, by an index that is too large, by a shorter
// list and by an empty one. The callback must stay silent throughout, as it speaks for the user's
// turns and not for calls from code.
TEST_F(PickerWheel, SelectingInCodeKeepsWithinTheRowsAndReportsNothing)
{
    // The last index is 4, so 9 is brought back to it rather than ignored, which would have left
    // row 0 selected.
    picker->selectRow(9);
    EXPECT_EQ(picker->selectedRow(), 4);
    picker->setTitles({ "第01版", "第02版" });
    EXPECT_EQ(picker->selectedRow(), 1) << "fewer rows keep the selection within them";
    picker->setTitles({});
    // Without rows no index is valid, and -1 stands for no selection.
    EXPECT_EQ(picker->selectedRow(), -1);
    // The point is in the wheel's own coordinates, on the middle of the band, where a selected row
    // would be if there were one.
    EXPECT_FALSE(picker->rowAtPoint({ 100, 90 }));
    EXPECT_TRUE(reported.empty());
}

// Each case holds the finger down first and looks at the wheel between rows, then lifts it and
// looks at the wheel at rest. The drawn position follows the finger during the hold, while the
// selection and the report wait for the lift.
TEST_F(PickerWheel, ADragTurnsTheWheelWithTheFingerAndSettlesOnTheNearestRowWhenItLifts)
{
    // `drag` is what the finger does and `drawnShift` what the wheel makes of it. They differ
    // where the wheel runs out of rows.
    struct Case {
        const char* name;
        int start;
        double drag; // points, down positive
        double drawnShift; // how far the start row is drawn from the band while the finger holds it
        int settled;
    };
    // The settled row is the start row less the drag in rows, rounded to the nearest: 1.4 rows up
    // is 49 points and goes from row 2 to 3, 1.6 rows up is 56 points and goes to 4, and 15 points
    // are 0.43 of a row and go nowhere. From row 1 a drag of 150 down has one earlier row to show,
    // so the shift stops at 35. From row 3 a drag up likewise stops at -35.
    const Case cases[] = {
        { "1.4 rows up settles one row on", 2, -1.4 * 35, -1.4 * 35, 3 },
        { "1.6 rows up settles two rows on", 2, -1.6 * 35, -1.6 * 35, 4 },
        { "1.4 rows down settles one row back", 2, 1.4 * 35, 1.4 * 35, 1 },
        { "under half a row comes back", 2, -15, -15, 2 },
        { "past the first row stops at it", 1, 150, 35, 0 },
        { "past the last row stops at it", 3, -150, -35, 4 },
    };
    testsupport::TouchDriver touch(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selecting in code brings the wheel to the case's start without a report, and the
        // clearing drops what the case before reported.
        picker->selectRow(c.start);
        reported.clear();
        // Measured after the selection, so the touch begins in the middle of the band for each
        // start row.
        const ui::Point from = rowPoint(c.start);
        touch.panBegin(from);
        // Two moves show that the shift is counted from where the touch began. For a drag of -49
        // the finger passes -24.5 and ends at -49, and adding up the two positions would give
        // -73.5.
        touch.panMove({ from.x, from.y + c.drag / 2 });
        touch.panMove({ from.x, from.y + c.drag });
        EXPECT_DOUBLE_EQ(picker->dragOffset(), c.drawnShift);
        EXPECT_DOUBLE_EQ(picker->rectForRow(c.start).midY(), 90 + c.drawnShift) << "drawn between the rows";
        // The rows move as one strip, with no gap or overlap below the dragged row. The start rows
        // go no higher than 3, so `start + 1` is a real row in each case.
        EXPECT_DOUBLE_EQ(picker->rectForRow(c.start + 1).minY(), picker->rectForRow(c.start).maxY());
        // The selection still names the start row, even where another row is nearer to the band by
        // now.
        EXPECT_EQ(picker->selectedRow(), c.start);
        EXPECT_TRUE(reported.empty()) << "nothing until the wheel rests";
        touch.panEnd();
        EXPECT_EQ(picker->selectedRow(), c.settled);
        // At rest the shift has gone into the selection: the offset is back to zero and the
        // settled row is drawn exactly in the band.
        EXPECT_EQ(picker->dragOffset(), 0);
        EXPECT_EQ(picker->rectForRow(c.settled).midY(), 90);
        // The case that comes back to its start row must leave the list empty, as a drag that
        // changes nothing is no selection.
        EXPECT_EQ(reported, c.settled == c.start ? std::vector<int> {} : std::vector<int> { c.settled }) << "once, when it changed";
    }
}

// One wheel goes through the whole table, so each step starts from the row and the unused delta
// that the steps before it left.
TEST_F(PickerWheel, WheelNotchesTurnARowEachAndReportItAtOnce)
{
    // `taken` is what `scrollWheel` returns, whether the wheel used the delta. A delta too small
    // to turn a row is still taken, as it counts towards the next notch.
    struct Step {
        double delta;
        bool taken;
        int row;
    };
    const double notch = ui::View::wheelNotch;
    // The row runs 0, 1, 3, 3, 4, 4, 3, 3, 3, 0, 0. The deltas 15 and 25 add up to 40, which
    // completes a notch where 15 alone did not. Moving a step or putting one in changes what the
    // later ones expect.
    const Step steps[] = {
        { notch, true, 1 }, // down is the next row
        { 2 * notch, true, 3 }, // each row reported
        { 15, true, 3 }, // small deltas wait for a notch
        { 25, true, 4 },
        { notch, false, 4 }, // the last row leaves the wheel to others
        { -notch, true, 3 },
        { -20, true, 3 },
        { 30, true, 3 }, // a turn the other way starts afresh
        { -5 * notch, true, 0 }, // no further than the first row
        { -notch, false, 0 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "delta " << step.delta);
        EXPECT_EQ(picker->scrollWheel({ 0, step.delta }), step.taken);
        EXPECT_EQ(picker->selectedRow(), step.row);
    }
    // A delta of several notches passes through the rows between: two notches from row 1 report 2
    // and 3. Five notches back from row 3 report 2, 1 and 0, and the rest of the turn reports
    // nothing.
    EXPECT_EQ(reported, (std::vector<int> { 1, 2, 3, 4, 3, 2, 1, 0 }));
    EXPECT_FALSE(picker->scrollWheel({ notch, 0 })) << "a wheel across does not turn it";
}

namespace {

// The device's zone, the wheel's own offset from GMT in seconds, and the calendar day the wheel
// should then show.
struct DayCase {
    const char* zone;
    // An offset of 0 is a real setting, GMT, and so can't double as the mark for no setting.
    std::optional<int> wheelOffset; // none: the device's zone
    int year, month, day;
};

}

// The same wall clock time, 8 in the morning of 2 March, is set in each zone, and the day shown
// must be reckoned in the wheel's offset if it has one, otherwise in the device's zone.
TEST(DateWheel, ShowsTheDayOfItsMomentInItsTimeZone)
{
    // 2015-03-02 08:00 in Shanghai is 00:00 GMT; in Tokyo it is 23:00 GMT on the day before.
    const DayCase cases[] = {
        { "Asia/Shanghai", std::nullopt, 2015, 3, 2 },
        { "Asia/Tokyo", std::nullopt, 2015, 3, 2 },
        { "Asia/Tokyo", 0, 2015, 3, 1 },
        { "America/New_York", std::nullopt, 2015, 3, 2 },
        { "Asia/Tokyo", 9 * 3600, 2015, 3, 2 },
    };
    for (const auto& c : cases) {
        // The zone has to be in force before the date is made and the day is read, as both depend
        // on it.
        testsupport::ScopedTimeZone zone(c.zone);
        ui::DatePicker wheel({ 0, 0, 320, 220 });
        wheel.setTimeZoneOffset(c.wheelOffset);
        // This is 8 o'clock in the case's zone and so a different moment from case to case. In New
        // York it is 13:00 GMT, still 2 March on both clocks.
        wheel.setDate(testsupport::localDate(2015, 3, 2, 8));
        const auto shown = wheel.day();
        // In the failure message -1 stands for a wheel without an offset of its own.
        EXPECT_EQ((std::tuple { shown.year, shown.month, shown.day }), (std::tuple { c.year, c.month, c.day }))
            << c.zone << " wheel offset " << c.wheelOffset.value_or(-1);
    }
}

// Columns are numbered 0 for the year, 1 for the month and 2 for the day. Each move starts from
// the date the move before left, so the order of the calls matters.
TEST(DateWheel, ColumnsMoveByCalendarStepsWithinTheBoundsAndKeepTheTimeOfDay)
{
    testsupport::ScopedTimeZone zone("Asia/Tokyo");
    testsupport::TestProcess process;
    ui::DatePicker wheel({ 0, 0, 320, 220 });
    wheel.setMinimumDate(testsupport::localDate(2015, 1, 15, 8));
    wheel.setMaximumDate(testsupport::localDate(2015, 4, 10, 8));
    std::vector<base::Date> reported;
    // Installed before the first date is set, so the count of four further down also shows that
    // `setDate` does not report.
    wheel.onChange = [&](base::Date date) { reported.push_back(date); };
    wheel.setDate(testsupport::localDate(2015, 1, 31, 8));

    // February 2015 has no 31st, so the day is cut to 28 instead of running over into March. The
    // hour stays 8.
    wheel.moveColumn(1, 1);
    EXPECT_EQ(wheel.date(), testsupport::localDate(2015, 2, 28, 8)) << "31 January a month on is the last of February";
    wheel.moveColumn(2, 1);
    EXPECT_EQ(wheel.date(), testsupport::localDate(2015, 3, 1, 8)) << "a day on crosses the month";
    // A year on would be 1 March 2016, past the maximum, so the wheel takes the maximum itself,
    // day and month included, rather than refusing the move.
    wheel.moveColumn(0, 1);
    EXPECT_EQ(wheel.date(), testsupport::localDate(2015, 4, 10, 8)) << "a year on stops at the maximum";
    // Five months back from 10 April 2015 is 10 November 2014, before the minimum.
    wheel.moveColumn(1, -5);
    EXPECT_EQ(wheel.date(), testsupport::localDate(2015, 1, 15, 8)) << "stops at the minimum";
    // The wheel stands at its minimum, so a day back is brought to the same date again.
    wheel.moveColumn(2, -1);
    EXPECT_EQ(reported.size(), 4u) << "a move that changes nothing is not reported";

    wheel.setDate(testsupport::localDate(2020, 1, 1));
    EXPECT_EQ(wheel.date(), testsupport::localDate(2015, 4, 10, 8)) << "a date set in code is kept within the bounds too";
}

// A tap moves the column under it by the distance in rows from the middle band, back above the
// band and on below it. No bounds are set, so nothing holds the date.
TEST(DateWheel, ATapAboveTheMiddleOfAColumnMovesItBack)
{
    testsupport::ScopedTimeZone zone("Asia/Shanghai");
    testsupport::TestProcess process;
    auto window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    window->makeKeyAndVisible();
    auto wheel = std::make_shared<ui::DatePicker>(ui::Rect { 0, 300, 320, 220 });
    window->addSubview(wheel);
    wheel->setDate(testsupport::localDate(2016, 3, 5, 8));
    testsupport::TouchDriver touch(window);
    // The day column's value one row above the middle band.
    touch.tap({ 300, 300 + 110 - ui::DatePicker::rowHeight });
    // The wheel is 220 high from y 300, so its band is centred on y 410, and x 300 lies in the day
    // column.
    EXPECT_EQ(wheel->date(), testsupport::localDate(2016, 3, 4, 8));
    // One row below the band in the year column, which turns the year on and leaves the month and
    // day as they were.
    touch.tap({ 40, 300 + 110 + ui::DatePicker::rowHeight });
    EXPECT_EQ(wheel->date(), testsupport::localDate(2017, 3, 4, 8));
}

// `row` names the value at an offset from the one shown and tells whether the bounds allow it. The
// first part checks those answers as data, and the second checks in pixels that values which are
// not allowed are drawn paler.
TEST(DateWheel, ValuesOutsideTheBoundsAreNamedAndDrawnInGrey)
{
    testsupport::ScopedTimeZone zone("Asia/Shanghai");
    testsupport::TestProcess process;
    // The printed paper's range: from the first of 2011 to the latest issue.
    ui::DatePicker wheel({ 0, 0, 320, 220 });
    wheel.setMinimumDate(testsupport::localDate(2011, 1, 1, 8));
    wheel.setMaximumDate(testsupport::localDate(2016, 3, 5, 8));

    // `column` counts from the year as 0, and `offset` counts rows from the band, negative above
    // it.
    struct Case {
        int year, month, day; // the day shown
        int column, offset;
        int value;
        const char* text;
        bool allowed;
    };
    // Months and days wrap within the year and month shown, without carrying into the next column.
    // Three months before March is December of the same year, which is why it is out of bounds in
    // 2016 and within them in 2011. In February 2015 day 10 plus 19 is 29, one past the 28 days,
    // and so day 1.
    const Case cases[] = {
        { 2016, 3, 5, 0, 0, 2016, "2016年", true },
        { 2016, 3, 5, 0, 1, 2017, "2017年", false },
        { 2016, 3, 5, 0, -5, 2011, "2011年", true },
        { 2016, 3, 5, 0, -6, 2010, "2010年", false },
        { 2016, 3, 5, 1, 0, 3, "3月", true },
        { 2016, 3, 5, 1, 1, 4, "4月", false },
        { 2016, 3, 5, 1, -2, 1, "1月", true },
        { 2016, 3, 5, 1, -3, 12, "12月", false }, // December of the year shown
        { 2016, 3, 5, 2, 1, 6, "6日", false },
        { 2016, 3, 5, 2, -4, 1, "1日", true },
        { 2016, 3, 5, 2, -5, 31, "31日", false }, // 31 March
        { 2011, 1, 15, 0, -1, 2010, "2010年", false },
        { 2011, 1, 15, 1, -1, 12, "12月", true }, // December 2011
        { 2011, 1, 15, 2, -14, 1, "1日", true },
        { 2011, 1, 15, 2, -15, 31, "31日", true },
        { 2015, 2, 10, 2, 19, 1, "1日", true }, // February 2015 has 28 days
        { 2015, 2, 10, 1, 2, 4, "4月", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " column " << c.column << " offset " << c.offset);
        // The dates shown all lie within the bounds, so `setDate` takes them unchanged and the
        // offsets count from the day in the table.
        wheel.setDate(testsupport::localDate(c.year, c.month, c.day, 8));
        const auto shown = wheel.row(c.column, c.offset);
        EXPECT_EQ(shown.value, c.value);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.allowed, c.allowed);
    }

    // Drawn: on the latest day, 4 March above the band in black, 6 March below it in grey.
    wheel.setDate(testsupport::localDate(2016, 3, 5, 8));
    // At scale 1 a pixel is a point, so the areas below can be given in the wheel's coordinates.
    auto picture = ui::Renderer::snapshot(wheel, 1.0);
    // The lowest colour value found in the area: 255 if it is pure white, near 0 if black text is
    // drawn there. Antialiased edges are paler than the middle of a stroke, so the least value
    // tells the text's colour best.
    auto darkest = [&](ui::Rect area) {
        int least = 255;
        for (int y = int(area.minY()); y < int(area.maxY()); ++y) {
            for (int x = int(area.minX()); x < int(area.maxX()); ++x) {
                const auto p = picture->pixelAt(x, y);
                least = std::min(least, std::min({ int(p.r), int(p.g), int(p.b) }));
            }
        }
        return least;
    };
    // The top edge of the middle band: half the height of 220, less half a row.
    const double band = 110 - ui::DatePicker::rowHeight / 2;
    // The day column is 96 wide from x 224. The rectangle is one row high at y 0 and is moved down
    // to the row wanted.
    const ui::Rect dayColumn { 224, 0, 96, ui::DatePicker::rowHeight };
    EXPECT_LT(darkest(dayColumn.offset(0, band - ui::DatePicker::rowHeight)), 80) << "the day before, allowed";
    // Two limits are needed here. The lower one tells grey from black, and the upper one tells
    // grey text from an empty background.
    const int after = darkest(dayColumn.offset(0, band + ui::DatePicker::rowHeight));
    EXPECT_GT(after, 140) << "the day after, out of bounds";
    EXPECT_LT(after, 200) << "but drawn";

    // Without bounds nothing is grey.
    ui::DatePicker open({ 0, 0, 320, 220 });
    // No bounds are set on this wheel, so a year 40 rows on is as good as a day three rows back.
    open.setDate(testsupport::localDate(2016, 3, 5, 8));
    EXPECT_TRUE(open.row(0, 40).allowed);
    EXPECT_TRUE(open.row(2, -3).allowed);
}

namespace {

// A date wheel 320 × 220 at y 300 of a window, between 15 January 2015 and 5 March 2016; its
// columns' middles lie at x 64 (year), 176 (month) and 272 (day), its band's middle at y 410.
class DateWheelInWindow : public ::testing::Test {
protected:
    // The window becomes key and the bounds are set before the callback is installed, so
    // `reported` starts empty whatever the bounds did to the wheel's first date.
    DateWheelInWindow()
    {
        window->makeKeyAndVisible();
        window->addSubview(wheel);
        wheel->setMinimumDate(testsupport::localDate(2015, 1, 15, 8));
        wheel->setMaximumDate(testsupport::localDate(2016, 3, 5, 8));
        wheel->onChange = [this](base::Date date) { reported.push_back(date); };
    }
    // As the window offers the wheel: the view under the pointer, then up its superviews.
    bool wheelAt(ui::Point point, ui::Point delta)
    {
        // The first view that takes the delta ends the walk, so a view further up gets it only
        // when those below have declined it.
        for (auto view = window->hitTest(point); view; view = view->superview()) {
            if (view->scrollWheel(delta))
                return true;
        }
        // Reached when no view up to the window took the delta, which the tests read as the wheel
        // having let it go.
        return false;
    }

    // First among the members, so the zone is in force when the constructor's body turns local
    // dates into the bounds.
    testsupport::ScopedTimeZone zone { "Asia/Shanghai" };
    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::DatePicker> wheel = std::make_shared<ui::DatePicker>(ui::Rect { 0, 300, 320, 220 });
    std::vector<base::Date> reported;
};

}

// As with the picker wheel, the date changes and is reported when the finger lifts. Here the
// dragged column follows the finger past the bounds too, and the date is brought within them on
// settling.
TEST_F(DateWheelInWindow, ADragTurnsItsColumnWithTheFingerAndSettlesWithinTheBoundsWhenItLifts)
{
    struct Case {
        const char* name;
        double x;
        double drag; // points, down positive
        int year, month, day; // where it settles
    };
    const double row = ui::DatePicker::rowHeight;
    // The start is 3 March 2016. Three rows up would be 6 March and stops at the 5th. A year up
    // would be 3 March 2017 and becomes the maximum. Two years down would be 3 March 2014 and
    // becomes the minimum, 15 January 2015, so a turn of the year can change the month and day as
    // well.
    const Case cases[] = {
        { "the day 1.4 rows up: a day on", 272, -1.4 * row, 2016, 3, 4 },
        { "the day 1.6 rows up: two days on", 272, -1.6 * row, 2016, 3, 5 },
        { "the day three rows up: no later than the maximum", 272, -3 * row, 2016, 3, 5 },
        { "the day under half a row: as it was", 272, -15, 2016, 3, 3 },
        { "the month 1.4 rows down: a month back", 176, 1.4 * row, 2016, 2, 3 },
        { "the year a row up: the maximum", 64, -row, 2016, 3, 5 },
        { "the year two rows down: the minimum", 64, 2 * row, 2015, 1, 15 },
    };
    testsupport::TouchDriver touch(window);
    const base::Date start = testsupport::localDate(2016, 3, 3, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wheel->setDate(start);
        reported.clear();
        // The wheel lies at the window's left edge, so the x of the touch serves as the wheel's
        // own x.
        const int column = wheel->columnAt({ c.x, 0 });
        // Window y 410 is the middle of the band, which `rectForRow` gives below as 110 in the
        // wheel's coordinates.
        touch.panBegin({ c.x, 410 });
        touch.panMove({ c.x, 410 + c.drag / 2 });
        touch.panMove({ c.x, 410 + c.drag });
        EXPECT_EQ(wheel->draggedColumn(), column);
        // The whole drag is drawn, even three rows up where the bounds leave two days to go.
        EXPECT_DOUBLE_EQ(wheel->rectForRow(column, 0).midY(), 110 + c.drag) << "drawn between the rows";
        EXPECT_DOUBLE_EQ(wheel->rectForRow(column, 1).minY(), wheel->rectForRow(column, 0).maxY());
        // The remainder by 3 picks a neighbouring column, with the year following the day.
        EXPECT_DOUBLE_EQ(wheel->rectForRow((column + 1) % 3, 0).midY(), 110) << "the other columns stay";
        EXPECT_EQ(wheel->date(), start);
        EXPECT_TRUE(reported.empty()) << "nothing until the column rests";
        touch.panEnd();
        const base::Date settled = testsupport::localDate(c.year, c.month, c.day, 8);
        EXPECT_EQ(wheel->date(), settled);
        // -1 stands for no column being dragged.
        EXPECT_EQ(wheel->draggedColumn(), -1);
        EXPECT_DOUBLE_EQ(wheel->rectForRow(column, 0).midY(), 110);
        EXPECT_EQ(reported, settled == start ? std::vector<base::Date> {} : std::vector<base::Date> { settled })
            << "once, when it changed";
    }
}

// The column is chosen by the pointer's x, and the y may be above or below the band. Unused delta
// is kept from one call to the next, as the month steps show.
TEST_F(DateWheelInWindow, TheWheelTurnsTheColumnUnderThePointerAValuePerNotch)
{
    const double notch = ui::View::wheelNotch;
    wheel->setDate(testsupport::localDate(2016, 1, 10, 8));
    // The pointer is 60 above the band's middle, yet the day moves by one for the notch and not to
    // the row under the pointer.
    EXPECT_TRUE(wheelAt({ 272, 350 }, { 0, notch }));
    EXPECT_EQ(wheel->date(), testsupport::localDate(2016, 1, 11, 8)) << "down is the later day";
    // A year back is 11 January 2015, four days before the minimum, so the day changes along with
    // the year.
    EXPECT_TRUE(wheelAt({ 64, 450 }, { 0, -notch }));
    EXPECT_EQ(wheel->date(), testsupport::localDate(2015, 1, 15, 8)) << "a year back, no earlier than the minimum";
    EXPECT_TRUE(wheelAt({ 176, 410 }, { 0, 25 }));
    EXPECT_EQ(wheel->date(), testsupport::localDate(2015, 1, 15, 8)) << "short of a notch";
    // With the 25 kept from the call before, this makes exactly two notches, from January to
    // March.
    EXPECT_TRUE(wheelAt({ 176, 410 }, { 0, 2 * notch - 25 }));
    EXPECT_EQ(wheel->date(), testsupport::localDate(2015, 3, 15, 8)) << "two months on, each reported";
    // One report for the day, one for the year and two for the months. The delta short of a notch
    // gave none.
    EXPECT_EQ(reported.size(), 4u);

    // At a bound the column leaves the wheel to the views around it.
    wheel->setDate(testsupport::localDate(2015, 1, 15, 8));
    // The year can't go back from the minimum, so the wheel declines, and no view above it takes
    // the delta either.
    EXPECT_FALSE(wheelAt({ 64, 410 }, { 0, -notch }));
    wheel->setDate(testsupport::localDate(2016, 3, 5, 8));
    EXPECT_FALSE(wheelAt({ 272, 410 }, { 0, notch }));
    EXPECT_EQ(wheel->date(), testsupport::localDate(2016, 3, 5, 8));
    // Still four: neither the declined turns nor the two dates set in code are reported.
    EXPECT_EQ(reported.size(), 4u);
}

TEST(FlipTransition, AppliesTheChangeAtOnceAndTellsTheObserverOfTheTurn)
{
    testsupport::TestProcess process;
    // Installed after the process it attaches to exists and before the first flip, so that both
    // flips are recorded.
    auto animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    auto view = std::make_shared<ui::View>(ui::Rect { 0, 0, 320, 568 });
    auto front = std::make_shared<ui::View>(view->bounds());
    // The change runs inside the call, so the subview can be looked for on the next line. The turn
    // of one second is handed to the layer as an animation and is not waited for.
    ui::FlipTransition::flip(*view, ui::FlipTransition::Side::FromLeft, 1.0, [&] { view->addSubview(front); });
    EXPECT_EQ(front->superview(), view);
    // Looked up by the view and the key "animation". The fields are read through the pointer next,
    // hence the assertion that ends the test if nothing was recorded.
    const auto* turn = animations->lastLayerAnimation(view.get(), "animation");
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->type, "flip");
    EXPECT_EQ(turn->subtype, "fromLeft");
    EXPECT_DOUBLE_EQ(turn->duration, 1.0);

    ui::FlipTransition::flip(*view, ui::FlipTransition::Side::FromRight, 1.0, [&] { front->removeFromSuperview(); });
    EXPECT_FALSE(front->superview());
    // The second flip uses the same view and key, so the last animation found is now the one of
    // the removal.
    EXPECT_EQ(animations->lastLayerAnimation(view.get(), "animation")->subtype, "fromRight");
}
