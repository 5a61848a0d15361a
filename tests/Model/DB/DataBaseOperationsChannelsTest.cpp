/*
 * Checks the channel side of DataBaseOperations: the channel list, the channels seen last time,
 * removed channels, areas and the search history. Where a table takes several kinds of changes, a
 * test feeds one list of operations both to the database and to a plain container that models it,
 * and compares the two after each operation, restarts included; a new operation therefore has to
 * be written in both places. Other tests compare against records built by channel(), or call the
 * shared instance from other threads to pin what is atomic and what a reader sees during a
 * transaction.
 */
#include "Model/DB/DatabaseTablesTest.h"

#include "Model/Entity/AreaInfoEntity.h"
#include "Model/Entity/NewsCatogoryEntity.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <stdexcept>
#include <thread>
#include <tuple>

namespace {

// Text derived from the cid makes columns or records that were exchanged show up as a difference.
// subscribed is true in each record made here, so the false that asRead expects is a real change.
std::shared_ptr<NewsCatogoryEntity> channel(const std::string& cid, int32_t position, int32_t isMenu, int32_t disporder = 0)
{
    auto category = std::make_shared<NewsCatogoryEntity>();
    category->cid = cid;
    category->upid = "up" + cid;
    category->typeName = "it's " + cid;
    category->area = "area" + cid;
    category->up = "1";
    category->hidden = "0";
    category->icon = "http://img/" + cid + ".png";
    category->icon_selected = "http://img/" + cid + "_s.png";
    category->is_menu = isMenu;
    category->style = 2;
    category->position = position;
    category->disporder = disporder;
    category->subscribed = true;
    return category;
}

// Everything a record carries, so that two lists compare field by field.
using ChannelFields = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string,
    std::string, std::string, int32_t, int32_t, int32_t, int32_t, bool>;

// A field added to the entity goes unchecked until it is added here and to ChannelFields, in the
// same place in both.
ChannelFields fields(const NewsCatogoryEntity& c)
{
    return { c.cid, c.upid, c.typeName, c.area, c.up, c.hidden, c.icon, c.icon_selected, c.is_menu, c.style,
        c.position, c.disporder, c.subscribed };
}

std::vector<ChannelFields> fields(const std::vector<std::shared_ptr<NewsCatogoryEntity>>& list)
{
    std::vector<ChannelFields> result;
    for (const auto& c : list)
        result.push_back(fields(*c));
    return result;
}

// What a stored record reads back as: position 0 and not subscribed, the rest as written.
std::vector<ChannelFields> asRead(std::vector<std::shared_ptr<NewsCatogoryEntity>> list)
{
    std::vector<ChannelFields> result;
    for (const auto& c : list) {
        // The vector is a copy but its pointers still lead to the caller's records, which the
        // tests compare again later; the record itself has to be copied before two of its fields
        // are changed.
        NewsCatogoryEntity copy = *c;
        copy.position = 0;
        copy.subscribed = false;
        result.push_back(fields(copy));
    }
    return result;
}

using ChannelTablesTest = DatabaseTablesTest;

}

