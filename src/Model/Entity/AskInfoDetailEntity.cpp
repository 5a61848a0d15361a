/*
 * Judges whether a reply item can be shown as a question row, and turns an item into a record. The
 * two are independent: fromJson does not apply the limits of isListable, so a caller that wants
 * only showable rows has to ask first.
 */
#include "Model/Entity/AskInfoDetailEntity.h"

#include "Model/Entity/EntityJson.h"
#include "platform/base/Json.h"

using base::Json;

bool AskInfoDetailEntity::isListable(const nlohmann::json& item)
{
    // One usable text is enough: with an empty question, a content of 200 units still lets the
    // item through.
    return EntityJson::requiredText(item, "question", kMaxQuestionLength) || EntityJson::requiredText(item, "content", kMaxContentLength);
}

std::shared_ptr<AskInfoDetailEntity> AskInfoDetailEntity::fromJson(const nlohmann::json& item)
{
    auto ask = std::make_shared<AskInfoDetailEntity>();
    ask->catid = Json::textOr(item, "catid");
    ask->catname = Json::textOr(item, "catname");
    ask->username = Json::textOr(item, "username");
    ask->userid = Json::textOr(item, "userid");
    ask->question = Json::textOr(item, "question");
    ask->content = Json::textOr(item, "content");
    ask->ask_time = Json::textOr(item, "ask_time");
    ask->imgs = EntityJson::texts(Json::array(item, "imgs"));
    ask->answer = Json::textOr(item, "answer");
    ask->answer_time = Json::textOr(item, "answer_time");
    ask->answer_username = Json::textOr(item, "answer_username");
    return ask;
}
