#include "platform/ui/WebImage.h"

#include "platform/gfx/ImageDecoding.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageDownloader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/LoopbackServer.h"
#include "support/TestProcess.h"
#include "support/WebImageTestApi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <optional>

using namespace ui;

namespace {

class WebImageTest : public ::testing::Test {
protected:
    // A completion that records what it was given.
    WebImage::Completion record(std::optional<std::shared_ptr<Image>>& into)
    {
        return [&into](std::shared_ptr<Image> image) { into = std::move(image); };
    }

    testsupport::TestProcess process;
    testsupport::FakeTransport& fake = process.transport();
};

std::string pngOf(Color color, double side) { return Image::filled(color, { side, side })->pngData(); }

const std::string address = "http://127.0.0.1/pics/1.png";

}

TEST_F(WebImageTest, SecondRequestIsServedWithoutTheNetworkFromMemoryThenFromDisk)
{
    std::optional<std::shared_ptr<Image>> first;
    WebImage::load(address, record(first));
    process.runUntilIdle();
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.last().method, "GET");
    EXPECT_EQ(fake.last().url, address);
    fake.respond(200, pngOf(Color::redColor(), 6));
    process.runUntilIdle();
    ASSERT_TRUE(first && *first);
    EXPECT_EQ((*first)->size(), (Size { 6, 6 }));
    EXPECT_TRUE(ImageCache::shared().diskImageExists(address));
    EXPECT_GT(ImageCache::shared().diskSize(), 0u);

    std::optional<std::shared_ptr<Image>> second;
    WebImage::load(address, record(second));
    EXPECT_FALSE(second); // never inside the call
    process.runUntilIdle();
    EXPECT_EQ(second, first);

    // From the disk store the picture is read and decoded off the main loop.
    ImageCache::shared().clearMemory();
    std::optional<std::shared_ptr<Image>> third;
    const uint64_t decodedHere = imageDecodesOnThisThread();
    const uint64_t decoded = imageDecodes();
    WebImage::load(address, record(third));
    process.runUntilIdle();
    ASSERT_TRUE(third && *third);
    EXPECT_EQ((*third)->pixelAt(0, 0), (Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(imageDecodesOnThisThread(), decodedHere);
    EXPECT_EQ(imageDecodes(), decoded + 1);
    EXPECT_EQ(ImageCache::shared().imageFromMemory(address), *third) << "kept in memory once read";

    // A load cancelled while its file is decoded gets nothing.
    ImageCache::shared().clearMemory();
    std::optional<std::shared_ptr<Image>> cancelled;
    WebImage::cancel(WebImage::load(address, record(cancelled)));
    process.runUntilIdle();
    EXPECT_FALSE(cancelled);

    // A stored file that no longer decodes is removed and the picture comes from the network.
    ImageCache::shared().clearMemory();
    std::ofstream(ImageCache::shared().diskPath(address), std::ios::binary | std::ios::trunc) << "not a picture";
    std::optional<std::shared_ptr<Image>> torn;
    WebImage::load(address, record(torn));
    process.runUntilIdle();
    EXPECT_FALSE(ImageCache::shared().diskImageExists(address));
    ASSERT_EQ(fake.requests().size(), 2u);
    fake.respond(200, pngOf(Color::blueColor(), 6));
    process.runUntilIdle();
    ASSERT_TRUE(torn && *torn);
    EXPECT_EQ((*torn)->pixelAt(0, 0), (Rgba { 0, 0, 255, 255 }));

    // Cleared, the cache goes back to the network.
    ImageCache::shared().clearMemory();
    ImageCache::shared().clearDisk();
    EXPECT_EQ(ImageCache::shared().diskSize(), 0u);
    WebImage::load(address, {});
    process.runUntilIdle();
    EXPECT_EQ(fake.requests().size(), 3u);
}

TEST_F(WebImageTest, FailuresGiveNoPictureAndStoreNothing)
{
    struct Case {
        const char* name;
        std::function<void()> answer;
    };
    const Case cases[] = {
        { "not found", [&] { fake.respond(404, pngOf(Color::redColor(), 2)); } },
        { "not a picture", [&] { fake.respond(200, "<html></html>"); } },
        { "offline", [&] { fake.fail(net::UrlError::NotConnectedToInternet); } },
    };
    for (const auto& c : cases) {
        std::optional<std::shared_ptr<Image>> result;
        WebImage::load(address, record(result));
        process.runUntilIdle();
        c.answer();
        process.runUntilIdle();
        ASSERT_TRUE(result) << c.name;
        EXPECT_FALSE(*result) << c.name;
        EXPECT_FALSE(ImageCache::shared().diskImageExists(address)) << c.name;
    }

    std::optional<std::shared_ptr<Image>> empty;
    WebImage::load("", record(empty));
    process.runUntilIdle();
    ASSERT_TRUE(empty);
    EXPECT_FALSE(*empty);
}

TEST_F(WebImageTest, LoadsOfOneAddressShareOneTransfer)
{
    std::optional<std::shared_ptr<Image>> a;
    std::optional<std::shared_ptr<Image>> b;
    std::optional<std::shared_ptr<Image>> c;
    WebImage::load(address, record(a));
    auto cancelled = WebImage::load(address, record(b));
    WebImage::load(address, record(c));
    process.runUntilIdle();
    EXPECT_EQ(fake.requests().size(), 1u);
    WebImage::cancel(cancelled);
    EXPECT_EQ(fake.pendingCount(), 1u); // others still wait for it

    fake.respond(200, pngOf(Color::blueColor(), 3));
    process.runUntilIdle();
    ASSERT_TRUE(a && *a);
    EXPECT_FALSE(b);
    EXPECT_EQ(c, a);
}

TEST_F(WebImageTest, CancellingTheLastLoadStopsTheTransfer)
{
    std::optional<std::shared_ptr<Image>> result;
    auto id = WebImage::load(address, record(result));
    process.runUntilIdle();
    WebImage::cancel(id);
    EXPECT_TRUE(fake.last().cancelled);
    EXPECT_EQ(ImageDownloader::shared().transferCount(), 0u);
    process.runUntilIdle();
    EXPECT_FALSE(result);
}

TEST_F(WebImageTest, ImageViewShowsThePlaceholderThenThePicture)
{
    auto view = std::make_shared<ImageView>(Rect(0, 0, 50, 50));
    auto placeholder = Image::filled(Color::grayColor(), { 5, 5 });
    std::optional<std::shared_ptr<Image>> result;
    WebImage::setImageWithURL(view, address, placeholder, record(result));
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_TRUE(testsupport::WebImageTestApi::isLoading(*view));
    process.runUntilIdle();

    fake.respond(200, pngOf(Color::greenColor(), 7));
    process.runUntilIdle();
    ASSERT_TRUE(result && *result);
    EXPECT_EQ(view->image(), *result);
    EXPECT_FALSE(testsupport::WebImageTestApi::isLoading(*view));

    // In memory now: a second view shows it at once, the completion still comes later.
    auto other = std::make_shared<ImageView>(Rect(0, 0, 50, 50));
    std::optional<std::shared_ptr<Image>> again;
    WebImage::setImageWithURL(other, address, placeholder, record(again));
    EXPECT_EQ(other->image(), *result);
    EXPECT_FALSE(again);
    process.runUntilIdle();
    EXPECT_EQ(again, result);
}

// A picture larger than its view is decoded at the view's size in pixels (covering it in its own
// shape), keeps its size in points for the layouts that read it, and is kept in memory at that
// size; a view of another size decodes it again from the file on disk, without the network.
TEST_F(WebImageTest, APictureIsDecodedAtTheSizeItsViewShowsIt)
{
    const std::string jpeg = Image::filled(Color::blueColor(), { 3000, 2000 })->jpegData(0.8);
    const std::string photo = "http://127.0.0.1/pics/large.jpg";
    auto view = std::make_shared<ImageView>(Rect(0, 0, 80, 60));
    std::optional<std::shared_ptr<Image>> result;
    WebImage::setImageWithURL(view, photo, nullptr, record(result));
    process.runUntilIdle();
    fake.respond(200, jpeg);
    process.runUntilIdle();
    ASSERT_TRUE(result && *result);
    const Image& shown = **result;
    EXPECT_EQ(shown.pixelWidth(), 180) << "covers 160 x 120 pixels";
    EXPECT_EQ(shown.pixelHeight(), 120);
    EXPECT_NEAR(shown.size().width, 3000, 1);
    EXPECT_NEAR(shown.size().height, 2000, 20);
    EXPECT_EQ(ImageCache::shared().memoryCost(), 180u * 120u * 4u);
    EXPECT_EQ(ImageCache::shared().diskImageExists(photo), true) << "the file as it came";

    auto large = std::make_shared<ImageView>(Rect(0, 0, 300, 200));
    std::optional<std::shared_ptr<Image>> again;
    WebImage::setImageWithURL(large, photo, nullptr, record(again));
    process.runUntilIdle();
    ASSERT_TRUE(again && *again);
    EXPECT_EQ((*again)->pixelWidth(), 600);
    EXPECT_EQ((*again)->pixelHeight(), 400);
    EXPECT_EQ(fake.requests().size(), 1u);
    // A view that draws the picture at its own size gets it whole.
    auto centred = std::make_shared<ImageView>(Rect(0, 0, 80, 60));
    centred->setContentMode(ContentMode::Center);
    std::optional<std::shared_ptr<Image>> whole;
    WebImage::setImageWithURL(centred, photo, nullptr, record(whole));
    process.runUntilIdle();
    ASSERT_TRUE(whole && *whole);
    EXPECT_EQ((*whole)->pixelWidth(), 3000);
}

TEST_F(WebImageTest, OffScreenViewsGiveTheirPicturesBackAndGetThemAgainWhenShown)
{
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 568));
    auto shown = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
    window->addSubview(shown);
    auto beneath = std::make_shared<ImageView>(Rect(0, 0, 40, 40)); // a screen off the window
    auto drawnOnly = std::make_shared<ImageView>(Rect(0, 0, 40, 40)); // drawn as a picture of its screen
    auto loadedOwnWay = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
    auto placeholder = Image::filled(Color::grayColor(), { 5, 5 });
    for (const auto& view : { shown, beneath, drawnOnly })
        WebImage::setImageWithURL(view, address, placeholder);
    WebImage::loadForView(loadedOwnWay, address, [&](std::shared_ptr<Image> image) { loadedOwnWay->setImage(image); });
    process.runUntilIdle();
    fake.respond(200, pngOf(Color::redColor(), 100));
    process.runUntilIdle();
    const auto picture = shown->image();
    ASSERT_TRUE(picture);
    ASSERT_EQ(beneath->image(), picture);
    const auto ownWay = loadedOwnWay->image();
    ASSERT_TRUE(ownWay);

    // The picture is still held by the view on screen and the cache: nothing is freed by it.
    EXPECT_EQ(WebImage::givePicturesBack(), 0u);
    EXPECT_EQ(shown->image(), picture);
    EXPECT_EQ(beneath->image(), placeholder);
    EXPECT_EQ(drawnOnly->image(), placeholder);
    EXPECT_EQ(loadedOwnWay->image(), ownWay) << "shown by its caller's own way: left alone";

    ImageCache::shared().clearMemory();
    window->addSubview(beneath);
    ASSERT_TRUE(beneath->image()) << "back at once, from the disk store";
    EXPECT_EQ(beneath->image()->pixelWidth(), picture->pixelWidth());
    Renderer::snapshot(*drawnOnly);
    ASSERT_TRUE(drawnOnly->image()) << "drawn off the window, it is made again first";
    EXPECT_NE(drawnOnly->image(), placeholder);
    EXPECT_EQ(fake.requests().size(), 1u) << "no second download";

    // Alone in holding it, a view off screen frees its pixels; one whose file is gone loads it again.
    beneath->removeFromSuperview();
    ImageCache::shared().clearMemory();
    const uint64_t alone = beneath->image()->pixels().size();
    EXPECT_EQ(WebImage::givePicturesBack(), alone);
    ImageCache::shared().clearDisk();
    window->addSubview(beneath);
    process.runUntilIdle();
    EXPECT_EQ(fake.requests().size(), 2u);
}

