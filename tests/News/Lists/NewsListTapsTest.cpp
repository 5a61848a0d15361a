/*
 * Checks NewsListTaps::tapAt, which maps a section and row of a NewsListTable to an action, the
 * item to open and a flag for marking it read. Each test builds a table and passes positions with
 * their expected results to expectTaps. Some tests then change the same table and ask again, which
 * shows that the answer follows its current fields. Ids in funcstr differ within a table, so a
 * wrong row shows up as a wrong id.
 */
#include "News/Lists/NewsListTaps.h"

#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/NewsUnit.h"

#include <gtest/gtest.h>

namespace {

using NewsListTaps::Action;

// With the default intFunc a row opens its item; the ad row below passes 18 and stays inert.
std::shared_ptr<NewsUnit> item(const std::string& id, int intFunc = 23)
{
    auto unit = std::make_shared<NewsUnit>();
    unit->funcstr = id;
    unit->func = "news";
    unit->intFunc = intFunc;
    return unit;
}

struct Case {
    const char* what;
    int section;
    int row;
    Action action;
    // Left empty where no item is expected.
    std::string id; // of the item opened
    bool markRead;
};

void expectTaps(const NewsListTable& table, const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        auto tap = NewsListTaps::tapAt(table, c.section, c.row);
        EXPECT_EQ(tap.action, c.action) << c.what;
        // A null item reads as an empty id, so one comparison covers both which item opens and
        // that none does, without touching a null pointer.
        EXPECT_EQ(tap.item ? tap.item->funcstr : std::string(), c.id) << c.what;
        EXPECT_EQ(tap.markRead, c.markRead) << c.what;
    }
}

}

TEST(NewsListTaps, APlainListOpensTheFirstFocusItemFromItsHeadAndItsRowsMarkedRead)
{
    NewsListTable table;
    table.rollArray = { item("1"), item("2") };
    // The items take rows 0 to 2, so load-more is row 3 and row 4 lies past the end.
    table.listArray = { item("10"), item("11"), item("0", 18) };
    table.hasMore = true;
    expectTaps(table, {
        { "focus picture", 0, 0, Action::Open, "1", false },
        { "headline", 0, 1, Action::Open, "1", false },
        { "row", 1, 1, Action::Open, "11", true },
        { "ad row", 1, 2, Action::None, "", false },
        { "load-more row", 1, 3, Action::LoadMore, "", false },
        { "past the end", 1, 4, Action::None, "", false },
    });
    // Without the footer, row 3 changes from load-more to a position past the end.
    table.hasMore = false;
    table.rollArray.clear();
    expectTaps(table, {
        { "no footer: no load-more row", 1, 3, Action::None, "", false },
        { "no focus items", 0, 0, Action::None, "", false },
    });
}

TEST(NewsListTaps, AQuestionChannelOpensItsTopItemsUnmarkedAndOnlyLoadsMoreFromItsRows)
{
    NewsListTable table;
    table.style = 2;
    // Row 1 of the head opens item 2 here; in a plain list the same position is the headline of
    // item 1.
    table.rollArray = { item("1"), item("2") };
    table.listArray = { std::make_shared<AskInfoDetailEntity>(), std::make_shared<AskInfoDetailEntity>() };
    table.hasMore = true;
    expectTaps(table, {
        { "top item 1", 0, 1, Action::Open, "2", false },
        { "question row", 1, 0, Action::None, "", false },
        { "load-more row", 1, 2, Action::LoadMore, "", false },
    });
}

TEST(NewsListTaps, ATimelineOpensItsDaysItemsMarkedReadAndItsDayHeadsAreInert)
{
    NewsListTable table;
    table.style = 3;
    table.timeArray = { "2026-12-12", "2026-12-11" };
    // The day head takes row 0, so an item's index is its row minus one: row 2 of the first day is
    // item 6.
    table.timeDic = { { "2026-12-12", { item("5"), item("6") } }, { "2026-12-11", { item("7") } } };
    table.hasMore = true;
    expectTaps(table, {
        { "day head", 0, 0, Action::None, "", false },
        { "second item of the first day", 0, 2, Action::Open, "6", true },
        { "first item of the second day", 1, 1, Action::Open, "7", true },
        { "load-more section", 2, 0, Action::LoadMore, "", false },
    });
    table.hasMore = false;
    expectTaps(table, { { "no footer", 2, 0, Action::None, "", false } });
    // A search result of a timeline channel is a plain list.
    table.fromSearch = true;
    // A search reads listArray instead of the days, and without a day head row 0 is item 0.
    table.listArray = { item("9") };
    expectTaps(table, { { "search result row", 1, 0, Action::Open, "9", true } });
}
