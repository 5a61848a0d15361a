/*
 * Builds a related-article row, mapping this reply's own key names onto the fields inherited from
 * the list row and leaving counts and display switches to inherited fillers.
 */
#include "Model/Entity/Relation.h"

#include "Model/Util/SystemUtils.h"
#include "platform/base/Json.h"

using base::Json;

std::shared_ptr<Relation> Relation::fromJson(const nlohmann::json& item)
{
    auto relation = std::make_shared<Relation>();
    relation->func = Json::textOr(item, "m");
    relation->funcstr = Json::textOr(item, "id");
    relation->title = Json::textOr(item, "title");
    relation->thumbImgaeUrl = Json::textOr(item, "thumb");
    relation->ntime = Json::textOr(item, "inputtime");
    // Parses the text stored just above, so ntime must be set first.
    relation->inputtime = SystemUtils::dateByString(relation->ntime);
    relation->fillCounts(item);
    relation->fillDisplaySwitches(item);
    return relation;
}
