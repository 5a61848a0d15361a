/*
 * Reads a weather reply into a new record and swaps it in only on success, before the outcome is
 * reported.
 */
#include "Model/Request/HttpWeather.h"

#include "Model/Entity/Weather.h"
#include "Model/Request/ApiConfig.h"
#include "platform/base/Json.h"

using base::Json;

HttpWeather::HttpWeather() = default;
HttpWeather::~HttpWeather() = default;

void HttpWeather::handleResult(const std::string& body)
{
    auto reply = Json::parseObject(body);
    // Only a city sent as null fails; an absent one leaves the record's city empty.
    auto* city = reply ? Json::member(*reply, "city") : nullptr;
    // `city` is nullptr both for an unreadable body and for an absent key, so the reply needs its
    // own test: {"temp":"5"} passes, {"city":null} fails.
    if (!reply || (city && city->is_null())) {
        endCode_Err(-1, kRequestFailedText);
        return;
    }
    auto unit = std::make_shared<Weather>();
    unit->city = Json::textOr(*reply, "city");
    unit->temp = Json::textOr(*reply, "temp");
    unit->desc = Json::textOr(*reply, "desc");
    unit->icon = Json::textOr(*reply, "icon");
    weather = std::move(unit);
    endCode_Err(0, "");
}

size_t HttpWeather::replyLimit() const
{
    return ApiConfig::maxWeatherReplyBytes;
}
