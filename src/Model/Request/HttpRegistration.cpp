/*
 * Reads three texts from a JSON reply into a new record and reports code 0 for any object,
 * whatever its status says.
 */
#include "Model/Request/HttpRegistration.h"

#include "Model/Request/ApiConfig.h"
#include "platform/base/Json.h"

using base::Json;

void HttpRegistration::handleResult(const std::string& body)
{
    auto reply = Json::parseObject(body);
    if (!reply) {
        endCode_Err(-1, kUnreadableText);
        return;
    }
    auto unit = std::make_shared<Registration>();
    unit->status = Json::textOr(*reply, "status");
    unit->msgcode = Json::textOr(*reply, "msgcode");
    unit->msg = Json::textOr(*reply, "msg");
    // Replaced before the report, so the delegate sees the new record; an unreadable reply leaves
    // the previous one.
    registrationUnit = std::move(unit);
    endCode_Err(0, "");
}

size_t HttpRegistration::replyLimit() const
{
    return ApiConfig::maxActionReplyBytes;
}
