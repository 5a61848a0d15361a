/*
 * Reads the heading data of a topic block; the caller then uses the style set here to decide how
 * to build the items.
 */
#include "Model/Entity/SpecialType.h"

#include "platform/base/Json.h"

using base::Json;

std::shared_ptr<SpecialType> SpecialType::fromJson(const nlohmann::json& block)
{
    auto type = std::make_shared<SpecialType>();
    type->typeId = Json::int32(block, "typeid");
    type->name = Json::textOr(block, "name");
    type->style = Json::int32(block, "style");
    type->order = Json::int32(block, "order");
    type->intro = Json::textOr(block, "intro");
    return type;
}
