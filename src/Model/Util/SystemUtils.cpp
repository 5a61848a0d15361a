/*
 * Gathers small helpers for dates, versions, counts and text that work from their arguments, the
 * clock and the platform layer. The one value kept between calls is the device parameter map, held
 * in the process context. Relative date texts take the elapsed seconds from one shared helper and
 * test them against rising limits, so the order of those tests matters. Heights come from the
 * current text measurer, while the cutting helper counts UTF-16 units itself and then moves back
 * to a character boundary.
 */
#include "Model/Util/SystemUtils.h"

#include "Model/Util/DataTime.h"
#include "platform/base/Bundle.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Device.h"
#include "platform/base/GraphemeBreaks.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/Text.h"
#include "platform/gfx/TextMeasurer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

using base::Date;
using base::DateFormat;
using base::Text;

namespace {

// City name without "市" -> telephone area code.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kCities { {
    { "济南", "531" }, { "青岛", "532" }, { "淄博", "533" }, { "枣庄", "632" }, { "东营", "546" },
    { "烟台", "535" }, { "潍坊", "536" }, { "济宁", "537" }, { "泰安", "538" }, { "威海", "631" },
    { "日照", "633" }, { "莱芜", "634" }, { "临沂", "539" }, { "德州", "534" }, { "聊城", "635" },
    { "滨州", "543" }, { "菏泽", "530" },
} };

// The common parameters, read once per process.
struct DeviceInfo {
    std::optional<SystemUtils::Params> params;
};

// The map lives in a service of the process context, and the returned reference lets deviceInfo
// fill it in place.
std::optional<SystemUtils::Params>& cachedDeviceInfo()
{
    return base::ProcessContext::current().service<DeviceInfo>().params;
}

}

const SystemUtils::Params& SystemUtils::deviceInfo()
{
    auto& info = cachedDeviceInfo();
    if (!info) {
        // The platform's per-vendor identifier is persistent for the home folder, so it also
        // serves where an older phone system would have used a separate identifier service.
        std::string sign = "2|" + base::Device::identifierForVendor() + "|" + base::Device::model() + "|"
            + base::Device::systemVersion() + "|" + base::Bundle::shortVersion();
        info = Params { { "sign", std::move(sign) } };
    }
    return *info;
}

std::optional<std::string> SystemUtils::cityCodeForName(std::string_view name)
{
    for (const auto& [city, code] : kCities) {
        if (city == name)
            return std::string(code);
    }
    return std::nullopt;
}

std::optional<Date> SystemUtils::dateByString(std::string_view text)
{
    // "2016-03-05 08:07:09" splits into three pieces, "2016-03-05 08:07" into two and "2016-03-05"
    // into one. Four or more pieces also end in the default case.
    switch (Text::split(text, ":").size()) {
    case 3:
        return DateFormat::parse(text, "yyyy-MM-dd HH:mm:ss");
    case 2:
        return DateFormat::parse(text, "yyyy-MM-dd HH:mm");
    default:
        return DateFormat::parse(text, "yyyy-MM-dd");
    }
}

std::optional<Date> SystemUtils::dateByHMSString(std::string_view text)
{
    return DateFormat::parse(text, "yyyy-MM-dd HH:mm:ss");
}

bool SystemUtils::twoDateIsSameDay_second(Date a, Date b)
{
    return DateFormat::isSameDay(a, b);
}

namespace {

// Whole seconds from the date to now, cut toward zero.
int64_t secondsSince(Date date)
{
    // A date less than one second ahead gives 0, so callers that test for a negative value treat
    // it as now and not as the future.
    return static_cast<int64_t>(Date::now().timeIntervalSince(date));
}

constexpr int64_t kDay = 86400;
constexpr int64_t kYear = 31536000;

}

std::string SystemUtils::stringByTime(Date date)
{
    int64_t s = secondsSince(date);
    if (s < 0)
        return {};
    // Adding 1 makes a text posted this very second read "1秒前" instead of "0秒前"; 59 seconds read
    // "60秒前".
    if (s < 60)
        return Text::format("%lld秒前", static_cast<long long>(s + 1));
    if (s < 3600)
        return Text::format("%lld分钟前", static_cast<long long>(s / 60));
    // Less than a day old can still mean yesterday: 23:00 seen at 08:00 the next morning is nine
    // hours old and shows its date, as the bare time would look like today's.
    if (s < kDay)
        return DateFormat::format(date, DateFormat::isSameDay(date, Date::now()) ? "HH:mm" : "MM-dd");
    // The limit is 365 days of elapsed time, not the calendar year: a December date seen in March
    // still shows without its year.
    if (s < kYear)
        return DateFormat::format(date, "MM-dd");
    return DateFormat::format(date, "yyyy-MM-dd");
}

std::string SystemUtils::chineseStyleStringByTime(Date date)
{
    int64_t s = secondsSince(date);
    // Tested before the same-day check, so a later time today gives "" and not "今日".
    if (s < 0)
        return {};
    Date now = Date::now();
    if (DateFormat::isSameDay(date, now))
        return "今日";
    // Yesterday is the calendar day before today's midnight. (Counting back whole minutes from
    // now would miss the first seconds after yesterday's midnight.)
    auto c = DateFormat::components(now);
    // Should the calendar give no date for midnight, the time of day is subtracted from now
    // instead.
    Date midnight = DateFormat::fromComponents(c.year, c.month, c.day)
                        .value_or(now.addingSeconds(-(c.hour * 3600 + c.minute * 60 + c.second)));
    if (DateFormat::isSameDay(date, midnight.addingSeconds(-1)))
        return "昨日";
    // For whole seconds this is the same limit as in stringByTime: 31536000 and above show the
    // year.
    return DateFormat::format(date, s > kYear - 1 ? "yyyy-MM-dd" : "MM-dd");
}

