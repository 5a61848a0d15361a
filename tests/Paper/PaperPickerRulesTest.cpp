/*
 * Checks the rules behind the date and edition pickers: where they lie, which rows and dates they
 * offer and when a choice leads to loading. Days travel as texts and the wheel works with moments,
 * so a day is turned into 08:00 local time on the way in and back into a day on the way out.
 */
#include "Paper/CommonPickerView.h"
#include "Paper/PaperPickerRules.h"
#include "platform/ui/DatePicker.h"
#include "support/LocalTime.h"

#include <gtest/gtest.h>

TEST(PaperPickerRules, PickersRestOnTheBottomEdgeOpenAndLieBelowItClosed)
{
    struct Case {
        double height;
        bool open;
        ui::Rect frame;
    };
    const Case cases[] = {
        { 225, true, { 0, 343, 320, 225 } },
        { 225, false, { 0, 568, 320, 225 } },
        { 250, true, { 0, 318, 320, 250 } },
        { 250, false, { 0, 568, 320, 250 } },
    };
    // Open, the top is the screen height less the picker's, 568 - 225 = 343. Closed, it is 568,
    // just out of sight.
    for (const auto& c : cases)
        EXPECT_EQ(PaperPickerRules::pickerFrame(320, 568, c.height, c.open), c.frame) << c.height << (c.open ? " open" : " closed");
}

TEST(PaperPickerRules, EditionRowsAreTitledByBanciAndKeptWithinThePages)
{
    EXPECT_EQ(PaperPickerRules::editionTitle("01"), "第01版");
    struct Case {
        int current, pages, row;
    };
    // Rows count from 0, so page 7 of 5 falls back to row 4. With no pages the row is 0, not -1.
    for (const auto& c : { Case { 2, 5, 2 }, Case { 7, 5, 4 }, Case { -1, 5, 0 }, Case { 3, 0, 0 } })
        EXPECT_EQ(PaperPickerRules::editionRow(c.current, c.pages), c.row) << c.current << " of " << c.pages;
}

using PaperPickerBounds = testsupport::ShanghaiMorningTest;

TEST_F(PaperPickerBounds, TheWheelsBoundsComeFromTheStoredRangeOr2011AndNow)
{
    EXPECT_EQ(PaperPickerRules::minimumMoment(""), testsupport::localDate(2011, 1, 1, 8));
    EXPECT_EQ(PaperPickerRules::minimumMoment("2016-02-28"), testsupport::localDate(2016, 2, 28, 8));
    EXPECT_EQ(PaperPickerRules::minimumMoment("someday"), testsupport::localDate(2011, 1, 1, 8)) << "unreadable counts as absent";
    const base::Date now { testsupport::kMorning };
    EXPECT_EQ(PaperPickerRules::maximumMoment("", now), now);
    EXPECT_EQ(PaperPickerRules::maximumMoment("2016-03-05", now), testsupport::localDate(2016, 3, 5, 8));
}

TEST(PaperPickerRules, OnlyAnotherDayIsLoaded)
{
    // The chosen day comes first, the day on show second.
    EXPECT_EQ(PaperPickerRules::dayToLoad("2016-03-04", "2016-03-05"), "2016-03-04");
    EXPECT_EQ(PaperPickerRules::dayToLoad("2016-03-05", "2016-03-05"), std::nullopt);
}

// East of UTC+8, 08:00 of a day falls on the day before in GMT: a wheel in GMT showed that day.
TEST(PaperPickerRules, TheDateWheelShowsTheIssuesDayAndGivesItBackInEveryTimeZone)
{
    for (const char* zone : { "Asia/Shanghai", "Asia/Tokyo", "Pacific/Auckland", "America/Los_Angeles" }) {
        // Set before the picker and its dates are made, since both depend on the local zone.
        testsupport::ScopedTimeZone local(zone);
        auto picker = std::make_shared<CommonPickerView>(ui::Rect { 0, 568, 320, 250 });
        picker->minTime = "2011-01-01";
        // Opens on another day than the one set next, so the wheel has to move when it is
        // reloaded.
        picker->showDatePickerAction(testsupport::localDate(2016, 3, 5, 8));
        picker->currentTime = "2015-03-02";
        picker->reloadDateAction();
        const auto shown = picker->datePicker->day();
        EXPECT_EQ((std::tuple { shown.year, shown.month, shown.day }), (std::tuple { 2015, 3, 2 })) << zone;
        EXPECT_EQ(PaperPickerRules::dayOfMoment(picker->getSetDateAction()), "2015-03-02") << zone;
    }
}
