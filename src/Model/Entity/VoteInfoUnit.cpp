/*
 * Turns JSON into a vote in two steps: fromJson sets the fields an article's vote has alone, then
 * fillVoteFields sets the shared ones and can also run by itself on an existing record.
 */
#include "Model/Entity/VoteInfoUnit.h"

#include "Model/Entity/EntityJson.h"
#include "platform/base/Json.h"

using base::Json;

std::shared_ptr<VoteInfoUnit> VoteInfoUnit::fromJson(const nlohmann::json& item)
{
    auto vote = std::make_shared<VoteInfoUnit>();
    vote->title = Json::textOr(item, "title");
    vote->ntime = Json::textOr(item, "date");
    vote->total = Json::textOr(item, "total");
    vote->hasVoted = Json::int32(item, "is_voted") == 1;
    vote->fillVoteFields(item);
    return vote;
}

void VoteInfoUnit::fillVoteFields(const nlohmann::json& item)
{
    voteid = Json::textOr(item, "voteid");
    type = Json::textOr(item, "type");
    tpl = Json::textOr(item, "tpl");
    sum = Json::int32(item, "sum");
    isOpen = Json::int32(item, "open");
    // Assigns the whole list, so filling a record again replaces its options.
    optionItemsArray = EntityJson::records(Json::array(item, "item"), VoteOptionUnit::fromJson);
}
