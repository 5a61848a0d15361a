#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Coding.h"

// A channel (position 1) or a left-menu entry (position 0). Filled by the channel
// synchronisation, kept in the channel table and, as the user's subscription, in a keyed archive
// of the user-defaults store.
class NewsCatogoryEntity : public base::Coding {
public:
    // Channel id; "-1" stands for the news search list.
    std::string cid;
    std::string upid;
    std::string typeName;
    std::string area;
    std::string up;
    // Display order; the default subscription is sorted by it, ascending.
    int32_t disporder { 0 };
    // Not archived: comes back empty from an archive.
    std::string hidden;
    std::string icon;
    std::string icon_selected;
    // 1: subscribed by default.
    int32_t is_menu { 0 };
    // List layout: 0 plain, 2 questions and answers, 3 and 4 grouped by day.
    int32_t style { 0 };
    // 1 a channel, 0 a left-menu entry.
    int32_t position { 0 };
    // In the user's subscription; set by the channel editor.
    bool subscribed { false };

    // The longest id and name a listed channel or menu entry may have, in UTF-16 units.
    static constexpr size_t kMaxIdLength = 64;
    static constexpr size_t kMaxNameLength = 64;
    // Whether an entry of the channel reply can be shown and subscribed: an object whose "id" and
    // "typename" are texts within these limits (EntityJson::requiredText).
    static bool isListable(const nlohmann::json& item);

    // One entry of the channel reply: cid from "id", upid, typeName from "typename", area, up,
    // hidden and the integer values of "disporder", "is_menu" and "style". The icon addresses
    // are `imageBase` followed by "icon" and by "icon_selected" (a missing value adds nothing);
    // `position` is 1 for "class_news", 0 for "left_menus".
    static std::shared_ptr<NewsCatogoryEntity> fromJson(const nlohmann::json& item, std::string_view imageBase, int32_t position);

    // Twelve keys: "cid", "upid", "typeName", "area", "up", "disporder", "icon", "icon_selected",
    // "is_menu", "style", "position", and "subscribed" as the integer 1 or 0.
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    // The same keys; a missing key leaves its field empty, any non-zero "subscribed" is true.
    void initWithCoder(const base::KeyedUnarchiver& coder) override;
};
