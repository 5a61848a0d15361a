#include "Model/Util/SystemUtils.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Util/DataTime.h"
#include "platform/base/Bundle.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Device.h"
#include "platform/base/Md5.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"

#include <array>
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

std::optional<SystemUtils::Params>& cachedDeviceInfo()
{
    static std::optional<SystemUtils::Params> info;
    return info;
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

SystemUtils::Params SystemUtils::moreInfo()
{
    auto& defaults = base::UserDefaults::standard();
    Params params;
    params["v"] = "6";

    std::string city = defaults.string("KCURRENTSELECTEDCITY");
    params["city"] = city.empty() ? "0" : cityCodeForName(city).value_or("0");
    params["county"] = defaults.string("CurrentSubLocation");

    if (auto user = LoginHttp::getActiveUser()) {
        params["userid"] = std::to_string(user->uid);
        params["auth"] = user->auth.empty() ? "0" : user->auth;
    } else {
        params["userid"] = "0";
        params["auth"] = "0";
    }

    // One reading of the clock for all three, so that "session" and "time" always name the same
    // hour, also at the turn of an hour.
    Date now = Date::now();
    std::string time = DataTime::getFullStringFromDate(now);
    params["session"] = base::Md5::hex(std::string(ApiConfig::sessionWord) + DateFormat::format(now, "yyyy-MM-dd HH"));
    params["token"] = base::Md5::hex("user_id=" + params["userid"] + "&time=" + time
        + base::Md5::hex(ApiConfig::signingConstant));
    for (std::string_view mark : { "-", ":", " " })
        time = Text::replaceAll(time, mark, "");
    params["time"] = std::move(time);
    return params;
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
    if (s < 60)
        return Text::format("%lld秒前", static_cast<long long>(s + 1));
    if (s < 3600)
        return Text::format("%lld分钟前", static_cast<long long>(s / 60));
    if (s < kDay)
        return DateFormat::format(date, DateFormat::isSameDay(date, Date::now()) ? "HH:mm" : "MM-dd");
    if (s < kYear)
        return DateFormat::format(date, "MM-dd");
    return DateFormat::format(date, "yyyy-MM-dd");
}

std::string SystemUtils::chineseStyleStringByTime(Date date)
{
    int64_t s = secondsSince(date);
    if (s < 0)
        return {};
    Date now = Date::now();
    if (DateFormat::isSameDay(date, now))
        return "今日";
    // Yesterday is the calendar day before today's midnight. (Counting back whole minutes from
    // now would miss the first seconds after yesterday's midnight.)
    auto c = DateFormat::components(now);
    Date midnight = DateFormat::fromComponents(c.year, c.month, c.day)
                        .value_or(now.addingSeconds(-(c.hour * 3600 + c.minute * 60 + c.second)));
    if (DateFormat::isSameDay(date, midnight.addingSeconds(-1)))
        return "昨日";
    return DateFormat::format(date, s > kYear - 1 ? "yyyy-MM-dd" : "MM-dd");
}

std::string SystemUtils::getYearandMonth()
{
    auto today = DateFormat::components(Date::now());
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

void SystemUtils::resetForTesting()
{
    cachedDeviceInfo().reset();
}
