#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Model/Entity/PaperAreaEntity.h"

// One page of the printed edition. Its areas are stored as rows of their own, not with the page.
class PaperlistEntity {
public:
    // What one day keeps of a reply, and what is read back of a stored day. A printed issue has a
    // few dozen pages; 64 holds the thickest with room to spare.
    static constexpr size_t kMaxPagesPerDay = 64;
    // A page carries a few dozen article areas; 256 holds the busiest with room to spare.
    static constexpr size_t kMaxAreasPerPage = 256;
    // How many days of the printed edition stay stored: a month of daily issues. Storing a day
    // drops the oldest beyond it (never the day stored or the day on screen), so the stored copies
    // stay within 31 full days whatever the reader visits.
    static constexpr size_t kMaxStoredDays = 31;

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

    // "banci", "bname", "cover", "thumb" of a page and its first kMaxAreasPerPage "areas" in order
    // (elements that are not objects are skipped), each area carrying this page's showTime, pdate
    // and banci. The date and the day asked for come from the caller.
    static std::shared_ptr<PaperlistEntity> fromJson(const nlohmann::json& item, std::string_view showTime, std::string_view pdate);
    // Whether `item` has what a page cannot do without: its number ("banci", a text or a whole
    // number, not empty) and its picture's address ("cover", a text; empty while the server has
    // no picture yet).
    static bool isPage(const nlohmann::json& item);

    bool operator==(const PaperlistEntity&) const = default;
};
