// The program's votes walk in-process against the demo server: a demo article's hot comments, the
// article liked through the login it asks for, a hot comment liked, and two polls voted in, the
// server counting the votes.

#include "DemoWalk.h"

#include <filesystem>

using VotesWalk = DemoWalk;

TEST_F(VotesWalk, LikesTheArticleAndAHotCommentAndVotesInBothPolls)
{
    auto run = walk("votes");
    const auto& steps = run.steps;
    const auto& shown = run.shown;
    EXPECT_TRUE(run.passed) << testing::PrintToString(shown);
    ASSERT_EQ(steps.size(), 9u) << testing::PrintToString(shown);
    EXPECT_EQ(steps[4].facts.counts.at("hot comments"), 2) << shown[4];
    // The like asked for the login first.
    EXPECT_EQ(steps[5].facts.flags, (std::map<std::string, bool> { { "logged in before", false }, { "liked", true } })) << shown[5];
    EXPECT_TRUE(steps[6].facts.texts.contains("likes after")) << shown[6];
    EXPECT_EQ(steps[7].facts.counts, (std::map<std::string, int64_t> { { "votes before", 412 }, { "votes after", 413 } })) << shown[7];
    // The demo server counted both votes: 413 voters of the first poll, 961 of the second.
    EXPECT_EQ(steps[8].facts.counts.at("server poll votes"), 413) << shown[8];
    EXPECT_EQ(steps[8].facts.counts.at("server pk votes"), 961) << shown[8];
    for (const auto& step : steps)
        EXPECT_TRUE(std::filesystem::exists(step.picture)) << step.name;
}