TEST_F(ChannelTablesTest, ASynchronisationIsReadBackByPositionInTheServersOrderAfterARestart)
{
    // Two left-menu entries among five channels, as a synchronisation writes them.
    const std::vector<std::shared_ptr<NewsCatogoryEntity>> written = {
        channel("30", 1, 1, 5), channel("m1", 0, 1), channel("4", 1, 0, 1), channel("17", 1, 1, 3),
        channel("m2", 0, 0), channel("8", 1, 0, 2), channel("2", 1, 1, 4),
    };
    db().clearNewsCatogoryAction();
    for (const auto& c : written)
        db().addNewNewsCatogoryAction(*c);

    // copy_if keeps the written order, which is the order expected from the store and not that of
    // disporder: position 1 gives 30, 4, 17, 8, 2, whose disporder values run 5, 1, 3, 2, 4. With
    // defaultsOnly it gives 30, 17, 2.
    auto withPosition = [&](int32_t position, bool defaultsOnly) {
        std::vector<std::shared_ptr<NewsCatogoryEntity>> result;
        std::copy_if(written.begin(), written.end(), std::back_inserter(result),
            [&](const auto& c) { return c->position == position && (!defaultsOnly || c->is_menu == 1); });
        return asRead(result);
    };
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch ? "after a restart" : "before a restart");
        EXPECT_EQ(fields(db().getNewsCatogoryAction(1)), withPosition(1, false));
        EXPECT_EQ(fields(db().getNewsCatogoryAction(0)), withPosition(0, false));
        // Only channels: the left-menu entry "m1" is marked ismenu too.
        EXPECT_EQ(fields(db().getDefaultSubscribeAction()), withPosition(1, true));
        EXPECT_TRUE(db().getNewsCatogoryAction(2).empty());
        restart();
    }

    db().clearNewsCatogoryAction();
    EXPECT_TRUE(db().getNewsCatogoryAction(1).empty());
    EXPECT_TRUE(db().getDefaultSubscribeAction().empty());
}

// A caller wraps the whole synchronisation in the facade's transaction: the channel list is
// replaced whole or not at all, and a reader on another thread never sees half of it: while the
// transaction is open it reads the list as it was, without waiting for the transaction's end.
TEST_F(ChannelTablesTest, AChannelSynchronisationInOneTransactionLandsWholeOrNotAtAll)
{
    const std::vector<std::shared_ptr<NewsCatogoryEntity>> old = { channel("1", 1, 1), channel("2", 1, 0) };
    const std::vector<std::shared_ptr<NewsCatogoryEntity>> fresh = { channel("7", 1, 1), channel("8", 1, 1), channel("9", 1, 0) };
    // end runs after the last insert and before the transaction closes, and its result decides:
    // true commits, false or an exception rolls back and makes inTransaction return false. The
    // facade calls in between go through db() on the same thread and have to join the open
    // transaction, otherwise the clear would stand after a rollback.
    auto synchronise = [&](const std::vector<std::shared_ptr<NewsCatogoryEntity>>& list, std::function<bool()> end) {
        return db().inTransaction([&](SqlDatabase&) {
            db().clearNewsCatogoryAction();
            for (const auto& c : list)
                db().addNewNewsCatogoryAction(*c);
            return end();
        });
    };
    ASSERT_TRUE(synchronise(old, [] { return true; }));

    EXPECT_FALSE(synchronise(fresh, [] { return false; }));
    EXPECT_FALSE(synchronise(fresh, []() -> bool { throw std::runtime_error("out of memory"); }));
    // Both failed attempts had cleared the list and written three channels; after the restart the
    // file must still hold the old two.
    EXPECT_EQ(fields(restart().getNewsCatogoryAction(1)), asRead(old));

    // A reader that waited for the transaction's end would never read inside it: its wait is
    // bounded, and the test then fails rather than hangs.
    std::promise<std::vector<ChannelFields>> read;
    std::future<std::vector<ChannelFields>> seenByReader = read.get_future();
    bool readInside = false;
    // Declared outside so that it can be joined after the transaction. Joining it inside would
    // hang the test if the reader did wait.
    std::thread reader;
    EXPECT_TRUE(synchronise(fresh, [&] {
        reader = std::thread([&] { read.set_value(fields(DataBaseOperations::shareInst().getNewsCatogoryAction(1))); });
        readInside = seenByReader.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        // Also true when the wait ran out: ending the transaction is what lets a waiting reader
        // finish and the join return.
        return true;
    }));
    reader.join();
    EXPECT_TRUE(readInside) << "the reader waited for the transaction";
    EXPECT_EQ(seenByReader.get(), asRead(old));
    EXPECT_EQ(fields(db().getNewsCatogoryAction(1)), asRead(fresh));
    EXPECT_EQ(fields(restart().getNewsCatogoryAction(1)), asRead(fresh));
}

