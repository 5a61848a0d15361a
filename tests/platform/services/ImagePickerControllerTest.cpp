/*
 * Drives the image picker as a user would, with touches at window positions, and checks what its
 * delegate hears. The fixture provides a visible window with one screen. A test fills the album
 * folder or installs a fake library or camera, presents the picker, waits until it has settled,
 * and taps. The listener writes down the outcome and closes the picker, so the events and the
 * screen's presented controller tell how it ended. The album on disk is read by a worker and needs
 * waiting in real time, while the fakes settle by running the loop until idle.
 */
#include "platform/services/ImagePickerController.h"

#include "platform/base/ProcessContext.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/services/FolderPhotoLibrary.h"
#include "platform/services/ImagePickerView.h"
#include "platform/services/PhotoAsset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/FakeCamera.h"
#include "support/FakePhotoLibrary.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using services::ImagePickerController;
using services::ImagePickerView;
using services::PickedMedia;

// Hears the picker and closes it, as the app's screens do.
struct PickerListener : services::ImagePickerControllerDelegate {
    // Both lists grow in the order of the calls. A test that presents more than one picker clears
    // the events itself.
    std::vector<std::string> events;
    std::vector<PickedMedia> picked;

    void imagePickerController_didFinishPickingMediaWithInfo(ImagePickerController& picker, const PickedMedia& media) override
    {
        // The entry is made before the dismissal and the media is copied, so a test can read what
        // was picked after the picker has gone.
        events.push_back("picked " + media.mediaType);
        picked.push_back(media);
        picker.dismissViewControllerAnimated(false);
    }
    void imagePickerControllerDidCancel(ImagePickerController& picker) override
    {
        events.push_back("cancelled");
        picker.dismissViewControllerAnimated(false);
    }
};

struct ImagePickerTest : ::testing::Test {
    // Members are built in the order declared, and the process has to exist before the screen's
    // bounds and the album's folder under its home are asked for.
    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
    std::shared_ptr<PickerListener> listener = std::make_shared<PickerListener>();
    fs::path album = services::FolderPhotoLibrary::defaultFolder();

    ImagePickerTest()
    {
        // The picker is presented from this controller, and hit tests need its views in a visible
        // window.
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }

    void writePhoto(const std::string& name, ui::Size size, double secondsSince1970)
    {
        fs::create_directories(album);
        auto picture = ui::Image::filled(ui::Color::fromRGB255(30, 120, 200), size);
        std::ofstream(album / name, std::ios::binary) << picture->jpegData(0.8);
        // Comes last, since writing the file sets its date to now.
        setDate(name, secondsSince1970);
    }
    void setDate(const std::string& name, double secondsSince1970)
    {
        const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(int64_t(secondsSince1970)));
        fs::last_write_time(album / name, std::chrono::file_clock::from_sys(when));
    }

    std::shared_ptr<ImagePickerController> present(ImagePickerController::SourceType source, std::vector<std::string> types = {})
    {
        auto picker = std::make_shared<ImagePickerController>();
        picker->setSourceType(source);
        // The list may be empty; the picker then offers photos and no videos, as the first test
        // expects.
        picker->setMediaTypes(std::move(types));
        picker->setDelegate(listener);
        screen->presentViewController(picker, true);
        // Lets the animated presentation run to its end, so that positions and hit tests are
        // final.
        process.advance(1.0);
        return picker;
    }
    // Waits in real time for the library's worker.
    bool waitFor(const std::function<bool()>& done) { return process.loop().runUntil(done, 20); }
    // A null target converts to window coordinates, where the touch is sent. It lands on whatever
    // lies on top there, which need not be this view.
    void tap(const ui::View& view) { testsupport::TouchDriver(window).tap(view.convertRectTo(view.bounds(), nullptr).center()); }
    // What a finger on the view's middle reaches in the window.
    bool reaches(const ui::View& view)
    {
        // The hit may be a label or image inside the view, which counts as reaching it; another
        // view lying over it does not. Where nothing is hit, the answer is false.
        auto hit = window->hitTest(view.convertRectTo(view.bounds(), nullptr).center());
        return hit && (hit.get() == &view || hit->isDescendantOf(&view));
    }
};

