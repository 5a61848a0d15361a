/*
 * Reads the answer to a posted comment into the object's fields and ends the request exactly once
 * on each path.
 */
#include "Model/Request/HttpSubmitComment.h"

#include "Model/Request/ApiConfig.h"
#include "platform/base/Json.h"

using base::Json;

void HttpSubmitComment::handleResult(const std::string& body)
{
    auto reply = Json::parseObject(body);
    if (!reply) {
        endCode_Err(-1, kRequestFailedText);
        return;
    }
    // An unreadable body has returned by now, so the fields then still hold the previous reply's
    // values.
    status = Json::textOr(*reply, "status");
    msg = Json::textOr(*reply, "msg");
    msgcode = Json::textOr(*reply, "msgcode");
    add_integral = Json::int32(*reply, "add_integral");
    comment_data_id = Json::textOr(*reply, "comment_data_id");

    if (status == "success")
        endCode_Err(0, "");
    else
        endCode_Err(-1, msg);
}

size_t HttpSubmitComment::replyLimit() const
{
    return ApiConfig::maxActionReplyBytes;
}
