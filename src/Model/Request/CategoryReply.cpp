#include "Model/Request/CategoryReply.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/EntityJson.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "platform/base/Json.h"

#include <string_view>

using base::Json;

namespace {

// Positions of the channel table: news channels and left-menu entries.
constexpr int32_t kChannelPosition = 1;
constexpr int32_t kMenuPosition = 0;

// The listable entries of `array` (when it is one), at most kMaxEntries of them, in reply order.
std::vector<std::shared_ptr<NewsCatogoryEntity>> categories(const nlohmann::json* array, const std::string& imageBase,
    int32_t position)
{
    std::vector<std::shared_ptr<NewsCatogoryEntity>> list;
    if (!array)
        return list;
    for (const auto& item : *array) {
        if (list.size() == CategoryReply::kMaxEntries)
            break;
        if (NewsCatogoryEntity::isListable(item))
            list.push_back(NewsCatogoryEntity::fromJson(item, imageBase, position));
    }
    return list;
}

std::optional<std::string> text(const nlohmann::json& object, std::string_view key)
{
    const nlohmann::json* value = Json::member(object, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

}

std::optional<CategoryReply> CategoryReply::parse(const std::string& body)
{
    auto reply = Json::parse(body);
    const nlohmann::json* variable = reply ? Json::object(*reply, "variable") : nullptr;
    if (!variable)
        return std::nullopt;

    // A list too long to be this paper's channels, or one of which no channel is usable, would
    // replace the stored channels with junk or none: the reply is refused whole.
    const nlohmann::json* channels = Json::array(*variable, "class_news");
    if (channels && channels->size() > kMaxChannels)
        return std::nullopt;
    CategoryReply parsed;
    const std::string imageBase = Json::textOr(*variable, "imgurl");
    parsed.channels = categories(channels, imageBase, kChannelPosition);
    if (channels && !channels->empty() && parsed.channels.empty())
        return std::nullopt;
    parsed.menus = categories(Json::array(*variable, "left_menus"), imageBase, kMenuPosition);
    parsed.city = text(*variable, "city");
    parsed.county = text(*variable, "county");
    return parsed;
}

bool CategoryReply::store() const
{
    if (channels.empty() && menus.empty())
        return false;
    auto& database = DataBaseOperations::shareInst();
    const bool committed = database.inTransaction([&](SqlDatabase&) {
        auto kept = channels.empty() ? database.getNewsCatogoryAction(kChannelPosition) : channels;
        // Every write answers whether it landed (a read-only database, a repeated id): unless
        // all did, the previous table stays rather than a part of the new one.
        bool written = database.clearNewsCatogoryAction();
        for (const auto& channel : kept) {
            channel->position = kChannelPosition;
            written = written && database.addNewNewsCatogoryAction(*channel);
        }
        for (const auto& menu : menus)
            written = written && database.addNewNewsCatogoryAction(*menu);
        return written;
    });
    return committed && !channels.empty();
}