// A view off screen gave its picture back, and its file went before it came back: something
// stands in its place until the picture is downloaded again, and for good when that fails: the
// view's placeholder, or for a view given none the picture at a quarter of its pixels.
TEST_F(WebImageTest, AViewThatGaveItsPictureBackNeverShowsBlankWhenItsFileIsGone)
{
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 568));
    auto placeholder = Image::filled(Color::grayColor(), { 5, 5 });
    struct Case {
        const char* name;
        bool withPlaceholder;
        bool drawnOffScreen; // drawn as a picture of its screen, instead of put back in a window
        std::optional<int> answer; // the status of the second download; none: offline
    };
    const Case cases[] = {
        { "downloaded again", true, false, 200 },
        { "offline", true, false, std::nullopt },
        { "a server error", true, false, 500 },
        { "drawn off screen, offline", true, true, std::nullopt },
        { "without a placeholder, downloaded again", false, false, 200 },
        { "without a placeholder, offline", false, false, std::nullopt },
        { "without a placeholder, drawn off screen, a server error", false, true, 500 },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url = "http://127.0.0.1/pics/gone" + std::to_string(++n) + ".png";
        auto view = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
        WebImage::setImageWithURL(view, url, c.withPlaceholder ? placeholder : nullptr);
        process.runUntilIdle();
        ASSERT_TRUE(fake.respondLatest(200, pngOf(Color::redColor(), 100)));
        process.runUntilIdle();
        const auto picture = view->image();
        ASSERT_TRUE(picture && picture != placeholder);
        const size_t downloads = fake.requests().size();

        WebImage::givePicturesBack();
        process.runUntilIdle(); // the reduced copies come from the pictures' worker
        ImageCache::shared().clearMemory();
        ImageCache::shared().removeImage(url);
        const auto standIn = view->image();
        ASSERT_TRUE(standIn) << "something in its place while off screen";
        EXPECT_NE(standIn, picture);
        if (c.withPlaceholder) {
            EXPECT_EQ(standIn, placeholder);
        } else {
            EXPECT_EQ(standIn->size(), picture->size()) << "drawn where the picture was";
            EXPECT_EQ(standIn->pixelWidth(), picture->pixelWidth() / 4);
            EXPECT_EQ(standIn->pixelAt(0, 0), (Rgba { 255, 0, 0, 255 }));
        }

        if (c.drawnOffScreen)
            Renderer::snapshot(*view);
        else
            window->addSubview(view);
        EXPECT_EQ(view->image(), standIn) << "while it is fetched again";
        process.runUntilIdle();
        ASSERT_EQ(fake.requests().size(), downloads + 1);
        EXPECT_EQ(fake.last().url, url);
        if (c.answer)
            fake.respondLatest(*c.answer, *c.answer == 200 ? pngOf(Color::blueColor(), 100) : "");
        else
            fake.failLatest(net::UrlError::NotConnectedToInternet);
        process.runUntilIdle();
        ASSERT_TRUE(view->image());
        if (c.answer == 200) {
            EXPECT_EQ(view->image()->pixelAt(0, 0), (Rgba { 0, 0, 255, 255 }));
            EXPECT_EQ(view->image()->pixelWidth(), picture->pixelWidth());
        } else {
            EXPECT_EQ(view->image(), standIn) << "stays when the picture cannot come back";
        }
        view->removeFromSuperview();
    }
}

