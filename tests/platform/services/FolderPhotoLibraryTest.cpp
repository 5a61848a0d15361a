/*
 * Checks how a folder on disk becomes a photo library, with its own files as one group and a
 * subfolder as another. The tests write small files, some with fixed dates, list them through
 * callbacks that arrive on the main loop, then ask single items for a thumbnail and a full
 * picture. A count of the decodes on the main thread runs through the first test to show that
 * listing and thumbnails do not add to it.
 */
#include "platform/services/FolderPhotoLibrary.h"

#include "platform/base/Paths.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/services/PhotoLibrary.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using services::FolderPhotoLibrary;
using services::PhotoAsset;

namespace {

void writePicture(const fs::path& path, ui::Size size, double secondsSince1970)
{
    fs::create_directories(path.parent_path());
    auto picture = ui::Image::filled(ui::Color::fromRGB255(30, 120, 200), size);
    // The comparison is case-sensitive, so IMG_0002.JPG takes the JPEG side. The stream is a
    // temporary that closes at the end of this statement; the date must be set after that, or the
    // write would replace it.
    std::ofstream(path, std::ios::binary) << (path.extension() == ".png" ? picture->pngData() : picture->jpegData(0.8));
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(int64_t(secondsSince1970)));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
}

}

TEST(FolderPhotoLibrary, ReadsTheFolderAndItsAlbumsAsGroupsOfPhotosAndVideosWithoutDecodingThem)
{
    testsupport::TestProcess process(testsupport::TestProcess::RealTime {});
    const fs::path folder = FolderPhotoLibrary::defaultFolder();
    EXPECT_EQ(folder, base::Paths::home() / "Media" / "DCIM");
    writePicture(folder / "IMG_0002.JPG", { 400, 300 }, 1450000200);
    writePicture(folder / "IMG_0001.png", { 100, 200 }, 1450000100);
    std::ofstream(folder / "CLIP_0003.MOV") << "not decodable";
    std::ofstream(folder / "notes.txt") << "skipped";
    std::ofstream(folder / "IMG_0009.JPG") << "no picture under a picture's name";
    fs::create_directories(folder / "Trips");
    fs::copy_file(folder / "IMG_0002.JPG", folder / "Trips" / "IMG_0002.JPG");

    auto library = services::PhotoLibrary::shared();
    ASSERT_TRUE(std::dynamic_pointer_cast<FolderPhotoLibrary>(library)) << "the program's library";
    std::vector<services::PhotoGroup> groups;
    bool ended = false;
    const uint64_t decodes = ui::imageDecodesOnThisThread();
    // The first callback gets one group per call and then null as the end mark. The groups are
    // copied so that they outlast the call.
    library->enumerateGroups(
        [&](const services::PhotoGroup* group) {
            if (group)
                groups.push_back(*group);
            else
                ended = true;
        },
        [](const std::string& description) { ADD_FAILURE() << description; });
    EXPECT_FALSE(ended) << "answered later, on the main loop";
    process.runUntilIdle();
    ASSERT_TRUE(ended);
    EXPECT_EQ(ui::imageDecodesOnThisThread(), decodes) << "listing decodes no picture";
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "Camera Roll");
    EXPECT_EQ(groups[1].name, "Trips");
    // Five files lie in the folder itself; notes.txt and IMG_0009.JPG, whose content is no
    // picture, are left out. The order follows the names: CLIP_0003 has the newest date, yet
    // IMG_0001 comes before IMG_0002.
    ASSERT_EQ(groups[0].assets.size(), 3u);
    const auto& video = *groups[0].assets[0];
    const auto& png = *groups[0].assets[1];
    const auto& jpeg = *groups[0].assets[2];
    EXPECT_EQ(video.type(), PhotoAsset::Type::Video);
    EXPECT_EQ(png.type(), PhotoAsset::Type::Photo);
    EXPECT_EQ(jpeg.url(), "assets-library://asset/asset.JPG?id=IMG_0002&ext=JPG");
    // The extension is given in capitals, though the file's name ends in .png.
    EXPECT_EQ(png.url(), "assets-library://asset/asset.PNG?id=IMG_0001&ext=PNG");
    EXPECT_EQ(jpeg.date(), base::Date { 1450000200 });
    EXPECT_FALSE(jpeg.thumbnail()) << "none made yet";
    // The album's file of the same name is an item of its own.
    ASSERT_EQ(groups[1].assets.size(), 1u);
    EXPECT_NE(groups[1].assets[0], groups[0].assets[2]);
    EXPECT_EQ(groups[1].assets[0]->url(), "assets-library://asset/asset.JPG?id=Trips/IMG_0002&ext=JPG");

    // Thumbnails are made off the loop at the size asked, and answer on it.
    std::shared_ptr<ui::Image> thumbnail;
    bool answered = false;
    groups[0].assets[2]->requestThumbnail(150, [&](std::shared_ptr<ui::Image> made) {
        thumbnail = std::move(made);
        answered = true;
    });
    EXPECT_FALSE(answered);
    ASSERT_TRUE(process.loop().runUntil([&] { return answered; }, 10));
    // The count is per thread, so it stays the same when another thread does the decoding.
    EXPECT_EQ(ui::imageDecodesOnThisThread(), decodes);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->pixelWidth(), 150);
    EXPECT_EQ(thumbnail->pixelHeight(), 150);
    // 150 pixels at two per point make 75 points a side.
    EXPECT_EQ(thumbnail->size(), (ui::Size { 75, 75 }));
    EXPECT_EQ(jpeg.thumbnail(), thumbnail) << "kept by the item";

    auto full = jpeg.fullScreenImage();
    ASSERT_TRUE(full);
    EXPECT_EQ(full->pixelWidth(), 400) << "a picture smaller than the screen keeps its pixels";
}

TEST(FolderPhotoLibrary, AMissingFolderIsAnEmptyLibrary)
{
    testsupport::TestProcess process;
    FolderPhotoLibrary library(process.home() / "nowhere");
    std::string error;
    EXPECT_TRUE(library.readGroups(error).empty());
    // A missing folder is not reported as an error, so the caller sees just an empty list.
    EXPECT_EQ(error, "");
}
