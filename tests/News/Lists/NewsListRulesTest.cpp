/*
 * Checks the decisions behind a news list as plain functions of their arguments: which address to
 * ask, when extra rows appear, which area name to show and how a failure is presented. No process,
 * view or clock is needed.
 */
#include "News/Lists/NewsListRules.h"

#include <gtest/gtest.h>

namespace {

TEST(NewsListRules, EachKindOfListAsksItsOwnAddressAndOnlyNewsListsCarryTheCursorFromPageTwo)
{
    struct Case {
        const char* cid;
        int style;
        int page;
        const char* query;
    };
    // The cursor passed is 99 in each case, so a query without ctime shows that the rule left it
    // out. Styles 1 and 5 have no address and give an empty string.
    const Case cases[] = {
        { "7", 0, 1, "news.php?m=list&cid=7&page=1" },
        { "7", 0, 2, "news.php?m=list&cid=7&page=2&ctime=99" },
        { "7", 3, 3, "news.php?m=list&cid=7&page=3&ctime=99" },
        { "7", 4, 1, "news.php?m=list&cid=7&page=1" },
        { "-1", 0, 2, "news.php?m=list&cid=&page=2" }, // the search list: no cid, no cursor
        { "-1", 2, 1, "news.php?m=list&cid=&page=1" }, // the search list wins over the style
        { "9", 2, 2, "ask.php?m=index&cid=9&page=2" },
        { "7", 1, 1, "" },
        { "7", 5, 2, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewsListRules::pageQuery(c.cid, c.style, c.page, 99), c.query) << c.cid << " " << c.style << " " << c.page;
}

// A full page is 20 items: 19 is too few for either, and the first argument can still refuse the
// ad row at 20.
TEST(NewsListRules, AdRowsAndTheFooterNeedAFullPage)
{
    EXPECT_TRUE(NewsListRules::getsAdRow(true, 20));
    EXPECT_TRUE(NewsListRules::getsAdRow(true, 25));
    EXPECT_FALSE(NewsListRules::getsAdRow(true, 19));
    EXPECT_FALSE(NewsListRules::getsAdRow(false, 20));
    EXPECT_TRUE(NewsListRules::mayHaveMore(20));
    EXPECT_FALSE(NewsListRules::mayHaveMore(19));
    EXPECT_FALSE(NewsListRules::mayHaveMore(0));
}

// The first name that isn't empty wins, in the order county, city, stored county, stored city,
// default.
TEST(NewsListRules, TheAreaHeadNamesThisRunsAreaOrTheStoredOneOffline)
{
    struct Case {
        const char* name;
        const char* county;
        const char* city;
        const char* storedCounty;
        const char* storedCity;
        const char* shown;
    } cases[] = {
        { "county of this run", "历下区", "济南市", "市南区", "青岛", "历下区" },
        { "city of this run", "", "济南市", "市南区", "青岛", "济南市" },
        { "offline: stored county", "", "", "市南区", "青岛", "市南区" },
        { "offline: stored city", "", "", "", "青岛", "青岛" },
        { "nothing known: the default city", "", "", "", "", "济南市" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewsListRules::areaName({ c.county, c.city }, { c.storedCounty, c.storedCity }, "济南市"), c.shown) << c.name;
}

TEST(NewsListRules, OnlyAFirstPageWithNothingStoredGetsTheFailureView)
{
    using NewsListRules::FailureShown;
    EXPECT_EQ(NewsListRules::failureShown(1, false), FailureShown::FailureView);
    EXPECT_EQ(NewsListRules::failureShown(1, true), FailureShown::Notice);
    EXPECT_EQ(NewsListRules::failureShown(2, false), FailureShown::Notice);
    // Stepping back from 3 to 2 lets the next attempt ask for page 3 again; page 1 is the floor.
    EXPECT_EQ(NewsListRules::pageAfterFailure(3), 2);
    EXPECT_EQ(NewsListRules::pageAfterFailure(1), 1);
    // The underscore stays even without search words, and different words get different keys.
    EXPECT_EQ(NewsListRules::cacheKey("7", ""), "topcid7_");
    EXPECT_EQ(NewsListRules::cacheKey("-1", "港"), "topcid-1_港");
}

}
