/*
 * Converts between dates and the server's text forms through DateFormat, and derives the short row
 * texts from them. Methods that depend on the present moment read the clock themselves, and the
 * two shared patterns keep formatting and parsing in step. Text that cannot be parsed raises no
 * error: depending on the method, the answer is the text itself, an empty value, zero or
 * "overdue".
 */
#include "Model/Util/DataTime.h"

#include "platform/base/DateFormat.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"

#include <algorithm>
#include <chrono>

using base::Date;
using base::DateFormat;
using base::Text;

namespace {

constexpr std::string_view kFullPattern = "yyyy-MM-dd HH:mm:ss";
constexpr std::string_view kDayPattern = "yyyy-MM-dd";

}

std::string DataTime::getSysTime()
{
    return getFullStringFromDate(Date::now());
}

std::string DataTime::getSysDateDay()
{
    return getStringFromDate(Date::now());
}

std::string DataTime::getStringFromDate(Date date)
{
    return DateFormat::format(date, kDayPattern);
}

std::string DataTime::getFullStringFromDate(Date date)
{
    return DateFormat::format(date, kFullPattern);
}

std::optional<Date> DataTime::getDataFormatterTime(std::string_view text)
{
    return DateFormat::parse(text, kFullPattern);
}

std::string DataTime::getSysDayUntilToday(int days)
{
    // The double factor keeps a large day count from overflowing int.
    return getStringFromDate(Date::now().addingSeconds(days * 86400.0));
}

std::string DataTime::withoutSeconds(std::string_view text)
{
    return Text::length(text) > 16 ? Text::cut(text, 16) : std::string(text);
}

std::string DataTime::getPostBarTimeAction(std::string_view text)
{
    if (Text::length(text) < 10)
        return std::string(text);
    std::string day = Text::cut(text, 10);
    std::string today = getSysDateDay();
    if (day == today)
        return "今日";
    // The year is compared before yesterday is tried, so on 2025-01-01 a text of 2024-12-31 comes
    // back as the whole date and not as "昨日".
    if (Text::cut(text, 4) != Text::cut(today, 4))
        return day;
    if (day == getSysDayUntilToday(-1))
        return "昨日";
    // Skips the year and its dash: "2024-03-05 08:07:09" gives "03-05".
    return Text::substring(text, 5, 5);
}

std::string DataTime::weekdayStringFromDate(std::string_view text)
{
    static constexpr const char* kNames[] = { "周日", "周一", "周二", "周三", "周四", "周五", "周六" };
    // The parser expects the full pattern, so a bare day needs a time added; a text that already
    // has one no longer matches the pattern.
    auto date = getDataFormatterTime(std::string(text) + " 08:00:00");
    if (!date)
        return std::string(text);
    int weekday = DateFormat::components(*date).weekday; // 1 is Sunday
    // The names start at Sunday with index 0, so Saturday, weekday 7, takes index 6.
    return std::string(text) + " " + kNames[(weekday - 1) % 7];
}

std::string DataTime::get12TimeAction(std::string_view text)
{
    auto date = getDataFormatterTime(text);
    return date ? DateFormat::format(*date, "hh:mm a") : std::string();
}

std::string DataTime::getSysTimeNumAction()
{
    return DateFormat::format(Date::now(), "yyyyMMddHHmmss");
}

std::string DataTime::getMiniteStringAction()
{
    return DateFormat::format(Date::now(), "HH:mm");
}

Date DataTime::getPriousorLaterDateFromDate_withMonth(Date date, int months)
{
    return DateFormat::addingMonths(date, months);
}

std::optional<Date> DataTime::getDateFrom10String(std::string_view text)
{
    return DateFormat::parse(text, "yyyyMMdd");
}

bool DataTime::isDay(std::string_view text)
{
    std::string digits;
    // Both accepted forms are reduced to the same eight characters, so the checks below need only
    // one layout.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-')
        digits = std::string(text.substr(0, 4)) + std::string(text.substr(5, 2)) + std::string(text.substr(8, 2));
    else if (text.size() == 8)
        digits = text;
    else
        return false;
    if (!std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Exactly eight ASCII digits are left here, so std::stoi can neither throw nor overflow.
    const int year = std::stoi(digits.substr(0, 4));
    const unsigned month = static_cast<unsigned>(std::stoi(digits.substr(4, 2)));
    const unsigned day = static_cast<unsigned>(std::stoi(digits.substr(6, 2)));
    // The calendar check covers month lengths and leap years: 2024-02-29 passes, 2023-02-29 does
    // not.
    return std::chrono::year_month_day { std::chrono::year { year }, std::chrono::month { month }, std::chrono::day { day } }.ok();
}

double DataTime::getTwoDateIntervalAction(std::string_view text)
{
    auto date = getDataFormatterTime(text);
    return date ? date->timeIntervalSince(Date::now()) : 0.0;
}

std::string DataTime::getFormatStringFromDate_type(std::string_view text, int type)
{
    // Ruling out other types first lets the choice of pattern below treat everything but 0 as type
    // 1.
    if (type != 0 && type != 1)
        return std::string(text);
    auto date = DateFormat::parse(text, kDayPattern);
    if (!date)
        return std::string(text);
    return DateFormat::format(*date, type == 0 ? "MM月dd" : "yyyy年 MM月dd日");
}

bool DataTime::isDataOverTimeAction(int type)
{
    static constexpr const char* kKeys[] = { "DiscountLastUpdateTime", "ContactsLastUpdateTime", "PostBarLastShowTime" };
    // This must come before the lookup, because `type` indexes kKeys.
    if (type < 0 || type > 2)
        return true;
    auto stored = base::UserDefaults::standard().object(kKeys[type]);
    const std::string* text = stored.asString();
    // A missing setting or one that is not text gives a null pointer, which ends up as "no last
    // time" and so as overdue.
    auto last = text ? getDataFormatterTime(*text) : std::nullopt;
    if (!last)
        return true;
    return Date::now().timeIntervalSince(*last) >= 600.0;
}
