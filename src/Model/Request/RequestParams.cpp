/*
 * Gathers the fields that differ between requests into one map, reading the settings, the
 * logged-in user and the clock. The order matters, since the token hashes the "userid" already
 * stored in the map.
 */
#include "Model/Request/RequestParams.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Util/DataTime.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Md5.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"

#include <utility>

using base::Date;
using base::DateFormat;
using base::Text;

SystemUtils::Params RequestParams::moreInfo()
{
    auto& defaults = base::UserDefaults::standard();
    SystemUtils::Params params;
    params["v"] = "6";

    std::string city = defaults.string("KCURRENTSELECTEDCITY");
    // A city name that has no code is sent as "0", just like no city at all.
    params["city"] = city.empty() ? "0" : SystemUtils::cityCodeForName(city).value_or("0");
    params["county"] = defaults.string("CurrentSubLocation");

    if (auto user = ActiveUser::get()) {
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
    // The token hashes the time with its punctuation, so it is computed before the loop strips it:
    // the hash sees "2024-03-05 08:07:09", while "time" carries "20240305080709".
    params["token"] = base::Md5::hex("user_id=" + params["userid"] + "&time=" + time
        + base::Md5::hex(ApiConfig::signingConstant));
    for (std::string_view mark : { "-", ":", " " })
        time = Text::replaceAll(time, mark, "");
    params["time"] = std::move(time);
    return params;
}
