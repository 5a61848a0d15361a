// The program's list walk in-process against the demo server: the first channel's list pushed over
// the home draws the page the home's own list stored, then the server's, on a first start and on
// the next, and pages on to page 2.

#include "DemoWalk.h"

using NewsListWalk = DemoWalk;

TEST_F(NewsListWalk, TheFirstListComesFromTheServerThenFromItsStoredPageAndPagesOn)
{
    // Page 1: 20 rows, the navigation block the server inserts and the ad row (the check turns
    // ads on); page 2: 20 rows and its ad row.
    auto first = walk("list");
    EXPECT_TRUE(first.passed) << testing::PrintToString(first.shown);
    ASSERT_EQ(first.shown.size(), 6u) << testing::PrintToString(first.shown);
    EXPECT_EQ(first.shown[4], "news list: 要闻: 22 stored rows, then 22 from the server");
    EXPECT_EQ(first.shown[5], "news list page 2: page 2: 43 rows after 22, more to come");

    process.relaunch(0);
    auto second = walk("list");
    EXPECT_TRUE(second.passed) << testing::PrintToString(second.shown);
    ASSERT_EQ(second.shown.size(), 6u) << testing::PrintToString(second.shown);
    EXPECT_EQ(second.shown[4], "news list: 要闻: 22 stored rows, then 22 from the server");
    EXPECT_EQ(second.shown[5], "news list page 2: page 2: 43 rows after 22, more to come");
}
