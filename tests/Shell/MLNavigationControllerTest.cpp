/*
 * Exercises a navigation controller whose top screen can be dragged to the right to go back. Two
 * plain tests check the pure decisions, what a release does and how a drag distance becomes
 * position, scale and darkness. The fixtures then run whole gestures: TouchDriver moves a finger,
 * the controller shows a picture of the screen beneath behind its own view, the release starts a
 * slide, and `process.advance` lets the slide finish before the stack is read. Several tests
 * follow the ownership of that picture, since its pixels are reused only while nobody else holds
 * them.
 */
#include "CentreFixture.h"

#include "Account/AddInfoViewController.h"
#include "News/Detail/ArticleFont.h"
#include "News/Detail/NewsDetailViewController.h"
#include "Views/PlayerSlider.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PushTransition.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebImage.h"
#include "support/FakeTransport.h"
#include "support/TouchDriver.h"

#include <cmath>
#include <functional>

using Release = MLNavigationController::Release;

namespace {

// Pure colours make a single pixel tell which screen was drawn; the home screen is red.
const ui::Color kBlue = ui::Color::fromRGB255(0, 0, 255);
const ui::Color kGreen = ui::Color::fromRGB255(0, 255, 0);

// The article screen, counting what the drag-back tells it.
class CountingArticle : public NewsDetailViewController {
public:
    // Both overrides only count and do not call the base class, so the article's own reaction to a
    // pan stays out of the test.
    int panEnds = 0;
    int passes = 0;
    void mlnavigationPanEnded(ui::PanGestureRecognizer&) override { ++panEnds; }
    void passPanRecognier(ui::PanGestureRecognizer&) override { ++passes; }
};

// A notification as the drag-back posted it.
struct Posted {
    std::string name;
    // Compared by address and never dereferenced, so it may outlive the object it points to.
    const void* object;
    bool operator==(const Posted&) const = default;
};

class Screenshots : public CentreFixture { };

class DragBack : public CentreFixture {
protected:
    DragBack()
    {
        // The reader has seen the article's pinch guide, which would otherwise cover the window.
        base::UserDefaults::standard().set(ArticleFont::kGuideShownKey, "1");
        // All four names append to one vector, so the tests can check the order of notifications
        // as well as their number.
        for (const char* name : { MLNavigationController::kEditeGesturePassNotification, MLNavigationController::kEditeOverNotification,
                 MLNavigationController::kEndSearchEditNotification, MLNavigationController::kViewWillBeClosedNotification }) {
            base::NotificationCenter::defaultCenter().addObserver(listener, name, nullptr,
                [this](const base::Notification& n) { posted.push_back({ n.name, n.object.get() }); });
        }
    }

    // A pan that begins at x 110 (the pan recognises 10 pt from touch-down) and moves to 110 + d.
    void drag(double d, double y = 300, bool lift = true)
    {
        // The first 10 pt are used up by recognition, so `d` is the distance the drag-back sees: a
        // `d` of 51 ends at x 161. With `lift` false the finger stays down and the caller has to
        // end the pan.
        touch.panBegin({ 100, y });
        touch.panMove({ 110, y });
        touch.panMove({ 110 + d, y });
        if (lift)
            touch.panEnd();
    }

    // During a slide this already gives the end position, 0 or 320, since the frame is set when
    // the animation starts; `isMoving` and the stack tell whether the slide is over.
    double viewX() const { return navigation->view()->frame().minX(); }

    testsupport::TouchDriver touch { window };
    std::shared_ptr<int> listener = std::make_shared<int>(0);
    std::vector<Posted> posted;
};

const void* const kNone = nullptr;

}

TEST(MLNavigationDecisions, ReleaseClosesBeyondFiftyPointsAndRestoresUpToThem)
{
    // The limit belongs to Restore: exactly 50 goes back in place, 50.01 closes. At 0 or less the
    // screen never left its place, so there is nothing to slide and the answer is Stay.
    const struct {
        double d;
        Release release;
    } cases[] = {
        { 51, Release::Close }, { 50.01, Release::Close }, { 320, Release::Close }, { 50, Release::Restore },
        { 0.5, Release::Restore }, { 0, Release::Stay }, { -49, Release::Stay }, { -50, Release::Stay }, { -200, Release::Stay },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MLNavigationController::releaseFor(c.d), c.release) << c.d;
}

