/*
 * Reads a registration reply into a record built aside, publishes it and reports the outcome last.
 */
#include "Model/Request/HttpSubmitRegistration.h"

#include "Model/Request/ApiConfig.h"
#include "platform/base/Json.h"

using base::Json;

void HttpSubmitRegistration::handleResult(const std::string& body)
{
    auto reply = Json::parseObject(body);
    if (!reply) {
        // The screen shows its own text for this failure.
        endCode_Err(-1, errorMsg);
        return;
    }
    // A new unit for each reply, so whoever still holds the earlier one keeps its values
    // unchanged.
    auto unit = std::make_shared<NewAccountUnit>();
    unit->status = Json::textOr(*reply, "status");
    unit->msgcode = Json::textOr(*reply, "msgcode");
    unit->msg = Json::textOr(*reply, "msg");
    registrationUnit = std::move(unit);
    add_integral = Json::int32(*reply, "add_integral");
    endCode_Err(0, "");
}

size_t HttpSubmitRegistration::replyLimit() const
{
    return ApiConfig::maxActionReplyBytes;
}
