/*
 * Checks DataTime's reading, writing and shortening of date strings against a manual clock that
 * starts at 2016-03-05 08:07:09 in Shanghai. Expected values depend on that moment, so tests that
 * need another one move the clock first, with process.advance or setNow. Text that cannot be
 * parsed is covered alongside the normal cases, since the result differs by function: nothing,
 * zero, an empty string or the input unchanged. The last test also goes through the standard user
 * defaults, where the times of the last updates are stored.
 */
#include "Model/Util/DataTime.h"

#include "platform/base/UserDefaults.h"
#include "support/LocalTime.h"

#include <gtest/gtest.h>

using base::Date;

namespace {

using testsupport::kMorning;
using testsupport::localDate;

class DataTimeTest : public testsupport::ShanghaiMorningTest { };

}

TEST_F(DataTimeTest, WritesNowAndNearbyDaysInTheServersFormats)
{
    EXPECT_EQ(DataTime::getSysTime(), "2016-03-05 08:07:09");
    EXPECT_EQ(DataTime::getSysDateDay(), "2016-03-05");
    EXPECT_EQ(DataTime::getSysTimeNumAction(), "20160305080709");
    EXPECT_EQ(DataTime::getMiniteStringAction(), "08:07");
    EXPECT_EQ(DataTime::getSysDayUntilToday(0), "2016-03-05");
    EXPECT_EQ(DataTime::getSysDayUntilToday(-1), "2016-03-04");
    // 2016 is a leap year, so five days before 5 March is 29 February.
    EXPECT_EQ(DataTime::getSysDayUntilToday(-5), "2016-02-29");
    // 5 + 27 = 32, one day past the end of March.
    EXPECT_EQ(DataTime::getSysDayUntilToday(27), "2016-04-01");

    process.advance(3600 * 16); // the clock moves on: 00:07:09 the next day
    EXPECT_EQ(DataTime::getSysTime(), "2016-03-06 00:07:09");
}

TEST_F(DataTimeTest, ReadsAndWritesServerDates)
{
    Date morning { kMorning };
    EXPECT_EQ(DataTime::getStringFromDate(morning), "2016-03-05");
    EXPECT_EQ(DataTime::getFullStringFromDate(morning), "2016-03-05 08:07:09");
    EXPECT_EQ(DataTime::getDataFormatterTime("2016-03-05 08:07:09"), morning);
    // The time part is required here: a bare day gives no date.
    EXPECT_EQ(DataTime::getDataFormatterTime("2016-03-05"), std::nullopt);
    EXPECT_EQ(DataTime::getDateFrom10String("20160305"), localDate(2016, 3, 5));
    // Seven digits are refused rather than read as a shorter month or day.
    EXPECT_EQ(DataTime::getDateFrom10String("2016035"), std::nullopt);
    // February has no 31st, so the day is cut back to the month's last one, while the hour stays
    // at 8.
    EXPECT_EQ(DataTime::getPriousorLaterDateFromDate_withMonth(localDate(2016, 1, 31, 8), 1), localDate(2016, 2, 29, 8));
    EXPECT_EQ(DataTime::getPriousorLaterDateFromDate_withMonth(localDate(2016, 3, 5), -3), localDate(2015, 12, 5));
    // The interval is the given time minus now: 08:17:09 is 600 seconds ahead, and a past time
    // comes out negative.
    EXPECT_EQ(DataTime::getTwoDateIntervalAction("2016-03-05 08:17:09"), 600.0);
    EXPECT_EQ(DataTime::getTwoDateIntervalAction("2016-03-05 08:06:09"), -60.0);
    // Unreadable text gives 0, the same result as a time equal to now.
    EXPECT_EQ(DataTime::getTwoDateIntervalAction("soon"), 0.0);
}

// Labels follow calendar days, not elapsed hours: 2016-03-04 00:00:00 is over 32 hours before the
// clock and still counts as yesterday, while 23:59:59 today is in the future and still counts as
// today. Other days of the current year lose their year, and those of another year keep it but
// lose the time.
TEST_F(DataTimeTest, ShortensRowDatesToTodayYesterdayOrTheDay)
{
    struct Case {
        const char* text;
        const char* label;
    } cases[] = {
        { "2016-03-05 00:00:00", "今日" },
        { "2016-03-05 23:59:59", "今日" },
        { "2016-03-04 23:59:59", "昨日" },
        { "2016-03-04 00:00:00", "昨日" },
        { "2016-03-03 23:59:59", "03-03" },
        { "2016-12-31 10:00:00", "12-31" },
        { "2015-03-05 08:07:09", "2015-03-05" },
        { "2016-03-05", "今日" },
        { "2016-03", "2016-03" }, // shorter than a date: as it is
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataTime::getPostBarTimeAction(c.text), c.label) << c.text;
}

