// The program's list walk in-process against the demo server: the demo channels drawn by the news
// list screen, one picture per list, every kind of row among them.

#include "DemoWalk.h"

#include <filesystem>

using ListsWalk = DemoWalk;

TEST_F(ListsWalk, DrawsEveryDemoListWithItsRows)
{
    auto run = walk("lists");
    ASSERT_TRUE(run.passed) << testing::PrintToString(run.shown);
    const auto& steps = run.steps;
    ASSERT_EQ(steps.size(), 15u) << testing::PrintToString(run.shown);
    // The home channel: focus and headline, a page of rows with its blocks, the ad and load-more rows.
    EXPECT_TRUE(steps[4].shown.starts_with("list 1: 2 sections, 2")) << steps[4].shown;
    const std::vector<std::pair<size_t, std::string>> expected {
        { 9, "list 3: 4 sections, 24 rows" }, // three days with their day rows, then load-more
        { 14, "list 4: 2 sections, 23 rows" }, // the top item, 20 questions and load-more
    };
    for (const auto& [index, text] : expected)
        EXPECT_EQ(steps[index].shown, text) << steps[index].name;
    for (size_t i = 4; i < steps.size(); ++i)
        EXPECT_TRUE(std::filesystem::exists(steps[i].picture)) << steps[i].name;
}
