// The program's article-tools walk in-process against the demo server: the bar, a favourite, a
// share whose reward reaches the server, the video inline and full screen, and a body picture in
// the gallery and back.

#include "DemoWalk.h"

#include "Model/Entity/MyCollectUnit.h"

using ToolsWalk = DemoWalk;

TEST_F(ToolsWalk, AddsAFavouriteSharesWithARewardPlaysTheVideoAndOpensAPicture)
{
    auto run = walk("tools");
    const auto& steps = run.steps;
    ASSERT_TRUE(run.passed) << testing::PrintToString(run.shown);
    ASSERT_EQ(steps.size(), 12u);

    // The tap on the favourite asked for the login first, and the favourite followed it.
    EXPECT_EQ(steps[5].facts.flags, (std::map<std::string, bool> { { "kept before", false }, { "logged in before", false } }))
        << steps[5].shown;
    const auto favourites = MyCollectUnit::getAllCollect();
    ASSERT_FALSE(favourites.empty());
    EXPECT_NE(favourites[0]->collectUrl.find("m=detail&id=1032"), std::string::npos);

    const auto rewards = server->shareRewards();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].shareType, "weixisession");
    EXPECT_EQ(rewards[0].func, "news");
    EXPECT_EQ(steps[11].facts.flags, (std::map<std::string, bool> { { "back on the article", true }, { "drag-back", true } }))
        << steps[11].shown;
}
