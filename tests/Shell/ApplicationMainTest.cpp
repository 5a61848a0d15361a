/*
 * Checks that a channel reload asked of LoginedController sends one request, and that the home
 * screen in the drawer frame re-reads its local data once the reply's channels are stored. Each
 * test launches the app, leaves the guide for a frame whose home screen counts its reloads,
 * answers the request through the transport and runs the loop until idle before reading the count.
 */
#include "LaunchFixture.h"

#include "Model/Request/ApiConfig.h"
#include "Shell/GuideViewController.h"
#include "Shell/Base/HomeScreen.h"
#include "Shell/App/MainStoryboard.h"
#include "platform/ui/TabBarController.h"
#include "support/TestData.h"

#include <string>
#include <vector>

namespace {

using ApplicationMainLaunch = LaunchFixture;

// A home screen as the home's own scene puts it into the drawer frame.
class RecordingHome : public ui::ViewController, public HomeScreen {
public:
    int reloads = 0;
    void loadLocalData() override { ++reloads; }
};

}

// Leaves the guide for the drawer frame, whose home screen records its reloads.
static std::shared_ptr<RecordingHome> enterFrameWithRecordingHome(AppDelegate& app)
{
    // The scene is registered before the guide exits, so that the frame entered on exit is built
    // with this home screen. The lambda and the caller share one object, so the counter the app
    // raises is the one the test reads.
    auto home = std::make_shared<RecordingHome>();
    ui::ScreenRegistry::shared().registerScene(std::string(MainStoryboard::name), "sdtvc",
        [home] { return MainStoryboard::centreWithHome(home); });
    if (app.guideviewcontroller())
        app.guideviewcontroller()->exit();
    return home;
}

TEST_F(ApplicationMainLaunch, WiresTheVipChannelReloadToTheShellsSynchronisation)
{
    launch();
    auto home = enterFrameWithRecordingHome(*app);
    auto& controller = LoginedController::shareInstance();
    // Launching may send requests of its own, so the reload's request is counted from here.
    const size_t before = transport->requests().size();

    controller.reloadTopForumsDataAfterVipLoginedOrLogOuted();
    ASSERT_EQ(transport->requests().size(), before + 1);
    EXPECT_EQ(transport->last().url, ApiConfig::apiUrl("news.php?m=class"));
    EXPECT_EQ(home->reloads, 0) << "the home screen re-reads only once the channels are stored";

    transport->respondLatest(200, testsupport::fixtureText("channels", "class_full.json"));
    runUntilIdle();
    EXPECT_EQ(home->reloads, 1);
    EXPECT_EQ(DataBaseOperations::shareInst().getNewsCatogoryAction(1).size(), 3u);

    // A reply that stores no channels leaves the home screen alone.
    controller.reloadTopForumsDataAfterVipLoginedOrLogOuted();
    // The count stays at 1 from the first reload; a second re-read would make it 2.
    transport->respondLatest(200, testsupport::fixtureText("channels", "class_no_variable.json"));
    runUntilIdle();
    EXPECT_EQ(home->reloads, 1);
}

TEST_F(ApplicationMainLaunch, TheHomeScreenInTheFrameReReadsTheChannelsOnceAVipReloadStoredThem)
{
    launch();
    EXPECT_FALSE(app->homeScreen()) << "no frame yet";
    ASSERT_TRUE(app->guideviewcontroller());
    auto home = enterFrameWithRecordingHome(*app);
    // RecordingHome has two bases, so the pointer is converted to its HomeScreen part before the
    // two are compared.
    ASSERT_EQ(app->homeScreen(), std::static_pointer_cast<HomeScreen>(home));

    auto& controller = LoginedController::shareInstance();
    controller.reloadTopForumsDataAfterVipLoginedOrLogOuted();
    transport->respondLatest(200, testsupport::fixtureText("channels", "class_no_variable.json"));
    runUntilIdle();
    EXPECT_EQ(home->reloads, 0) << "nothing stored, nothing to re-read";

    controller.reloadTopForumsDataAfterVipLoginedOrLogOuted();
    transport->respondLatest(200, testsupport::fixtureText("channels", "class_full.json"));
    runUntilIdle();
    EXPECT_EQ(home->reloads, 1);
}
