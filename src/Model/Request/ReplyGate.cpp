/*
 * Sorts a parsed reply into failure, access gate or content, and reports the first two to the
 * request itself, so a caller that gets nullopt only has to return.
 */
#include "Model/Request/ReplyGate.h"

#include "Model/Request/HttpBase.h"
#include "platform/base/Json.h"

using base::Json;

std::optional<nlohmann::json> ReplyGate::open(HttpBase& request, std::optional<nlohmann::json> reply, std::string& level,
    std::string& text)
{
    level.clear();
    if (!reply) {
        request.endCode_Err(-1, HttpBase::kRequestFailedText);
        return std::nullopt;
    }

    auto* gate = Json::member(*reply, "level");
    if (gate && gate->is_string()) {
        level = gate->get<std::string>();
        text = Json::textOr(*reply, "error");
    }
    // A "level" that is not text leaves the string empty and passes as content.
    if (!level.empty()) {
        request.endCode_Err(0, "");
        return std::nullopt;
    }
    return reply;
}