TEST_F(ChannelTablesTest, TheChannelsSeenLastTimeHoldEachIdOnce)
{
    for (const std::string cid : { "3", "it's", "3", "%d" })
        db().addNewsLastCategoryAction(cid);
    EXPECT_EQ(column("NewsLastCategoryInfo", "categoryInfoid"), (std::vector<std::string> { "3", "it's", "%d" }));

    restart();
    // The 3 in quotes guards against ids pasted into a statement, and %d against ids used as a
    // format.
    const std::vector<std::pair<std::string, bool>> cases = {
        { "3", true }, { "it's", true }, { "%d", true }, { "4", false }, { "", false }, { "'3'", false },
    };
    for (const auto& [cid, known] : cases)
        EXPECT_EQ(db().isExistsLastCategoryAction(cid), known) << cid;

    db().clearNewsLastCategoryAction();
    EXPECT_FALSE(db().isExistsLastCategoryAction("3"));
    db().addNewsLastCategoryAction("3");
    EXPECT_TRUE(db().isExistsLastCategoryAction("3"));
}

TEST_F(ChannelTablesTest, RemovedChannelsFollowAPlainListFedTheSameOperations)
{
    enum Kind { Add, Delete, Clear, Restart };
    // Unlike the channels seen last time, an id may stand here more than once: the first four adds
    // give 5, 9, 5, it's, and deleting 5 takes both copies and leaves 9, it's. Deleting an id that
    // is missing changes nothing.
    const std::vector<std::pair<Kind, std::string>> operations = {
        { Add, "5" }, { Add, "9" }, { Add, "5" }, { Add, "it's" }, { Restart, "" }, { Delete, "5" },
        { Delete, "missing" }, { Add, "5" }, { Add, "12" }, { Restart, "" }, { Delete, "9" }, { Clear, "" },
        { Add, "1" },
    };
    std::vector<std::string> model;
    for (const auto& [kind, cid] : operations) {
        switch (kind) {
        case Add:
            db().addNewUnSubcribeInfo(cid);
            model.push_back(cid);
            break;
        case Delete:
            db().deleteUnSubcribeInfo(cid);
            std::erase(model, cid);
            break;
        case Clear:
            db().clearUnsubcribeInfoAction();
            model.clear();
            break;
        case Restart:
            restart();
            break;
        }
        EXPECT_EQ(db().getUnsubcribeInfoAction(), model) << "after " << kind << " " << cid;
    }
}

TEST_F(ChannelTablesTest, AreasFollowAPlainListFedTheSameOperationsAndKeepTheFirstRowOfAnId)
{
    auto area = [](std::string aid, std::string upid, std::string name, int32_t open) {
        return AreaInfoEntity { std::move(aid), std::move(upid), std::move(name), open };
    };
    enum Kind { Add, Clear, Restart };
    struct Operation {
        Kind kind;
        AreaInfoEntity area;
    };
    // The model takes an area id as unique whatever its parent, and clearing goes by parent alone:
    // clearing 101 removes 10101 and 10102, after which 10102 is accepted again under its new
    // name, and clearing 17 leaves that row although its parent is gone.
    const std::vector<Operation> operations = {
        { Add, area("101", "17", "Nordstadt", 1) }, { Add, area("102", "17", "St. Ann's", 0) },
        { Add, area("10101", "101", "Hafen", 1) }, { Add, area("101", "17", "renamed", 0) }, // repeated id: rejected
        { Add, area("10102", "101", "Altstadt", 0) }, { Restart, {} }, { Clear, area("", "101", "", 0) },
        { Add, area("10102", "101", "Altstadt neu", 1) }, { Add, area("103", "17", "Süd", 1) },
        { Clear, area("", "none", "", 0) }, { Restart, {} }, { Clear, area("", "17", "", 0) },
        { Add, area("101", "17", "again", 1) },
    };
    std::vector<AreaInfoEntity> model;
    for (const Operation& operation : operations) {
        switch (operation.kind) {
        case Add:
            db().addNewAreaInfoAction(operation.area);
            // The first row of an id wins, so a repeated add is ignored, not taken as an update:
            // 101 stays Nordstadt and does not become renamed.
            if (std::none_of(model.begin(), model.end(), [&](const auto& a) { return a.aid == operation.area.aid; }))
                model.push_back(operation.area);
            break;
        case Clear:
            db().clearAreaInfoAction(operation.area.upid);
            std::erase_if(model, [&](const auto& a) { return a.upid == operation.area.upid; });
            break;
        case Restart:
            restart();
            break;
        }
        // The parents are all read after each operation, so a clear that reached another parent's
        // rows is seen at once; "none" never has an area and has to give an empty list.
        for (const std::string parent : { "17", "101", "none" }) {
            std::vector<AreaInfoEntity> expected;
            std::copy_if(model.begin(), model.end(), std::back_inserter(expected), [&](const auto& a) { return a.upid == parent; });
            std::vector<AreaInfoEntity> stored;
            for (const auto& a : db().getAreaInfoAction(parent))
                stored.push_back(*a);
            EXPECT_EQ(stored, expected) << "parent " << parent << " after " << operation.kind << " " << operation.area.aid;
        }
    }
}

