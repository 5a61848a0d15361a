#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Model/Entity/NewsUnit.h"

// An image block: a navigation block of a list head or inside a list, the advertisement under an
// article, an image block of a special topic. A view shows it `ratio` times its width high.
class BlockUnit : public NewsUnit {
public:
    // Height of the block picture divided by its width.
    float ratio { 0 };
    // Index in the list at which a navigation block is inserted.
    int32_t position { 0 };
    int32_t mid { 0 };

    // fillBlockFields and position.
    static std::shared_ptr<BlockUnit> fromJson(const nlohmann::json& item);

    // func, funcstr, title, the picture from "img" and ratio. A topic's image block is filled with
    // the common row fields first, then with these, so that "img" replaces "thumb".
    void fillBlockFields(const nlohmann::json& item);

    bool operator==(const BlockUnit&) const = default;
};