// The year is decisive before the day: 23:00 on 31 December is only ten hours before this clock,
// yet it gets the full date instead of the label for yesterday.
TEST_F(DataTimeTest, ShowsTheWholeDateForLastYearEvenWhenItWasYesterday)
{
    setNow(localDate(2016, 1, 1, 9));
    EXPECT_EQ(DataTime::getPostBarTimeAction("2015-12-31 23:00:00"), "2015-12-31");
    EXPECT_EQ(DataTime::getPostBarTimeAction("2016-01-01 01:00:00"), "今日");
}

TEST_F(DataTimeTest, NamesTheWeekdayOfADay)
{
    struct Case {
        const char* day;
        const char* text;
    } cases[] = {
        { "2016-03-06", "2016-03-06 周日" },
        { "2016-02-29", "2016-02-29 周一" },
        { "2016-03-01", "2016-03-01 周二" },
        { "2016-03-02", "2016-03-02 周三" },
        { "2016-03-03", "2016-03-03 周四" },
        { "2016-03-04", "2016-03-04 周五" },
        { "2016-03-05", "2016-03-05 周六" },
        { "2016-13-01", "2016-13-01" }, // not a date: as it is
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataTime::weekdayStringFromDate(c.day), c.text) << c.day;
}

TEST_F(DataTimeTest, RewritesTimesAndDaysForDisplay)
{
    EXPECT_EQ(DataTime::get12TimeAction("2016-03-05 08:07:09"), "08:07 AM");
    EXPECT_EQ(DataTime::get12TimeAction("2016-03-05 20:07:09"), "08:07 PM");
    // The hour after midnight is written as 12, not 00.
    EXPECT_EQ(DataTime::get12TimeAction("2016-03-05 00:30:00"), "12:30 AM");
    // A time without its day cannot be converted and gives an empty string, not the input.
    EXPECT_EQ(DataTime::get12TimeAction("08:07"), "");

    // The second argument picks the layout; type 2 leaves the day as it is, and so does text that
    // is not a date.
    EXPECT_EQ(DataTime::getFormatStringFromDate_type("2016-03-05", 0), "03月05");
    EXPECT_EQ(DataTime::getFormatStringFromDate_type("2016-03-05", 1), "2016年 03月05日");
    EXPECT_EQ(DataTime::getFormatStringFromDate_type("2016-03-05", 2), "2016-03-05");
    EXPECT_EQ(DataTime::getFormatStringFromDate_type("yesterday", 0), "yesterday");
}

// The article header and the question rows show a time without its seconds.
TEST_F(DataTimeTest, CutsTheSecondsOffATime)
{
    EXPECT_EQ(DataTime::withoutSeconds("2016-03-05 08:07:09"), "2016-03-05 08:07");
    EXPECT_EQ(DataTime::withoutSeconds("2016-03-05 08:07"), "2016-03-05 08:07");
    EXPECT_EQ(DataTime::withoutSeconds("今天"), "今天");
    EXPECT_EQ(DataTime::withoutSeconds(""), "");
}

// The argument selects the stored key: 0 reads DiscountLastUpdateTime, 1 ContactsLastUpdateTime
// and 2 PostBarLastShowTime.
TEST_F(DataTimeTest, CallsStoredTimesOverdueAfterTenMinutesOrWhenMissing)
{
    auto& defaults = base::UserDefaults::standard();
    EXPECT_TRUE(DataTime::isDataOverTimeAction(2));

    defaults.set("PostBarLastShowTime", "2016-03-05 07:57:10"); // 599 s ago
    EXPECT_FALSE(DataTime::isDataOverTimeAction(2));
    EXPECT_TRUE(DataTime::isDataOverTimeAction(0)); // its own key is still missing
    // One more second makes the age exactly 600, so the ten-minute limit itself already counts as
    // overdue.
    process.advance(1);
    EXPECT_TRUE(DataTime::isDataOverTimeAction(2));

    // Unreadable text must count as overdue; taking it for an interval of 0 would make it look
    // fresh.
    defaults.set("ContactsLastUpdateTime", "not a time");
    EXPECT_TRUE(DataTime::isDataOverTimeAction(1));
    defaults.set("DiscountLastUpdateTime", DataTime::getSysTime());
    EXPECT_FALSE(DataTime::isDataOverTimeAction(0));
    // Type 7 matches none of the keys stored above and is reported as overdue.
    EXPECT_TRUE(DataTime::isDataOverTimeAction(7));
}
