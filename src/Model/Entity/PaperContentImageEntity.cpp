/*
 * Reads a picture record, splitting its combined size text into two numbers.
 */
#include "Model/Entity/PaperContentImageEntity.h"

#include "platform/base/Json.h"
#include "platform/base/Text.h"

using base::Json;
using base::Text;

std::shared_ptr<PaperContentImageEntity> PaperContentImageEntity::fromJson(const nlohmann::json& item)
{
    auto image = std::make_shared<PaperContentImageEntity>();
    image->urlString = Json::textOr(item, "url");
    image->intro = Json::textOr(item, "intro");
    // "640,480" gives width 640 and height 480; parts after the second are ignored. Each index is
    // guarded separately, since the split may give fewer parts.
    auto size = Text::split(Json::textOr(item, "size"), ",");
    if (!size.empty())
        image->width = static_cast<float>(Text::doubleValue(size[0]));
    if (size.size() > 1)
        image->height = static_cast<float>(Text::doubleValue(size[1]));
    return image;
}
