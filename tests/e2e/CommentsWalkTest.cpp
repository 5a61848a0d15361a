// The program's comments walk in-process against the demo server: a demo article's comment page
// with its floors, the input panel over the keyboard, a comment posted through it and shown, a
// like, and a folded chain opened, each with its picture.

#include "DemoWalk.h"
#include "ExpectedFacts.h"

#include <filesystem>

using CommentsWalk = DemoWalk;

TEST_F(CommentsWalk, PostsACommentThroughThePanelLikesOneAndOpensAFoldedChain)
{
    auto run = walk("comments");
    const auto& steps = run.steps;
    ASSERT_TRUE(run.passed) << testing::PrintToString(run.shown);
    ASSERT_EQ(steps.size(), 9u) << testing::PrintToString(run.shown);
    // After the launch walk and the step into the app: the demo article's page, the panel over the
    // keyboard, the posted comment on the page as its newest, a like counted, a chain unfolded.
    EXPECT_EQ(walkfacts::names(steps, 4),
        (std::vector<std::string> { "comment page", "comment input", "comment posted", "comment liked", "comment floors" }));
    walkfacts::expect(steps, {
                                 { "comment page", "hot", 1 },
                                 { "comment page", "latest", 7 },
                                 { "comment page", "floors", 10 },
                                 { "comment page", "count", 8 },
                                 { "comment input", "above the keyboard", true },
                                 { "comment posted", "posted as", "p1" },
                                 { "comment posted", "count", 9 },
                                 { "comment liked", "liked", "吃货一枚" },
                                 { "comment liked", "likes before", "27" },
                                 { "comment liked", "likes after", "28" },
                                 { "comment floors", "chain", 4 },
                                 { "comment floors", "folded rows", 4 },
                                 { "comment floors", "opened rows", 5 },
                             });
    for (const auto& step : steps)
        EXPECT_TRUE(std::filesystem::exists(step.picture)) << step.name;
}