TEST_F(ChannelTablesTest, TheSearchHistoryFollowsAPlainMapFedTheSameOperations)
{
    enum Kind { Add, Clear, Restart };
    struct Operation {
        Kind kind;
        std::string query;
        std::string place;
    };
    // A repeated word moves to the end of its place's list: after rain, A, B, A the list for news
    // is rain, B, A. Places do not touch each other, so rain under postbar survives the clearing
    // of news.
    const std::vector<Operation> operations = {
        { Add, "rain", "news" }, { Add, "rain", "news" }, { Add, "rain", "news" }, // stands once
        { Add, "A", "news" }, { Add, "B", "news" }, { Add, "A", "news" }, // B before A
        { Add, "rain", "postbar" }, { Add, "it's \"new\"", "news" }, { Add, "50%", "" }, { Restart, "", "" },
        { Add, "rain", "news" }, { Clear, "", "news" }, { Add, "B", "goods" }, { Restart, "", "" },
        { Add, "it's \"new\"", "news" }, { Clear, "", "activity" },
    };
    const std::vector<std::string> places = { "news", "postbar", "goods", "activity", "" };
    std::map<std::string, std::vector<std::string>> model;
    for (const Operation& operation : operations) {
        switch (operation.kind) {
        case Add: {
            db().addNewSearchHistoryAction_place(operation.query, operation.place);
            auto& words = model[operation.place];
            std::erase(words, operation.query);
            words.push_back(operation.query);
            break;
        }
        case Clear:
            db().clearSearchHistoryAction(operation.place);
            model.erase(operation.place);
            break;
        case Restart:
            restart();
            break;
        }
        // model[place] makes an empty list for a place without words, which is what the store has
        // to return for it.
        for (const std::string& place : places)
            EXPECT_EQ(db().getSearchHistoryAction(place), model[place]) << place << " after " << operation.query;
    }
    EXPECT_EQ(model["news"], std::vector<std::string> { "it's \"new\"" });
}

// The test, delete and insert of one word are one unit: callers on several threads adding the
// same words never leave a word twice.
TEST_F(ChannelTablesTest, AWordAddedFromSeveralThreadsAtOnceStandsOnce)
{
    const std::vector<std::string> words = { "rain", "snow", "it's" };
    std::vector<std::thread> threads;
    // 80 adds of 3 words: two threads that both found a word missing and then both inserted it
    // would leave it twice.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i)
                DataBaseOperations::shareInst().addNewSearchHistoryAction_place(words[i % words.size()], "news");
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::vector<std::string> stored = db().getSearchHistoryAction("news");
    // Which word was added last depends on how the threads ran, so the order is not compared.
    std::sort(stored.begin(), stored.end());
    std::vector<std::string> expected = words;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected);
}