// In a window, a picture scrolled or clipped out of sight is given back too, and is neither drawn
// nor made again until it shows; then it is decoded aside while its stand-in is drawn. A picture
// in sight keeps its pixels.
TEST_F(WebImageTest, APictureOutOfSightInTheWindowIsGivenBackAndComesBackWhenItShows)
{
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 568));
    window->setHidden(false);
    auto page = std::make_shared<View>(Rect(0, 100, 320, 200));
    page->setClipsToBounds(true);
    window->addSubview(page);
    const struct {
        const char* name;
        Rect frame; // in the clipping view
        bool inSight;
    } cases[] = {
        { "in sight", { 10, 10, 40, 40 }, true },
        { "partly in sight", { 10, 180, 40, 40 }, true },
        { "below the clip", { 10, 230, 40, 40 }, false },
        { "beside the window", { 330, 10, 40, 40 }, false },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url = "http://127.0.0.1/pics/sight" + std::to_string(++n) + ".png";
        auto view = std::make_shared<ImageView>(c.frame);
        page->addSubview(view);
        WebImage::setImageWithURL(view, url, nullptr);
        process.runUntilIdle();
        ASSERT_TRUE(fake.respondLatest(200, pngOf(Color::redColor(), 100)));
        process.runUntilIdle();
        const auto picture = view->image();
        ASSERT_TRUE(picture);
        const size_t downloads = fake.requests().size();

        WebImage::givePicturesBack();
        process.runUntilIdle(); // the reduced copies come from the pictures' worker
        ImageCache::shared().clearMemory();
        Renderer::snapshot(*window);
        process.runUntilIdle();
        if (c.inSight) {
            EXPECT_EQ(view->image(), picture);
        } else {
            const auto standIn = view->image();
            ASSERT_NE(standIn, picture);
            EXPECT_EQ(standIn->pixelWidth(), picture->pixelWidth() / 4);
            EXPECT_EQ(standIn->pixelAt(0, 0), (Rgba { 255, 0, 0, 255 }));
            EXPECT_EQ(view->image(), standIn) << "drawn out of sight: not made again";

            view->setFrame({ 10, 10, 40, 40 });
            Renderer::snapshot(*window);
            EXPECT_EQ(view->image(), standIn) << "decoded aside, not in the drawing";
            process.runUntilIdle();
            ASSERT_TRUE(view->image());
            EXPECT_EQ(view->image()->pixelWidth(), picture->pixelWidth()) << "back from its file";
            EXPECT_EQ(view->image()->pixelAt(0, 0), (Rgba { 255, 0, 0, 255 }));
        }
        EXPECT_EQ(fake.requests().size(), downloads);
        view->removeFromSuperview();
    }
}

