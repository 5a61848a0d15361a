#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// A city or a county. A new record counts as not served (is_open 0).
class AreaInfoEntity {
public:
    // The areas one list keeps and reads back, the first ones: a province's cities and a city's
    // counties are a few dozen at most, and a longer list would cost the picker seconds.
    static constexpr size_t kMaxPerList = 64;

    std::string aid;
    // Parent area: "17" for the cities, the city's aid for its counties.
    std::string upid;
    std::string name;
    // 1 when the newspaper serves the area.
    int32_t is_open { 0 };

    // aid from "id", "name" and the integer value of "is_open"; the parent comes from the caller.
    static std::shared_ptr<AreaInfoEntity> fromJson(const nlohmann::json& item, std::string_view upid);

    bool operator==(const AreaInfoEntity&) const = default;
};
