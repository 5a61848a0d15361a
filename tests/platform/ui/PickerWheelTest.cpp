#include "platform/ui/DatePicker.h"
#include "platform/ui/FlipTransition.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Window.h"
#include "support/AnimationRecorder.h"
#include "support/LocalTime.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

namespace {

// A wheel of five rows, 35 high, in the middle of a window.
class PickerWheel : public ::testing::Test {
protected:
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

    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::PickerView> picker = std::make_shared<ui::PickerView>(ui::Rect { 0, 300, 320, 180 });
    std::vector<int> reported;
};

}

TEST_F(PickerWheel, ATapOnARowOrADragByRowsSelectsAndReportsIt)
{
    EXPECT_EQ(picker->selectedRow(), 0);
    testsupport::TouchDriver touch(window);
    touch.tap(rowPoint(2));
    EXPECT_EQ(picker->selectedRow(), 2);
    EXPECT_EQ(picker->rectForRow(2).midY(), 90) << "the selected row sits in the middle band";

    const ui::Point middle = rowPoint(2);
    touch.pan(middle, { middle.x, middle.y + 70 });
    EXPECT_EQ(picker->selectedRow(), 0) << "a drag two rows down brings two earlier rows to the middle";
    touch.pan(middle, { middle.x, middle.y - 400 });
    EXPECT_EQ(picker->selectedRow(), 4) << "kept within the rows";
    touch.tap(rowPoint(4));
    EXPECT_EQ(reported, (std::vector<int> { 2, 0, 4 })) << "the row already selected is not reported again";
}

TEST_F(PickerWheel, SelectingInCodeKeepsWithinTheRowsAndReportsNothing)
{
    picker->selectRow(9);
    EXPECT_EQ(picker->selectedRow(), 4);
    picker->setTitles({ "第01版", "第02版" });
    EXPECT_EQ(picker->selectedRow(), 1) << "fewer rows keep the selection within them";
    picker->setTitles({});
    EXPECT_EQ(picker->selectedRow(), -1);
    EXPECT_FALSE(picker->rowAtPoint({ 100, 90 }));
    EXPECT_TRUE(reported.empty());
}

namespace {

struct DayCase {
    const char* zone;
    std::optional<int> wheelOffset; // none: the device's zone
    int year, month, day;
};

}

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
        testsupport::ScopedTimeZone zone(c.zone);
        ui::DatePicker wheel({ 0, 0, 320, 220 });
        wheel.setTimeZoneOffset(c.wheelOffset);
        wheel.setDate(testsupport::localDate(2015, 3, 2, 8));
        const auto shown = wheel.day();
        EXPECT_EQ((std::tuple { shown.year, shown.month, shown.day }), (std::tuple { c.year, c.month, c.day }))
            << c.zone << " wheel offset " << c.wheelOffset.value_or(-1);
    }
}

TEST(DateWheel, ColumnsMoveByCalendarStepsWithinTheBoundsAndKeepTheTimeOfDay)
{
    testsupport::ScopedTimeZone zone("Asia/Tokyo");
    testsupport::TestProcess process;
    ui::DatePicker wheel({ 0, 0, 320, 220 });
    wheel.setMinimumDate(testsupport::localDate(2015, 1, 15, 8));
    wheel.setMaximumDate(testsupport::localDate(2015, 4, 10, 8));
    std::vector<base::Date> reported;
    wheel.onChange = [&](base::Date date) { reported.push_back(date); };
    wheel.setDate(testsupport::localDate(2015, 1, 31, 8));

    wheel.moveColumn(1, 1);
    EXPECT_EQ(wheel.date(), testsupport::localDate(2015, 2, 28, 8)) << "31 January a month on is the last of February";
    wheel.moveColumn(2, 1);
    EXPECT_EQ(wheel.date(), testsupport::localDate(2015, 3, 1, 8)) << "a day on crosses the month";
    wheel.moveColumn(0, 1);
    EXPECT_EQ(wheel.date(), testsupport::localDate(2015, 4, 10, 8)) << "a year on stops at the maximum";
    wheel.moveColumn(1, -5);
    EXPECT_EQ(wheel.date(), testsupport::localDate(2015, 1, 15, 8)) << "stops at the minimum";
    wheel.moveColumn(2, -1);
    EXPECT_EQ(reported.size(), 4u) << "a move that changes nothing is not reported";

    wheel.setDate(testsupport::localDate(2020, 1, 1));
    EXPECT_EQ(wheel.date(), testsupport::localDate(2015, 4, 10, 8)) << "a date set in code is kept within the bounds too";
}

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
    EXPECT_EQ(wheel->date(), testsupport::localDate(2016, 3, 4, 8));
    touch.tap({ 40, 300 + 110 + ui::DatePicker::rowHeight });
    EXPECT_EQ(wheel->date(), testsupport::localDate(2017, 3, 4, 8));
}

TEST(FlipTransition, AppliesTheChangeAtOnceAndTellsTheObserverOfTheTurn)
{
    testsupport::TestProcess process;
    auto animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    auto view = std::make_shared<ui::View>(ui::Rect { 0, 0, 320, 568 });
    auto front = std::make_shared<ui::View>(view->bounds());
    ui::FlipTransition::flip(*view, ui::FlipTransition::Side::FromLeft, 1.0, [&] { view->addSubview(front); });
    EXPECT_EQ(front->superview(), view);
    const auto* turn = animations->lastLayerAnimation(view.get(), "animation");
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->type, "flip");
    EXPECT_EQ(turn->subtype, "fromLeft");
    EXPECT_DOUBLE_EQ(turn->duration, 1.0);

    ui::FlipTransition::flip(*view, ui::FlipTransition::Side::FromRight, 1.0, [&] { front->removeFromSuperview(); });
    EXPECT_FALSE(front->superview());
    EXPECT_EQ(animations->lastLayerAnimation(view.get(), "animation")->subtype, "fromRight");
}