TEST(MLNavigationDecisions, TheDragIsClampedAndScalesAndDarkensInSinglePrecision)
{
    // x is clamped to 0..320, then scale is 0.95 + x / 6400 and mask alpha 0.4 - x / 800. For x =
    // 160 that gives 0.975 and 0.2; at 320 the screen beneath has full size and no darkening, so
    // the closing slide ends without a jump. For 900 the result is that of 320.
    const struct {
        float x;
        float left;
        float scale;
        float alpha;
    } cases[] = {
        { -30, 0, 0.95f, 0.4f },
        { 0, 0, 0.95f, 0.4f },
        { 100, 100, 0.95f + 100.0f / 6400.0f, 0.4f - 100.0f / 800.0f },
        { 160, 160, 0.95f + 160.0f / 6400.0f, 0.2f },
        { 333.3f, 320, 1.0f, 0.4f - 320.0f / 800.0f },
        { 320, 320, 1.0f, 0.0f },
        { 900, 320, 1.0f, 0.0f },
    };
    for (const auto& c : cases) {
        const auto look = MLNavigationController::dragLook(c.x);
        EXPECT_EQ(look.x, c.left) << c.x;
        EXPECT_EQ(look.scale, c.scale) << c.x; // exactly the float results
        EXPECT_EQ(look.maskAlpha, c.alpha) << c.x;
    }
    // In double precision 0.4 - 100/800 is another number than the float one.
    EXPECT_NE(double(MLNavigationController::dragLook(100).maskAlpha), 0.4 - 100.0 / 800.0);
}

TEST_F(Screenshots, TheScreenshotListFollowsTheStack)
{
    using Op = std::function<void()>;
    auto addInfo = std::make_shared<AddInfoViewController>();
    // The list normally holds one entry less than the stack. Pushing the profile completion adds
    // none, whichever instance it is, so the list then lags by two until that screen is popped,
    // and popping it removes none. An index of -1 leaves the list as it was: the stack drops to 1
    // while two entries remain, and the following popToRoot clears them.
    const struct {
        const char* what;
        Op op;
        size_t stack;
        size_t pictures;
    } steps[] = {
        { "push B", [&] { push(); }, 2, 1 },
        { "push C animated", [&] { navigation->pushViewController(std::make_shared<ColourScreen>(), true); }, 3, 2 },
        { "push D", [&] { push(); }, 4, 3 },
        { "popTo index 1", [&] { navigation->popToViewController_animated_index(navigation->viewControllers()[1], true, 1); }, 2, 1 },
        { "push C, D", [&] { push(); push(); }, 4, 3 },
        { "popToRoot", [&] { navigation->popToRootViewControllerAnimatedAction(false); }, 1, 0 },
        { "push B, C", [&] { push(); push(); }, 3, 2 },
        { "popTo root, index -1", [&] { navigation->popToViewController_animated_index(home, false, -1); }, 1, 2 },
        { "popToRoot", [&] { navigation->popToRootViewControllerAnimated(false); }, 1, 0 },
        { "push B", [&] { push(); }, 2, 1 },
        { "push profile completion", [&] { navigation->pushViewController(addInfo, true); }, 3, 1 },
        { "push C above it", [&] { push(); }, 4, 2 },
        { "pop C", [&] { navigation->popViewControllerAnimated(true); }, 3, 1 },
        { "pop profile completion", [&] { navigation->popViewControllerAnimated(false); }, 2, 1 },
        { "push the profile completion's twin", [&] { navigation->pushViewController(std::make_shared<AddInfoViewController>(), false); }, 3, 1 },
        { "platform popTo B", [&] { navigation->popToViewController(navigation->viewControllers()[1], false); }, 2, 1 },
        { "pop B", [&] { navigation->popViewControllerAnimated(false); }, 1, 0 },
        { "pop the root", [&] { navigation->popViewControllerAnimated(false); }, 1, 0 },
        { "push the root again", [&] { navigation->pushViewController(home, false); }, 1, 0 },
    };
    // The steps share one controller, each starting from the stack the one before left, so
    // inserting or moving a step changes the counts after it.
    for (const auto& step : steps) {
        step.op();
        process.advance(1);
        EXPECT_EQ(navigation->viewControllers().size(), step.stack) << step.what;
        EXPECT_EQ(navigation->screenShotsList.size(), step.pictures) << step.what;
    }
}

