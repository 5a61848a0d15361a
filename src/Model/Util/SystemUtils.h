#pragma once

#include "platform/base/Date.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class AttributedString;
struct Font;
}

// Helpers every layer uses: the device's request parameter, the city table, date texts, version
// comparison and text measuring and cutting.
// Parameter maps are std::map (sorted by name): the server reads fields by name, so the order in
// which they travel does not matter.
class SystemUtils {
public:
    using Params = std::map<std::string, std::string>;

    // {"sign": "2|<device id>|<model>|<OS version>|<app version>"}, built on the first call and
    // the same for the rest of the process. The common parameters that depend on the reader
    // follow from RequestParams::moreInfo.
    static const Params& deviceInfo();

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

    // True when the version text `newer` is greater than `older`. Both are split at "." and
    // compared part by part as integers (leading digits), a part one of them lacks counting 0, so
    // "3.1.1" is newer than "3.1" and "3.1.0" equals it. An empty text is never newer or older.
    static bool needUpdated_OldVersion(std::string_view newer, std::string_view older);

    // The height of the text in the font, wrapped at word boundaries within the width, as the
    // current text measurer lays it out.
    static double heightForString_withFont_withWidth(std::string_view text, const ui::Font& font, double width);
    // The height of the styled text wrapped within the width.
    static double heightForAttributedString_withWidth(const ui::AttributedString& text, double width);
    // The height of the styled text laid out in a frame of the width and 1000 high: 1001 minus the
    // y of the last line's origin (its baseline, counted up from the frame's bottom) plus that
    // line's descent, each cut to a whole number. Lines that do not fit in the frame are left
    // out; 0 when no line fits.
    static double getAttributedStringHeightWithString_WidthValue(const ui::AttributedString& text, double width);
    // Where to cut a text so that it takes about n wide characters: a unit of a character of
    // three UTF-8 bytes (Chinese characters and other wide signs) counts 2, any other unit 1, and
    // the answer is the first unit index at which the running count passes 2n. -1 when the text
    // has at most n units or never passes 2n. An index inside a user-perceived character (a
    // surrogate pair, a letter and its accents, an emoji sequence, a flag) moves back to where
    // that character starts, so cutting there never splits it.
    static int getStringlimitIndex_string(int n, std::string_view text);

    // A follower or reading count for display: "" below 0, the number up to 9999, then in units
    // of ten thousand: "1.2万" for 12000 to 12999, "1万" for 10000 to 10999, "12万" from 100000.
    static std::string stringByFollowCount(long n);
    // A new random UUID text ("8-4-4-4-12", upper-case hex).
    static std::string createGUID();
    // "+" becomes " ", then "%XX" escapes are decoded as UTF-8; nothing for a broken escape or a
    // result that is not UTF-8.
    static std::optional<std::string> decodeFromPercentEscapeString(std::string_view text);
    // The system version text, and whether it is above 5.999999.
    static std::string iosVersion();
    static bool isIosVersionBigger6();

};
