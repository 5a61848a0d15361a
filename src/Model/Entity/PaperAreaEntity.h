#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// One tappable article area on a page of the printed edition.
class PaperAreaEntity {
public:
    // The day the issue was asked for: key of the stored copy.
    std::string showTime;
    // Date of the issue (the page's pdate).
    std::string date;
    // Page number (the page's banci).
    std::string banci;
    // Outline on the page picture: corner points "x,y" separated by ";".
    std::string points;
    // Id of the article behind the area.
    std::string funcstr;
    std::string title;
    std::string thumb;

    // "points", "funcstr", "title" and "thumb" of an area; the rest from its page.
    static std::shared_ptr<PaperAreaEntity> fromJson(const nlohmann::json& item, std::string_view showTime, std::string_view date, std::string_view banci);

    bool operator==(const PaperAreaEntity&) const = default;
};
