/*
 * Checks how a channel subscription is read, archived, merged with a new channel table and edited
 * on screen. The static helpers fill the inputs of the merge, which are the channel table, the ids
 * known from the last synchronisation and the stored list; a test then calls the controller and
 * reads the settings back. The database is one shared instance, so the helpers empty a table
 * before filling it. The second part puts the editor in a window over such a store, sends button
 * events, lets time pass and compares tile order, frames, the store and the delegate's count.
 */
#include "News/Lists/BupViewController.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Channels = std::vector<std::shared_ptr<NewsCatogoryEntity>>;

// A row of the channel table as the server describes it.
struct Row {
    std::string cid;
    std::string name;
    // Only 1 makes a default channel: the tests use 0 and 2 as well, and neither is subscribed by
    // default.
    int32_t isMenu = 1;
    // Sorts the default channels while nothing is stored, and gives the slot at which the merge
    // inserts a new one.
    int32_t disporder = 0;
};

std::shared_ptr<NewsCatogoryEntity> channel(const std::string& cid, const std::string& name, int32_t isMenu = 1,
    int32_t disporder = 0)
{
    auto record = std::make_shared<NewsCatogoryEntity>();
    record->cid = cid;
    record->typeName = name;
    record->is_menu = isMenu;
    record->disporder = disporder;
    // Position 1 marks a news channel; setTable() turns a record into a left-menu entry by setting
    // 0.
    record->position = 1;
    record->style = 0;
    record->icon = "http://img.test/" + cid + ".png";
    record->hidden = "0";
    return record;
}

// A record as the editor stores it: with values of its own that the merge must keep.
std::shared_ptr<NewsCatogoryEntity> stored(const std::string& cid)
{
    // Title, order, style and icon differ from what channel() gives a table row, so a check can
    // tell an archived value from a fresh one. The title still ends in the id, which tiles()
    // relies on.
    auto record = channel(cid, "old " + cid, 1, 40);
    record->style = 3;
    record->icon = "http://img.test/archived/" + cid + ".png";
    record->subscribed = true;
    return record;
}

std::vector<std::string> cids(const Channels& list)
{
    std::vector<std::string> result;
    for (const auto& record : list)
        result.push_back(record->cid);
    return result;
}

class BupViewControllerTest : public ::testing::Test {
protected:
    static DataBaseOperations& db() { return DataBaseOperations::shareInst(); }

    // The channel table after a synchronisation: these news channels, and one left-menu entry.
    static void setTable(const std::vector<Row>& rows)
    {
        // Makes each call a replacement; the merge test fills the table once per case, and rows of
        // the case before would count as channels.
        db().clearNewsCatogoryAction();
        for (const auto& row : rows)
            db().addNewNewsCatogoryAction(*channel(row.cid, row.name, row.isMenu, row.disporder));
        // With is_menu 1 and order 0 this entry would count as a default channel if position were
        // not looked at, so an expected list without m1 checks that too.
        auto menu = channel("m1", "menu", 1, 0);
        menu->position = 0;
        db().addNewNewsCatogoryAction(*menu);
    }

    static void setKnown(const std::vector<std::string>& known)
    {
        db().clearNewsLastCategoryAction();
        for (const auto& cid : known)
            db().addNewsLastCategoryAction(cid);
    }

    static void store(const std::vector<std::string>& list)
    {
        Channels records;
        for (const auto& cid : list)
            records.push_back(stored(cid));
        BupViewController::saveSubscribeForum_forumdatatype(records, 0);
    }

    // Looks at the raw setting, because readSubscribe() falls back to the defaults and so can't
    // show whether a list was stored.
    static bool nothingStored() { return base::UserDefaults::standard().object("NewsSubscribeForum0").isNull(); }

    // What the store holds, read afresh from the settings file.
    static Channels readBack()
    {
        base::UserDefaults::standard().reload();
        return BupViewController::readSubscribe(0);
    }

    testsupport::TestProcess process;
};

}

TEST_F(BupViewControllerTest, WithNothingStoredReadsTheDefaultChannelsByOrderAndStoresNothing)
{
    EXPECT_TRUE(BupViewController::readSubscribe(0).empty()) << "no channel table: no subscription";

    // The rows are out of order on purpose: c has 3, a has 1, b and b2 both have 2. The channel x
    // has order 0 and would lead the list if is_menu were ignored.
    setTable({ { "c", "三", 1, 3 }, { "x", "not default", 0, 0 }, { "a", "一", 1, 1 }, { "b", "二", 1, 2 },
        { "b2", "二也", 1, 2 } });
    auto list = BupViewController::readSubscribe(0);

    EXPECT_EQ(cids(list), (std::vector<std::string> { "a", "b", "b2", "c" })) << "equal orders keep table order";
    for (const auto& record : list)
        EXPECT_TRUE(record->subscribed) << record->cid;
    // A read that stored its result would freeze the default, and the next table would no longer
    // show through.
    EXPECT_TRUE(nothingStored());

    // The default follows the table at once while nothing is stored.
    setTable({ { "d", "四", 1, 0 } });
    EXPECT_EQ(cids(BupViewController::readSubscribe(0)), (std::vector<std::string> { "d" }));
}

