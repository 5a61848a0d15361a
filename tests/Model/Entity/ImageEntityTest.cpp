#include "Model/Entity/ImageEntity.h"

#include <gtest/gtest.h>

TEST(ImageEntity, NamesAPictureByTheIdOfItsLibraryAddress)
{
    struct Case {
        const char* address;
        const char* idName;
    };
    const Case cases[] = {
        { "assets-library://asset/asset.JPG?id=ABC&ext=JPG", "ABC.JPG" },
        { "assets-library://asset/asset.PNG?id=9F1C-22&ext=PNG", "9F1C-22.PNG" },
        // Only the first "id=" counts; every "&ext=" becomes ".".
        { "x?id=A1&ext=JPG&id=B&ext=X", "A1.JPG&id=B.X" },
        { "x?id=", "" },
        // Without an id the address stays whole, so that two addresses never name one picture.
        { "file:///photos/a&ext=JPG", "file:///photos/a.JPG" },
        { "", "" },
    };
    for (auto& c : cases)
        EXPECT_EQ(ImageEntity::idNameFromAssetUrl(c.address), c.idName) << c.address;
}
