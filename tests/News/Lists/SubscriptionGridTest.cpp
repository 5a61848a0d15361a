/*
 * Edits two lists of channels, subscribed and others, as a grid of tiles, and checks the order,
 * the marks and the layout shift that follow. Channels are written as single letters, so a whole
 * grid fits in a short string and named and names convert both ways. The add tile takes the slot
 * after the last subscribed channel, so it counts when rows are worked out. Edits return whether
 * they changed anything, and the shift they cause is then read once from changeInterval.
 */
#include "News/Lists/SubscriptionGrid.h"

#include "Model/Entity/NewsCatogoryEntity.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Makes one channel per character with that character as its cid and typeName, so "WX" gives two
// channels in that order. The subscribed mark is not set here.
SubscriptionGrid::Channels named(const std::string& names)
{
    SubscriptionGrid::Channels list;
    for (char c : names) {
        auto channel = std::make_shared<NewsCatogoryEntity>();
        channel->cid = std::string(1, c);
        channel->typeName = channel->cid;
        list.push_back(channel);
    }
    return list;
}

std::string names(const SubscriptionGrid::Channels& list)
{
    std::string result;
    for (const auto& channel : list)
        result += channel->cid;
    return result;
}

// The middle of slot k of the subscribed grid.
ui::Point inSlot(size_t k)
{
    // For slot 1, whose origin is (85, 10), this gives the finger position (115, 20).
    auto origin = SubscriptionGrid::slot(k);
    return { origin.x + 30, origin.y + 10 };
}

TEST(SubscriptionGrid, SlotsAreFourARowSeventyEightAndFortyFiveApart)
{
    // Slot k has x = 7 + 78 * (k % 4) and y = 10 + 45 * (k / 4), plus the optional top. Slot 5
    // under a top of 200 is column 1 of row 1: x = 85 and y = 200 + 10 + 45 = 255.
    EXPECT_EQ(SubscriptionGrid::slot(0), (ui::Point { 7, 10 }));
    EXPECT_EQ(SubscriptionGrid::slot(3), (ui::Point { 241, 10 }));
    EXPECT_EQ(SubscriptionGrid::slot(5, 200), (ui::Point { 85, 255 }));
}

TEST(SubscriptionGrid, EditsAsATable)
{
    // A removed channel goes to the front of the others and a subscribed one to the end of the
    // grid. The shift counts rows with the add tile included: four channels and the add tile fill
    // 5 slots in two rows, and removing one leaves 4 slots in one row, so -45. From five channels,
    // 6 slots become 5 and both need two rows, so 0.
    struct Case {
        const char* what;
        const char* subscribed;
        const char* others;
        std::function<bool(SubscriptionGrid&)> edit;
        bool changed;
        const char* subscribedAfter;
        const char* othersAfter;
        double shift; // of the hint and everything under it
    } cases[] = {
        { "tap X of five: the add tile stays in row 1", "WXYZV", "AB", [](auto& g) { return g.remove(1); }, true, "WYZV", "XAB", 0 },
        { "tap X of four: the add tile goes up a row", "WXYZ", "AB", [](auto& g) { return g.remove(1); }, true, "WYZ", "XAB", -45 },
        { "the first tile is locked", "WXYZ", "AB", [](auto& g) { return g.remove(0); }, false, "WXYZ", "AB", 0 },
        { "a tap on another tile appends it", "WXY", "AB", [](auto& g) { return g.subscribe(1); }, true, "WXYB", "A", 45 },
        { "the add tile takes the first other", "WXYZV", "AB", [](auto& g) { return g.subscribeFirst(); }, true, "WXYZVA", "B", 0 },
        { "the add tile with no other left", "WX", "", [](auto& g) { return g.subscribeFirst(); }, false, "WX", "", 0 },
        { "tile 3 dragged onto slot 0 becomes the first", "WXYZ", "", [](auto& g) { return g.move(3, *g.moveTarget(inSlot(0), 3)); }, true, "ZWXY", "", 0 },
        { "tile 0 dragged onto slot 2", "WXYZ", "", [](auto& g) { return g.move(0, 2); }, true, "XYWZ", "", 0 },
    };
    for (const auto& c : cases) {
        SubscriptionGrid grid(named(c.subscribed), named(c.others));
        EXPECT_EQ(c.edit(grid), c.changed) << c.what;
        EXPECT_EQ(names(grid.subscribed()), c.subscribedAfter) << c.what;
        EXPECT_EQ(names(grid.others()), c.othersAfter) << c.what;
        EXPECT_EQ(grid.changeInterval(), c.shift) << c.what;
        // Reading the interval also resets it, so the value must be taken once per edit. A second
        // read gives 0 and cannot move the views twice.
        EXPECT_EQ(grid.changeInterval(), 0) << c.what << ": adjusted once";
    }
}

TEST(SubscriptionGrid, ChannelsChangeTheirMarkWithTheirGrid)
{
    SubscriptionGrid grid(named("WX"), named("A"));
    // Both channels are held by pointer, because their positions change with the edits below.
    auto x = grid.subscribed()[1];
    auto a = grid.others()[0];
    // Set by hand so that the false expected after the removal is a real change.
    x->subscribed = true;
    ASSERT_TRUE(grid.remove(1));
    // Removing X put it at the front of the others, which now read X, A, so A is found at index 1.
    ASSERT_TRUE(grid.subscribe(1));
    EXPECT_FALSE(x->subscribed);
    EXPECT_TRUE(a->subscribed);
}

TEST(SubscriptionGrid, ADropOutsideTheTilesOrOnTheAddTileChangesNothing)
{
    // Every case drags tile 3. moveTarget gives a slot only when the finger is over another
    // channel's tile, while releaseSlot names the slot where the tile comes to rest, its own slot
    // 3 when there is no target.
    SubscriptionGrid grid(named("WXYZV"), named("A")); // add tile at slot 5
    struct Case {
        const char* what;
        ui::Point finger;
        std::optional<size_t> target;
        size_t release;
    } cases[] = {
        { "over slot 1", inSlot(1), 1, 1 },
        { "over its own slot", inSlot(3), std::nullopt, 3 },
        { "over the add tile", inSlot(5), std::nullopt, 3 },
        { "below the last slot", inSlot(6), std::nullopt, 3 },
        { "far below", { 20, 400 }, std::nullopt, 3 },
        { "above the grid", { 20, -50 }, std::nullopt, 3 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.moveTarget(c.finger, 3), c.target) << c.what;
        EXPECT_EQ(grid.releaseSlot(c.finger, 3), c.release) << c.what;
    }
    // Asking for targets and release slots moves nothing by itself; the order changes through
    // move.
    EXPECT_EQ(names(grid.subscribed()), "WXYZV");
}

}
