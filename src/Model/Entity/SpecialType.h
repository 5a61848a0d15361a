#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Model/Entity/NewsUnit.h"

class NewsCommentUnit;

// One block of a special topic: a titled group of items of one kind.
class SpecialType {
public:
    // An item of a block: a row record (NewsUnit, or the BlockUnit, VoteInfoUnit,
    // Subject_textEntity or EnrollEntity that `style` names) or a comment (style 10).
    using Item = std::variant<std::shared_ptr<NewsUnit>, std::shared_ptr<NewsCommentUnit>>;

    int32_t typeId { 0 };
    std::string name;
    // Kind of the items: 3 text, 4 image blocks, 8 votes, 9 enrolment form, 10 comments, any
    // other value news rows.
    int32_t style { 0 };
    int32_t order { 0 };
    std::string intro;
    std::vector<Item> array;

    // typeId, name, style, order and intro from "typeid", "name", "style", "order" and "intro".
    // `array` stays empty: its items depend on the style, and the topic parser makes them.
    static std::shared_ptr<SpecialType> fromJson(const nlohmann::json& block);

    bool operator==(const SpecialType&) const = default;
};
