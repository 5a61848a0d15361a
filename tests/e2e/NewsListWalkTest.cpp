// The program's list walk in-process against the demo server: the first channel's list pushed over
// the home draws the page the home's own list stored, then the server's, on a first start and on
// the next, and pages on to page 2.

#include "DemoWalk.h"

#include <map>

using NewsListWalk = DemoWalk;

TEST_F(NewsListWalk, TheFirstListComesFromTheServerThenFromItsStoredPageAndPagesOn)
{
    // Page 1: 20 rows, the navigation block the server inserts and the ad row (the check turns
    // ads on); page 2: 20 rows and its ad row.
    for (int start : { 1, 2 }) {
        SCOPED_TRACE(start == 1 ? "first start" : "next start");
        if (start == 2)
            process.relaunch(0);
        auto run = walk("list");
        EXPECT_TRUE(run.passed) << testing::PrintToString(run.shown);
        ASSERT_EQ(run.steps.size(), 6u) << testing::PrintToString(run.shown);
        const auto& list = run.steps[4].facts;
        EXPECT_EQ(list.texts.at("channel"), "要闻") << run.shown[4];
        EXPECT_EQ(list.counts, (std::map<std::string, int64_t> { { "stored rows", 22 }, { "rows", 22 } })) << run.shown[4];
        const auto& page2 = run.steps[5].facts;
        EXPECT_EQ(page2.counts, (std::map<std::string, int64_t> { { "page", 2 }, { "rows before", 22 }, { "rows", 43 } })) << run.shown[5];
        EXPECT_TRUE(page2.flags.at("more to come")) << run.shown[5];
    }
}
