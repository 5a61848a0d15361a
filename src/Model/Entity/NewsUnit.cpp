/*
 * Fills a news row from a list item and translates its textual target kind into a number. These
 * are separate steps: isListable judges the raw item, fromJson builds the row, and changeFunc runs
 * afterwards because it reads the func already stored in the row.
 */
#include "Model/Entity/NewsUnit.h"

#include <array>
#include <string_view>
#include <utility>

#include "Model/Entity/EntityJson.h"
#include "platform/base/Json.h"

using base::Json;

std::shared_ptr<NewsUnit> NewsUnit::fromJson(const nlohmann::json& item)
{
    auto unit = std::make_shared<NewsUnit>();
    unit->fillListFields(item);
    unit->fillPics(item);
    unit->show_type = Json::int32(item, "show_type");
    return unit;
}

bool NewsUnit::isListable(const nlohmann::json& item)
{
    return EntityJson::requiredText(item, "funcstr", kMaxFuncstrLength) && EntityJson::requiredText(item, "title", kMaxTitleLength);
}

void NewsUnit::fillPics(const nlohmann::json& item)
{
    auto* array = Json::array(item, "pics");
    if (array && !array->empty()) {
        // Replaces the list rather than adding to it; an absent or empty array leaves both fields
        // as they were.
        pics = EntityJson::texts(array);
        hasPics = true;
    }
}

void NewsUnit::changeFunc()
{
    static constexpr std::array<std::pair<std::string_view, int32_t>, 9> codes { {
        { "ad", 18 },
        { "album", 19 },
        { "zt", 20 },
        { "active", 21 },
        { "video", 22 },
        { "news", 23 },
        { "rec", 24 },
        { "top", 25 },
        { "web", 26 },
    } };
    // The first equal name ends the search: "news" gives 23, while "News" matches nothing and
    // keeps the earlier code.
    for (auto& [name, code] : codes) {
        if (func == name) {
            intFunc = code;
            return;
        }
    }
}
