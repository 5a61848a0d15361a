#include "LaunchFixture.h"

#include "Model/Request/ApiConfig.h"
#include "support/TestData.h"

#include <string>
#include <vector>

namespace {

using ApplicationMainLaunch = LaunchFixture;

}

TEST_F(ApplicationMainLaunch, WiresTheVipChannelReloadToTheShellsSynchronisation)
{
    launch();
    std::vector<std::string> reloads;
    auto& controller = LoginedController::shareInstance();
    controller.setHomeChannelsReload([&] { reloads.push_back("home"); });
    const size_t before = transport->requests().size();

    controller.reloadTopForumsDataAfterVipLoginedOrLogOuted();
    ASSERT_EQ(transport->requests().size(), before + 1);
    EXPECT_EQ(transport->last().url, ApiConfig::apiUrl("news.php?m=class"));
    EXPECT_TRUE(reloads.empty()) << "the home screen re-reads only once the channels are stored";

    transport->respondLatest(200, testsupport::fixtureText("channels", "class_full.json"));
    runUntilIdle();
    EXPECT_EQ(reloads, std::vector<std::string> { "home" });
    EXPECT_EQ(DataBaseOperations::shareInst().getNewsCatogoryAction(1).size(), 3u);

    // A reply that stores no channels leaves the home screen alone.
    controller.reloadTopForumsDataAfterVipLoginedOrLogOuted();
    transport->respondLatest(200, testsupport::fixtureText("channels", "class_no_variable.json"));
    runUntilIdle();
    EXPECT_EQ(reloads.size(), 1u);
}