// A still picture of the window (a walk's picture of a step) shows a picture given back at a
// memory warning whole once it is back in sight, whatever came first: the warning during its
// download, its reduced copy made after it was back in sight, or another warning while it was
// decoded again. Stripes two pixels wide show it: its reduced copy is grey.
TEST_F(WebImageTest, AStillPictureShowsAPictureBackInSightWholeWhateverTheOrder)
{
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 568));
    window->setHidden(false);
    std::vector<uint8_t> pixels(80 * 80 * 4);
    for (size_t i = 0; i < 80 * 80; ++i) {
        const uint8_t value = (i % 80) / 2 % 2 ? 255 : 0;
        pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = value;
        pixels[i * 4 + 3] = 255;
    }
    const std::string stripes = Image(80, 80, std::move(pixels)).pngData();
    const auto placeholder = Image::filled(Color::grayColor(), { 5, 5 });
    const auto warn = [] {
        WebImage::givePicturesBack();
        ImageCache::shared().clearMemory();
    };
    enum class Order { OutOfSight, DuringTheDownload, BackBeforeTheReducedCopy, AgainWhileDecoded };
    const struct {
        const char* name;
        Order order;
        bool withPlaceholder;
    } cases[] = {
        { "given back out of sight", Order::OutOfSight, false },
        { "given back out of sight, with a placeholder", Order::OutOfSight, true },
        { "a warning during the download, then given back", Order::DuringTheDownload, false },
        { "back in sight before its reduced copy came", Order::BackBeforeTheReducedCopy, false },
        { "another warning while it is decoded again", Order::AgainWhileDecoded, false },
    };
    const Rect inSight { 100, 100, 40, 40 };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url = "http://127.0.0.1/pics/still" + std::to_string(++n) + ".png";
        auto view = std::make_shared<ImageView>(Rect(100, 600, 40, 40)); // below the window
        window->addSubview(view);
        WebImage::setImageWithURL(view, url, c.withPlaceholder ? placeholder : nullptr);
        process.runUntilIdle();
        if (c.order == Order::DuringTheDownload)
            warn();
        ASSERT_TRUE(fake.respondLatest(200, stripes));
        process.runUntilIdle();
        const auto picture = view->image();
        ASSERT_TRUE(picture && picture != placeholder);
        const size_t downloads = fake.requests().size();

        warn();
        if (c.order != Order::BackBeforeTheReducedCopy) {
            process.runUntilIdle(); // the reduced copy comes
            ASSERT_NE(view->image(), picture);
        }
        view->setFrame(inSight);
        if (c.order == Order::AgainWhileDecoded) {
            Renderer::snapshot(*window, 2); // a frame: it is decoded aside
            warn();
        }
        const auto still = WebImage::drawWithPicturesBack([&] { return Renderer::snapshot(*window, 2); }, 20);
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(still->pixelAt(200 + x, 220).r, x / 2 % 2 ? 255 : 0) << "column " << x;
        process.runUntilIdle();
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image()->pixelWidth(), picture->pixelWidth()) << "kept once back";
        EXPECT_EQ(fake.requests().size(), downloads);
        view->removeFromSuperview();
    }
}

