/*
 * Builds a question category from one reply item; both values are kept as text, the id included.
 */
#include "Model/Entity/AskCatsEntity.h"

#include "platform/base/Json.h"

using base::Json;

std::shared_ptr<AskCatsEntity> AskCatsEntity::fromJson(const nlohmann::json& item)
{
    auto category = std::make_shared<AskCatsEntity>();
    category->catid = Json::textOr(item, "catid");
    category->catname = Json::textOr(item, "catname");
    return category;
}
