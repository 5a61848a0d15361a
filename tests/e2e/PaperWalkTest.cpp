// The program's paper walk in-process against the demo server: the demo reader logs in and opens
// the printed paper from the home's right button, holds and taps an area of the first page into its
// article and back, scrolls to the third edition, holds a slanted area of the fourth and pulls the issue down to load it again;
// then confirms a later edition and an earlier day in the pickers, turns over to the list, scrolls it, opens an article of a
// two-area row and comes back, turns back to the page view and leaves by the back button.

#include "DemoWalk.h"

#include <filesystem>

using PaperWalk = DemoWalk;

TEST_F(PaperWalk, OpensThePaperTapsAnAreaIntoItsArticleScrollsAndReloads)
{
    auto run = walk("paper");
    const auto& steps = run.steps;
    const auto& shown = run.shown;
    EXPECT_TRUE(run.passed) << testing::PrintToString(shown);
    ASSERT_GE(steps.size(), 17u) << testing::PrintToString(shown);
    const size_t first = steps.size() - 17;
    const auto& opened = steps[first].facts;
    EXPECT_FALSE(opened.flags.at("logged in before")) << shown[first];
    EXPECT_EQ(opened.texts.at("title"), "岱川日报") << shown[first];
    EXPECT_EQ(opened.counts.at("editions"), 5) << shown[first];
    EXPECT_EQ(opened.counts.at("areas"), 4) << shown[first];
    EXPECT_EQ(opened.texts.at("date").size(), 10u) << shown[first];
    EXPECT_TRUE(steps[first + 1].facts.flags.at("highlighted")) << shown[first + 1];
    EXPECT_EQ(steps[first + 2].facts.texts.at("article"), "1001") << shown[first + 2];
    EXPECT_EQ(steps[first + 2].facts.texts.at("edition"), "01") << shown[first + 2];
    EXPECT_EQ(steps[first + 4].facts.texts.at("edition"), "03") << shown[first + 4];
    EXPECT_EQ(steps[first + 4].facts.counts.at("areas"), 3) << shown[first + 4];
    EXPECT_TRUE(steps[first + 5].facts.flags.at("highlighted")) << shown[first + 5];
    EXPECT_EQ(steps[first + 5].facts.counts.at("corners"), 4) << shown[first + 5];
    EXPECT_EQ(steps[first + 6].facts.counts.at("editions"), 5) << shown[first + 6];
    EXPECT_EQ(steps[first + 7].facts.counts.at("rows"), 5) << shown[first + 7];
    EXPECT_EQ(steps[first + 7].facts.texts.at("selected"), "第01版") << shown[first + 7];
    EXPECT_EQ(steps[first + 8].facts.texts.at("edition"), "03") << shown[first + 8];
    EXPECT_EQ(steps[first + 9].facts.texts.at("day"), opened.texts.at("date")) << shown[first + 9];
    const auto& earlier = steps[first + 10].facts;
    EXPECT_LT(earlier.texts.at("day"), opened.texts.at("date")) << shown[first + 10];
    EXPECT_EQ(earlier.counts.at("editions"), 5) << shown[first + 10];
    EXPECT_EQ(steps[first + 11].facts.counts.at("sections"), 5) << shown[first + 11];
    EXPECT_EQ(steps[first + 11].facts.texts.at("edition"), "01") << shown[first + 11];
    EXPECT_NE(steps[first + 12].facts.texts.at("edition"), "01") << shown[first + 12];
    EXPECT_FALSE(steps[first + 13].facts.texts.at("article").empty()) << shown[first + 13];
    EXPECT_EQ(steps[first + 15].facts.texts.at("edition"), steps[first + 14].facts.texts.at("edition")) << "the page view follows the list: " << shown[first + 15];
    for (const auto& step : steps)
        EXPECT_TRUE(std::filesystem::exists(step.picture)) << step.name;
}
