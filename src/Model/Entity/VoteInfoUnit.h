#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/VoteOptionUnit.h"

// One vote, under an article or in a special-topic block. Its title is the inherited title, its
// date the inherited ntime and ndate. After a successful vote the vote screens add 1 to sum and
// to num of each chosen option and set hasVoted, in the record itself.
class VoteInfoUnit : public NewsUnit {
public:
    std::string voteid;
    // A number as text: "0" one choice only, any other value several choices.
    std::string type;
    // "vote" for a list of options, "pk" for a two-sided vote.
    std::string tpl;
    std::string total;
    // Votes cast, the base of the percentages.
    int32_t sum { 0 };
    std::vector<std::shared_ptr<VoteOptionUnit>> optionItemsArray;
    // 1 while voting is open.
    int32_t isOpen { 0 };
    bool hasVoted { false };

    // A vote as an article carries it: title, ntime from "date" (ndate stays unset), total,
    // hasVoted exactly when the integer value of "is_voted" is 1, and fillVoteFields.
    static std::shared_ptr<VoteInfoUnit> fromJson(const nlohmann::json& item);

    // The fields both kinds of vote carry alike: voteid, type, tpl, sum, isOpen (from "open") and
    // the options of "item" in order, skipping elements that are not objects. A topic's vote
    // takes only these besides the common row fields: its hasVoted comes from the vote history,
    // never from the reply.
    void fillVoteFields(const nlohmann::json& item);

    bool operator==(const VoteInfoUnit&) const = default;
};