TEST_F(BupViewControllerTest, KeepsAStoredListAsArchivedAcrossARestart)
{
    setTable({ { "a", "一", 1, 1 } });
    auto mine = stored("z");
    mine->subscribed = false;
    BupViewController::saveSubscribeForum_forumdatatype({ stored("w"), mine }, 0);
    BupViewController::saveSubscribeForum_forumdatatype({}, 0); // an empty list stores nothing

    auto list = readBack();
    ASSERT_EQ(cids(list), (std::vector<std::string> { "w", "z" }));
    EXPECT_EQ(list[1]->typeName, "old z");
    EXPECT_EQ(list[1]->style, 3);
    EXPECT_EQ(list[1]->disporder, 40);
    EXPECT_EQ(list[1]->icon, "http://img.test/archived/z.png");
    EXPECT_FALSE(list[1]->subscribed);
    EXPECT_EQ(list[1]->hidden, "") << "hidden is not archived";

    // Each list type has a store of its own.
    EXPECT_EQ(cids(BupViewController::readSubscribe(1)), (std::vector<std::string> { "a" }));
    // The key is a fixed prefix with the list type behind it. Tests here use the literal key, so a
    // new format has to reach them too.
    EXPECT_EQ(BupViewController::subscribeKey(0), "NewsSubscribeForum0");
}

TEST_F(BupViewControllerTest, AnUnreadableStoreCountsAsNothingStored)
{
    setTable({ { "a", "一", 1, 1 } });
    auto& defaults = base::UserDefaults::standard();
    // A string where data belongs, data that does not parse, and data that parses to an empty list
    // all lead back to the table's defaults.
    for (base::Value junk : { base::Value("NewsSubscribeForum0"), base::Value(base::Value::Data { '{', 'x' }),
             base::Value(base::Value::Data { '[', ']' }) }) {
        defaults.set("NewsSubscribeForum0", junk);
        EXPECT_EQ(cids(BupViewController::readSubscribe(0)), (std::vector<std::string> { "a" }));
        EXPECT_FALSE(BupViewController::adjustData(0));
    }
}

