/*
 * Checks that pictures and movies saved through the shared album become numbered files in a folder
 * under the process's home, and that the outcome comes back as an error code on the run loop. The
 * fixture's save and saveVideo start a request, run the loop and hand back the code, while names
 * lists the folder through a new FolderPhotoAlbum rather than the shared one. The fixture is built
 * anew for each test with a TestProcess of its own, so numbering begins again at IMG_0001.
 */
#include "platform/base/ProcessContext.h"
#include "platform/gfx/Image.h"
#include "platform/services/FolderPhotoLibrary.h"
#include "platform/services/PhotoAlbum.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <optional>

using services::FolderPhotoAlbum;
using services::PhotoAlbum;
namespace fs = std::filesystem;

namespace {

struct PhotoAlbumTest : ::testing::Test {
    testsupport::TestProcess process;

    // Saves and runs the loop until the album answers.
    std::optional<int> save(std::shared_ptr<ui::Image> image)
    {
        // Stays empty if the callback never runs, so comparing it with an expected code fails on a
        // missing answer as well as on a wrong one.
        std::optional<int> answer;
        PhotoAlbum::shared().saveImage(std::move(image), [&](int error) { answer = error; });
        process.runUntilIdle();
        return answer;
    }

    std::optional<int> saveVideo(const fs::path& path)
    {
        std::optional<int> answer;
        PhotoAlbum::shared().saveVideoAtPath(path, [&](int error) { answer = error; });
        process.runUntilIdle();
        return answer;
    }

    static std::shared_ptr<ui::Image> picture(double width = 40)
    {
        // The width is what tells two pictures apart once they are read back; the height is the
        // same for all.
        return ui::Image::filled(ui::Color::redColor(), { width, 30 });
    }

    static std::vector<std::string> names()
    {
        std::vector<std::string> found;
        for (const auto& item : FolderPhotoAlbum().items())
            found.push_back(item.filename().string());
        return found;
    }
};

TEST_F(PhotoAlbumTest, SavesEachPictureAsTheNextNumberedJpegAndAnswersLater)
{
    bool answered = false;
    PhotoAlbum::shared().saveImage(picture(40), [&](int error) {
        answered = true;
        EXPECT_EQ(error, 0);
    });
    EXPECT_FALSE(answered) << "the album answers on the run loop, not inside the call";
    process.runUntilIdle();
    EXPECT_TRUE(answered);
    EXPECT_EQ(save(picture(50)), 0);

    EXPECT_EQ(FolderPhotoAlbum().folder(), process.home() / "Media" / "DCIM");
    EXPECT_EQ(names(), (std::vector<std::string> { "IMG_0001.JPG", "IMG_0002.JPG" }));
    // The last item is IMG_0002.JPG, made from the 50 wide picture, so decoding it shows that the
    // second save wrote its own image.
    auto decoded = ui::Image::fromFile(FolderPhotoAlbum().items().back());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 50);
}

TEST_F(PhotoAlbumTest, ASavedPictureAnswersTheAddressUnderWhichTheLibraryListsIt)
{
    std::optional<std::pair<int, std::string>> answer;
    PhotoAlbum::shared().saveImage(picture(), [&](int error, const std::string& address) { answer.emplace(error, address); });
    process.runUntilIdle();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->first, 0);
    EXPECT_EQ(answer->second, "assets-library://asset/asset.JPG?id=IMG_0001&ext=JPG");

    std::string error;
    const auto groups = services::FolderPhotoLibrary().readGroups(error);
    ASSERT_FALSE(groups.empty()) << error;
    ASSERT_EQ(groups[0].assets.size(), 1u) << "the album's picture is in the library's camera roll";
    // Both addresses have to match, or a caller that kept the one from the callback could not find
    // the picture in the library.
    EXPECT_EQ(groups[0].assets[0]->url(), answer->second);

    std::optional<std::pair<int, std::string>> failed;
    PhotoAlbum::shared().saveImage(nullptr, [&](int error, const std::string& address) { failed.emplace(error, address); });
    process.runUntilIdle();
    EXPECT_EQ(failed, (std::pair<int, std::string> { PhotoAlbum::NoItem, "" }));
}

TEST_F(PhotoAlbumTest, NumbersOnFromTheHighestFileOfTheFolderInTheNextProcess)
{
    EXPECT_EQ(save(picture()), 0);
    // Leaves a gap in the numbers: with files 1 and 7 present the next is 8, where counting the
    // files would give 3. The text file is neither numbered nor listed.
    std::ofstream(FolderPhotoAlbum::defaultFolder() / "IMG_0007.JPG") << "x";
    std::ofstream(FolderPhotoAlbum::defaultFolder() / "notes.txt") << "x";
    // The files outlast the relaunch, so the next number has to come from the folder.
    process.relaunch(testsupport::TestProcess::kDefaultWallTime + 86400);
    EXPECT_EQ(save(picture()), 0);
    EXPECT_EQ(names(), (std::vector<std::string> { "IMG_0001.JPG", "IMG_0007.JPG", "IMG_0008.JPG" }));
}

TEST_F(PhotoAlbumTest, CopiesAMovieWholeUnderItsExtension)
{
    const fs::path movie = process.home() / "tmp" / "take.mov";
    // The length of 11 (5 + 1 + 5) keeps the zero byte and what follows it; without it the string
    // would end after "movie".
    std::ofstream(movie, std::ios::binary) << std::string("movie\0bytes", 11);
    EXPECT_EQ(saveVideo(movie), 0);
    ASSERT_EQ(names(), std::vector<std::string> { "IMG_0001.MOV" });
    std::ifstream in(FolderPhotoAlbum().items()[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("movie\0bytes", 11));
}

TEST_F(PhotoAlbumTest, AnswersAnErrorAndWritesNothingWhenThereIsNothingToSaveOrTheWriteFails)
{
    EXPECT_EQ(save(nullptr), PhotoAlbum::NoItem);
    EXPECT_EQ(saveVideo(process.home() / "missing.mov"), PhotoAlbum::NoItem);

    // Makes the rename step fail with EIO.
    process.context().setRenameFunction([](const char*, const char*) {
        errno = EIO;
        return -1;
    });
    EXPECT_EQ(save(picture()), PhotoAlbum::WriteFailed);
    EXPECT_TRUE(names().empty());
    std::error_code error;
    // A folder that was never created sets the error, which also counts as nothing left behind.
    EXPECT_TRUE(fs::is_empty(FolderPhotoAlbum::defaultFolder(), error) || error) << "no temporary file is left";
}

}