// The download of a picture given back, whose file went, failed because the network was away:
// the picture is asked for again once the network is back, and shown. A failure with the network
// there is the server's answer, and is not asked again.
TEST_F(WebImageTest, APictureGivenBackThatFailedOfflineIsAskedForAgainWhenTheNetworkIsBack)
{
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 568));
    auto placeholder = Image::filled(Color::grayColor(), { 5, 5 });
    const struct {
        const char* name;
        bool withPlaceholder;
        bool offline;
    } cases[] = {
        { "offline", true, true },
        { "offline, without a placeholder", false, true },
        { "a server error", true, false },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url = "http://127.0.0.1/pics/away" + std::to_string(++n) + ".png";
        auto view = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
        WebImage::setImageWithURL(view, url, c.withPlaceholder ? placeholder : nullptr);
        process.runUntilIdle();
        ASSERT_TRUE(fake.respondLatest(200, pngOf(Color::redColor(), 100)));
        process.runUntilIdle();
        WebImage::givePicturesBack();
        process.runUntilIdle(); // the reduced copies come from the pictures' worker
        ImageCache::shared().clearMemory();
        ImageCache::shared().removeImage(url);
        const auto standIn = view->image();

        process.context().setReachable(!c.offline);
        window->addSubview(view);
        process.runUntilIdle();
        const size_t asked = fake.requests().size();
        if (c.offline)
            fake.failLatest(net::UrlError::NotConnectedToInternet);
        else
            fake.respondLatest(500, "");
        process.runUntilIdle();
        EXPECT_EQ(view->image(), standIn);
        process.advance(10 * WebImage::kNetworkCheckSeconds);
        EXPECT_EQ(fake.requests().size(), asked) << "not asked again while nothing changed";

        process.context().setReachable(true);
        process.advance(WebImage::kNetworkCheckSeconds);
        process.runUntilIdle();
        if (!c.offline) {
            EXPECT_EQ(fake.requests().size(), asked);
        } else {
            ASSERT_EQ(fake.requests().size(), asked + 1) << "asked again with the network back";
            EXPECT_EQ(fake.last().url, url);
            fake.respondLatest(200, pngOf(Color::blueColor(), 100));
            process.runUntilIdle();
            ASSERT_TRUE(view->image());
            EXPECT_EQ(view->image()->pixelAt(0, 0), (Rgba { 0, 0, 255, 255 }));
            process.advance(10 * WebImage::kNetworkCheckSeconds);
            EXPECT_EQ(fake.requests().size(), asked + 1) << "asked once";
        }
        view->removeFromSuperview();
    }
    process.context().setReachable(std::nullopt);
}

