#include "Model/Request/HttpChangeInfo.h"

#include "Model/Request/ApiConfig.h"
#include "platform/base/Json.h"

using base::Json;

void HttpChangeInfo::handleResult(const std::string& body)
{
    auto reply = Json::parseObject(body);
    if (!reply) {
        endCode_Err(-1, kRequestFailedText);
        return;
    }
    message = Json::textOr(*reply, "msg");
    // Any status text that holds "success" counts, not only the exact word.
    if (Json::textOr(*reply, "status").find("success") != std::string::npos)
        endCode_Err(0, "");
    else
        endCode_Err(-1, message);
}

size_t HttpChangeInfo::replyLimit() const
{
    return ApiConfig::maxActionReplyBytes;
}
