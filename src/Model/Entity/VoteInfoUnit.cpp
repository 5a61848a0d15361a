#include "Model/Entity/VoteInfoUnit.h"

#include "Model/Entity/EntityJson.h"
#include "platform/base/Json.h"

using base::Json;

std::shared_ptr<VoteInfoUnit> VoteInfoUnit::fromJson(const nlohmann::json& item)
{
    auto vote = std::make_shared<VoteInfoUnit>();
    vote->title = Json::textOr(item, "title");
    vote->voteid = Json::textOr(item, "voteid");
    vote->type = Json::textOr(item, "type");
    vote->tpl = Json::textOr(item, "tpl");
    vote->total = Json::textOr(item, "total");
    vote->sum = Json::int32(item, "sum");
    vote->isOpen = Json::int32(item, "open");
    vote->hasVoted = Json::int32(item, "is_voted") == 1;
    vote->optionItemsArray = EntityJson::records(Json::array(item, "item"), VoteOptionUnit::fromJson);
    return vote;
}
