// The program's comments walk in-process against the demo server: a demo article's comment page
// with its floors, the input panel over the keyboard, a comment posted through it and shown, a
// like, and a folded chain opened, each with its picture.

#include "DemoWalk.h"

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
    EXPECT_EQ(std::vector<std::string>(run.shown.begin() + 4, run.shown.end()), (std::vector<std::string> {
                                                                                  "comment page: 1 hot, 7 latest, 10 floors, count 8",
                                                                                  "comment input: comment panel above the keyboard",
                                                                                  "comment posted: posted as p1, count 9",
                                                                                  "comment liked: 吃货一枚 liked: 27 -> 28",
                                                                                  "comment floors: chain of 4: 4 rows folded, 5 opened",
                                                                              }));
    for (const auto& step : steps)
        EXPECT_TRUE(std::filesystem::exists(step.picture)) << step.name;
}
