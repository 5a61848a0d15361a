// The program's comments walk in-process against the demo server: a demo article's comment page
// with its floors, the input panel over the keyboard, a comment posted through it and shown, a
// like, and a folded chain opened, each with its picture.

#include "DemoWalk.h"

#include <filesystem>
#include <map>

using CommentsWalk = DemoWalk;

TEST_F(CommentsWalk, PostsACommentThroughThePanelLikesOneAndOpensAFoldedChain)
{
    auto run = walk("comments");
    const auto& steps = run.steps;
    ASSERT_TRUE(run.passed) << testing::PrintToString(run.shown);
    ASSERT_EQ(steps.size(), 9u) << testing::PrintToString(run.shown);
    // After the launch walk and the step into the app: the demo article's page, the panel over the
    // keyboard, the posted comment on the page as its newest, a like counted, a chain unfolded.
    EXPECT_EQ(steps[4].facts.counts, (std::map<std::string, int64_t> { { "hot", 1 }, { "latest", 7 }, { "floors", 10 }, { "count", 8 } }))
        << run.shown[4];
    EXPECT_TRUE(steps[5].facts.flags.at("above the keyboard")) << run.shown[5];
    EXPECT_EQ(steps[6].facts.texts.at("posted as"), "p1") << run.shown[6];
    EXPECT_EQ(steps[6].facts.counts.at("count"), 9) << run.shown[6];
    EXPECT_EQ(steps[7].facts.texts, (std::map<std::string, std::string> { { "liked", "吃货一枚" }, { "likes before", "27" }, { "likes after", "28" } }))
        << run.shown[7];
    EXPECT_EQ(steps[8].facts.counts, (std::map<std::string, int64_t> { { "chain", 4 }, { "folded rows", 4 }, { "opened rows", 5 } }))
        << run.shown[8];
    for (const auto& step : steps)
        EXPECT_TRUE(std::filesystem::exists(step.picture)) << step.name;
}
