/*
 * Builds a page of the printed edition together with its areas, and offers a separate test for
 * whether an item is a page at all. fromJson does not run that test, so the caller must.
 */
#include "Model/Entity/PaperlistEntity.h"

#include "Model/Entity/EntityJson.h"
#include "platform/base/Json.h"

using base::Json;

std::shared_ptr<PaperlistEntity> PaperlistEntity::fromJson(const nlohmann::json& item, std::string_view showTime, std::string_view pdate)
{
    auto page = std::make_shared<PaperlistEntity>();
    page->showTime = showTime;
    page->pdate = pdate;
    page->banci = Json::textOr(item, "banci");
    page->bname = Json::textOr(item, "bname");
    page->cover = Json::textOr(item, "cover");
    page->thumb = Json::textOr(item, "thumb");
    // Must come after the page's own fields are set: the lambda reads showTime, pdate and banci
    // from the page, and each area copies them.
    page->areas = EntityJson::records(Json::array(item, "areas"), [&](const nlohmann::json& area) {
        return PaperAreaEntity::fromJson(area, page->showTime, page->pdate, page->banci);
    }, kMaxAreasPerPage);
    return page;
}

bool PaperlistEntity::isPage(const nlohmann::json& item)
{
    const nlohmann::json* banci = Json::member(item, "banci");
    const nlohmann::json* cover = Json::member(item, "cover");
    if (!banci || !cover || !cover->is_string())
        return false;
    if (banci->is_string())
        return !banci->get_ref<const std::string&>().empty();
    // A page number of 12 passes; 12.5, true and null do not.
    return banci->is_number_integer();
}
