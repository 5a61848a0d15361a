// The program's favourites and inbox walks in-process against the demo server: a web page and an
// article kept (the article asking for the login first), the favourites list opened, swiped,
// deleted and cleared; the inbox fetched, a topic and an article message read, one message swiped
// away and every message read once the inbox is left by the drag-back.

#include "DemoWalk.h"

#include <filesystem>

using KeptWalk = DemoWalk;

TEST_F(KeptWalk, KeepsTwoPagesThenOpensSwipesDeletesAndClearsThem)
{
    auto run = walk("favourites");
    const auto& steps = run.steps;
    const auto& shown = run.shown;
    EXPECT_TRUE(run.passed) << testing::PrintToString(shown);
    ASSERT_EQ(steps.size(), 12u) << testing::PrintToString(shown);
    EXPECT_EQ(steps[6].facts.flags.at("logged in before"), false) << shown[6];
    EXPECT_EQ(steps[7].facts.counts.at("favourites"), 2) << shown[7];
    for (const auto& step : steps)
        EXPECT_TRUE(std::filesystem::exists(step.picture)) << step.name;
}

TEST_F(KeptWalk, ReadsTheInboxSwipesAMessageAwayAndLeavesByTheDragBack)
{
    auto run = walk("inbox");
    const auto& steps = run.steps;
    const auto& shown = run.shown;
    EXPECT_TRUE(run.passed) << testing::PrintToString(shown);
    ASSERT_EQ(steps.size(), 10u) << testing::PrintToString(shown);
    // The demo inbox: an article, a topic, a web page, another article, a notice and a third article.
    EXPECT_EQ(steps[5].facts.counts.at("messages"), 6) << shown[5];
    for (const auto& step : steps)
        EXPECT_TRUE(std::filesystem::exists(step.picture)) << step.name;
}
