#pragma once

#include "Model/Request/HttpBase.h"

#include <memory>
#include <string>

class Weather;

// A weather reply: a JSON object with "city", "temp", "desc" and "icon". A reply that is not an
// object, or whose "city" is null, fails with "数据请求失败"; absent fields read as empty texts.
class HttpWeather : public HttpBase {
public:
    HttpWeather();
    ~HttpWeather() override;

    // The weather of the last successful reply.
    std::shared_ptr<Weather> weather;

    void handleResult(const std::string& body) override;
    size_t replyLimit() const override;
};
