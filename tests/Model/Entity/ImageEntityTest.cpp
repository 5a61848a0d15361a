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

TEST(ImageEntity, IsTheSamePictureExactlyWhenTheIdNamesAreEqual)
{
    // The pictures themselves do not take part: a draft's picture read back from its file is
    // the same picture as the one picked from the library.
    ImageEntity picked;
    picked.thumImage = std::make_shared<ui::Image>(ui::Size { 75, 75 });
    picked.idName = "ABC.JPG";
    picked.isChoose = true;
    picked.dateTime = base::Date { 100 };
    ImageEntity stored;
    stored.idName = "ABC.JPG";
    auto other = picked;
    other.idName = "ABC.jpg";

    EXPECT_TRUE(picked.isSamePictureAs(stored));
    EXPECT_FALSE(picked.isSamePictureAs(other));
}
