/*
 * Builds one page area from its JSON and three values handed down by the page. Those values are
 * copied into the record, so the caller's texts need not outlive the call.
 */
#include "Model/Entity/PaperAreaEntity.h"

#include "platform/base/Json.h"

using base::Json;

std::shared_ptr<PaperAreaEntity> PaperAreaEntity::fromJson(const nlohmann::json& item, std::string_view showTime, std::string_view date, std::string_view banci)
{
    auto area = std::make_shared<PaperAreaEntity>();
    area->showTime = showTime;
    area->date = date;
    area->banci = banci;
    area->points = Json::textOr(item, "points");
    area->funcstr = Json::textOr(item, "funcstr");
    area->title = Json::textOr(item, "title");
    area->thumb = Json::textOr(item, "thumb");
    return area;
}
