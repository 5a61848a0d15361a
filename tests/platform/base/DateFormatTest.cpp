/*
 * Checks the conversions between Date, an instant in seconds since 1970, and local calendar text
 * or fields. Most tests set a time zone first, because DateFormat works in the zone of the moment,
 * and then compare with kMorning, which is 08:07:09 on 5 March 2016 in Shanghai. Formatting,
 * parsing, fromComponents and components are played against each other, so one often supplies the
 * expected value for another. The tests of clock changes use zones whose days are not all 24 hours
 * long, and one of them takes the C library's mktime as its reference.
 */
#include "platform/base/Date.h"
#include "platform/base/DateFormat.h"

#include "support/LocalTime.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <vector>

using base::Date;
using base::DateFormat;

namespace {

using testsupport::kMorning;
using testsupport::ScopedTimeZone;

// Midnight at the start of 27 and 28 March 2016 in Berlin; clocks went forward at 02:00 on the 27th.
constexpr double kBerlinMarch27 = 1459033200.0;
// The two lie 82,800 seconds apart, which is 23 hours rather than 24.
constexpr double kBerlinMarch28 = 1459116000.0;

// The C library's instant for wall-clock fields, no daylight-saving flag given.
std::optional<Date> libraryInstant(int year, int month, int day, int hour, int minute)
{
    // mktime rolls impossible fields over, turning 30 February into a day in March, while
    // fromComponents refuses them. The two can therefore be compared only on dates and times of
    // day that are in range.
    std::tm fields {};
    // tm counts years from 1900 and months from zero, so March 2016 goes in as 116 and 2.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    // A negative flag leaves it to mktime to find out whether daylight-saving time applies; 0 or 1
    // would state it and could shift the result by the length of the change.
    fields.tm_isdst = -1;
    std::time_t t = mktime(&fields);
    // mktime reports failure as -1, which is also the last second before 1970 in UTC. The years
    // asked for here start at 1988, so the two meanings cannot collide.
    if (t == static_cast<std::time_t>(-1))
        return std::nullopt;
    return Date { static_cast<double>(t) };
}

}

TEST(Date, ReadsNowFromTheMainLoopsClockAndMeasuresIntervals)
{
    testsupport::TestProcess process(kMorning);
    Date start = Date::now();
    EXPECT_EQ(start.secondsSince1970, kMorning);
    process.advance(2.5);
    Date later = Date::now();
    EXPECT_DOUBLE_EQ(later.timeIntervalSince(start), 2.5);
    // Exact equality holds because kMorning is a whole second and 2.5 has an exact binary form; a
    // step such as 0.1 would need a tolerance.
    EXPECT_EQ(start.addingSeconds(2.5), later);
    EXPECT_LT(start, later);
    EXPECT_NE(start, later);
}

