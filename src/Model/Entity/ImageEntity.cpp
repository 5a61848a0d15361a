#include "Model/Entity/ImageEntity.h"

#include "platform/base/Text.h"

using base::Text;

std::string ImageEntity::idNameFromAssetUrl(std::string_view assetUrl)
{
    static constexpr std::string_view marker = "id=";
    std::string identity(assetUrl);
    // Adding the marker's length skips the marker itself: in "x?id=AB" it is found at 2, so the
    // identity starts at 5.
    if (auto at = Text::find(assetUrl, marker))
        identity = Text::substringFrom(assetUrl, *at + Text::length(marker));
    return Text::replaceAll(identity, "&ext=", ".");
}