TEST_F(WebImageTest, PlaceholderStaysWhenTheDownloadFails)
{
    auto view = std::make_shared<ImageView>(Rect(0, 0, 50, 50));
    auto placeholder = Image::filled(Color::grayColor(), { 5, 5 });
    std::optional<std::shared_ptr<Image>> result;
    WebImage::setImageWithURL(view, address, placeholder, record(result));
    process.runUntilIdle();
    fake.respond(500, "");
    process.runUntilIdle();
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_EQ(view->image(), placeholder);
}

TEST_F(WebImageTest, NewLoadForTheSameViewCancelsTheOlderOne)
{
    auto view = std::make_shared<ImageView>(Rect(0, 0, 50, 50));
    std::optional<std::shared_ptr<Image>> older;
    std::optional<std::shared_ptr<Image>> newer;
    // A load attached to the view without showing anything is replaced like any other.
    WebImage::loadForView(view, "http://127.0.0.1/old.png", record(older));
    process.runUntilIdle();
    WebImage::setImageWithURL(view, "http://127.0.0.1/new.png", nullptr, record(newer));
    process.runUntilIdle();
    ASSERT_EQ(fake.requests().size(), 2u);
    EXPECT_TRUE(fake.requests()[0].cancelled);

    fake.respondLatest(200, pngOf(Color::blueColor(), 4));
    process.runUntilIdle();
    EXPECT_FALSE(older);
    ASSERT_TRUE(newer && *newer);
    EXPECT_EQ(view->image(), *newer);

    // A load replaced before its first turn never reaches the network.
    WebImage::setImageWithURL(view, "http://127.0.0.1/a.png", nullptr, record(older));
    WebImage::setImageWithURL(view, "http://127.0.0.1/b.png");
    process.runUntilIdle();
    ASSERT_EQ(fake.requests().size(), 3u);
    EXPECT_EQ(fake.last().url, "http://127.0.0.1/b.png");
}

