/*
 * Turns instants into text or calendar fields and back, in the local time zone. Formatting and
 * parsing walk the same token list, which is made from the pattern and kept per thread. Going from
 * instant to fields asks localtime_r once; the way back probes it until the shown fields match,
 * starting from an offset that all threads share. Both ways first have TZ read again if it
 * changed. Parsing only collects fields while it walks the tokens and judges them together
 * afterwards, because whether a day exists depends on its month and year.
 */
#include "platform/base/DateFormat.h"

#include "platform/base/Text.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace base {

namespace {

// Indexed by tm_mon, which counts from 0; parse adds 1 to the index it finds.
constexpr const char* kMonthNames[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
// Indexed by tm_wday with Sunday as 0, the numbering weekdayOf also returns, so parse can compare
// the two directly.
constexpr const char* kWeekdayNames[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };

enum class Field { Literal, Year, Month, MonthName, Day, Hour24, Hour12, Minute, Second, AmPm, Weekday, Zone };

struct Token {
    Field field;
    // Set for Field::Literal. It is one byte, so a non-ASCII character in UTF-8 becomes several
    // literal tokens in a row.
    char literal { 0 };
};

// At each position the first table entry that fits is taken, else one byte becomes a literal.
// "MMMM" gives MonthName and a literal 'M'; "yy" gives two literals. An 'a' inside a word still
// counts as AmPm.
std::vector<Token> tokenize(std::string_view pattern)
{
    // "MMM" must stand before "MM", or a month name would be split into a month number and a
    // literal 'M'.
    static constexpr struct {
        std::string_view text;
        Field field;
    } kTokens[] = {
        { "yyyy", Field::Year }, { "MMM", Field::MonthName }, { "MM", Field::Month }, { "dd", Field::Day },
        { "HH", Field::Hour24 }, { "hh", Field::Hour12 }, { "mm", Field::Minute }, { "ss", Field::Second },
        { "EEE", Field::Weekday }, { "ZZZ", Field::Zone }, { "a", Field::AmPm },
    };
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < pattern.size()) {
        bool matched = false;
        for (const auto& t : kTokens) {
            if (pattern.substr(i, t.text.size()) == t.text) {
                tokens.push_back({ t.field });
                i += t.text.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            tokens.push_back({ Field::Literal, pattern[i++] });
    }
    return tokens;
}

// The tokens of a pattern, split once per thread: the app uses a handful of fixed patterns.
const std::vector<Token>& tokensOf(std::string_view pattern)
{
    // The returned reference points into this list, and a later call on the same thread may grow
    // or clear it. Callers must finish with the tokens before asking for another pattern.
    thread_local std::vector<std::pair<std::string, std::vector<Token>>> prepared;
    for (const auto& [text, tokens] : prepared) {
        if (text == pattern)
            return tokens;
    }
    if (prepared.size() >= 32)
        prepared.clear(); // patterns made on the fly: keep the cache small
    return prepared.emplace_back(std::string(pattern), tokenize(pattern)).second;
}

// 2024 and 2000 are leap years, 1900 is not.
bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be 1 to 12, since it indexes the table.
int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the given Gregorian date.
int64_t daysFromCivil(int64_t y, int m, int d)
{
    // Years are counted from March, so that a leap day comes last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Rounds down for negative years too: -1 falls in era -1, not 0, which keeps yoe within 0 to
    // 399.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Days since 1 March. April gives (153 * 1 + 2) / 5 = 31, the length of March.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01, era 4 and doe 135080 add up to 719468,
    // so the result is 0.
    return era * 146097 + doe - 719468;
}

// 0 = Sunday.
int weekdayOf(int year, int month, int day)
{
    int64_t days = daysFromCivil(year, month, day);
    // Day 0 was a Thursday, hence the 4. The second + 7 keeps days before 1970 in range: day -5
    // gives -1, then 6, a Saturday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

// The month is tested before daysInMonth uses it as an index. Second 60 is refused, so a leap
// second cannot be entered.
bool validFields(int year, int month, int day, int hour, int minute, int second)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month)
        && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// Makes the C library read the time zone again when TZ changed since the last call (tests change
// it); tzset() itself checks the zone file on every call, a real cost when parsing many dates.
void refreshTimeZone()
{
    static std::mutex lock;
    // Tells "never read" from "read while TZ was unset"; without it an unset TZ would equal the
    // empty `seen` and the first tzset() would be skipped.
    static bool read = false;
    static std::optional<std::string> seen;
    const char* zone = std::getenv("TZ");
    std::optional<std::string> now = zone ? std::optional<std::string>(zone) : std::nullopt;
    std::lock_guard guard(lock);
    if (read && now == seen)
        return;
    tzset();
    seen = std::move(now);
    read = true;
}

// The broken-down local time of a date. Reads TZ afresh.
bool localFields(Date date, std::tm& out)
{
    // Rounds down, not toward zero: -0.5 lies in the last second of 1969, not the first of 1970
    // (UTC).
    double seconds = std::floor(date.secondsSince1970);
    // NaN, infinities and huge values must go before the cast, which is undefined for a value
    // time_t cannot hold.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15)
        return false;
    std::time_t t = static_cast<std::time_t>(seconds);
    refreshTimeZone();
    return localtime_r(&t, &out) != nullptr;
}

// Seconds from 1970-01-01 00:00 to calendar fields read as UTC.
int64_t secondsAsUtc(int64_t year, int month, int day, int hour, int minute, int second)
{
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

// The first guess of the next conversion: the last result minus its fields read as UTC.
std::atomic<int64_t> lastOffset { 0 };

// The local instant of valid calendar fields, found as the C library's mktime finds it with no
// daylight-saving flag given: the same probes from the same first guess (the offset found last
// time), so the same answer for a wall time the clocks passed twice or skipped. It asks only
// localtime_r, which keeps the zone rules it read, where mktime checks the zone file again on
// every call.
std::optional<double> localInstant(int year, int month, int day, int hour, int minute, int second)
{
    refreshTimeZone();
    const int64_t wall = secondsAsUtc(year, month, day, hour, minute, second);
    int64_t t = wall + lastOffset.load(std::memory_order_relaxed);
    int64_t before = t, last = t; // the probes before this one
    bool lastWasDst = false;
    std::tm tm {};
    // Six probes at most; a match on the sixth still counts, because the error is tested before
    // the limit.
    for (int probes = 6;; --probes) {
        std::time_t probe = static_cast<std::time_t>(t);
        if (!localtime_r(&probe, &tm))
            return std::nullopt;
        // How far the probe's local time misses the wanted one. In a zone at UTC+8 with a first
        // guess of 0, the first probe shows a time 8 hours late, the error is -28800, and the
        // second probe matches.
        int64_t error = wall - secondsAsUtc(tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        // An hour the clocks pass twice has two instants with no error; the starting guess decides
        // which is reached.
        if (error == 0)
            break;
        // Swinging between two instants: the wall time falls in a gap the clocks skipped. The
        // answer is the one in daylight-saving time when only one of them is, else this one.
        if (t == before && t != last && (tm.tm_isdst < 0 || lastWasDst <= (tm.tm_isdst != 0)))
            break;
        if (probes == 1)
            return std::nullopt;
        before = last;
        last = t;
        t += error;
        lastWasDst = tm.tm_isdst != 0;
    }
    // Stored before the leap-second step below, so that the extra second does not enter the next
    // guess. Relaxed order is enough, as the number guards no other data.
    lastOffset.store(t - wall, std::memory_order_relaxed);
    // A zone with leap seconds shows 23:59:60 where the fields ask for the next minute's 0 second.
    if (second == 0 && tm.tm_sec == 60)
        ++t;
    return static_cast<double>(t);
}

// Pads with zeros to at least `digits`: 7 with 2 digits gives "07", while a longer number is
// written in full.
void appendNumber(std::string& out, int value, int digits)
{
    out += Text::format("%0*d", digits, value);
}

// Takes exactly `digits` digits, without sign or spaces. On failure pos stays where it was, but
// value may already have changed.
bool readNumber(std::string_view text, size_t& pos, int digits, int& value)
{
    if (pos + digits > text.size())
        return false;
    value = 0;
    for (int i = 0; i < digits; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += digits;
    return true;
}

// Finds which of `names` starts at pos; returns its index or -1.
template<size_t N>
int readName(std::string_view text, size_t& pos, const char* const (&names)[N])
{
    // Case counts: "jan" is not "Jan". pos must not exceed the text's length, or substr throws.
    for (size_t i = 0; i < N; ++i) {
        std::string_view name(names[i]);
        if (text.substr(pos, name.size()) == name) {
            pos += name.size();
            return static_cast<int>(i);
        }
    }
    return -1;
}

}

// An instant that localFields refuses gives an empty text.
std::string DateFormat::format(Date date, std::string_view pattern)
{
    std::tm tm {};
    if (!localFields(date, tm))
        return {};
    std::string out;
    for (const Token& token : tokensOf(pattern)) {
        switch (token.field) {
        case Field::Literal:
            out += token.literal;
            break;
        case Field::Year:
            appendNumber(out, tm.tm_year + 1900, 4);
            break;
        case Field::Month:
            appendNumber(out, tm.tm_mon + 1, 2);
            break;
        case Field::MonthName:
            out += kMonthNames[tm.tm_mon];
            break;
        case Field::Day:
            appendNumber(out, tm.tm_mday, 2);
            break;
        case Field::Hour24:
            appendNumber(out, tm.tm_hour, 2);
            break;
        case Field::Hour12:
            // Hours 0 and 12 both show as 12, and 13 shows as 01.
            appendNumber(out, tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, 2);
            break;
        case Field::Minute:
            appendNumber(out, tm.tm_min, 2);
            break;
        case Field::Second:
            appendNumber(out, tm.tm_sec, 2);
            break;
        case Field::AmPm:
            out += tm.tm_hour < 12 ? "AM" : "PM";
            break;
        case Field::Weekday:
            out += kWeekdayNames[tm.tm_wday];
            break;
        case Field::Zone: {
            // Seconds east of UTC. The sign is taken off before dividing, so -12600 becomes
            // "-0330".
            long offset = tm.tm_gmtoff;
            out += offset < 0 ? '-' : '+';
            offset = offset < 0 ? -offset : offset;
            appendNumber(out, static_cast<int>(offset / 3600), 2);
            appendNumber(out, static_cast<int>(offset % 3600 / 60), 2);
            break;
        }
        }
    }
    return out;
}

// If a pattern names a field twice, the last value read stands. The first token that does not fit
// ends the parse.
std::optional<Date> DateFormat::parse(std::string_view text, std::string_view pattern)
{
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    // -1 means that the pattern had no "hh"; weekday below uses the same mark.
    int hour12 = -1;
    bool pm = false;
    int weekday = -1;
    // Optional because "+0000" fixes the instant in UTC, while no offset at all means local time.
    std::optional<int> zoneOffset;

    size_t pos = 0;
    for (const Token& token : tokensOf(pattern)) {
        bool ok = true;
        switch (token.field) {
        case Field::Literal:
            ok = pos < text.size() && text[pos] == token.literal;
            // This may step past the end after a mismatch, but the test of ok below returns before
            // pos is used again.
            ++pos;
            break;
        case Field::Year:
            ok = readNumber(text, pos, 4, year);
            break;
        case Field::Month:
            ok = readNumber(text, pos, 2, month);
            break;
        case Field::MonthName: {
            int index = readName(text, pos, kMonthNames);
            ok = index >= 0;
            month = index + 1;
            break;
        }
        case Field::Day:
            ok = readNumber(text, pos, 2, day);
            break;
        case Field::Hour24:
            ok = readNumber(text, pos, 2, hour);
            break;
        case Field::Hour12:
            // Checked here because the % 12 below would turn 0 or 13 into an hour that validFields
            // accepts.
            ok = readNumber(text, pos, 2, hour12) && hour12 >= 1 && hour12 <= 12;
            break;
        case Field::Minute:
            ok = readNumber(text, pos, 2, minute);
            break;
        case Field::Second:
            ok = readNumber(text, pos, 2, second);
            break;
        case Field::AmPm: {
            static constexpr const char* kMarks[] = { "AM", "PM" };
            int index = readName(text, pos, kMarks);
            ok = index >= 0;
            pm = index == 1;
            break;
        }
        case Field::Weekday:
            weekday = readName(text, pos, kWeekdayNames);
            ok = weekday >= 0;
            break;
        case Field::Zone: {
            int hhmm = 0;
            char sign = pos < text.size() ? text[pos] : '\0';
            ++pos;
            ok = (sign == '+' || sign == '-') && readNumber(text, pos, 4, hhmm) && hhmm / 100 <= 23 && hhmm % 100 <= 59;
            // "+0530" reads as 530, that is 5 hours and 30 minutes, or 19800 seconds.
            int seconds = hhmm / 100 * 3600 + hhmm % 100 * 60;
            zoneOffset = sign == '-' ? -seconds : seconds;
            break;
        }
        }
        if (!ok)
            return std::nullopt;
    }
    // Text left over after the last token is a mismatch.
    if (pos != text.size())
        return std::nullopt;

    // Done after the loop so that "a" may stand before or after "hh". 12 AM becomes 0, 12 PM 12
    // and 3 PM 15. An "hh" overrides an "HH", and "a" without "hh" has no effect on the hour.
    if (hour12 >= 0)
        hour = hour12 % 12 + (pm ? 12 : 0);
    if (!validFields(year, month, day, hour, minute, second))
        return std::nullopt;
    if (weekday >= 0 && weekday != weekdayOf(year, month, day))
        return std::nullopt;

    // An offset east of UTC is subtracted: 08:00 +0800 is 00:00 UTC. The local zone plays no part
    // here.
    if (zoneOffset) {
        int64_t seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - *zoneOffset;
        return Date { static_cast<double>(seconds) };
    }
    auto instant = localInstant(year, month, day, hour, minute, second);
    if (!instant)
        return std::nullopt;
    return Date { *instant };
}

// All fields are 0 for an instant that localFields refuses; addingMonths takes year 0 as that
// sign.
DateComponents DateFormat::components(Date date)
{
    std::tm tm {};
    if (!localFields(date, tm))
        return {};
    return { tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday + 1 };
}

// The check comes first because localInstant expects valid fields; 29 February 2023 gives nullopt.
std::optional<Date> DateFormat::fromComponents(int year, int month, int day, int hour, int minute, int second)
{
    if (!validFields(year, month, day, hour, minute, second))
        return std::nullopt;
    auto instant = localInstant(year, month, day, hour, minute, second);
    if (!instant)
        return std::nullopt;
    return Date { *instant };
}

// Compares local calendar days, so two instants a minute apart on either side of local midnight
// differ.
bool DateFormat::isSameDay(Date a, Date b)
{
    DateComponents x = components(a);
    DateComponents y = components(b);
    return x.year == y.year && x.month == y.month && x.day == y.day;
}

Date DateFormat::addingMonths(Date date, int months)
{
    DateComponents c = components(date);
    if (c.year == 0)
        return date;
    // Months counted from January of year 0. January 2024 minus 1 gives 24287, which splits into
    // year 2023 and month 12.
    int64_t total = int64_t(c.year) * 12 + (c.month - 1) + months;
    // Rounds down for a negative total, which keeps the month within 1 to 12.
    int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
    int month = static_cast<int>(total - year * 12) + 1;
    // A target outside years 1 to 9999 leaves the date unchanged.
    if (year < 1 || year > 9999)
        return date;
    int y = static_cast<int>(year);
    // The clamp is not undone by going back: 31 January plus one month, then minus one, ends on 28
    // or 29 January.
    int day = std::min(c.day, daysInMonth(y, month));
    auto instant = localInstant(y, month, day, c.hour, c.minute, c.second);
    if (!instant)
        return date;
    // The calendar fields hold whole seconds, so the part below a second is added back.
    double fraction = date.secondsSince1970 - std::floor(date.secondsSince1970);
    return Date { *instant + fraction };
}

}