TEST_F(Screenshots, APushKeepsNoPictureAndTheDragBackDrawsTheScreenBeneathAtTheScreensSize)
{
    auto blue = push(kBlue);
    navigation->pushViewController(std::make_shared<ColourScreen>(), true);
    process.advance(1);
    ASSERT_EQ(navigation->screenShotsList.size(), 2u);
    // The entries are weak references to the screens beneath, bottom first, not images; a picture
    // is drawn when it is needed.
    EXPECT_EQ(navigation->screenShotsList[0].lock(), home);
    EXPECT_EQ(navigation->screenShotsList[1].lock(), blue);
    EXPECT_EQ(navigation->lastPictureSeconds(), 0) << "no push draws a picture";

    // The app's tab container gives its views 1,024 pt; the picture covers what the screen shows.
    ui::Rect tall = navigation->view()->frame();
    tall.size.height = 1024;
    navigation->view()->setFrame(tall);
    const struct {
        const char* what;
        std::function<void()> op;
        ui::Rgba colour;
    } cases[] = {
        { "over the second screen", [] {}, { 0, 0, 255, 255 } },
        { "after a pop", [&] { navigation->popViewControllerAnimated(false); }, { 255, 0, 0, 255 } },
    };
    // The second case pops the top screen, so the picture moves from the blue screen to the red
    // home. At scale 2, pixel (320, 600) is point (160, 300), and the size stays 320 x 568 despite
    // the 1,024 pt view.
    for (const auto& c : cases) {
        c.op();
        auto picture = navigation->pictureOfScreenBeneath();
        ASSERT_TRUE(picture) << c.what;
        EXPECT_EQ(picture->size(), ui::Size(320, 568)) << c.what;
        EXPECT_EQ(picture->scale(), 2.0) << c.what;
        EXPECT_EQ(picture->pixelAt(320, 600), c.colour) << c.what;
    }
    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(navigation->pictureOfScreenBeneath(), nullptr) << "nothing beneath the root";
}

TEST_F(DragBack, EachDragBackDrawsInTheLastPictureOnceNoOneShowsItAndAPictureShownNeverChanges)
{
    push(kBlue);
    drag(30, 300, false);
    // Held weakly, because a strong reference here would count as someone still holding the
    // picture, and the next drag would then draw in another one.
    std::weak_ptr<ui::Image> first = navigation->lastScreenShotView()->image();
    touch.panEnd();
    process.advance(1);
    ASSERT_EQ(navigation->lastScreenShotView(), nullptr);
    drag(30, 300, false);
    EXPECT_EQ(navigation->lastScreenShotView()->image(), first.lock()) << "drawn again in the same picture";

    // Under a drag the picture shown is whole: another is drawn when asked for meanwhile, and a
    // picture someone holds is never drawn in again.
    const auto shown = navigation->lastScreenShotView()->image();
    home->view()->setBackgroundColor(kGreen);
    auto meanwhile = navigation->pictureOfScreenBeneath();
    ASSERT_TRUE(meanwhile);
    EXPECT_NE(meanwhile, shown);
    EXPECT_EQ(meanwhile->pixelAt(200, 600), (ui::Rgba { 0, 255, 0, 255 }));
    touch.panEnd();
    process.advance(1);
    drag(30, 300, false);
    auto next = navigation->lastScreenShotView()->image();
    // `shown` and `meanwhile` are both still held by the test, so neither may be drawn in again
    // and a third picture is needed.
    EXPECT_NE(next, shown);
    EXPECT_NE(next, meanwhile);
    EXPECT_EQ(next->pixelAt(200, 600), (ui::Rgba { 0, 255, 0, 255 }));
    EXPECT_EQ(shown->pixelAt(200, 600), (ui::Rgba { 255, 0, 0, 255 }));
    touch.panEnd();
    process.advance(1);
}

