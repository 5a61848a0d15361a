#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Model/Entity/PaperAreaEntity.h"

// One page of the printed edition. Its areas are stored as rows of their own, not with the page.
class PaperlistEntity {
public:
    // The day the issue was asked for: key of the stored copy of the pages.
    std::string showTime;
    // Date of the issue.
    std::string pdate;
    // Page number, shown as "第%@版".
    std::string banci;
    std::string bname;
    // Full page picture.
    std::string cover;
    // Small page picture.
    std::string thumb;
    std::vector<std::shared_ptr<PaperAreaEntity>> areas;

    // "banci", "bname", "cover", "thumb" of a page and its "areas" in order (elements that are not
    // objects are skipped), each area carrying this page's showTime, pdate and banci. The issue's
    // date and the day asked for come from the caller.
    static std::shared_ptr<PaperlistEntity> fromJson(const nlohmann::json& item, std::string_view showTime, std::string_view pdate);

    bool operator==(const PaperlistEntity&) const = default;
};
