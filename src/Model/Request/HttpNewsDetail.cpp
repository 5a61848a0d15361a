/*
 * Turns an article reply, fresh or stored, into a NewsDetailUnit through one parser. The gate, the
 * "variable" object and the title are checked in that order before the article, video and json
 * fields change. The report comes last, so the delegate finds them set.
 */
#include "Model/Request/HttpNewsDetail.h"

#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/ReplyGate.h"
#include "platform/base/Json.h"

using base::Json;

void HttpNewsDetail::handleResult(const std::string& body)
{
    handleReply(body, Json::parseObject(body));
}

void HttpNewsDetail::handleReply(const std::string& body, std::optional<nlohmann::json> parsed)
{
    // An empty result means the request has already ended there, so no second report follows.
    auto reply = ReplyGate::open(*this, std::move(parsed), errorLevel, errorString);
    if (!reply)
        return;

    // A reply without an article leaves 0 here, not the previous value.
    add_integral = 0;
    auto* article = Json::object(*reply, "variable");
    if (!article) {
        std::string text;
        if (auto* message = Json::object(*reply, "Message"))
            text = Json::textOr(*message, "messagestr");
        endCode_Err(-1, text.empty() ? kRequestFailedText : text);
        return;
    }
    add_integral = Json::int32(*reply, "add_integral");

    // Filled aside and installed only once the article proves usable, so a broken reply never
    // replaces the article on screen with a half-filled one.
    auto unit = NewsDetailUnit::fromJson(*article, showPaper);
    // An empty title passes; a missing, null or numeric one fails.
    auto* title = Json::member(*article, "title");
    if (!title || !title->is_string()) {
        endCode_Err(-1, kRequestFailedText);
        return;
    }

    newsdetailunit = std::move(unit);
    if (auto* video = Json::object(*article, "video")) {
        videoPic = Json::textOr(*video, "img");
        videoUrl = Json::textOr(*video, "file");
    }
    json = body;
    endCode_Err(0, "");
}

bool HttpNewsDetail::readLocalDetail(const std::string& text)
{
    if (text.empty())
        return false;
    // Unreadable text still returns true; its failure shows only in the reported code.
    handleResult(text);
    return true;
}

size_t HttpNewsDetail::replyLimit() const
{
    return ApiConfig::maxArticleReplyBytes;
}
