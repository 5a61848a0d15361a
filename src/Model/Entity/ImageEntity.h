#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"

// A picture picked from the photo library (or just taken) for a question. Two records name the
// same picture exactly when their idName texts are equal.
//
// The library asset and its two pictures (grid thumbnail, full-screen image for sending) join
// this record once the platform has images and a photo library.
class ImageEntity {
public:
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

    bool isSamePictureAs(const ImageEntity& other) const { return idName == other.idName; }
};
