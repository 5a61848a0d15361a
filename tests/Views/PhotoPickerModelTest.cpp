/*
 * Tests the picker's list and choice rules without any view. Assets go in through listAsset, which
 * builds showArray; toggle then keeps selectArray in step with a record's isChoose flag and
 * reports what it did. The caller flips that flag first and toggle reads the new value, so the
 * tests set isChoose before each call.
 */
#include "Views/PhotoPickerModel.h"

#include "support/FakePhotoLibrary.h"

#include <gtest/gtest.h>

using testsupport::FakePhotoLibrary;

namespace {

std::shared_ptr<ImageEntity> pickerHandedIn(const std::string& idName)
{
    auto entity = std::make_shared<ImageEntity>();
    entity->idName = idName;
    entity->isChoose = true;
    return entity;
}

std::vector<std::string> idNames(const PhotoPickerModel::Entities& entities)
{
    // A null entry becomes "-", so a hole in a list shows up as a failed comparison instead of a
    // crash.
    std::vector<std::string> names;
    for (const auto& entity : entities)
        names.push_back(entity ? entity->idName : "-");
    return names;
}

}

TEST(PhotoPickerModel, ListsPhotosOnlyNewestFirstWithTheirIdNames)
{
    PhotoPickerModel model;
    model.listAsset(FakePhotoLibrary::photo("OLD", 1000));
    model.listAsset(FakePhotoLibrary::video("CLIP", 5000));
    model.listAsset(FakePhotoLibrary::photo("NEW", 3000));
    model.listAsset(FakePhotoLibrary::photo("MID", 2000.5));
    // The photos were added out of date order (1000, 3000, 2000.5); the sort puts 3000 first, and
    // the video is not in the list at all.
    model.sortNewestFirst();
    EXPECT_EQ(idNames(model.showArray), (std::vector<std::string> { "NEW.JPG", "MID.JPG", "OLD.JPG" }));
    const auto& newest = *model.showArray[0];
    EXPECT_FALSE(newest.isChoose);
    EXPECT_EQ(newest.dateTime, base::Date { 3000 });
    ASSERT_TRUE(newest.url);
    EXPECT_EQ(newest.thumImage, newest.url->thumbnail());
    EXPECT_FALSE(newest.orinalImage) << "the full picture is read only when chosen";
}

TEST(PhotoPickerModel, APhotoInTwoGroupsIsListedOnceAndCannotBeAttachedTwice)
{
    auto photo = FakePhotoLibrary::photo("SHARED", 1000);
    PhotoPickerModel model;
    model.listAsset(photo); // the camera roll
    model.listAsset(FakePhotoLibrary::photo("OTHER", 900));
    model.listAsset(photo); // an album holding the same photo
    EXPECT_EQ(idNames(model.showArray), (std::vector<std::string> { "SHARED.JPG", "OTHER.JPG" }));

    auto listed = model.showArray[0];
    listed->isChoose = true;
    EXPECT_EQ(model.toggle(listed, 3), PhotoPickerModel::Toggle::Chosen);
    // A second record of the same picture (as a second listing would have made) is refused.
    auto copy = std::make_shared<ImageEntity>(*listed);
    copy->isChoose = true;
    EXPECT_EQ(model.toggle(copy, 3), PhotoPickerModel::Toggle::AlreadyChosen);
    EXPECT_EQ(idNames(model.selectArray), std::vector<std::string> { "SHARED.JPG" });
    EXPECT_TRUE(listed->isChoose);
}

TEST(PhotoPickerModel, FillsRowsOfThreeAndLeavesTheSlotsPastTheEndEmpty)
{
    PhotoPickerModel model;
    for (int i = 0; i < 7; ++i)
        model.listAsset(FakePhotoLibrary::photo("P" + std::to_string(i), 1000 - i));
    // Index is row × 3 + column: (1, 2) is 5 and (2, 0) is 6, the last of the seven. (2, 1) would
    // be 7, past the end, so it gives null.
    EXPECT_EQ(model.rowCount(), 3u);
    EXPECT_EQ(model.entityAt(2, 0)->idName, "P6.JPG");
    EXPECT_FALSE(model.entityAt(2, 1));
    EXPECT_FALSE(model.entityAt(2, 2));
    EXPECT_EQ(model.entityAt(1, 2)->idName, "P5.JPG");
    EXPECT_EQ(PhotoPickerModel().rowCount(), 0u);
}

TEST(PhotoPickerModel, KeepsWithinTheLimitAndUnchoosingTheHandedInRecordFreesAPlace)
{
    const PhotoPickerModel::Entities given { pickerHandedIn("A.JPG"), pickerHandedIn("GONE.JPG"), pickerHandedIn("C.JPG") };
    // Three handed-in records fill the limit of 3 used below, though only A is also in the
    // library.
    PhotoPickerModel model(given);
    model.listAsset(FakePhotoLibrary::photo("A", 3000));
    model.listAsset(FakePhotoLibrary::photo("B", 2000));
    ASSERT_EQ(model.showArray.size(), 2u);
    auto a = model.showArray[0];
    auto b = model.showArray[1];
    EXPECT_TRUE(a->isChoose) << "a handed-in picture shows chosen";
    EXPECT_FALSE(b->isChoose);

    // The row refuses an unchosen picture at the limit, never an unchoosing.
    EXPECT_TRUE(PhotoPickerModel::rowRefuses(*b, 3, 3));
    EXPECT_FALSE(PhotoPickerModel::rowRefuses(*a, 3, 3));
    EXPECT_EQ(PhotoPickerModel::limitText(3), "最多选择3张照片");

    b->isChoose = true;
    EXPECT_EQ(model.toggle(b, 3), PhotoPickerModel::Toggle::RefusedAtLimit);
    // A refusal also puts the flag back, so the record does not look chosen while missing from
    // selectArray.
    EXPECT_FALSE(b->isChoose);

    // This is the listed record for A, not the one handed in, so the handed-in one has to be found
    // by name to be removed.
    a->isChoose = false;
    EXPECT_EQ(model.toggle(a, 3), PhotoPickerModel::Toggle::Unchosen);
    EXPECT_EQ(idNames(model.selectArray), (std::vector<std::string> { "GONE.JPG", "C.JPG" }))
        << "the handed-in record goes; the one no longer in the library stays";
    EXPECT_EQ(given[0]->isChoose, true) << "the handed-in records themselves are not touched";

    // Two of three places are now taken, so the same request that was refused above succeeds and B
    // goes to the end.
    b->isChoose = true;
    EXPECT_EQ(model.toggle(b, 3), PhotoPickerModel::Toggle::Chosen);
    EXPECT_EQ(idNames(model.selectArray), (std::vector<std::string> { "GONE.JPG", "C.JPG", "B.JPG" }));
    ASSERT_TRUE(b->orinalImage);
    // Choosing reads the full-screen picture once; the refused attempt before it read nothing.
    EXPECT_EQ(std::static_pointer_cast<FakePhotoLibrary::Asset>(b->url)->fullScreenReads, 1);

    // Without a limit set nothing can be chosen.
    PhotoPickerModel unset;
    unset.listAsset(FakePhotoLibrary::photo("X", 1));
    unset.showArray[0]->isChoose = true;
    EXPECT_EQ(unset.toggle(unset.showArray[0], 0), PhotoPickerModel::Toggle::RefusedAtLimit);
    EXPECT_TRUE(PhotoPickerModel::rowRefuses(*unset.showArray[0], 0, 0));
    EXPECT_EQ(PhotoPickerModel::limitText(0), "最多选择0张照片");
}
