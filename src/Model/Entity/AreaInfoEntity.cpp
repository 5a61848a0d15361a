/*
 * Fills an area record from one reply item; the parent is the caller's word, whatever the item
 * itself may say.
 */
#include "Model/Entity/AreaInfoEntity.h"

#include "platform/base/Json.h"

using base::Json;

std::shared_ptr<AreaInfoEntity> AreaInfoEntity::fromJson(const nlohmann::json& item, std::string_view upid)
{
    auto area = std::make_shared<AreaInfoEntity>();
    area->aid = Json::textOr(item, "id");
    area->upid = upid;
    area->name = Json::textOr(item, "name");
    area->is_open = Json::int32(item, "is_open");
    return area;
}