std::string SystemUtils::getYearandMonth()
{
    auto today = DateFormat::components(Date::now());
    // The month is not padded, so March gives "2016-3" while getMonth cuts "2016-03" from a date
    // text; the two do not compare equal.
    return Text::format("%d-%d", today.year, today.month);
}

std::string SystemUtils::getMonth(std::string_view text)
{
    return Text::cut(text, 7);
}

std::string SystemUtils::getMonthAndDay(std::string_view text)
{
    return Text::substringFrom(text, 5);
}

std::string SystemUtils::stringFromDate(Date date)
{
    return DateFormat::format(date, "yyyy-MM-dd HH:mm");
}

std::string SystemUtils::createRandomString()
{
    return DateFormat::format(Date::now(), "yyyyMMddhhmmss");
}

std::optional<Date> SystemUtils::getTime(std::string_view text)
{
    return DateFormat::parse(text, "EEE MMM dd HH:mm:ss ZZZ yyyy");
}

std::string SystemUtils::today()
{
    return DataTime::getSysDateDay();
}

bool SystemUtils::needUpdated_OldVersion(std::string_view newer, std::string_view older)
{
    if (newer.empty() || older.empty())
        return false;
    const std::vector<std::string> a = Text::split(newer, ".");
    const std::vector<std::string> b = Text::split(older, ".");
    // The first differing part decides. Parts compare as numbers, so "3.10" is newer than "3.9",
    // which a plain text comparison would reverse.
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int64_t x = i < a.size() ? Text::longLongValue(a[i]) : 0;
        const int64_t y = i < b.size() ? Text::longLongValue(b[i]) : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

double SystemUtils::heightForString_withFont_withWidth(std::string_view text, const ui::Font& font, double width)
{
    return ui::TextMeasurer::current().heightOfText(text, font, width);
}

double SystemUtils::heightForAttributedString_withWidth(const ui::AttributedString& text, double width)
{
    return ui::TextMeasurer::current().heightOfAttributedString(text, width);
}

double SystemUtils::getAttributedStringHeightWithString_WidthValue(const ui::AttributedString& text, double width)
{
    constexpr double frameHeight = 1000;
    // Measured sums land a hair off whole numbers; that must not cost a point when cut.
    constexpr double dust = 1e-6;
    const auto lines = ui::TextMeasurer::current().linesOfAttributedString(text, width);
    const ui::TextMeasurer::LineBox* last = nullptr;
    for (const auto& line : lines) {
        if (line.bottom > frameHeight + dust)
            break;
        last = &line;
    }
    if (!last)
        return 0;
    // The origin is counted up from the frame's bottom. A last line with baseline 36 and bottom
    // 40.5 has its origin at 964 and a descent of 4.5, giving 1001 - 964 + 4 = 41.
    const double originY = frameHeight - last->baseline;
    const double descent = last->bottom - last->baseline;
    return frameHeight + 1 - std::trunc(originY + dust) + std::trunc(descent + dust);
}

int SystemUtils::getStringlimitIndex_string(int n, std::string_view text)
{
    const std::u16string units = Text::toUtf16(text);
    // A unit counts at most 2, so a text of n units or fewer cannot pass 2n. The signed cast keeps
    // a negative n from turning into a huge unsigned number.
    if (static_cast<int64_t>(units.size()) <= n)
        return -1;
    const auto isHighSurrogate = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto isLowSurrogate = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    const int64_t limit = 2 * static_cast<int64_t>(n);
    int64_t width = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        // A unit outside the surrogates above U+07FF is a whole character of three UTF-8 bytes.
        const char16_t u = units[i];
        // The two halves of a surrogate pair count 1 each, so an emoji pair weighs as much as one
        // Chinese character. With n = 2, "ab中文" runs 1, 2, 4, 6 and passes the limit of 4 at index
        // 3, which leaves "ab中".
        width += (u >= 0x0800 && !isHighSurrogate(u) && !isLowSurrogate(u)) ? 2 : 1;
        if (width > limit) {
            // Cutting inside a character (a pair, a letter and its accents, an emoji sequence)
            // would split it: cut where it starts.
            i = base::GraphemeBreaks(units).atOrBefore(i);
            return static_cast<int>(std::min<size_t>(i, static_cast<size_t>(INT32_MAX)));
        }
    }
    return -1;
}

std::string SystemUtils::stringByFollowCount(long n)
{
    if (n < 0)
        return {};
    if (n <= 9999)
        return std::to_string(n);
    const long tenThousands = n / 10000;
    // Digits are cut, not rounded: 12345 gives "1.2万" and 19999 gives "1.9万". A thousands digit of
    // 0 falls through to the form without a decimal.
    const long thousands = n / 1000 % 10;
    if (n <= 99999 && thousands != 0)
        return Text::format("%ld.%ld万", tenThousands, thousands);
    return Text::format("%ld万", tenThousands);
}

std::string SystemUtils::createGUID()
{
    return base::Device::newUuid();
}

std::optional<std::string> SystemUtils::decodeFromPercentEscapeString(std::string_view text)
{
    // The plus signs are replaced before decoding; the other way round, a "+" escaped as "%2B"
    // would end up as a space.
    return Text::percentDecode(Text::replaceAll(text, "+", " "));
}

std::string SystemUtils::iosVersion()
{
    return base::Device::systemVersion();
}

bool SystemUtils::isIosVersionBigger6()
{
    // The bound lies just below 6 so that the strict comparison already holds for 6.0.
    return Text::doubleValue(iosVersion()) > 5.999999;
}

