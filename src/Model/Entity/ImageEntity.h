#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/gfx/Image.h"

namespace services {
// A photo of the device's photo library, defined by the photo-library service.
class PhotoAsset;
}

// A picture picked from the photo library (or just taken) for a question. Two records name the
// same picture exactly when their idName texts are equal. The picker and the question composer
// share the same records, so they are held by std::shared_ptr.
class ImageEntity {
public:
    // The library asset the picture was listed from; none for a picture that did not come from
    // the picker (just taken, or read back with a draft).
    std::shared_ptr<services::PhotoAsset> url;
    // The thumbnail shown in the picker's grid and the composer's strip.
    std::shared_ptr<ui::Image> thumImage;
    // The picture that is sent: the asset's full-screen image, read when the picture is chosen.
    std::shared_ptr<ui::Image> orinalImage;
    // The picture's identity, made from its library address with idNameFromAssetUrl.
    std::string idName;
    // Ticked in the picker.
    bool isChoose { false };
    // The asset's date; the picker's grid is sorted by it.
    std::optional<base::Date> dateTime;

    // The text after the first "id=" of an asset's library address, with every "&ext=" replaced
    // by ".": "assets-library://asset/asset.JPG?id=ABC&ext=JPG" gives "ABC.JPG". An address
    // without "id=" is kept whole (with the same replacement), so that different addresses never
    // name the same picture.
    static std::string idNameFromAssetUrl(std::string_view assetUrl);
};
