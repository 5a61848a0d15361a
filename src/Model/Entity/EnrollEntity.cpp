/*
 * Builds one form field from the reply's one-letter keys; the inherited row fields stay at their
 * defaults here.
 */
#include "Model/Entity/EnrollEntity.h"

#include "platform/base/Json.h"

using base::Json;

std::shared_ptr<EnrollEntity> EnrollEntity::fromJson(const nlohmann::json& item)
{
    auto field = std::make_shared<EnrollEntity>();
    field->type = Json::textOr(item, "t");
    field->name = Json::textOr(item, "n");
    field->icon = Json::textOr(item, "i");
    field->value = Json::textOr(item, "v");
    return field;
}