TEST_F(BupViewControllerTest, MergesTheStoredListWithTheNewChannelTable)
{
    struct Case {
        const char* what;
        std::vector<Row> table;
        std::vector<std::string> known;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> allKnown { "w", "x", "y" };
    // The stored list is w, x, y in each case. Channels gone from the table drop out, and new
    // defaults go in at their order: z with 1 gives w, z, x, y, while z with 7 is past the end and
    // goes before the last, w, x, z, y. If all stored ones are gone, z enters the empty list and v
    // with 5 goes before it, giving v, z.
    const std::vector<Case> cases {
        { "a renamed and a dropped channel", { { "w", "W" }, { "x", "X new" } }, allKnown, { "w", "x" } },
        { "a new default channel at its order", { { "w", "W" }, { "z", "Z", 1, 1 }, { "x", "X" }, { "y", "Y" } },
            allKnown, { "w", "z", "x", "y" } },
        { "a new default channel past the end goes before the last",
            { { "w", "W" }, { "x", "X" }, { "y", "Y" }, { "z", "Z", 1, 7 } }, allKnown, { "w", "x", "z", "y" } },
        { "a negative order counts as past the end", { { "w", "W" }, { "x", "X" }, { "y", "Y" }, { "z", "Z", 1, -1 } },
            allKnown, { "w", "x", "z", "y" } },
        { "newcomers into a list whose channels all went", { { "z", "Z", 1, 0 }, { "v", "V", 1, 5 } }, allKnown,
            { "v", "z" } },
        { "a new channel that is not a default one", { { "w", "W" }, { "x", "X" }, { "y", "Y" }, { "n", "N", 0, 0 } },
            allKnown, { "w", "x", "y" } },
        { "a default channel known before", { { "w", "W" }, { "x", "X" }, { "y", "Y" }, { "k", "K", 1, 0 } },
            { "w", "x", "y", "k" }, { "w", "x", "y" } },
        // Without the known channels every default counts as new, but one the list holds already
        // stays where it is, once.
        { "no known channels", { { "w", "W", 1, 2 }, { "x", "X", 1, 0 }, { "y", "Y", 0, 0 }, { "z", "Z", 1, 0 } },
            {}, { "z", "w", "x", "y" } },
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setTable(c.table);
        setKnown(c.known);
        store({ "w", "x", "y" });

        EXPECT_TRUE(BupViewController::adjustData(0));
        auto list = readBack();
        EXPECT_EQ(cids(list), c.expected);
        for (const auto& record : list) {
            auto row = std::find_if(c.table.begin(), c.table.end(), [&](const Row& r) { return r.cid == record->cid; });
            ASSERT_NE(row, c.table.end());
            EXPECT_EQ(record->typeName, row->name) << "names follow the server";
            if (record->cid == "w" || record->cid == "x" || record->cid == "y") {
                EXPECT_EQ(record->style, 3) << "archived values stay";
                EXPECT_EQ(record->icon, "http://img.test/archived/" + record->cid + ".png");
                EXPECT_EQ(record->disporder, 40);
                EXPECT_TRUE(record->subscribed);
            } else {
                // So the flag alone does not tell membership: defaults read with no store come out
                // true, a newcomer in the stored list false.
                EXPECT_FALSE(record->subscribed) << "a merged newcomer comes fresh from the table";
                EXPECT_EQ(record->icon, "http://img.test/" + record->cid + ".png");
            }
        }
    }
}

TEST_F(BupViewControllerTest, KeepsTheStoredListWhenNothingOfItRemainsOrNothingIsStored)
{
    // The only news channel is neither stored nor a default one, so the merge has nothing to keep
    // and nothing to add.
    setTable({ { "a", "A", 0, 0 } });
    setKnown({ "w", "x", "y" });
    EXPECT_FALSE(BupViewController::adjustData(0));
    EXPECT_TRUE(nothingStored()) << "the default applies; nothing is written";

    store({ "w", "x", "y" });
    // True says that a stored list was found, not that a new one was written.
    EXPECT_TRUE(BupViewController::adjustData(0));
    auto list = readBack();
    EXPECT_EQ(cids(list), (std::vector<std::string> { "w", "x", "y" })) << "an empty merge is never saved";
    EXPECT_EQ(list[0]->typeName, "old w");
}

TEST_F(BupViewControllerTest, FilterSubscribedRecordsEveryNewsChannelAsKnownAfterTheMerge)
{
    setTable({ { "w", "W" }, { "n", "N", 0, 0 } });
    store({ "w" });
    // The merge has to run before the channels are recorded: recorded first, each of them would be
    // known and no new default could enter the list.
    BupViewController::filterSubscribed(0);
    for (const char* cid : { "w", "n" })
        EXPECT_TRUE(db().isExistsLastCategoryAction(cid)) << cid;
    EXPECT_FALSE(db().isExistsLastCategoryAction("m1")) << "menu entries are not channels";

    // The channel that was not a default one becomes one: it was known, so it is not inserted.
    // A channel that disappears is forgotten.
    setTable({ { "w", "W" }, { "n", "N", 1, 0 }, { "z", "Z", 1, 0 } });
    // z is new with order 0 and goes in front of w. n has order 0 too, but the call above recorded
    // it.
    BupViewController::filterSubscribed(0);
    EXPECT_EQ(cids(readBack()), (std::vector<std::string> { "z", "w" }));

    setTable({ { "z", "Z", 1, 0 } });
    BupViewController::filterSubscribed(0);
    EXPECT_FALSE(db().isExistsLastCategoryAction("w"));
    EXPECT_TRUE(db().isExistsLastCategoryAction("z"));

    // The first synchronisation after installation merges nothing but records the channels.
    BupViewController::saveSubscribeForum_forumdatatype({}, 1);
    BupViewController::filterSubscribed(1);
    EXPECT_TRUE(base::UserDefaults::standard().object("NewsSubscribeForum1").isNull());
}

TEST_F(BupViewControllerTest, ChannelsWaitingToBeSubscribedAreThoseTheSubscriptionLacks)
{
    // With nothing stored the subscription is the defaults b and a; o with 2 is not among them and
    // waits beside n.
    setTable({ { "a", "A", 1, 2 }, { "n", "N", 0, 0 }, { "b", "B", 1, 1 }, { "o", "O", 2, 0 } });
    BupViewController editor;
    EXPECT_EQ(cids(editor.filterWaitSubscribed(0)), (std::vector<std::string> { "n", "o" }));

    store({ "b", "n", "gone" });
    EXPECT_EQ(cids(editor.filterWaitSubscribed(0)), (std::vector<std::string> { "a", "o" }));
}

namespace {

class CountingDelegate : public BUPOViewControllerDelegate {
public:
    int changes = 0;
    void subscribedForumsDidChanged() override { ++changes; }
};

// The editor on screen over [W, X, Y, Z] with the others A and B.
class SubscriptionEditor : public BupViewControllerTest {
protected:
    // The editor member exists before this body runs, yet its tiles show the data set here: it
    // reads the store later, so table and store must be ready before the window shows it.
    SubscriptionEditor()
    {
        setTable({ { "W", "W" }, { "X", "X" }, { "Y", "Y" }, { "Z", "Z" }, { "A", "A", 0 }, { "B", "B", 0 } });
        store({ "W", "X", "Y", "Z" });
        editor->delegate = told;
        window->setRootViewController(std::make_shared<ui::NavigationController>(editor));
        window->makeKeyAndVisible();
        process.runUntilIdle();
    }

    // The tiles by channel id ("old X" shows X), "+" the add tile.
    std::string tiles() const
    {
        // Takes the last character of a title, so ids must be one letter and a title must not be
        // empty.
        std::string names;
        for (const auto& tile : editor->gridItems)
            names += tile->isAddTile() ? '+' : tile->button()->title().back();
        return names;
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<BupViewController> editor = std::make_shared<BupViewController>();
    std::shared_ptr<CountingDelegate> told = std::make_shared<CountingDelegate>();
};

}

TEST_F(SubscriptionEditor, ATapMovesASubscribedTileToTheOthersAndTheLowerPartUpARow)
{
    // Four tiles fit a row, so with W to Z in slots 0 to 3 the add tile has slot 4 and opens a
    // second row.
    EXPECT_EQ(tiles(), "WXYZ+");
    const double hint = editor->underSubscribeLabel->frame().minY();
    EXPECT_EQ(hint, 101) << "10 pt under the add tile in the second row";
    EXPECT_EQ(editor->waitSubscribeCover->frame().minY(), 148);
    EXPECT_EQ(editor->waitGridItems.front()->frame().minY(), 158);

    editor->gridItems[1]->button()->sendActions(ui::ControlEvent::TouchUpInside);
    process.advance(1);

    EXPECT_EQ(tiles(), "WYZ+");
    // A removed tile goes to the head of the others, which makes A the second: at index 1 it is
    // the tile that stood at 158 and now stands at 113.
    EXPECT_EQ(editor->waitGridItems.front()->button()->title(), "old X");
    EXPECT_FALSE(editor->waitGridItems.front()->subscribed());
    EXPECT_EQ(cids(readBack()), (std::vector<std::string> { "W", "Y", "Z" }));
    EXPECT_EQ(told->changes, 1);
    // Slots are 78 pt apart: slot 1 is at 85 and slot 3 at 85 + 156 = 241. The second row is empty
    // now, so the lower part rises by its 45 pt.
    EXPECT_EQ(editor->gridItems.back()->frame().minX(), 241) << "the add tile at slot 3";
    EXPECT_EQ(editor->underSubscribeLabel->frame().minY(), hint - 45);
    EXPECT_EQ(editor->waitGridItems[1]->frame().minY(), 158 - 45);

    // The add tile takes the first other channel back.
    editor->gridItems.back()->button()->sendActions(ui::ControlEvent::TouchUpInside);
    process.advance(1);
    // X comes back at the end, not in its old slot, and five tiles need the second row again.
    EXPECT_EQ(tiles(), "WYZX+");
    EXPECT_EQ(editor->underSubscribeLabel->frame().minY(), hint);
    EXPECT_EQ(told->changes, 2);
}

TEST_F(SubscriptionEditor, ATileDraggedOntoTheFirstSlotBecomesTheLockedOne)
{
    auto first = editor->gridItems[0];
    auto dragged = editor->gridItems[3];
    EXPECT_FALSE(first->button()->isUserInteractionEnabled()) << "locked";

    editor->newPositionArray_toIndex(3, 0);
    process.advance(1);

    // Z is taken out and put in front, and the others shift by one; a swap would give ZXYW+.
    EXPECT_EQ(tiles(), "ZWXY+");
    EXPECT_EQ(cids(readBack()), (std::vector<std::string> { "Z", "W", "X", "Y" }));
    EXPECT_EQ(dragged->index(), 0);
    EXPECT_FALSE(dragged->button()->isUserInteractionEnabled());
    EXPECT_EQ(dragged->button()->titleColor(), ui::Color::fromRGB255(212, 44, 44));
    EXPECT_TRUE(first->button()->isUserInteractionEnabled());
    EXPECT_EQ(first->frame().minX(), 85) << "slot 1";
    EXPECT_EQ(told->changes, 1);

    first->button()->sendActions(ui::ControlEvent::TouchUpInside);
    process.advance(1);
    EXPECT_EQ(tiles(), "ZXY+") << "the old first tile can be removed now";
}
