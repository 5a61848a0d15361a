#pragma once

#include "platform/base/Date.h"

#include <optional>
#include <string>
#include <string_view>

// Dates as the server writes them ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd") and the short day
// texts of question, post and article rows. Local time zone, Gregorian calendar; "now" is the
// main run loop's wall clock.
class DataTime {
public:
    // Now as "yyyy-MM-dd HH:mm:ss".
    static std::string getSysTime();
    // Today as "yyyy-MM-dd".
    static std::string getSysDateDay();
    // "yyyy-MM-dd".
    static std::string getStringFromDate(base::Date date);
    // "yyyy-MM-dd HH:mm:ss".
    static std::string getFullStringFromDate(base::Date date);
    // The date of a "yyyy-MM-dd HH:mm:ss" text.
    static std::optional<base::Date> getDataFormatterTime(std::string_view text);
    // "yyyy-MM-dd" of now plus days x 86400 seconds (-1 is yesterday).
    static std::string getSysDayUntilToday(int days);
    // For a "yyyy-MM-dd HH:mm:ss" text: "今日", "昨日", "MM-dd", or the whole "yyyy-MM-dd" for
    // another year. A text shorter than a date is returned as it is.
    static std::string getPostBarTimeAction(std::string_view text);
    // A "yyyy-MM-dd HH:mm:ss" text without its seconds: the first 16 characters of a longer
    // text; a text of 16 or fewer as it is.
    static std::string withoutSeconds(std::string_view text);
    // "yyyy-MM-dd" -> "yyyy-MM-dd 周六". A text that is not a date is returned as it is.
    static std::string weekdayStringFromDate(std::string_view text);
    // "yyyy-MM-dd HH:mm:ss" -> "08:07 AM"; "" when the text is not such a date.
    static std::string get12TimeAction(std::string_view text);

    // Now as "yyyyMMddHHmmss".
    static std::string getSysTimeNumAction();
    // Now as "HH:mm".
    static std::string getMiniteStringAction();
    // The same local time `months` calendar months later (earlier when negative).
    static base::Date getPriousorLaterDateFromDate_withMonth(base::Date date, int months);
    // The date of a "yyyyMMdd" text.
    static std::optional<base::Date> getDateFrom10String(std::string_view text);
    // Whether `text` is a day of the calendar written "yyyy-MM-dd" or "yyyyMMdd", as the server
    // writes the printed paper's days.
    static bool isDay(std::string_view text);
    // Seconds from now to the time of a "yyyy-MM-dd HH:mm:ss" text (negative when it is past);
    // 0 when the text is not such a date.
    static double getTwoDateIntervalAction(std::string_view text);
    // A "yyyy-MM-dd" text as "MM月dd" (type 0) or "yyyy年 MM月dd日" (type 1); other types, and
    // texts that are not such a date, come back unchanged.
    static std::string getFormatStringFromDate_type(std::string_view text, int type);
    // Types 0, 1, 2 read "DiscountLastUpdateTime", "ContactsLastUpdateTime" and
    // "PostBarLastShowTime" from the settings: true when that time is 600 s or more ago, or when
    // it is missing or unreadable (as is every other type).
    static bool isDataOverTimeAction(int type);
};
