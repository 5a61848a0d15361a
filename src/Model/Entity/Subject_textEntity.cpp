/*
 * Copies a text block's own two values out of its JSON object, both as text without conversion.
 */
#include "Model/Entity/Subject_textEntity.h"

#include "platform/base/Json.h"

using base::Json;

std::shared_ptr<Subject_textEntity> Subject_textEntity::fromJson(const nlohmann::json& item)
{
    auto text = std::make_shared<Subject_textEntity>();
    text->html = Json::textOr(item, "html");
    text->height = Json::textOr(item, "height");
    return text;
}
