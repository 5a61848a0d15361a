/*
 * Fills the common row fields from a reply item. fillListFields runs the whole set with the keys
 * of a plain list row, while the smaller helpers can be called alone by parsers whose items use
 * other keys.
 */
#include "Model/Entity/ListContentUnit.h"

#include "Model/Util/SystemUtils.h"
#include "platform/base/Json.h"

using base::Json;

void ListContentUnit::fillListFields(const nlohmann::json& item)
{
    title = Json::textOr(item, "title");
    fillAbstract(item, "description");
    author = Json::textOr(item, "author");
    fillTime(item, "ntime");
    thumbImgaeUrl = Json::textOr(item, "thumb");
    func = Json::textOr(item, "func");
    fillIcon(item);
    funcstr = Json::textOr(item, "funcstr");
    src = Json::textOr(item, "src");
    fillCounts(item);
    fillDisplaySwitches(item);
}

void ListContentUnit::fillAbstract(const nlohmann::json& item, std::string_view key)
{
    // Assigned only when there is a text, so a summary filled earlier from another key survives an
    // item without this one.
    if (auto text = Json::text(item, key))
        abstract = std::move(*text);
}

void ListContentUnit::fillTime(const nlohmann::json& item, std::string_view key)
{
    ntime = Json::textOr(item, key);
    // Parses the text just stored, so ntime has to be set first.
    ndate = SystemUtils::dateByString(ntime);
}

void ListContentUnit::fillIcon(const nlohmann::json& item)
{
    iconStr = Json::textOr(item, "icon");
    if (iconStr == "news")
        iconStr.clear();
}

void ListContentUnit::fillCounts(const nlohmann::json& item)
{
    // Counts sent as numbers are skipped, not turned into text.
    auto fillString = [&](std::string& field, std::string_view key) {
        auto* value = Json::member(item, key);
        // The kind is checked before textOf, which would turn the number 12 into the text "12".
        if (value && value->is_string())
            field = Json::textOf(*value).value_or("");
    };
    fillString(good, "good");
    fillString(cmtnum, "cmtnum");
}

void ListContentUnit::fillDisplaySwitches(const nlohmann::json& item)
{
    auto* setting = Json::object(item, "client_setting");
    // Without the object the switches keep their values, which are 0 in a new record.
    if (!setting)
        return;
    showdate = Json::int32(*setting, "show_date");
    show_cmtnum = Json::int32(*setting, "show_cmtnum");
    show_cmtnum_0 = Json::int32(*setting, "show_cmtnum_0");
    show_good = Json::int32(*setting, "show_good");
    show_good_0 = Json::int32(*setting, "show_good_0");
}
