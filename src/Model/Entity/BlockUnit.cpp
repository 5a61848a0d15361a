/*
 * Fills an image block from a reply item. The list position is read only in fromJson, so a caller
 * that runs fillBlockFields on a block of its own keeps that block's position.
 */
#include "Model/Entity/BlockUnit.h"

#include "platform/base/Json.h"

using base::Json;

std::shared_ptr<BlockUnit> BlockUnit::fromJson(const nlohmann::json& item)
{
    auto block = std::make_shared<BlockUnit>();
    block->fillBlockFields(item);
    block->position = Json::int32(item, "position");
    return block;
}

void BlockUnit::fillBlockFields(const nlohmann::json& item)
{
    func = Json::textOr(item, "func");
    funcstr = Json::textOr(item, "funcstr");
    title = Json::textOr(item, "title");
    thumbImgaeUrl = Json::textOr(item, "img");
    ratio = static_cast<float>(Json::doubleValue(item, "ratio"));
}
