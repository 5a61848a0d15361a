/*
 * Takes CameraEngine through its picker flows: saving to the album, photo and video capture, album
 * picks, cancelling and errors. A start call presents a picker on screen, the test plays the user
 * by finishing or cancelling it, and the engine reports to the Recorder, writes to the photo album
 * or does both. A camera photo is redrawn, saved and reported a second time once the picker has
 * closed, while an album pick is reported once and not saved. Closing takes time on the test
 * clock, so tests advance it before they look at the screen again.
 */
#include "Views/CameraEngine.h"
#include "platform/base/ProcessContext.h"
#include "platform/gfx/Image.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"
#include "support/FakeCamera.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using services::FolderPhotoAlbum;
using services::ImagePickerController;
using services::PickedMedia;

namespace {

// Keeps the calls in order as text. Photo and dismissal both append to pictures, so after a camera
// photo index 0 is the redrawn picture and index 1 the one handed over on closing.
struct Recorder : CameraEngineDelegate {
    std::vector<std::string> events;
    std::vector<std::shared_ptr<ui::Image>> pictures;

    void CameraFailed_Err(int code, const std::string& message) override
    {
        events.push_back("failed " + std::to_string(code) + " " + message);
    }
    void CameraCanceled() override { events.push_back("canceled"); }
    void CameraDidTakePhotoFinished(const std::shared_ptr<ui::Image>& image) override
    {
        events.push_back("photo");
        pictures.push_back(image);
    }
    void CameraDidDismissModal(const std::shared_ptr<ui::Image>& image) override
    {
        events.push_back("dismissed");
        pictures.push_back(image);
    }
};

struct CameraEngineTest : ::testing::Test {
    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<CameraEngine> engine = std::make_shared<CameraEngine>();
    // Large enough for the redraw to shrink it (920 × 460 → 613 × 306.5).
    std::shared_ptr<ui::Image> photo = ui::Image::filled(ui::Color::blueColor(), { 920, 460 });

    CameraEngineTest()
    {
        // The screen is put into a visible window before a test presents a picker on it.
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        engine->delegate = recorder;
    }

    // A camera is opt-in: tests that skip this call run as on a device without one.
    void installCamera() { process.context().install<services::Camera>(std::make_shared<testsupport::FakeCamera>()); }
    // A new album object is made for each count, so the result does not come from one created
    // before the save.
    static size_t albumCount() { return FolderPhotoAlbum().items().size(); }
    // Gives null when nothing is presented or when the presented screen is not a picker, so
    // callers check it before use.
    std::shared_ptr<ImagePickerController> presentedPicker() const
    {
        return std::dynamic_pointer_cast<ImagePickerController>(screen->presentedViewController());
    }
    static PickedMedia image(std::shared_ptr<ui::Image> picture, std::string reference = {})
    {
        return { PickedMedia::Image, std::move(picture), nullptr, {}, std::move(reference) };
    }
};

TEST_F(CameraEngineTest, ASaveOutlivesTheCallerAndConfirmsEachSaveOnTheLastWindow)
{
    auto other = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    other->makeKeyAndVisible();
    std::weak_ptr<CameraEngine> watched;
    // Each engine loses its last outside owner at the end of its round, before the album has
    // answered. watched follows the second one: it must live until the answer arrives and be gone
    // after it.
    for (int i = 0; i < 2; ++i) {
        auto once = std::make_shared<CameraEngine>();
        watched = once;
        once->saveImgToAlbum(photo);
    }
    EXPECT_FALSE(watched.expired()) << "the album's answer keeps the engine";
    process.runUntilIdle();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(albumCount(), 2u);
    // The second window was made visible last and is therefore at the back of the list, which is
    // where the confirmation belongs.
    auto notice = ui::Notice::noticeOn(*ui::Application::shared().windows().back());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), "下载成功");
    EXPECT_FALSE(notice->isUserInteractionEnabled());
    process.advance(2.0);
    EXPECT_FALSE(ui::Notice::noticeOn(*ui::Application::shared().windows().back()));
}

TEST_F(CameraEngineTest, AFailedSaveShowsNothing)
{
    // A null picture must neither add to the album nor bring up the confirmation.
    engine->saveImgToAlbum(nullptr);
    process.runUntilIdle();
    EXPECT_EQ(albumCount(), 0u);
    EXPECT_FALSE(ui::Notice::noticeOn(*window));
}

TEST_F(CameraEngineTest, WithoutACameraThePhotoAndVideoStartsFailAndTheAlbumOpens)
{
    engine->startCameraTakePhoto(screen);
    engine->startCameraTakeVideo(screen);
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "failed -1 您的设备无法调用摄像头", "failed -1 您的设备无法调用摄像头" }));
    EXPECT_FALSE(screen->presentedViewController());

    // The album needs no camera, so the same engine can still open it after both failures.
    engine->openPhotoAlbum(screen);
    auto picker = presentedPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), ImagePickerController::SourceType::PhotoLibrary);
    EXPECT_EQ(picker->mediaTypes(), std::vector<std::string> { PickedMedia::Image });
    // The test has not set allowediting, so album picks can be edited without it.
    EXPECT_TRUE(picker->allowsEditing());
    EXPECT_EQ(picker->modalTransitionStyle(), ImagePickerController::TransitionStyle::FlipHorizontal);
}

