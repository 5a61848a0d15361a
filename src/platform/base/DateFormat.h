#pragma once

#include "platform/base/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace base {

struct DateComponents {
    int year { 0 };
    int month { 0 };   // 1-12
    int day { 0 };     // 1-31
    int hour { 0 };    // 0-23
    int minute { 0 };
    int second { 0 };
    int weekday { 0 }; // 1 = Sunday ... 7 = Saturday
};

// Dates as texts and calendar fields in the local time zone (TZ is read afresh on every call),
// Gregorian calendar, English month and weekday names.
//
// Pattern tokens: yyyy MM dd HH hh mm ss a (AM/PM) EEE (Mon) MMM (Jan) ZZZ (+0800). Any other
// character, including non-ASCII text, is a literal that must appear as it is.
//
// Parsing is strict: the whole text must match, numbers have exactly the token's digit count,
// every field must be in range (the day must exist in its month), a weekday name must agree
// with the date and a ZZZ offset decides the instant. Fields the pattern lacks default to
// 2000-01-01 00:00:00. "hh" without "a" reads as AM.
class DateFormat {
public:
    static std::string format(Date date, std::string_view pattern);
    static std::optional<Date> parse(std::string_view text, std::string_view pattern);

    static DateComponents components(Date date);
    // The local time with these fields; nullopt when a field is out of range.
    static std::optional<Date> fromComponents(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static bool isSameDay(Date a, Date b);
    // The same local time of day `months` calendar months later (earlier when negative); the
    // day is clamped to the last day of the target month (31 Jan + 1 month = 28/29 Feb).
    static Date addingMonths(Date date, int months);
};

}
