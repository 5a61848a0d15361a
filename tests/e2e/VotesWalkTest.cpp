// The program's votes walk in-process against the demo server: a demo article's hot comments, the
// article liked through the login it asks for, a hot comment liked, and two polls voted in, the
// server counting the votes.

#include "DemoWalk.h"
#include "ExpectedFacts.h"

#include <filesystem>

using VotesWalk = DemoWalk;

TEST_F(VotesWalk, LikesTheArticleAndAHotCommentAndVotesInBothPolls)
{
    auto run = walk("votes");
    const auto& steps = run.steps;
    const auto& shown = run.shown;
    EXPECT_TRUE(run.passed) << testing::PrintToString(shown);
    ASSERT_EQ(steps.size(), 9u) << testing::PrintToString(shown);
    walkfacts::expect(steps, {
                                 { "hot comments", "hot comments", 2 },
                                 // The like asked for the login first.
                                 { "article liked", "logged in before", false },
                                 { "article liked", "liked", true },
                                 { "poll voted", "votes before", 412 },
                                 { "poll voted", "votes after", 413 },
                                 // The demo server counted both votes: 413 voters of the first poll, 961 of the second.
                                 { "pk voted", "server poll votes", 413 },
                                 { "pk voted", "server pk votes", 961 },
                             });
    EXPECT_TRUE(steps[6].facts.texts.contains("likes after")) << shown[6];
    for (const auto& step : steps)
        EXPECT_TRUE(std::filesystem::exists(step.picture)) << step.name;
}
