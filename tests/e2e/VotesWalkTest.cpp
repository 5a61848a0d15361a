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
    EXPECT_EQ(shown[4], "hot comments: 2 hot comments under the header, then 查看更多");
    EXPECT_NE(shown[5].find("after the login: liked yes"), std::string::npos) << shown[5];
    EXPECT_NE(shown[6].find("likes"), std::string::npos) << shown[6];
    EXPECT_NE(shown[7].find("412 -> 413 votes"), std::string::npos) << shown[7];
    // The demo server counted both votes: 413 voters of the first poll, 961 of the second.
    EXPECT_NE(shown[8].find("the server counts 413 and 961"), std::string::npos) << shown[8];
    for (const auto& step : steps)
        EXPECT_TRUE(std::filesystem::exists(step.picture)) << step.name;
}