// A push slides away a picture of the screen it covers: drawn in the drag-back's kept pixels when
// no one shows them, else in new ones, leaving a picture someone holds as it was.
TEST_F(DragBack, APushSlidesAwayAPictureDrawnInTheKeptPixelsOnlyWhenNoOneShowsThem)
{
    push(kBlue);
    // 30 pt restores the screen, so the stack keeps both screens while a picture of the one
    // beneath has been drawn and its pixels kept.
    drag(30);
    process.advance(1);
    auto kept = navigation->pictureOfScreenBeneath();
    ASSERT_TRUE(kept);
    const ui::Rgba beneath = kept->pixelAt(200, 600);
    const ui::Rgba blue { 0, 0, 255, 255 };
    ASSERT_NE(beneath, blue);

    auto held = navigation->pictureOfView();
    ASSERT_TRUE(held);
    EXPECT_NE(held, kept);
    EXPECT_EQ(held->pixelAt(200, 600), blue);
    EXPECT_EQ(kept->pixelAt(200, 600), beneath) << "a picture someone holds never changes";
    held.reset();

    // Trades the strong reference for a weak one. With `kept` alive, the push below would have to
    // draw in new pixels and the comparison would fail.
    std::weak_ptr<ui::Image> keptPixels = kept;
    kept.reset();
    ui::PushTransition::push(*navigation, std::make_shared<ColourScreen>());
    // The transition puts its overlay on top of the navigation view, and the overlay's first child
    // is the image view that slides away.
    const auto overlay = navigation->view()->subviews().back();
    ASSERT_FALSE(overlay->subviews().empty());
    const auto slid = std::dynamic_pointer_cast<ui::ImageView>(overlay->subviews().front());
    ASSERT_TRUE(slid);
    EXPECT_EQ(slid->image(), keptPixels.lock()) << "drawn in the kept pixels";
    EXPECT_EQ(slid->image()->pixelAt(200, 600), blue);
    process.advance(1);
    EXPECT_FALSE(keptPixels.expired()) << "still kept for the next drag-back";
}

// The last picture's pixels stay while a screen is beneath the top one, and go a while after the
// stack came back to its root.
TEST_F(DragBack, TheLastPictureIsKeptWhileAScreenIsBeneathAndGoesAWhileAfterTheStackIsBackAtItsRoot)
{
    push(kBlue);
    push();
    drag(30, 300, false);
    std::weak_ptr<ui::Image> kept = navigation->lastScreenShotView()->image();
    touch.panEnd();
    // One second for the slide back, then twice the keeping time, enough for a wrongly started
    // release to show.
    process.advance(1 + 2 * MLNavigationController::kKeepPictureSeconds);
    EXPECT_FALSE(kept.expired()) << "two screens beneath";
    navigation->popViewControllerAnimated(false);
    process.advance(2 * MLNavigationController::kKeepPictureSeconds);
    EXPECT_FALSE(kept.expired()) << "one screen beneath";
    // The keeping time starts when the slide ends and the stack is back at its root: one second
    // before its end the pixels are still there, at its end they are gone.
    drag(51);
    process.advance(MLNavigationController::kSlideDuration);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    process.advance(MLNavigationController::kKeepPictureSeconds - 1);
    EXPECT_FALSE(kept.expired());
    process.advance(1);
    EXPECT_TRUE(kept.expired()) << "back at the root";
}

