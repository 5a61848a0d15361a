#include "Model/Request/HttpVote.h"

#include "Model/Request/ApiConfig.h"
#include "platform/base/Json.h"

using base::Json;

void HttpVote::handleResult(const std::string& body)
{
    auto reply = Json::parseObject(body);
    if (!reply) {
        endCode_Err(-1, kRequestFailedText);
        return;
    }
    if (Json::textOr(*reply, "status") == "success" && Json::textOr(*reply, "msgcode") == "vote_success") {
        endCode_Err(0, "");
        return;
    }
    // A refusal without a text of its own still tells the reader the vote failed.
    const std::string msg = Json::textOr(*reply, "msg");
    endCode_Err(-1, msg.empty() ? kRequestFailedText : msg);
}

size_t HttpVote::replyLimit() const
{
    return ApiConfig::maxActionReplyBytes;
}