TEST(DateFormat, FormatsEveryPatternTheAppUses)
{
    ScopedTimeZone zone("Asia/Shanghai");
    Date morning { kMorning + 0.75 }; // fractions of a second are cut, not rounded
    // At eight in the morning HH and hh both give 08, so these cases cannot tell the two apart.
    // The noon and midnight test does that.
    struct Case {
        const char* pattern;
        const char* text;
    } cases[] = {
        { "yyyyMMddHHmmss", "20160305080709" },
        { "yyyy-MM-dd HH", "2016-03-05 08" },
        { "yyyy-MM-dd HH:mm:ss", "2016-03-05 08:07:09" },
        { "yyyy-MM-dd HH:mm", "2016-03-05 08:07" },
        { "yyyy-MM-dd", "2016-03-05" },
        { "MM-dd", "03-05" },
        { "HH:mm", "08:07" },
        { "yyyyMMddhhmmss", "20160305080709" },
        { "yyyyMMdd", "20160305" },
        { "hh:mm a", "08:07 AM" },
        { "EEE MMM dd HH:mm:ss ZZZ yyyy", "Sat Mar 05 08:07:09 +0800 2016" },
        { "yyyy年 MM月dd日", "2016年 03月05日" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFormat::format(morning, c.pattern), c.text) << c.pattern;
}

TEST(DateFormat, WritesTwelveHourClockTimesAroundNoonAndMidnight)
{
    ScopedTimeZone zone("Asia/Shanghai");
    struct Case {
        int hour;
        const char* text;
    } cases[] = { { 0, "12:07 AM" }, { 11, "11:07 AM" }, { 12, "12:07 PM" }, { 20, "08:07 PM" } };
    // On the twelve-hour clock, hour 0 is written as 12 AM and hour 12 as 12 PM, while 20 becomes
    // 20 - 12 = 08 PM.
    for (const auto& c : cases) {
        auto date = DateFormat::fromComponents(2016, 3, 5, c.hour, 7, 0);
        ASSERT_TRUE(date);
        EXPECT_EQ(DateFormat::format(*date, "hh:mm a"), c.text);
        // The pattern holds no date, so the time lands on 1 January 2000: "08:07 PM" must come
        // back as 20:07 on that day, not on 5 March 2016.
        EXPECT_EQ(DateFormat::parse(c.text, "hh:mm a"), DateFormat::fromComponents(2000, 1, 1, c.hour, 7, 0)) << c.text;
    }
}

TEST(DateFormat, ParsesInTheLocalZoneAndRoundTrips)
{
    ScopedTimeZone zone("Asia/Shanghai");
    EXPECT_EQ(DateFormat::parse("2016-03-05 08:07:09", "yyyy-MM-dd HH:mm:ss"), Date { kMorning });
    EXPECT_EQ(DateFormat::parse("20160305080709", "yyyyMMddHHmmss"), Date { kMorning });
    // Takes 28,800 + 420 + 9 = 29,229 seconds off 08:07:09, which leaves local midnight.
    EXPECT_EQ(DateFormat::parse("2016-03-05", "yyyy-MM-dd"), Date { kMorning - (8 * 3600 + 7 * 60 + 9) });
    // Fields the pattern lacks come from 2000-01-01 00:00:00, a leap year.
    EXPECT_EQ(DateFormat::parse("02-29", "MM-dd"), DateFormat::fromComponents(2000, 2, 29));

    // Two cases sit at the start of the scale: 07:00 on 1 January 1970 in Shanghai is -3600
    // seconds, and 08:00 is exactly 0. Neither may be mistaken for a failed parse. With hh and no
    // AM or PM, 12 is written for noon and midnight alike, so that case fixes only the round trip.
    struct Case {
        const char* pattern;
        const char* text;
    } cases[] = {
        { "yyyy-MM-dd HH:mm:ss", "1999-12-31 23:59:59" },
        { "yyyy-MM-dd HH:mm", "2024-02-29 00:00" },
        { "yyyyMMddhhmmss", "20160305120000" },
        { "yyyy-MM-dd HH", "1970-01-01 07" },
        { "MM月dd日", "12月31日" },
        { "EEE MMM dd HH:mm:ss ZZZ yyyy", "Thu Jan 01 08:00:00 +0800 1970" },
    };
    for (const auto& c : cases) {
        auto date = DateFormat::parse(c.text, c.pattern);
        ASSERT_TRUE(date) << c.text;
        EXPECT_EQ(DateFormat::format(*date, c.pattern), c.text);
    }
}

TEST(DateFormat, RejectsTextsThatDoNotMatchThePatternExactly)
{
    ScopedTimeZone zone("Asia/Shanghai");
    // A text is refused for a day the calendar lacks, a field of the wrong width, a value out of
    // range, a sign in place of a digit, or characters left over on either side. Hours under hh
    // run from 01 to 12, AM and PM must be capitals, and a weekday name has to agree with the date
    // beside it.
    struct Case {
        const char* text;
        const char* pattern;
    } cases[] = {
        { "", "yyyy-MM-dd" },
        { "2016-02-30", "yyyy-MM-dd" },
        { "2015-02-29", "yyyy-MM-dd" },
        { "2016-04-31", "yyyy-MM-dd" },
        { "2016-3-05", "yyyy-MM-dd" },
        { "16-03-05", "yyyy-MM-dd" },
        { "2016-03-05 ", "yyyy-MM-dd" },
        { "2016-03-05 08:07:09", "yyyy-MM-dd" },
        { "2016-03-05", "yyyy-MM-dd HH:mm:ss" },
        { "2016-03-05 08:07", "yyyy-MM-dd HH:mm:ss" },
        { "2016/03/05", "yyyy-MM-dd" },
        { "2016-00-05", "yyyy-MM-dd" },
        { "2016-13-05", "yyyy-MM-dd" },
        { "2016-03-00", "yyyy-MM-dd" },
        { "0000-03-05", "yyyy-MM-dd" },
        { "2016-03-05 24:00:00", "yyyy-MM-dd HH:mm:ss" },
        { "2016-03-05 08:60:00", "yyyy-MM-dd HH:mm:ss" },
        { "2016-03-05 08:07:60", "yyyy-MM-dd HH:mm:ss" },
        { "2016-03-05 +8:07:09", "yyyy-MM-dd HH:mm:ss" },
        { "00:07 AM", "hh:mm a" },
        { "13:07 PM", "hh:mm a" },
        { "08:07 am", "hh:mm a" },
        { "08:07", "hh:mm a" },
        { "03月05", "MM月dd日" },
        { "Sun Mar 05 08:07:09 +0800 2016", "EEE MMM dd HH:mm:ss ZZZ yyyy" }, // 5 March 2016 was a Saturday
        { "Sat Foo 05 08:07:09 +0800 2016", "EEE MMM dd HH:mm:ss ZZZ yyyy" },
        { "Sat Mar 05 08:07:09 0800 2016", "EEE MMM dd HH:mm:ss ZZZ yyyy" },
        { "Sat Mar 05 08:07:09 +08 2016", "EEE MMM dd HH:mm:ss ZZZ yyyy" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFormat::parse(c.text, c.pattern), std::nullopt) << '"' << c.text << "\" as " << c.pattern;
}

TEST(DateFormat, HonoursTheZoneOffsetInTheText)
{
    ScopedTimeZone zone("Asia/Shanghai");
    const char* pattern = "EEE MMM dd HH:mm:ss ZZZ yyyy";
    // kMorning is 00:07:09 UTC. The other two texts reach the same instant: 19:07:09 plus 5 hours,
    // and 05:37:09 minus 5 hours 30 minutes.
    EXPECT_EQ(DateFormat::parse("Sat Mar 05 00:07:09 +0000 2016", pattern), Date { kMorning });
    // The weekday is judged by the date in the text: it is Friday the 4th at -0500, although the
    // same instant is already Saturday in Shanghai.
    EXPECT_EQ(DateFormat::parse("Fri Mar 04 19:07:09 -0500 2016", pattern), Date { kMorning });
    EXPECT_EQ(DateFormat::parse("Sat Mar 05 05:37:09 +0530 2016", pattern), Date { kMorning });
}

TEST(DateFormat, FollowsTheTimeZoneOfTheMomentWithoutCachingIt)
{
    ScopedTimeZone zone("Asia/Shanghai");
    Date morning { kMorning };
    EXPECT_EQ(DateFormat::format(morning, "yyyy-MM-dd HH:mm ZZZ"), "2016-03-05 08:07 +0800");
    // The Date stays the same and only the zone changes. An offset remembered from the call above
    // would still print 08:07 here.
    ScopedTimeZone::set("UTC");
    EXPECT_EQ(DateFormat::format(morning, "yyyy-MM-dd HH:mm ZZZ"), "2016-03-05 00:07 +0000");
    EXPECT_EQ(DateFormat::parse("2016-03-05 00:07:09", "yyyy-MM-dd HH:mm:ss"), morning);
    ScopedTimeZone::set("America/New_York");
    EXPECT_EQ(DateFormat::format(morning, "yyyy-MM-dd HH:mm ZZZ"), "2016-03-04 19:07 -0500");
    EXPECT_EQ(DateFormat::components(morning).day, 4);
}

TEST(DateFormat, GivesLocalComponentsWithSundayAsWeekdayOne)
{
    ScopedTimeZone zone("Asia/Shanghai");
    auto c = DateFormat::components(Date { kMorning });
    EXPECT_EQ(c.year, 2016);
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 5);
    EXPECT_EQ(c.hour, 8);
    EXPECT_EQ(c.minute, 7);
    EXPECT_EQ(c.second, 9);
    EXPECT_EQ(c.weekday, 7);
    // Weekdays wrap from 7 on Saturday to 1 on Sunday. Adding 86,400 seconds is a full calendar
    // day here because Shanghai's clocks did not change that weekend.
    EXPECT_EQ(DateFormat::components(Date { kMorning + 86400 }).weekday, 1);
    EXPECT_EQ(DateFormat::fromComponents(2016, 3, 5, 8, 7, 9), Date { kMorning });
    EXPECT_EQ(DateFormat::fromComponents(2016, 2, 30), std::nullopt);
    // Hour 24 is refused, not carried over to midnight of the next day.
    EXPECT_EQ(DateFormat::fromComponents(2016, 3, 5, 24), std::nullopt);
}

TEST(DateFormat, KeepsCalendarDaysAcrossADaylightSavingChange)
{
    ScopedTimeZone zone("Europe/Berlin");
    auto march27 = DateFormat::fromComponents(2016, 3, 27);
    auto march28 = DateFormat::fromComponents(2016, 3, 28);
    ASSERT_TRUE(march27 && march28);
    EXPECT_EQ(*march27, Date { kBerlinMarch27 });
    EXPECT_EQ(*march28, Date { kBerlinMarch28 });
    EXPECT_DOUBLE_EQ(march28->timeIntervalSince(*march27), 23 * 3600); // the short day

    Date lastSecond { kBerlinMarch28 - 1 };
    EXPECT_EQ(DateFormat::format(lastSecond, "yyyy-MM-dd HH:mm:ss ZZZ"), "2016-03-27 23:59:59 +0200");
    // Only the local calendar date counts, not the time between: these two are 82,799 seconds
    // apart and share a day, while the next pair is one second apart and does not.
    EXPECT_TRUE(DateFormat::isSameDay(*march27, lastSecond));
    EXPECT_FALSE(DateFormat::isSameDay(lastSecond, *march28));
    // 24 hours after the start of the short day is already one o'clock on the next.
    EXPECT_FALSE(DateFormat::isSameDay(*march27, march27->addingSeconds(23.5 * 3600)));
    EXPECT_EQ(DateFormat::format(march27->addingSeconds(86400), "yyyy-MM-dd HH:mm"), "2016-03-28 01:00");

    // A calendar month keeps the local time of day across the change.
    auto noon = DateFormat::fromComponents(2016, 3, 15, 12);
    ASSERT_TRUE(noon);
    // Noon on 15 March is at +0100 and noon on 15 April at +0200. Adding 31 times 86,400 seconds
    // instead would give 13:00.
    EXPECT_EQ(DateFormat::format(DateFormat::addingMonths(*noon, 1), "yyyy-MM-dd HH:mm ZZZ"), "2016-04-15 12:00 +0200");
}

TEST(DateFormat, AddsCalendarMonthsClampingTheDayToTheMonthsEnd)
{
    ScopedTimeZone zone("Asia/Shanghai");
    // The day is cut back to the last one the target month has, so 31 January plus one month is 29
    // February in 2016 and 28 February in 2015. Months carry into years in both directions: 13
    // back from January 2016 passes two year ends and lands in December 2014.
    struct Case {
        const char* from;
        int months;
        const char* to;
    } cases[] = {
        { "2016-01-31 10:20:30", 1, "2016-02-29 10:20:30" },
        { "2015-01-31 10:20:30", 1, "2015-02-28 10:20:30" },
        { "2016-03-31 10:20:30", -1, "2016-02-29 10:20:30" },
        { "2016-10-31 10:20:30", 1, "2016-11-30 10:20:30" },
        { "2016-03-05 08:07:09", 12, "2017-03-05 08:07:09" },
        { "2016-01-15 00:00:00", -13, "2014-12-15 00:00:00" },
        { "2016-12-15 00:00:00", 1, "2017-01-15 00:00:00" },
        { "2016-03-05 08:07:09", 0, "2016-03-05 08:07:09" },
    };
    const char* pattern = "yyyy-MM-dd HH:mm:ss";
    for (const auto& c : cases) {
        auto from = DateFormat::parse(c.from, pattern);
        ASSERT_TRUE(from) << c.from;
        EXPECT_EQ(DateFormat::format(DateFormat::addingMonths(*from, c.months), pattern), c.to)
            << c.from << " + " << c.months;
    }
}

TEST(DateFormat, ReadsEveryWallTimeOfAClockChangeAsTheCLibraryDoes)
{
    // Days on which the clocks went forward over a gap or back over a time passed twice.
    struct Case {
        const char* zone;
        int year, month, day;
    } cases[] = {
        { "Asia/Shanghai", 1988, 4, 17 }, { "Asia/Shanghai", 1988, 9, 11 },
        { "Europe/Berlin", 2024, 3, 31 }, { "Europe/Berlin", 2024, 10, 27 },
        { "America/New_York", 2024, 3, 10 }, { "America/New_York", 2024, 11, 3 },
        // Half an hour, and a whole one, with no daylight-saving time on either side.
        { "Asia/Pyongyang", 2015, 8, 14 }, { "Asia/Pyongyang", 2018, 5, 4 },
        { "Europe/Moscow", 2011, 3, 27 }, { "Europe/Moscow", 2014, 10, 26 },
        // Daylight-saving time of half an hour.
        { "Australia/Lord_Howe", 2024, 4, 7 }, { "Australia/Lord_Howe", 2024, 10, 6 },
    };
    for (const auto& c : cases) {
        // Set inside the loop so that both sides read each case in its own zone.
        ScopedTimeZone zone(c.zone);
        // Both start from the offset they found last, so a time passed twice reads as the one
        // nearer the time asked before: each time is asked after several others, in step.
        auto both = [&](int month, int day, int hour, int minute) {
            // Both sides are asked exactly once per call. An extra question to one alone would
            // change the offset it starts from and put the two out of step.
            auto expected = libraryInstant(c.year, month, day, hour, minute);
            auto found = DateFormat::fromComponents(c.year, month, day, hour, minute);
            EXPECT_EQ(found, expected) << c.zone << " " << c.year << "-" << month << "-" << day << " " << hour << ":" << minute;
        };
        both(1, 15, 12, 0);
        // Quarter-hour steps give 96 wall times for the day and fall inside the half-hour changes
        // as well as the whole-hour ones.
        for (int minutes = 0; minutes < 24 * 60; minutes += 15) {
            // Each time is asked after four different predecessors: whatever was asked last, a
            // January noon, a July noon, and the time one hour later on the same date.
            for (int before : { 0, 1, 2, 3 }) {
                // The hour-later time wraps within the date: for 23:45, (1425 + 60) % 1440 is 45,
                // which gives 00:45 of the same day.
                if (before == 1)
                    both(1, 15, 12, 0);
                else if (before == 2)
                    both(7, 15, 12, 0);
                else if (before == 3)
                    both(c.month, c.day, (minutes + 60) % (24 * 60) / 60, minutes % 60);
                both(c.month, c.day, minutes / 60, minutes % 60);
            }
        }
    }
}

TEST(DateFormat, ReadsAlikeWhateverPatternsCameBefore)
{
    ScopedTimeZone zone("Asia/Shanghai");
    auto expected = DateFormat::fromComponents(2016, 3, 5, 8, 7);
    // More patterns than are kept prepared, each read twice, then the first ones again.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 40; ++i) {
            // The number makes each pattern a different one; "#" and the digits are literal text
            // that has to match.
            std::string pattern = "yyyy-MM-dd HH:mm #" + std::to_string(i);
            std::string text = "2016-03-05 08:07 #" + std::to_string(i);
            EXPECT_EQ(DateFormat::parse(text, pattern), expected) << pattern;
            EXPECT_EQ(DateFormat::parse(text, pattern), expected) << pattern;
            EXPECT_EQ(DateFormat::format(*expected, pattern), text);
            // A pattern that has just been used must still refuse trailing text.
            EXPECT_EQ(DateFormat::parse(text + "x", pattern), std::nullopt);
        }
    }
}