// A memory warning let the pictures of the screen beneath go: the drag-back does not wait for
// them to be decoded. Its picture shows their stand-ins at first, and is drawn again, in a new
// picture, when they are back.
TEST_F(DragBack, PicturesTheScreenBeneathGaveBackAreDecodedAsideAndTheDragBacksPictureIsDrawnAgainWithThem)
{
    auto& fake = process.transport();
    const std::string url = "http://127.0.0.1/pics/beneath.png";
    auto photo = std::make_shared<ui::ImageView>(ui::Rect(20, 200, 100, 100));
    // Covers points 20..120 by 200..300 of the home screen. In a picture at scale 2, pixel (140,
    // 500) is its centre, point (70, 250), and pixel (400, 1000) lies outside it on the red
    // background.
    home->view()->addSubview(photo);
    ui::WebImage::setImageWithURL(photo, url, ui::Image::filled(ui::Color::grayColor(), { 5, 5 }));
    process.runUntilIdle();
    ASSERT_TRUE(fake.respondLatest(200, ui::Image::filled(kGreen, { 50, 50 })->pngData()));
    process.runUntilIdle();
    const auto picture = photo->image();
    push(kBlue);
    ui::WebImage::givePicturesBack();
    ui::ImageCache::shared().clearMemory();
    const auto standIn = photo->image();
    ASSERT_NE(standIn, picture);
    const auto isGreen = [](ui::Rgba p) { return p.g > 200 && p.r < 60 && p.b < 60; };

    // The drag-back's start, as a pan's first event makes it (the touches here would turn the
    // main loop before the picture could be looked at).
    navigation->prepareToAnimated();
    const auto first = navigation->lastScreenShotView()->image();
    EXPECT_EQ(photo->image(), standIn) << "not decoded while the drag-back starts";
    EXPECT_FALSE(isGreen(first->pixelAt(140, 500)));
    process.runUntilIdle();
    ASSERT_NE(photo->image(), standIn);
    const auto again = navigation->lastScreenShotView()->image();
    EXPECT_NE(again, first);
    EXPECT_TRUE(isGreen(again->pixelAt(140, 500)));
    EXPECT_EQ(again->pixelAt(400, 1000), (ui::Rgba { 255, 0, 0, 255 }));
    EXPECT_FALSE(isGreen(first->pixelAt(140, 500))) << "the picture shown before stays whole";
    EXPECT_EQ(fake.requests().size(), 1u) << "from the disk store";
    // No pan was started, so no release will take the backdrop down; this does it by hand.
    navigation->removeBkView();
}

// After a memory warning the pictures the screen beneath gave back stay given back until it is
// shown: the turns after the warning draw nothing that is not shown.
TEST_F(DragBack, AfterAMemoryWarningThePicturesTheScreenBeneathGaveBackStayGivenBackUntilItIsShown)
{
    auto& fake = process.transport();
    auto photo = std::make_shared<ui::ImageView>(ui::Rect(20, 200, 100, 100));
    home->view()->addSubview(photo);
    ui::WebImage::setImageWithURL(photo, "http://127.0.0.1/pics/kept.png", ui::Image::filled(ui::Color::grayColor(), { 5, 5 }));
    process.runUntilIdle();
    ASSERT_TRUE(fake.respondLatest(200, ui::Image::filled(kGreen, { 50, 50 })->pngData()));
    process.runUntilIdle();
    const auto picture = photo->image();
    push(kBlue);

    ui::Application::shared().didReceiveMemoryWarning();
    const auto standIn = photo->image();
    ASSERT_NE(standIn, picture);
    // A picture loaded again in these turns would take back the memory the warning freed, though
    // its screen is covered.
    process.runUntilIdle();
    EXPECT_EQ(photo->image(), standIn);
    navigation->popViewControllerAnimated(false);
    process.runUntilIdle();
    ASSERT_NE(photo->image(), standIn) << "back with its screen";
    EXPECT_EQ(photo->image()->pixelAt(0, 0), (ui::Rgba { 0, 255, 0, 255 }));
    EXPECT_EQ(fake.requests().size(), 1u);
}

