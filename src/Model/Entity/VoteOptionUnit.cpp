/*
 * Turns one element of a vote's "item" array into a choice; VoteInfoUnit::fillVoteFields hands
 * this function to EntityJson::records.
 */
#include "Model/Entity/VoteOptionUnit.h"

#include "platform/base/Json.h"

using base::Json;

std::shared_ptr<VoteOptionUnit> VoteOptionUnit::fromJson(const nlohmann::json& item)
{
    auto option = std::make_shared<VoteOptionUnit>();
    option->opid = Json::textOr(item, "opid");
    option->name = Json::textOr(item, "name");
    option->num = Json::int32(item, "num");
    return option;
}
