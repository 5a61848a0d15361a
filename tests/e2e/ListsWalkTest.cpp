// The program's list walk in-process against the demo server: the demo channels drawn by the news
// list screen, one picture per list, every kind of row among them.

#include "DemoWalk.h"

#include <filesystem>
#include <map>

using ListsWalk = DemoWalk;

TEST_F(ListsWalk, DrawsEveryDemoListWithItsRows)
{
    auto run = walk("lists");
    ASSERT_TRUE(run.passed) << testing::PrintToString(run.shown);
    const auto& steps = run.steps;
    ASSERT_EQ(steps.size(), 15u) << testing::PrintToString(run.shown);
    // The home channel: focus and headline, a page of rows with its blocks, the ad and load-more rows.
    EXPECT_EQ(steps[4].facts.texts.at("list"), "1") << steps[4].shown;
    EXPECT_EQ(steps[4].facts.counts.at("sections"), 2) << steps[4].shown;
    EXPECT_GE(steps[4].facts.counts.at("rows"), 20) << steps[4].shown;
    EXPECT_LT(steps[4].facts.counts.at("rows"), 30) << steps[4].shown;
    // The timeline: 20 rows under their days, each day a section with its day row, then load-more.
    // The demo rows are dated minutes before now, so they span three days or, early in the day,
    // four.
    const auto& timeline = steps[9].facts.counts;
    ASSERT_TRUE(timeline.contains("sections") && timeline.contains("rows")) << steps[9].shown;
    const int64_t days = timeline.at("sections") - 1; // the load-more section
    EXPECT_TRUE(days == 3 || days == 4) << steps[9].shown;
    EXPECT_EQ(timeline.at("rows"), 20 + days + 1) << steps[9].shown;
    // The top item, 20 questions, the ad row (no question, no height), load-more.
    EXPECT_EQ(steps[14].facts.counts, (std::map<std::string, int64_t> { { "sections", 2 }, { "rows", 23 } })) << steps[14].shown;
    for (size_t i = 4; i < steps.size(); ++i)
        EXPECT_TRUE(std::filesystem::exists(steps[i].picture)) << steps[i].name;
}
