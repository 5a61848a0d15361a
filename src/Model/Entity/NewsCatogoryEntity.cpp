/*
 * Builds a channel or menu record from one reply entry and moves it through a keyed archive. The
 * check and the building are separate steps: fromJson doesn't call isListable, so a caller that
 * wants only usable entries must test them first. The two coder methods mirror each other key by
 * key, and the key texts are the stored format, so renaming one loses that field from archives
 * already written.
 */
#include "Model/Entity/NewsCatogoryEntity.h"

#include "Model/Entity/EntityJson.h"
#include "platform/base/Json.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"

using base::Json;

bool NewsCatogoryEntity::isListable(const nlohmann::json& item)
{
    return EntityJson::requiredText(item, "id", kMaxIdLength) && EntityJson::requiredText(item, "typename", kMaxNameLength);
}

std::shared_ptr<NewsCatogoryEntity> NewsCatogoryEntity::fromJson(const nlohmann::json& item, std::string_view imageBase, int32_t position)
{
    // subscribed is not read from the reply, so a new record starts unsubscribed, even with
    // is_menu 1.
    auto channel = std::make_shared<NewsCatogoryEntity>();
    channel->cid = Json::textOr(item, "id");
    channel->upid = Json::textOr(item, "upid");
    channel->typeName = Json::textOr(item, "typename");
    channel->area = Json::textOr(item, "area");
    channel->up = Json::textOr(item, "up");
    channel->disporder = Json::int32(item, "disporder");
    channel->hidden = Json::textOr(item, "hidden");
    // Joined without a separator, so imageBase must bring its own: "pics/" and "a.png" give
    // "pics/a.png". With no icon the result is "pics/", so an empty test does not detect a missing
    // icon.
    channel->icon = std::string(imageBase) + Json::textOr(item, "icon");
    channel->icon_selected = std::string(imageBase) + Json::textOr(item, "icon_selected");
    channel->is_menu = Json::int32(item, "is_menu");
    channel->style = Json::int32(item, "style");
    channel->position = position;
    return channel;
}

void NewsCatogoryEntity::encodeWithCoder(base::KeyedArchiver& coder) const
{
    coder.encode("cid", cid);
    coder.encode("upid", upid);
    coder.encode("typeName", typeName);
    coder.encode("area", area);
    coder.encode("up", up);
    coder.encode("disporder", disporder);
    coder.encode("icon", icon);
    coder.encode("icon_selected", icon_selected);
    coder.encode("is_menu", is_menu);
    coder.encode("style", style);
    coder.encode("position", position);
    // Stored as an integer, not as a boolean.
    coder.encode("subscribed", subscribed ? 1 : 0);
}

void NewsCatogoryEntity::initWithCoder(const base::KeyedUnarchiver& coder)
{
    cid = coder.decodeString("cid");
    upid = coder.decodeString("upid");
    typeName = coder.decodeString("typeName");
    area = coder.decodeString("area");
    up = coder.decodeString("up");
    disporder = coder.decodeInt32("disporder");
    // The archived addresses already include the image base, so nothing is put in front of them
    // here.
    icon = coder.decodeString("icon");
    icon_selected = coder.decodeString("icon_selected");
    is_menu = coder.decodeInt32("is_menu");
    style = coder.decodeInt32("style");
    position = coder.decodeInt32("position");
    subscribed = coder.decodeBool("subscribed");
}
