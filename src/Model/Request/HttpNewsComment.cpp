#include "Model/Request/HttpNewsComment.h"

#include "Model/Entity/EntityJson.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Request/ApiConfig.h"
#include "platform/base/Json.h"

using base::Json;

void HttpNewsComment::handleResult(const std::string& body)
{
    handleReply(body, Json::parseObject(body));
}

size_t HttpNewsComment::replyLimit() const
{
    return ApiConfig::maxCommentReplyBytes;
}

void HttpNewsComment::handleReply(const std::string& body, std::optional<nlohmann::json> reply)
{
    if (!reply) {
        endCode_Err(-1, kRequestFailedText);
        return;
    }

    static const nlohmann::json kNoPage = nlohmann::json::object();
    auto* variable = Json::object(*reply, "variable");
    const auto& page = variable ? *variable : kNoPage;
    cmtnum = Json::int32(page, "cmtnum");
    goodListArray.clear();
    commentListArray.clear();
    for (auto& comment : EntityJson::records(Json::array(page, "data"), NewsCommentUnit::fromPageJson)) {
        if (comment->commentStatus == 2)
            goodListArray.push_back(std::move(comment));
        else
            commentListArray.push_back(std::move(comment));
    }

    // Only a reply that carries comment data is a page worth storing: an empty "data" array is a
    // page that was really emptied, while a reply without one (a gate, a server message, "{}")
    // must not overwrite the stored page the screens save from json.
    auto* level = Json::member(*reply, "level");
    bool gate = level && level->is_string() && !level->get_ref<const std::string&>().empty();
    if (!gate && variable && Json::array(page, "data"))
        json = body;
    endCode_Err(0, "");
}

bool HttpNewsComment::readLocalComments(const std::string& text)
{
    if (text.empty())
        return false;
    handleResult(text);
    return true;
}
