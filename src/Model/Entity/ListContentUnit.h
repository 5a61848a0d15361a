#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Date.h"

// The fields every row of a news list has; the base of NewsUnit and its special rows.
//
// Records are plain property bags: every field public and writable, a new record empty, nothing
// checked. Parsers fill them from a reply item one field at a time through base::Json, so a value
// of the wrong kind leaves that field at its default and the other fields still fill. The fill
// helpers below hold the rules of single fields, for parsers that read only some keys of an item.
class ListContentUnit {
public:
    virtual ~ListContentUnit() = default;

    std::string title;
    std::string abstract;
    std::string author;
    std::optional<base::Date> ndate;
    // As sent, "yyyy-MM-dd HH:mm:ss"; its first ten characters are the day.
    std::string ntime;
    std::string thumbImgaeUrl;
    // Kind of target a tap opens ("news", "zt", "web", "list", ...).
    std::string func;
    // Numeric code of func, set by NewsUnit::changeFunc; 0 until coded.
    int32_t intFunc { 0 };
    std::string iconStr;
    // Target of func: an article, topic or channel id, or a page address.
    std::string funcstr;
    std::string src;
    std::string sale_type;
    std::string tid;
    std::string cmtnum;
    std::string good;
    // Display switches from "client_setting".
    int32_t showdate { 0 };
    int32_t show_cmtnum { 0 };
    int32_t show_cmtnum_0 { 0 };
    int32_t show_good { 0 };
    int32_t show_good_0 { 0 };

    // Every field by the keys of a plain list row: "title", "description", "author", "ntime",
    // "thumb", "func", "icon", "funcstr", "src", "cmtnum", "good" and "client_setting".
    // intFunc is left alone.
    void fillListFields(const nlohmann::json& item);

    // The summary from `key` ("description" in lists, "abstract" in topics); a null or a value
    // that is not a text leaves it as it was.
    void fillAbstract(const nlohmann::json& item, std::string_view key);
    // ntime from `key` as sent, and ndate parsed from it (none when it is not a date).
    void fillTime(const nlohmann::json& item, std::string_view key);
    // iconStr from "icon"; the value "news" is stored as no text.
    void fillIcon(const nlohmann::json& item);
    // good and cmtnum, each only when it is a JSON string (a number leaves it empty).
    void fillCounts(const nlohmann::json& item);
    // The five display switches, only when "client_setting" is an object; a missing key gives 0.
    void fillDisplaySwitches(const nlohmann::json& item);

    bool operator==(const ListContentUnit&) const = default;
};