TEST_F(ImagePickerTest, ShowsTheAlbumsPhotosNewestFirstAsTileSizedThumbnailsAndATapPicksTheWholePhoto)
{
    writePhoto("IMG_0001.JPG", { 800, 600 }, 1450000100);
    writePhoto("IMG_0002.JPG", { 400, 300 }, 1450000200);
    std::ofstream(album / "CLIP_0003.MOV") << "a video, not offered for pictures";

    const uint64_t decodes = ui::imageDecodesOnThisThread();
    auto picker = present(ImagePickerController::SourceType::PhotoLibrary);
    auto shown = picker->pickerView();
    ASSERT_TRUE(shown) << "the picker shows a screen of its own";
    // Two waits are needed: the list of items comes first, then the thumbnails, which are made for
    // items already listed.
    ASSERT_TRUE(waitFor([&] { return picker->hasReadLibrary(); }));
    ASSERT_EQ(shown->items().size(), 2u);
    EXPECT_EQ(shown->items()[0]->url(), "assets-library://asset/asset.JPG?id=IMG_0002&ext=JPG") << "newest first";
    EXPECT_EQ(shown->items()[1]->url(), "assets-library://asset/asset.JPG?id=IMG_0001&ext=JPG");
    ASSERT_TRUE(waitFor([&] { return shown->thumbnailOfItem(0) && shown->thumbnailOfItem(1); })) << "no thumbnails came";
    process.runUntilIdle();

    // Each thumbnail is made at its tile's pixel size, away from the main loop.
    const int side = int(std::lround(ImagePickerView::tileSide(window->bounds().width()) * ui::Screen::main().scale()));
    for (size_t i = 0; i < 2; ++i) {
        auto tile = shown->tileForItem(i);
        ASSERT_TRUE(tile);
        EXPECT_TRUE(reaches(*tile)) << "tile " << i << " is on screen";
        ASSERT_TRUE(tile->currentBackgroundImage()) << "tile " << i << " shows its thumbnail";
        // The expected side is the tile's side in points times the screen's scale, rounded: 79.5
        // points at scale 2 would want 159 pixels.
        EXPECT_EQ(tile->currentBackgroundImage()->pixelWidth(), side);
        EXPECT_EQ(tile->currentBackgroundImage()->pixelHeight(), side);
    }
    EXPECT_EQ(ui::imageDecodesOnThisThread(), decodes) << "the main loop decoded no picture";
    EXPECT_TRUE(reaches(*shown->cancelButton()));

    // A tap on the older photo picks it whole, once, however often the finger comes down.
    tap(*shown->tileForItem(1));
    // This touch comes before the test waits for the first pick, and must not add a second one.
    tap(*shown->tileForItem(1));
    ASSERT_TRUE(waitFor([&] { return !listener->picked.empty(); })) << "the tap picked nothing";
    process.runUntilIdle();
    EXPECT_EQ(listener->events, (std::vector<std::string> { "picked public.image" }));
    const auto& media = listener->picked[0];
    EXPECT_EQ(media.referenceURL, "assets-library://asset/asset.JPG?id=IMG_0001&ext=JPG");
    ASSERT_TRUE(media.originalImage);
    // The photo's own 800 by 600 shows that the whole file was read, not the tile's thumbnail
    // handed on.
    EXPECT_EQ(media.originalImage->pixelWidth(), 800);
    EXPECT_EQ(media.originalImage->pixelHeight(), 600);
    EXPECT_FALSE(media.editedImage) << "no cropping asked";
    EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(ImagePickerTest, ForMoviesItOffersTheAlbumsVideosAndATapPicksTheVideosFile)
{
    writePhoto("IMG_0001.JPG", { 200, 100 }, 1450000100);
    // The content is no playable video, which is enough here: the file is listed by its name, and
    // the pick hands on its path.
    std::ofstream(album / "CLIP_0002.MP4") << "a movie";
    setDate("CLIP_0002.MP4", 1450000000);

    auto picker = present(ImagePickerController::SourceType::PhotoLibrary, { PickedMedia::Movie });
    ASSERT_TRUE(waitFor([&] { return picker->hasReadLibrary(); }));
    auto shown = picker->pickerView();
    ASSERT_EQ(shown->items().size(), 1u) << "the video only";
    auto tile = shown->tileForItem(0);
    ASSERT_TRUE(tile && reaches(*tile));
    EXPECT_TRUE(tile->currentImage()) << "a play mark";

    tap(*tile);
    process.runUntilIdle();
    ASSERT_EQ(listener->picked.size(), 1u);
    EXPECT_EQ(listener->picked[0].mediaType, PickedMedia::Movie);
    EXPECT_EQ(listener->picked[0].mediaURL, album / "CLIP_0002.MP4");
    EXPECT_EQ(listener->picked[0].referenceURL, "assets-library://asset/asset.MP4?id=CLIP_0002&ext=MP4");
}

TEST_F(ImagePickerTest, CancelAndTheReadersEscapeCancelTheChoice)
{
    writePhoto("IMG_0001.JPG", { 200, 100 }, 1450000100);
    // Each round presents a new picker on the same screen, so the first must be gone before the
    // second starts; the check at the end of the round makes sure of it.
    for (const bool escape : { false, true }) {
        SCOPED_TRACE(escape ? "escape" : "cancel");
        listener->events.clear();
        auto picker = present(ImagePickerController::SourceType::PhotoLibrary);
        ASSERT_TRUE(waitFor([&] { return picker->hasReadLibrary(); }));
        if (escape) {
            EXPECT_TRUE(picker->accessibilityPerformEscape()) << "the picker answers the escape itself";
        } else {
            ASSERT_TRUE(reaches(*picker->pickerView()->cancelButton()));
            tap(*picker->pickerView()->cancelButton());
        }
        process.advance(1.0);
        EXPECT_EQ(listener->events, (std::vector<std::string> { "cancelled" }));
        EXPECT_FALSE(screen->presentedViewController());
    }

    // A picker whose listener has gone closes by itself.
    auto picker = present(ImagePickerController::SourceType::PhotoLibrary);
    // Must come before the tap: with the listener alive, its own dismissal would hide whether the
    // picker closes itself.
    listener.reset();
    tap(*picker->pickerView()->cancelButton());
    process.advance(1.0);
    EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(ImagePickerTest, SaysWhyThereIsNothingToChoose)
{
    struct Case {
        const char* name;
        ImagePickerController::SourceType source;
        std::vector<std::string> types;
        bool withPhoto; // the library holds one photo
        bool denied;
        std::string message;
    };
    // Three rows keep a photo in the library, so that the empty grid has to come from the type
    // asked for, the denied access or the lacking camera, and not from an empty album.
    const Case cases[] = {
        { "an empty album", ImagePickerController::SourceType::PhotoLibrary, {}, false, false, ImagePickerController::kNoPhotosText },
        { "no videos", ImagePickerController::SourceType::SavedPhotosAlbum, { PickedMedia::Movie }, true, false, ImagePickerController::kNoVideosText },
        { "an album it may not read", ImagePickerController::SourceType::PhotoLibrary, {}, true, true, ImagePickerController::kUnreadableText },
        { "no camera", ImagePickerController::SourceType::Camera, {}, true, false, ImagePickerController::kNoCameraText },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // A new fake is installed for each row, so photos and a denial do not carry over to the
        // next.
        auto library = testsupport::FakePhotoLibrary::install();
        library->groups.push_back({ "Camera Roll", {} });
        if (each.withPhoto)
            library->groups[0].assets.push_back(testsupport::FakePhotoLibrary::photo("IMG_0001", 1450000000));
        if (each.denied)
            library->denyAccess();
        listener->events.clear();
        auto picker = present(each.source, each.types);
        process.runUntilIdle();
        auto shown = picker->pickerView();
        EXPECT_TRUE(shown->items().empty());
        EXPECT_TRUE(shown->gridView()->isHidden());
        ASSERT_TRUE(reaches(*shown)) << "the picker is on top";
        EXPECT_FALSE(shown->messageLabel()->isHidden());
        // A label can be unhidden and still lie outside the window, so its middle is checked too.
        EXPECT_TRUE(window->bounds().containsPoint(shown->messageLabel()->convertRectTo(shown->messageLabel()->bounds(), nullptr).center()));
        EXPECT_EQ(shown->messageLabel()->text(), each.message);
        // Holds for the camera row too, since no camera is installed there.
        EXPECT_FALSE(shown->shutterButton());
        // The way out is there.
        tap(*shown->cancelButton());
        process.advance(1.0);
        EXPECT_EQ(listener->events, (std::vector<std::string> { "cancelled" }));
        EXPECT_FALSE(screen->presentedViewController());
    }
}

TEST_F(ImagePickerTest, WithACameraItsShutterTakesThePicture)
{
    auto camera = std::make_shared<testsupport::FakeCamera>();
    // The camera has to be there before the picker is presented; without one, the Camera source
    // shows a message and no shutter.
    base::ProcessContext::current().install<services::Camera>(camera);
    auto picker = present(ImagePickerController::SourceType::Camera);
    auto shown = picker->pickerView();
    ASSERT_TRUE(shown->shutterButton());
    ASSERT_TRUE(reaches(*shown->shutterButton()));
    EXPECT_TRUE(shown->messageLabel()->isHidden());
    tap(*shown->shutterButton());
    process.runUntilIdle();
    EXPECT_EQ(camera->captures(), 1);
    ASSERT_EQ(listener->picked.size(), 1u);
    // Pointers are compared: the delegate gets the camera's own image, not a copy.
    EXPECT_EQ(listener->picked[0].originalImage, camera->picture);
}

}