TEST_F(DragBack, AReleaseFiftyPointsRightRestoresAndFiftyOneCloses)
{
    auto second = push(kBlue);
    drag(50);
    EXPECT_EQ(viewX(), 0); // sliding back
    EXPECT_TRUE(navigation->isMoving);
    process.advance(MLNavigationController::kSlideDuration);
    EXPECT_FALSE(navigation->isMoving);
    EXPECT_EQ(navigation->backgroundView, nullptr);
    EXPECT_EQ(navigation->topViewController(), second);
    EXPECT_EQ(posted, (std::vector<Posted> { { "EndSearchEditNoti", kNone } }));
    const auto* slide = animations->lastChange(navigation->view().get(), "frame");
    ASSERT_NE(slide, nullptr);
    EXPECT_DOUBLE_EQ(slide->duration, 0.3);

    posted.clear();
    drag(51);
    // The closing is announced at the release, while the screen is still sliding and still on top
    // of the stack; the pop follows when the slide ends and posts nothing more.
    EXPECT_EQ(posted, (std::vector<Posted> { { "EndSearchEditNoti", kNone }, { "ViewWillBeClosedNoti", kNone } }));
    EXPECT_EQ(viewX(), 320); // sliding out
    EXPECT_EQ(navigation->topViewController(), second);
    process.advance(MLNavigationController::kSlideDuration);
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_TRUE(navigation->screenShotsList.empty());
    EXPECT_EQ(viewX(), 0);
    EXPECT_FALSE(navigation->isMoving);
    EXPECT_EQ(navigation->backgroundView, nullptr);
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(DragBack, TheScreenFollowsTheFingerWithinZeroAndThreeHundredTwenty)
{
    push(kBlue);
    const struct {
        double d;
        float x;
    } cases[] = { { 160, 160 }, { 100, 100 }, { 400, 320 }, { -30, 0 }, { 12.5, 12.5 } };
    // All cases run in one pan. Each move is absolute, measured from x 110, so no case depends on
    // the one before, but the last must stay at 50 or less for the release to restore the screen.
    touch.panBegin({ 100, 300 });
    touch.panMove({ 110, 300 });
    for (const auto& c : cases) {
        touch.panMove({ 110 + c.d, 300 });
        const auto look = MLNavigationController::dragLook(c.x);
        EXPECT_EQ(viewX(), c.x) << c.d;
        EXPECT_EQ(navigation->lastScreenShotView()->transform(), ui::AffineTransform::makeScale(look.scale, look.scale)) << c.d;
        EXPECT_EQ(navigation->blackMask()->alpha(), double(look.maskAlpha)) << c.d;
    }
    touch.panEnd();
    process.advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(DragBack, HalfwayTheBackdropShowsTheScreenBeneathShrunkAndDarkened)
{
    push(kBlue);
    drag(160, 300, false);
    ASSERT_EQ(navigation->backgroundView->superview(), navigation->view()->superview());
    // The picture was drawn as the drag began, of the screen beneath.
    auto shown = std::dynamic_pointer_cast<ui::Snapshot>(navigation->lastScreenShotView()->image());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isOf(home->view().get()));
    EXPECT_GT(navigation->lastPictureSeconds(), 0);
    auto picture = ui::Renderer::snapshot(*window);
    // Mask alpha 0.2 over the red home screen, scaled by 0.975 around its centre: a 4-pt black
    // margin at the left.
    EXPECT_EQ(picture->pixelAt(2, 300), (ui::Rgba { 0, 0, 0, 255 }));
    // The dragged view begins at x 160, so x 80 shows the screen beneath and x 240 the blue one.
    // Black at alpha 0.2 over red leaves 255 x 0.8 = 204.
    const auto beneath = picture->pixelAt(80, 300);
    EXPECT_NEAR(beneath.r, 204, 1);
    EXPECT_EQ(beneath.g, 0);
    EXPECT_EQ(beneath.b, 0);
    EXPECT_EQ(picture->pixelAt(240, 300), (ui::Rgba { 0, 0, 255, 255 }));
    touch.panEnd();
    process.advance(1);
    EXPECT_EQ(navigation->lastScreenShotView(), nullptr) << "the picture goes with the drag-back";
}

TEST_F(DragBack, NothingDragsWithOnlyTheRootOrWithDragBackSwitchedOff)
{
    const struct {
        const char* what;
        bool pushSecond;
    } cases[] = { { "only the root", false }, { "canDragBack NO", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.pushSecond) {
            push();
            navigation->canDragBack = false;
        } else {
            navigation->addNavPanGesture(); // the home screen has none; give it one
            drawer->setOpenDrawerGestureModeMask(0); // and let no drawer take the pan
        }
        const size_t stack = navigation->viewControllers().size();
        // Puts up a view that the next pan has to remove even when it may not drag anything.
        navigation->setBlackGroundViewAction(true);
        ASSERT_NE(navigation->blackgroundView()->superview(), nullptr);
        drag(200);
        process.advance(1);
        EXPECT_EQ(navigation->blackgroundView()->superview(), nullptr); // every pan event takes it away
        EXPECT_EQ(viewX(), 0);
        EXPECT_EQ(navigation->backgroundView, nullptr);
        EXPECT_EQ(navigation->viewControllers().size(), stack);
        EXPECT_TRUE(posted.empty());
    }
}

TEST_F(DragBack, ATouchOnTheSeekBarNeverDrags)
{
    auto second = push(kBlue);
    // Spans y 280 to 320: the default drag at y 300 begins on it, the later one at y 400 misses
    // it.
    auto slider = std::make_shared<PlayerSlider>(ui::Rect(0, 280, 320, 40));
    second->view()->addSubview(slider);
    drag(200);
    process.advance(1);
    EXPECT_EQ(navigation->topViewController(), second);
    EXPECT_TRUE(posted.empty());

    drag(200, 400); // off the seek bar
    process.advance(1);
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(DragBack, OnAnEditModeListALeftwardPanIsHandedOverAndARightwardOneDragsBack)
{
    auto list = push(kBlue);
    navigation->navigationInEdite = true; // as the list sets it on appearance
    // The first 10 pt decide the direction. This pan is recognised moving left, from 200 to 190,
    // so it is handed over as a whole, and going on to 250, right of where it began, does not turn
    // it into a drag-back.
    touch.panBegin({ 200, 300 });
    touch.panMove({ 190, 300 });
    touch.panMove({ 250, 300 });
    touch.panEnd();
    process.advance(1);
    EXPECT_EQ(posted, (std::vector<Posted> { { "EditeGesturePassNoti", navigation->recognizer.get() } }));
    EXPECT_EQ(viewX(), 0);
    // Remains set after the pan has ended and is cleared by the next rightward one, which also
    // posts EditeOverNoti before its usual notifications.
    EXPECT_TRUE(navigation->isLeftDrag);
    EXPECT_EQ(navigation->topViewController(), list);

    posted.clear();
    drag(100);
    EXPECT_EQ(posted,
        (std::vector<Posted> { { "EditeOverNoti", kNone }, { "EndSearchEditNoti", kNone }, { "ViewWillBeClosedNoti", kNone } }));
    EXPECT_FALSE(navigation->isLeftDrag);
    process.advance(MLNavigationController::kSlideDuration);
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(DragBack, ACancelledPanSlidesBackAndTheArticleHearsEveryEnd)
{
    auto article = std::make_shared<CountingArticle>();
    navigation->pushViewController(article, false);
    // The article's own pages would take the leftward pan; only the drag-back is driven here.
    article->scrlView->setScrollEnabled(false);
    drag(200, 300, false);
    EXPECT_EQ(viewX(), 200);
    // At 200 pt a release would close the screen; a cancelled pan slides it back instead, and the
    // article still hears its end once.
    navigation->recognizer->setEnabled(false); // cancels the pan
    EXPECT_EQ(article->panEnds, 1);
    EXPECT_EQ(viewX(), 0);
    process.advance(MLNavigationController::kSlideDuration);
    EXPECT_EQ(navigation->backgroundView, nullptr);
    EXPECT_FALSE(navigation->isMoving);
    EXPECT_EQ(navigation->topViewController(), article);
    // The finger lifts after the recogniser was switched off, so this adds no further end; the
    // count of 2 below belongs to the next drag.
    touch.panEnd();

    navigation->recognizer->setEnabled(true);
    drag(-20); // released left of its start: nothing moves, the article still hears it
    EXPECT_EQ(article->panEnds, 2);
    drag(30);
    EXPECT_EQ(article->panEnds, 3);
    navigation->tryPanToRightDrawer(*navigation->recognizer);
    EXPECT_EQ(article->passes, 1);
    process.advance(1);
    EXPECT_EQ(navigation->topViewController(), article);
}

TEST_F(DragBack, ASwipeFromAnArticlesCommentsBackToItsPageKeepsItAndAPullOnThatPageTakesItBack)
{
    auto article = std::make_shared<NewsDetailViewController>();
    navigation->pushViewController(article, false);
    article->scrlView->setScrollEnabled(true); // as once the article has shown
    auto& pages = *article->scrlView;
    // A leftward swipe turns to the comments; the drag-back, which has the pans that begin on the
    // article's page, leaves the screen where it is and is over.
    touch.pan({ 260, 300 }, { 40, 300 });
    EXPECT_EQ(pages.contentOffset().x, pages.bounds().width());
    EXPECT_EQ(viewX(), 0);
    EXPECT_FALSE(navigation->isMoving);
    posted.clear();
    // 200 pt rightwards on the comments: the pages come to rest on the article's as the finger
    // lifts, which is no drag-back.
    drag(200);
    EXPECT_EQ(pages.contentOffset().x, 0);
    EXPECT_EQ(viewX(), 0);
    process.advance(1);
    EXPECT_EQ(navigation->topViewController(), article);
    EXPECT_EQ(posted, (std::vector<Posted> {}));

    // The same pull on the article's page drags it back.
    drag(200);
    // The pages already rest at 0 and can go no further right, so the pull reaches the drag-back
    // this time, and 200 is beyond the 50 that close.
    EXPECT_EQ(viewX(), 320);
    process.advance(MLNavigationController::kSlideDuration);
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(DragBack, AScreensOwnPanHandedOverDragsTheScreenBack)
{
    auto second = push(kBlue);
    second->deallNavPanGestureAction(false); // the screen's own scroll view has the pans
    auto inner = std::make_shared<ui::PanGestureRecognizer>();
    // Taken when the pan begins and passed along with each later event as the start point of the
    // drag. The lambda holds it by reference, so it must outlive the drag below.
    ui::Point began;
    inner->addTarget(this, [&](ui::GestureRecognizer& r) {
        auto& pan = static_cast<ui::PanGestureRecognizer&>(r);
        if (pan.state() == ui::GestureRecognizerState::Began)
            began = pan.locationInView(nullptr);
        navigation->getDetailScrollGestureAction_startPoint(pan, began);
    });
    second->view()->addGestureRecognizer(inner);
    drag(120);
    EXPECT_EQ(viewX(), 320);
    process.advance(MLNavigationController::kSlideDuration);
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(DragBack, AFingerlessDragBackAndTheReplacementOfTheTopScreen)
{
    push();
    auto next = std::make_shared<ColourScreen>();
    navigation->removePusherWhenPushViewController_direction(next, true);
    // The replaced screen leaves the stack and the new one takes its place, so the list keeps its
    // single entry for home.
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>> { home, next }));
    EXPECT_EQ(navigation->screenShotsList.size(), 1u);
    const auto* move = animations->lastLayerAnimation(navigation->view().get(), "transition");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->type, "moveIn");
    EXPECT_EQ(move->subtype, "fromBottom");
    EXPECT_DOUBLE_EQ(move->duration, 0.5);

    navigation->popScaleTransitionAnimated();
    EXPECT_EQ(viewX(), 320);
    // This slide takes 0.5 s, longer than the 0.3 s after a release: at 0.49 s the screen is still
    // on the stack, and the last 0.01 s pops it.
    process.advance(0.49);
    EXPECT_EQ(navigation->topViewController(), next);
    process.advance(0.01);
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_EQ(viewX(), 0);
    EXPECT_EQ(navigation->backgroundView, nullptr);
    EXPECT_TRUE(navigation->screenShotsList.empty());
}

TEST_F(Screenshots, ReplacingTheTopScreenKeepsTheScreensBeneathAndTheirPictures)
{
    for (bool animated : { false, true }) {
        push();
        auto next = std::make_shared<ColourScreen>();
        navigation->removePusherWhenPushViewController_Animated(next, animated);
        process.advance(1);
        EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>> { home, next })) << animated;
        EXPECT_EQ(navigation->screenShotsList.size(), 1u) << animated;
        // Brings the stack back to the home screen, so the second round starts from the same
        // state.
        navigation->popToRootViewControllerAnimatedAction(false);
    }
}

TEST_F(DragBack, ADragBackWhosePanIsTakenAwayMidwaySlidesBack)
{
    // A screen takes the drag-back away while the finger drags (the article's panel showing the
    // previous article's title does): the pan ends without a word, and the screen goes back in place.
    auto second = push(kBlue);
    drag(200, 300, false);
    ASSERT_EQ(viewX(), 200);
    // The recogniser is removed while its pan is under way and no end or cancel event follows, so
    // the removal itself has to start the slide back. 200 pt would have closed the screen on a
    // release.
    navigation->removeNavPanGesture();
    EXPECT_EQ(viewX(), 0);
    process.advance(MLNavigationController::kSlideDuration);
    EXPECT_FALSE(navigation->isMoving);
    EXPECT_EQ(navigation->backgroundView, nullptr);
    EXPECT_EQ(navigation->topViewController(), second);

    // The late lift belongs to no recogniser any more and must not close the screen, although the
    // finger had gone past 50 pt.
    touch.panEnd();
    process.advance(1);
    EXPECT_EQ(viewX(), 0);
    EXPECT_EQ(navigation->topViewController(), second);
}
