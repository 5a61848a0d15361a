#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

// A question category of a question channel.
class AskCatsEntity {
public:
    std::string catid;
    std::string catname;

    // "catid" and "catname".
    static std::shared_ptr<AskCatsEntity> fromJson(const nlohmann::json& item);

    bool operator==(const AskCatsEntity&) const = default;
};
