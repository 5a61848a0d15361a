// The program's questions walk in-process against the demo server: the question channel's
// "我的提问" asks for the login, then lists the reader's questions; a cut description opens, a
// picture zooms into the gallery and back, and the load-more row brings the second page. The composer
// walk asks a question with two album photos, then keeps a second one as a draft and restores it.

#include "DemoWalk.h"

#include <filesystem>

using QuestionsWalk = DemoWalk;

TEST_F(QuestionsWalk, ListsTheReadersQuestionsOpensATextZoomsAPictureAndPagesOn)
{
    auto run = walk("questions");
    const auto& steps = run.steps;
    const auto& shown = run.shown;
    EXPECT_TRUE(run.passed) << testing::PrintToString(shown);
    ASSERT_EQ(steps.size(), 9u) << testing::PrintToString(shown);
    // The demo reader asked 22 questions: a full first page and a second of two.
    EXPECT_EQ(steps[4].facts.counts.at("questions"), 20) << shown[4];
    EXPECT_EQ(steps[4].facts.counts.at("news"), 1) << shown[4];
    EXPECT_EQ(steps[8].facts.counts.at("questions"), 22) << shown[8];
    for (const auto& step : steps)
        EXPECT_TRUE(std::filesystem::exists(step.picture)) << step.name;
}

TEST_F(QuestionsWalk, AsksAQuestionWithAlbumPhotosThenKeepsAndRestoresADraft)
{
    auto run = walk("composer");
    const auto& steps = run.steps;
    const auto& shown = run.shown;
    EXPECT_TRUE(run.passed) << testing::PrintToString(shown);
    ASSERT_EQ(steps.size(), 15u) << testing::PrintToString(shown);
    EXPECT_EQ(steps[5].facts.counts.at("categories"), 4) << shown[5];
    EXPECT_EQ(server->refusedCount(), 0);
    for (const auto& step : steps)
        EXPECT_TRUE(std::filesystem::exists(step.picture)) << step.name;
}
