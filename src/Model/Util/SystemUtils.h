#pragma once

#include "platform/base/Date.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

// Helpers every layer uses: the common request parameters, the city table and date texts.
// Parameter maps are std::map (sorted by name): the server reads fields by name, so the order in
// which they travel does not matter.
class SystemUtils {
public:
    using Params = std::map<std::string, std::string>;

    // {"sign": "2|<device id>|<model>|<OS version>|<app version>"}, built on the first call and
    // the same for the rest of the process.
    static const Params& deviceInfo();
    // "v", "city", "county", "userid", "auth", "session", "token" and "time", computed afresh
    // from the settings, the logged-in user and one reading of the clock.
    static Params moreInfo();

    // The telephone area code of a city named without "市" (as "青岛" -> "532"), or nothing for
    // a city outside the 17-city table. Callers choose their own text for nothing.
    static std::optional<std::string> cityCodeForName(std::string_view name);

    // A date of "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm" or "yyyy-MM-dd", chosen by the number
    // of ":"-separated pieces.
    static std::optional<base::Date> dateByString(std::string_view text);
    // A date of "yyyy-MM-dd HH:mm:ss".
    static std::optional<base::Date> dateByHMSString(std::string_view text);
    static bool twoDateIsSameDay_second(base::Date a, base::Date b);
    // Relative text for list rows, comments and articles: "5秒前", "3分钟前", "HH:mm", "MM-dd",
    // "yyyy-MM-dd"; "" for a date in the future.
    static std::string stringByTime(base::Date date);
    // Day label for the inbox and timelines: "今日", "昨日", "MM-dd", "yyyy-MM-dd"; "" for a date
    // in the future.
    static std::string chineseStyleStringByTime(base::Date date);

    // Year and month of today as "2016-3".
    static std::string getYearandMonth();
    // The first 7 units of a date text ("yyyy-MM").
    static std::string getMonth(std::string_view text);
    // A date text from unit 5 on ("MM-dd...").
    static std::string getMonthAndDay(std::string_view text);
    // "yyyy-MM-dd HH:mm".
    static std::string stringFromDate(base::Date date);
    // Now as "yyyyMMddhhmmss" (12-hour clock).
    static std::string createRandomString();
    // A date of "EEE MMM dd HH:mm:ss ZZZ yyyy" in English ("Sat Mar 05 08:07:09 +0800 2016").
    static std::optional<base::Date> getTime(std::string_view text);
    // Today as "yyyy-MM-dd".
    static std::string today();

    // Forgets the cached deviceInfo, so that a test with a fresh home gets fresh values.
    static void resetForTesting();
};