TEST_F(CameraEngineTest, ACameraPhotoIsRedrawnSavedReportedAndClosed)
{
    installCamera();
    engine->allowediting = true;
    engine->startCameraTakePhoto(screen);
    auto picker = presentedPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker, engine->picker);
    EXPECT_EQ(picker->sourceType(), ImagePickerController::SourceType::Camera);
    EXPECT_TRUE(picker->allowsEditing());

    picker->finishPicking(image(photo));
    // The report arrives within finishPicking(), before the clock moves, and carries the redrawn
    // picture, 613 wide.
    ASSERT_EQ(recorder->events, std::vector<std::string> { "photo" });
    EXPECT_DOUBLE_EQ(recorder->pictures[0]->size().width, 613);
    // The picker needs this time to close, and the second report follows the closing. Draining the
    // loop then completes what is still queued.
    process.advance(ui::ViewController::presentationDuration);
    process.runUntilIdle();
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "photo", "dismissed" }));
    EXPECT_EQ(recorder->pictures[1], photo) << "the closed camera hands over the picture as taken";
    ASSERT_EQ(albumCount(), 1u);
    // The album receives the redrawn picture, not the 920 wide one that was taken.
    EXPECT_EQ(ui::Image::fromFile(FolderPhotoAlbum().items()[0])->pixelWidth(), 613);
}

TEST_F(CameraEngineTest, TheShutterTakesTheCamerasPicture)
{
    auto camera = std::make_shared<testsupport::FakeCamera>();
    process.context().install<services::Camera>(camera);
    engine->startCameraTakePhoto(screen);
    // The test does not finish the picker itself: takePhoto() has to make the camera capture and
    // pass the result on as a photo.
    engine->takePhoto();
    EXPECT_EQ(camera->captures(), 1);
    EXPECT_EQ(recorder->events, std::vector<std::string> { "photo" });
}

TEST_F(CameraEngineTest, AMovieIsSavedAndNothingElseHappens)
{
    installCamera();
    engine->startCameraTakeVideo(screen);
    auto picker = presentedPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->mediaTypes(), std::vector<std::string> { PickedMedia::Movie });
    const auto movie = process.home() / "tmp" / "clip.mov";
    // The stream is a temporary, so the file is written and closed before the picker hands over
    // its path.
    std::ofstream(movie) << "frames";

    picker->finishPicking({ PickedMedia::Movie, nullptr, nullptr, movie, {} });
    process.advance(1.0);
    EXPECT_TRUE(recorder->events.empty());
    // Unlike a photo, a movie leaves the picker open and tells the delegate nothing; the new album
    // item is the visible result.
    EXPECT_EQ(screen->presentedViewController(), picker);
    ASSERT_EQ(albumCount(), 1u);
    EXPECT_EQ(FolderPhotoAlbum().items()[0].extension(), ".MOV");
}

TEST_F(CameraEngineTest, AnAlbumPickKeepsItsAddressAndIsNotSaved)
{
    engine->openPhotoAlbum(screen);
    presentedPicker()->finishPicking(image(photo, "assets-library://asset/asset.JPG?id=42&ext=JPG"));
    process.advance(ui::ViewController::presentationDuration);
    process.runUntilIdle();
    EXPECT_EQ(engine->picAssetUrl, "assets-library://asset/asset.JPG?id=42&ext=JPG");
    // There is no "dismissed" here, although the picker does close: that second report belongs to
    // camera photos.
    EXPECT_EQ(recorder->events, std::vector<std::string> { "photo" });
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_EQ(albumCount(), 0u);
}

TEST_F(CameraEngineTest, TheLatestStartDecidesHowAResultIsHandled)
{
    installCamera();
    engine->openPhotoAlbum(screen);
    presentedPicker()->cancel();
    // The first picker must be off the screen before the next start, so that presentedPicker()
    // finds the new one.
    process.advance(ui::ViewController::presentationDuration);
    EXPECT_EQ(recorder->events, std::vector<std::string> { "canceled" });
    EXPECT_FALSE(screen->presentedViewController());

    // The same engine last opened the album, so the photo is saved only if this start replaced
    // that mode.
    engine->startCameraTakePhoto(screen);
    presentedPicker()->finishPicking(image(photo));
    process.advance(ui::ViewController::presentationDuration);
    process.runUntilIdle();
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "canceled", "photo", "dismissed" }));
    EXPECT_EQ(albumCount(), 1u) << "a camera photo goes to the album, an album pick does not";
}

TEST_F(CameraEngineTest, FindsViewsByClassNameDepthFirstAndTellsErrorsInAnAlert)
{
    auto root = std::make_shared<ui::View>();
    auto branch = std::make_shared<ui::View>();
    auto deep = std::make_shared<ui::Label>();
    auto late = std::make_shared<ui::Label>();
    branch->addSubview(deep);
    root->addSubview(branch);
    root->addSubview(late);
    // The search begins with the root itself, which already matches.
    EXPECT_EQ(CameraEngine::findView_withName(root, "View"), root);
    // deep lies one level lower than late, but its branch was added first and is searched to the
    // end before the next sibling. A breadth-first search would return late.
    EXPECT_EQ(CameraEngine::findView_withName(root, "Label"), deep);
    EXPECT_EQ(CameraEngine::findView_withName(root, "PLCameraView"), nullptr);

    engine->handleError("出错了");
    const auto& alerts = ui::Application::shared().visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "出错了");
    ASSERT_EQ(alerts[0]->numberOfButtons(), 1);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
}

}
