// The program's article-tools walk in-process against the demo server: the bar, a favourite, a
// share whose reward reaches the server, the video inline and full screen, and a body picture in
// the gallery and back.

#include "app/Walk.h"
#include "demo-server/DemoServer.h"

#include "Model/Entity/MyCollectUnit.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(ToolsWalk, AddsAFavouriteSharesWithARewardPlaysTheVideoAndOpensAPicture)
{
    testsupport::TestProcess process { testsupport::TestProcess::RealTime {} };
    auto server = std::make_unique<demo::DemoServer>(demo::DemoServer::Options {});
    ASSERT_TRUE(server->start()) << server->errorText();
    process.setServer(server->baseUrl());

    std::vector<Walk::Step> steps;
    {
        Walk walk({ .screens = process.home() / "screens", .report = [&](const Walk::Step& step) { steps.push_back(step); } });
        std::vector<std::string> shown;
        const bool passed = walk.run("tools");
        for (const auto& step : steps)
            shown.push_back(step.name + ": " + step.shown);
        ASSERT_TRUE(passed) << testing::PrintToString(shown);
        ASSERT_EQ(steps.size(), 11u);

        const auto favourites = MyCollectUnit::getAllCollect();
        ASSERT_FALSE(favourites.empty());
        EXPECT_NE(favourites[0]->collectUrl.find("m=detail&id=1032"), std::string::npos);

        const auto rewards = server->shareRewards();
        ASSERT_EQ(rewards.size(), 1u);
        EXPECT_EQ(rewards[0].shareType, "weixisession");
        EXPECT_EQ(rewards[0].func, "news");
        EXPECT_TRUE(steps[10].shown.starts_with("back on the article, drag-back on")) << steps[10].shown;
        (void)walk.end();
    }
    process.end();
    server.reset();
}