TEST_F(WebImageTest, ViewGoneBeforeTheAnswerGetsNothing)
{
    auto view = std::make_shared<ImageView>(Rect(0, 0, 50, 50));
    bool called = false;
    WebImage::setImageWithURL(view, address, nullptr, [&](std::shared_ptr<Image>) { called = true; });
    process.runUntilIdle();
    view.reset();
    fake.respond(200, pngOf(Color::redColor(), 2));
    process.runUntilIdle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(ImageCache::shared().diskImageExists(address)); // the picture is kept all the same
}

TEST(WebImageOverHttp, DownloadsFromAServerOnceAndThenServesFromTheCache)
{
    testsupport::TestProcess process({ .reachable = true }); // on the real transport: no fake is installed
    std::atomic<int> hits { 0 };
    std::string jpeg = Image::filled(Color::blueColor(), { 12, 9 })->jpegData(0.7);
    testsupport::LoopbackServer server;
    server.server().Get("/pic.jpg", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content(jpeg, "image/jpeg");
    });
    server.start();

    auto view = std::make_shared<ImageView>(Rect(0, 0, 12, 9));
    std::optional<std::shared_ptr<Image>> first;
    WebImage::setImageWithURL(view, server.url("/pic.jpg"), nullptr, [&](std::shared_ptr<Image> image) { first = image; });
    ASSERT_TRUE(process.loop().runUntil([&] { return first.has_value(); }, 20));
    ASSERT_TRUE(*first);
    EXPECT_EQ((*first)->size(), (Size { 12, 9 }));
    EXPECT_EQ(view->image(), *first);

    ImageCache::shared().clearMemory();
    std::optional<std::shared_ptr<Image>> second;
    WebImage::load(server.url("/pic.jpg"), [&](std::shared_ptr<Image> image) { second = image; });
    ASSERT_TRUE(process.loop().runUntil([&] { return second.has_value(); }, 20));
    EXPECT_TRUE(*second);
    EXPECT_EQ(hits.load(), 1);
}
