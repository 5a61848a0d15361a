#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Model/Entity/ListContentUnit.h"

// One row of a news list; the base of the special rows (blocks, votes, related articles, topic
// texts, enrolment fields).
class NewsUnit : public ListContentUnit {
public:
    // Picture addresses of a row with several pictures.
    std::vector<std::string> pics;
    // "pics" came as a non-empty array, even when none of its elements was an address: such a row
    // still takes the multi-picture cell.
    bool hasPics { false };
    // The row is a navigation block inserted into the list.
    bool isNav { false };
    // Row layout chosen by the server.
    int32_t show_type { 0 };

    // A plain list row: the fields of ListContentUnit::fillListFields, pics and show_type.
    // intFunc stays 0; the list parser codes it with changeFunc.
    static std::shared_ptr<NewsUnit> fromJson(const nlohmann::json& item);

    // The longest target ("funcstr": an id or a page address) and title a listed row may have,
    // in UTF-16 units.
    static constexpr size_t kMaxFuncstrLength = 2048;
    static constexpr size_t kMaxTitleLength = 512;
    // Whether a list item can be shown and opened: an object whose "funcstr" and "title" are texts
    // within these limits (EntityJson::requiredText).
    static bool isListable(const nlohmann::json& item);

    // pics and hasPics from "pics", only when it is a non-empty array.
    void fillPics(const nlohmann::json& item);

    // Sets intFunc from func by exact, case-sensitive comparison ("ad" 18 ... "web" 26); any
    // other text, and no text, leaves intFunc unchanged.
    void changeFunc();

    bool operator==(const NewsUnit&) const = default;
};
