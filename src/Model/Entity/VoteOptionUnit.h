#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

// One choice of a vote.
class VoteOptionUnit {
public:
    // Choice id sent when voting.
    std::string opid;
    std::string name;
    // Votes for this choice.
    int32_t num { 0 };

    // "opid", "name" and the integer value of "num".
    static std::shared_ptr<VoteOptionUnit> fromJson(const nlohmann::json& item);

    bool operator==(const VoteOptionUnit&) const = default;
};
