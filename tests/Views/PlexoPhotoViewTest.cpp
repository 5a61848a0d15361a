#include "Views/PlexoPhotoView.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

namespace {

// A page the size of the screen, in a window; as the gallery places the second page, its frame
// starts at x 320 in the window's content, shifted back so that it shows.
struct PlexoPhotoViewTest : ::testing::Test {
    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<PlexoPhotoView> page = PlexoPhotoView::initWithFrame({ 0, 0, 320, 568 });
    testsupport::TouchDriver touches { window };

    PlexoPhotoViewTest()
    {
        window->addSubview(page);
        window->makeKeyAndVisible();
        page->setImage(ui::Image::filled(ui::Color::redColor(), { 320, 240 }));
        process.runUntilIdle();
    }

    void doubleTap(ui::Point point)
    {
        touches.tap(point);
        process.advance(0.1);
        touches.tap(point);
        process.runUntilIdle();
    }
};

TEST_F(PlexoPhotoViewTest, IsBuiltAsAnAspectFitPageZoomableToFive)
{
    auto built = PlexoPhotoView::initWithFrame({ 320, -20, 320, 568 });
    EXPECT_EQ(built->maximumZoomScale(), 5.0);
    EXPECT_EQ(built->minimumZoomScale(), 1.0);
    EXPECT_FALSE(built->showsHorizontalScrollIndicator());
    EXPECT_EQ(built->imageView_()->contentMode(), ui::ContentMode::ScaleAspectFit);
    EXPECT_EQ(built->delegate().get(), static_cast<ui::ScrollViewDelegate*>(built.get()));
    EXPECT_EQ(built->imageView_()->frame(), (ui::Rect { 320, -20, 320, 568 })) << "made with the page's frame";
    built->layoutIfNeeded();
    EXPECT_EQ(built->imageView_()->frame(), (ui::Rect { 0, 0, 320, 568 })) << "laid out in the page's own coordinates";
}

TEST_F(PlexoPhotoViewTest, ADoubleTapZoomsInToFiveOnTheTapAndASecondOneZoomsOut)
{
    doubleTap({ 100, 200 });
    EXPECT_TRUE(page->isZoomed());
    EXPECT_DOUBLE_EQ(page->zoomScale(), 5.0);
    // The tap (100, 200) sits in the middle of the view: 100 × 5 − 160, 200 × 5 − 284.
    EXPECT_DOUBLE_EQ(page->contentOffset().x, 340);
    EXPECT_DOUBLE_EQ(page->contentOffset().y, 716);

    process.advance(1.0);
    doubleTap({ 160, 284 });
    EXPECT_FALSE(page->isZoomed());
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1.0);
    EXPECT_EQ(page->contentOffset(), (ui::Point { 0, 0 }));
}

TEST_F(PlexoPhotoViewTest, TwoTapsFurtherApartThanTheTapWindowDoNotZoom)
{
    touches.tap({ 100, 200 });
    process.advance(ui::TapGestureRecognizer::defaultTapInterval + 0.05);
    touches.tap({ 100, 200 });
    process.advance(1.0);
    EXPECT_FALSE(page->isZoomed());
}

TEST_F(PlexoPhotoViewTest, TurningOffTheZoomZoomsOutOnlyAZoomedPage)
{
    page->turnOffZoom();
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1.0);
    page->zoomToLocation({ 50, 50 });
    EXPECT_TRUE(page->isZoomed());
    page->turnOffZoom();
    EXPECT_FALSE(page->isZoomed());
}

TEST_F(PlexoPhotoViewTest, APictureByAddressArrivesThroughTheImageCacheAndAFailureLeavesThePageEmpty)
{
    auto& fake = process.transport();
    auto other = PlexoPhotoView::initWithFrame({ 0, 0, 320, 568 });
    page->setImageWithURL("http://127.0.0.1/pics/a.png");
    other->setImageWithURL("http://127.0.0.1/pics/b.png");
    process.runUntilIdle();
    ASSERT_EQ(fake.requests().size(), 2u);
    fake.respondTo(0, 200, ui::Image::filled(ui::Color::greenColor(), { 8, 6 })->pngData());
    fake.respondTo(1, 404);
    process.runUntilIdle();
    ASSERT_TRUE(page->imageView_()->image());
    EXPECT_EQ(page->imageView_()->image()->size(), (ui::Size { 8, 6 }));
    EXPECT_FALSE(other->imageView_()->image());
}

// A large photo is decoded at the size it fits the page (640 x 1136 pixels), again for the zoomed
// page when zoomed in (no larger than the photo), and the page-sized one comes back when zoomed
// out; both decodes read the file stored on disk, not the network again.
TEST_F(PlexoPhotoViewTest, APhotoIsDecodedForThePageAndAgainForTheZoomedPage)
{
    auto& fake = process.transport();
    page->setImageWithURL("http://127.0.0.1/pics/large.jpg");
    process.runUntilIdle();
    fake.respond(200, ui::Image::filled(ui::Color::blueColor(), { 3000, 2000 })->jpegData(0.8));
    process.runUntilIdle();
    auto fitted = page->imageView_()->image();
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->pixelWidth(), 640);
    EXPECT_EQ(fitted->pixelHeight(), 427);
    EXPECT_NEAR(fitted->size().width, 3000, 1) << "the layout sees the whole photo";

    doubleTap({ 160, 284 });
    ASSERT_TRUE(page->isZoomed());
    auto zoomed = page->imageView_()->image();
    ASSERT_TRUE(zoomed);
    EXPECT_EQ(zoomed->pixelWidth(), 3000) << "five times the fitted page holds more than the photo has";
    EXPECT_EQ(zoomed->pixelHeight(), 2000);
    // The same picture to the layout, but for the page-sized one's rounding to whole pixels.
    EXPECT_NEAR(zoomed->size().width, fitted->size().width, 1e-6);
    EXPECT_NEAR(zoomed->size().height, fitted->size().height, 1 / fitted->scale());

    doubleTap({ 160, 284 });
    EXPECT_FALSE(page->isZoomed());
    EXPECT_EQ(page->imageView_()->image(), fitted);
    EXPECT_EQ(fake.requests().size(), 1u);
}

}
