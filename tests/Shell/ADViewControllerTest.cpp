/*
 * Checks the launch advertisement: the layout of its screen, the picture it fetches and the moment
 * it gives way to the drawer frame. The app is launched in a simulated process whose requests stay
 * pending until a test answers or fails them. The check request comes first, and its reply decides
 * whether a picture is requested at all and how long the hand-over waits. Time is moved by hand,
 * so the hand-over can be placed to a tenth of a second.
 */
#include "Shell/ADViewController.h"

#include "LaunchFixture.h"
#include "Shell/Base/AppState.h"
#include "Shell/App/MainStoryboard.h"
#include "Shell/Base/ParentController.h"
#include "platform/gfx/Image.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TabBarController.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

constexpr const char* kTwoFlashes = R"({"variable":{"update_class":1,"flash":[)"
                                    R"({"img":"http://img.test/flash/640x1136.jpg"},{"img":"http://img.test/flash/640x960.jpg"}]}})";
// One entry less than the reply above, which is enough for the app to show no advertisement.
constexpr const char* kOneFlash = R"({"variable":{"update_class":1,"flash":[{"img":"http://img.test/flash/640x1136.jpg"}]}})";

class LaunchAd : public LaunchFixture {
protected:
    // Runs before any test body, so the value is in the defaults, and synchronized, by the time a
    // test launches the app.
    LaunchAd()
    {
        defaults().set(AppDelegate::kUserHelpVersionKey, "1.0");
        EXPECT_TRUE(defaults().synchronize());
    }

    // Gives an index because the transport answers and fails requests by index. Requests already
    // answered are passed over, so the result can be used directly; nullopt means that none is
    // waiting.
    std::optional<size_t> requestTo(const std::string& part) const
    {
        const auto& sent = transport->requests();
        for (size_t i = 0; i < sent.size(); ++i) {
            if (sent[i].url.find(part) != std::string::npos && sent[i].isPending())
                return i;
        }
        return std::nullopt;
    }

    // The first test matters while no drawer exists: a null root would otherwise compare equal to
    // a null drawer.
    bool drawerFrameShown() const { return app->drawerController() && root() == app->drawerController(); }
};

TEST_F(LaunchAd, TheScreenKeepsTheAdvertisementAboveTheFixedBottomPicture)
{
    launch();
    ASSERT_EQ(root(), app->adviewcontroller());
    auto& screen = *app->adviewcontroller();
    // The two pictures share the window's height: 448 + 120 = 568.
    EXPECT_EQ(screen.adImgview()->frame(), (ui::Rect { 0, 0, 320, 448 }));
    EXPECT_EQ(screen.bottomImgview->frame(), (ui::Rect { 0, 448, 320, 120 }));
    EXPECT_TRUE(screen.bottomImgview->image());
    EXPECT_FALSE(screen.adImgview()->image());
}

TEST_F(LaunchAd, TheHandOverWaitsForAnAdvertisementThatArrivesInTime)
{
    struct Case {
        const char* what;
        double answerAt; // seconds after launch; negative: never
        const char* reply; // null: the check fails
        double handOverAt;
    };
    const Case cases[] = {
        { "an advertisement 1 s after launch", 1.0, kTwoFlashes, 4.0 },
        { "an advertisement 5 s after launch", 5.0, kTwoFlashes, 3.0 },
        { "one flash entry: no advertisement", 1.0, kOneFlash, 3.0 },
        { "a failed check", 1.0, nullptr, 3.0 },
        { "no answer", -1, nullptr, 3.0 },
    };
    double wallTime = kFirstWallTime;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a fresh launch, one day (86400 s) after the one before.
        relaunch(wallTime += 86400);
        ASSERT_EQ(root(), app->adviewcontroller());
        std::optional<double> handedOverAt;
        std::shared_ptr<ui::DrawerController> frame;
        // Watches 10 s, well past the latest hand-over at 4 s. The answer due at 5 s therefore
        // arrives when the frame is already up, and must not build it again.
        for (int tenth = 1; tenth <= 100; ++tenth) {
            advance(0.1);
            const double now = tenth / 10.0;
            // Tenths are not exact in binary, so the times are compared with a tolerance; the
            // steps are far enough apart for only one to match. The value −1 never matches.
            if (c.answerAt > 0 && std::abs(now - c.answerAt) < 1e-9) {
                auto check = requestTo("m=check");
                ASSERT_TRUE(check);
                if (c.reply)
                    transport->respondTo(*check, 200, c.reply);
                else
                    transport->failAt(*check, net::UrlError::TimedOut);
                runUntilIdle();
            }
            // Keeps only the first sighting and its frame, which is compared with the app's frame
            // after the full 10 s.
            if (!handedOverAt && drawerFrameShown()) {
                handedOverAt = now;
                frame = app->drawerController();
            }
        }
        ASSERT_TRUE(handedOverAt);
        EXPECT_NEAR(*handedOverAt, c.handOverAt, 1e-9);
        EXPECT_EQ(app->drawerController(), frame) << "the drawer frame is built once";
        EXPECT_FALSE(AppState::shared().adsShowing);
    }
}

TEST_F(LaunchAd, TheAdvertisementShowsThePictureTheCheckChoseForTheScreen)
{
    launch();
    auto check = requestTo("m=check");
    ASSERT_TRUE(check);
    transport->respondTo(*check, 200, kTwoFlashes);
    runUntilIdle();
    // Set by the reply to the check alone, before the picture has been loaded.
    EXPECT_TRUE(AppState::shared().adsShowing);

    // Of the two addresses the one of 1136 pixels is asked for: 568 points at two pixels each.
    auto picture = requestTo("640x1136.jpg");
    ASSERT_TRUE(picture) << "the picture for a 568-pt screen";
    // The body must be a real encoded picture, or there would be nothing to decode into the image
    // view.
    transport->respondTo(*picture, 200, ui::Image::filled(ui::Color::blackColor(), { 8, 8 })->pngData());
    runUntilIdle();
    EXPECT_TRUE(app->adviewcontroller()->adImgview()->image());
}

TEST_F(LaunchAd, TheHandOverShowsTheHomeScreensStatusStrip)
{
    // The version is changed before the process is started again, so the app launches under it.
    process.environment().systemVersion = "9.3"; // a system with the strip
    endProcess();
    startProcess(kFirstWallTime);
    launch();
    auto home = std::make_shared<ParentController>();
    // Replaces the centre scene after the launch but before the hand-over at 3 s asks for it, so
    // that the test holds the very home screen that gets shown.
    ui::ScreenRegistry::shared().registerScene(std::string(MainStoryboard::name), "sdtvc",
        [home]() -> std::shared_ptr<ui::ViewController> { return MainStoryboard::centreWithHome(home); });
    advance(3.0);
    ASSERT_TRUE(drawerFrameShown());
    ASSERT_TRUE(home->statusView);
    EXPECT_FALSE(home->statusView->isHidden());
}

}
