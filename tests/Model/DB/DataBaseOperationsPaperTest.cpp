/*
 * Checks how the database layer stores the pages and areas of a printed paper by day, and the
 * question categories by channel. Pages and areas lie in two tables that share a showTime, the day
 * they were asked for; an area also carries the issue's date and page number, by which it can be
 * looked up across days. Some tests compare the database with a plain map or set after each step.
 * Others cover transactions, read limits, index use, the dropping of old days, reads during a
 * background write and the size of the file. Work queued for the background has to be finished
 * through the test API before its result is checked.
 */
#include "Model/DB/DatabaseTablesTest.h"
#include "support/DataBaseOperationsTestApi.h"

#include "Model/Entity/AskCatsEntity.h"
#include "Model/Entity/PaperAreaEntity.h"
#include "Model/Entity/PaperlistEntity.h"
#include "platform/base/Text.h"

#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>
#include <mutex>
#include <condition_variable>
#include <chrono>
#include <filesystem>

namespace {

using PaperTablesTest = DatabaseTablesTest;

// Builds a page whose fields derive from the arguments, so that a mix-up of rows shows in the
// comparison. Area 1 of page "2" dated 2015-03-02 gets the funcstr "2015-03-02-2-1". The areas
// repeat the page's showTime, date and number, because they are stored as rows of their own and
// found again by those values. The quotes in bname and title have to survive storing.
std::shared_ptr<PaperlistEntity> page(const std::string& showTime, const std::string& pdate, const std::string& banci,
    int areaCount)
{
    auto p = std::make_shared<PaperlistEntity>();
    p->showTime = showTime;
    p->pdate = pdate;
    p->banci = banci;
    p->bname = "Page " + banci + " it's";
    p->cover = "http://img/" + pdate + "/" + banci + ".jpg";
    p->thumb = "http://img/" + pdate + "/" + banci + "_s.jpg";
    for (int i = 0; i < areaCount; ++i) {
        auto area = std::make_shared<PaperAreaEntity>();
        area->showTime = showTime;
        area->date = pdate;
        area->banci = banci;
        area->points = std::to_string(i) + ",0;100,0;100,50";
        area->funcstr = pdate + "-" + banci + "-" + std::to_string(i);
        area->title = "Area \"" + std::to_string(i) + "\"";
        area->thumb = "t" + std::to_string(i);
        p->areas.push_back(area);
    }
    return p;
}

// One day's index stored as the printed-paper screen stores it.
void storeDay(DataBaseOperations& db, const std::string& showTime, const std::vector<std::shared_ptr<PaperlistEntity>>& pages)
{
    // Both tables are cleared first, so storing a day again replaces it instead of adding to it.
    // These are separate statements: a caller that needs the day replaced whole or not at all
    // wraps the call in inTransaction.
    db.clearPaperListInfoAction(showTime);
    db.clearPaperAreaInfoAction(showTime);
    for (const auto& p : pages) {
        db.addNewPaperListInfoAction(*p);
        for (const auto& area : p->areas)
            db.addNewPaperAreaInfoAction(*area);
    }
}

// A page as it reads back: without its areas.
PaperlistEntity withoutAreas(const PaperlistEntity& p)
{
    PaperlistEntity copy = p;
    copy.areas.clear();
    return copy;
}

// Copies the entities out of their pointers, so that a comparison looks at their contents;
// comparing the shared pointers would compare addresses.
std::vector<PaperlistEntity> values(const std::vector<std::shared_ptr<PaperlistEntity>>& pages)
{
    std::vector<PaperlistEntity> result;
    for (const auto& p : pages)
        result.push_back(*p);
    return result;
}

std::vector<PaperAreaEntity> values(const std::vector<std::shared_ptr<PaperAreaEntity>>& areas)
{
    std::vector<PaperAreaEntity> result;
    for (const auto& a : areas)
        result.push_back(*a);
    return result;
}

}

// Pages and areas are modelled in separate maps because they are cleared separately: clearing the
// pages of "today" leaves its area behind.
TEST_F(PaperTablesTest, EachDaysIndexFollowsAPlainMapFedTheSameStoresAndClears)
{
    enum Kind { Store, ClearPages, ClearAreas, Restart };
    struct Operation {
        Kind kind;
        std::string day;
        std::vector<std::shared_ptr<PaperlistEntity>> pages;
    };
    const std::vector<Operation> operations = {
        { Store, "2015-03-02", { page("2015-03-02", "2015-03-02", "1", 2), page("2015-03-02", "2015-03-02", "2", 0) } },
        { Store, "today", { page("today", "2015-03-03", "1", 1) } },
        { Restart, "", {} },
        { Store, "2015-03-02", { page("2015-03-02", "2015-03-02", "3", 3) } }, // stored again: replaced
        { ClearPages, "Today", {} }, // another day: the letter case counts
        { ClearPages, "today", {} },
        { Restart, "", {} },
        { ClearAreas, "2015-03-02", {} },
    };
    std::map<std::string, std::vector<std::shared_ptr<PaperlistEntity>>> pagesByDay;
    std::map<std::string, std::vector<std::shared_ptr<PaperAreaEntity>>> areasByDay;
    for (const Operation& operation : operations) {
        switch (operation.kind) {
        case Store:
            storeDay(db(), operation.day, operation.pages);
            pagesByDay[operation.day] = operation.pages;
            // The model is emptied before the new areas go in, as storeDay does with the table.
            // After the second store of 2015-03-02 it holds the three areas of page 3 and none of
            // page 1.
            areasByDay[operation.day].clear();
            for (const auto& p : operation.pages)
                areasByDay[operation.day].insert(areasByDay[operation.day].end(), p->areas.begin(), p->areas.end());
            break;
        case ClearPages:
            db().clearPaperListInfoAction(operation.day);
            pagesByDay.erase(operation.day);
            break;
        case ClearAreas:
            db().clearPaperAreaInfoAction(operation.day);
            areasByDay.erase(operation.day);
            break;
        case Restart:
            restart();
            break;
        }
        // "Today" is never stored. Reading it checks that an unknown day gives an empty list and
        // that the letter case keeps it apart from "today".
        for (const std::string day : { "2015-03-02", "today", "Today" }) {
            std::vector<PaperlistEntity> expected;
            for (const auto& p : pagesByDay[day])
                expected.push_back(withoutAreas(*p));
            // The step is printed as its enum number: 0 for Store, 1 for ClearPages, 2 for
            // ClearAreas, 3 for Restart.
            EXPECT_EQ(values(db().getPaperListInfoAction(day)), expected) << day << " after step " << operation.kind;
        }
        // Every stored area comes back under its page's date and number.
        for (const auto& [day, areas] : areasByDay) {
            for (const auto& area : areas) {
                // The expected areas are gathered from all the days, since the lookup goes by
                // issue date and page number and does not ask under which day an area was stored.
                std::vector<PaperAreaEntity> expected;
                for (const auto& [d, all] : areasByDay) {
                    for (const auto& a : all) {
                        if (a->date == area->date && a->banci == area->banci)
                            expected.push_back(*a);
                    }
                }
                EXPECT_EQ(values(db().getPaperAreaInfoAction_banci(area->date, area->banci)), expected);
            }
        }
    }
    EXPECT_TRUE(db().getPaperAreaInfoAction_banci("2015-03-02", "1").empty());
    // The one row left is the area of "today": its pages were cleared, its areas were not.
    EXPECT_EQ(rowCount("PaperAreaInfo"), 1);
}

TEST_F(PaperTablesTest, AreasAreFoundByDateAndPageNumberAcrossTheDaysTheyWereStoredUnder)
{
    // The same issue asked for on two days.
    storeDay(db(), "2015-03-02", { page("2015-03-02", "2015-03-02", "1", 2), page("2015-03-02", "2015-03-02", "2", 1) });
    storeDay(db(), "2015-03-03", { page("2015-03-03", "2015-03-02", "1", 1) });

    // Page 1 of the issue has two areas under the first day and one under the second, so three
    // come back, in the order stored. The one area of page 2 must not be among them.
    const auto areas = db().getPaperAreaInfoAction_banci("2015-03-02", "1");
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0]->showTime, "2015-03-02");
    EXPECT_EQ(areas[1]->showTime, "2015-03-02");
    EXPECT_EQ(areas[2]->showTime, "2015-03-03");
    for (const auto& area : areas) {
        EXPECT_EQ(area->date, "2015-03-02");
        EXPECT_EQ(area->banci, "1");
    }
    // 2015-03-03 is a day the issue was asked for and not the date of an issue, so looking it up
    // as a date finds nothing.
    EXPECT_TRUE(db().getPaperAreaInfoAction_banci("2015-03-03", "1").empty());
}

// The screen's background store, wrapped in the facade's transaction, replaces a day whole: a
// store that breaks off leaves the day's earlier copy as it was.
TEST_F(PaperTablesTest, ADayStoredInOneTransactionReplacesTheOldCopyWholeOrNotAtAll)
{
    const std::vector<std::shared_ptr<PaperlistEntity>> old = { page("d", "2015-03-02", "1", 2) };
    const std::vector<std::shared_ptr<PaperlistEntity>> fresh = { page("d", "2015-03-02", "1", 1), page("d", "2015-03-02", "2", 4) };
    storeDay(db(), "d", old);

    // The body has no return statement, so without the explicit bool its type would be deduced as
    // void. The exception does not reach the test: inTransaction answers false and the writes made
    // before the throw are undone.
    EXPECT_FALSE(db().inTransaction([&](SqlDatabase&) -> bool {
        storeDay(db(), "d", fresh);
        throw std::runtime_error("the task was stopped");
    }));
    restart();
    EXPECT_EQ(values(db().getPaperListInfoAction("d")), std::vector<PaperlistEntity> { withoutAreas(*old[0]) });
    // The old page 1 has two areas and the fresh one has one, so a count of two shows that the old
    // areas are back too.
    EXPECT_EQ(db().getPaperAreaInfoAction_banci("2015-03-02", "1").size(), 2u);

    EXPECT_TRUE(db().inTransaction([&](SqlDatabase&) {
        storeDay(db(), "d", fresh);
        return true;
    }));
    restart();
    EXPECT_EQ(db().getPaperListInfoAction("d").size(), 2u);
    EXPECT_EQ(db().getPaperAreaInfoAction_banci("2015-03-02", "2").size(), 4u);
}

// A day stored before pages were bounded reads back as a reply would now keep it: its first
// pages, and no more areas than a full day holds; its areas come in the order stored, its own only.
TEST_F(PaperTablesTest, ADayReadsBackItsFirstPagesAndAtMostAFullDaysAreas)
{
    // Both limits are passed: three pages too many, and one area too many on the pages from the
    // third on. The first two pages have a single area each, so the first three areas read must
    // come from three different pages, which shows that the order stored runs across pages.
    constexpr size_t pages = PaperlistEntity::kMaxPagesPerDay + 3;
    constexpr size_t areasPerPage = PaperlistEntity::kMaxAreasPerPage + 1;
    std::vector<std::shared_ptr<PaperlistEntity>> oversized;
    for (size_t p = 0; p < pages; ++p)
        oversized.push_back(page("big", "2015-03-02", std::to_string(p), p < 2 ? 1 : int(areasPerPage)));
    ASSERT_TRUE(db().inTransaction([&](SqlDatabase&) {
        storeDay(db(), "big", oversized);
        storeDay(db(), "other", { page("other", "2015-03-02", "0", 3) });
        return true;
    }));

    const auto read = db().getPaperListInfoAction("big");
    ASSERT_EQ(read.size(), PaperlistEntity::kMaxPagesPerDay);
    EXPECT_EQ(read.front()->banci, "0");
    // Page numbers count from 0 here, so the last page kept is one below the limit.
    EXPECT_EQ(read.back()->banci, std::to_string(PaperlistEntity::kMaxPagesPerDay - 1));

    const auto areas = db().getPaperAreaInfoAction_showTime("big");
    // Even with two pages of one area, the stored areas outnumber the limit: beyond those two
    // there are kMaxPagesPerDay + 1 pages of kMaxAreasPerPage + 1 areas. The read therefore has to
    // stop at exactly this count.
    ASSERT_EQ(areas.size(), PaperlistEntity::kMaxPagesPerDay * PaperlistEntity::kMaxAreasPerPage);
    EXPECT_EQ(*areas[0], *oversized[0]->areas[0]);
    EXPECT_EQ(*areas[1], *oversized[1]->areas[0]);
    EXPECT_EQ(*areas[2], *oversized[2]->areas[0]);
    // "other" has the same issue date and page number as the first page of "big", so only the day
    // can tell their areas apart.
    EXPECT_EQ(values(db().getPaperAreaInfoAction_showTime("other")), values(page("other", "2015-03-02", "0", 3)->areas));
    EXPECT_TRUE(db().getPaperAreaInfoAction_showTime("none").empty());
}

// A channel's list is replaced whole, keeps its order (3, 1, 2 in the first reply) and may hold
// the same category twice.
TEST_F(PaperTablesTest, QuestionCategoriesFollowAPlainMapFedTheSameReplacements)
{
    auto categories = [](std::initializer_list<std::pair<const char*, const char*>> list) {
        std::vector<AskCatsEntity> result;
        for (const auto& [id, name] : list)
            result.push_back(AskCatsEntity { id, name });
        return result;
    };
    const std::vector<std::pair<std::string, std::vector<AskCatsEntity>>> replies = {
        { "12", categories({ { "3", "Schools" }, { "1", "Roads" }, { "2", "It's \"other\"" } }) },
        { "userid7", categories({ { "9", "Mine" } }) },
        { "12", categories({ { "1", "Roads" }, { "4", "Health" } }) },
        { "userid7", categories({ { "9", "Mine" }, { "9", "Mine" } }) }, // no uniqueness rule
    };
    std::map<std::string, std::vector<AskCatsEntity>> model;
    for (const auto& [cid, list] : replies) {
        // As the list parser replaces a channel's categories.
        db().clearAskCatsInfoAction(cid);
        for (const AskCatsEntity& category : list)
            db().addNewAskCatsInfoAction_cid(category, cid);
        model[cid] = list;

        restart();
        // Channel 13 gets no reply, so it has to stay empty. The other two are read after every
        // reply to show that replacing one leaves the other as it was.
        for (const std::string channel : { "12", "userid7", "13" }) {
            std::vector<AskCatsEntity> stored;
            for (const auto& category : db().getAskCatsInfoAction(channel))
                stored.push_back(*category);
            EXPECT_EQ(stored, model[channel]) << channel;
        }
    }
    db().clearAskCatsInfoAction("12");
    EXPECT_TRUE(db().getAskCatsInfoAction("12").empty());
    // Both copies of the repeated category are still there, and clearing channel 12 did not touch
    // them.
    EXPECT_EQ(db().getAskCatsInfoAction("userid7").size(), 2u);
}

// A day is read, replaced and dropped through the index on its day, in a database made from
// nothing and in one from before the indexes alike.
TEST_F(PaperTablesTest, TheStatementsOfADayUseTheIndexesOnItsDay)
{
    // Returns SQLite's description of how it would run the statement, with its steps joined into
    // one text. The statement itself is not carried out, so the deletes below remove nothing.
    auto plan = [](const std::string& sql) {
        std::string detail;
        (void)db().inDatabase([&](SqlDatabase& database) {
            (void)database.executeQuery("explain query plan " + sql, { "2015-03-02" },
                [&](const SqlRow& row) { detail += row.stringForColumn("detail").value_or("") + "; "; });
        });
        return detail;
    };
    const std::pair<std::string, std::string> statements[] = {
        { "select pdate from PaperListInfo where showtime = ? order by rowid limit 64", "PaperListInfoDay" },
        { "select points from PaperAreaInfo where showtime = ? order by rowid limit 64", "PaperAreaInfoDay" },
        { "delete from PaperListInfo where showtime = ?", "PaperListInfoDay" },
        { "delete from PaperAreaInfo where showtime < ?", "PaperAreaInfoDay" },
    };
    auto expectIndexed = [&] {
        for (const auto& [sql, index] : statements) {
            const std::string detail = plan(sql);
            EXPECT_NE(detail.find(index), std::string::npos) << sql << ": " << detail;
            // SQLite names a temporary B-tree in the plan when it has to sort the rows itself. Its
            // absence shows that the order comes from the index and that the limit can end the
            // read early.
            EXPECT_EQ(detail.find("TEMP B-TREE"), std::string::npos) << sql << ": " << detail;
        }
    };
    expectIndexed();

    // Without its two indexes the file looks like one from before they existed. They are built
    // again in the background after the restart, so that work has to finish before the plans are
    // looked at.
    ASSERT_TRUE(exec("drop index PaperListInfoDay"));
    ASSERT_TRUE(exec("drop index PaperAreaInfoDay"));
    restart();
    testsupport::DataBaseOperationsTestApi(db()).finishBackgroundWork(); // builds the index
    expectIndexed();
}

// Dropping days beyond a bound, checked against the plain set of days fed the same stores: the
// newest days stay, the kept ones whatever their age, and a dropped day loses its areas too.
TEST_F(PaperTablesTest, DaysBeyondTheBoundAreDroppedOldestFirstSaveTheKeptOnes)
{
    struct Case {
        const char* name;
        std::vector<std::string> stored; // in the order stored
        size_t days;
        std::vector<std::string> kept;
        std::set<std::string> staying;
    };
    // Kept days are counted first and the newest of the rest fill what remains of the bound. With
    // a bound of 3 and 2015-01-01 kept, two places are left, for 2016-03-03 and 2016-03-04. A day
    // named twice counts once, and a kept day that is not stored counts for nothing. Kept days may
    // exceed the bound: with a bound of 1 and two kept, both stay and no other does.
    const Case cases[] = {
        { "fewer days than the bound", { "2016-03-02", "2016-03-01" }, 3, {}, { "2016-03-01", "2016-03-02" } },
        { "as many as the bound", { "2016-03-01", "2016-03-02", "2016-03-03" }, 3, {}, { "2016-03-01", "2016-03-02", "2016-03-03" } },
        { "the oldest go, whatever the order stored", { "2016-03-04", "2016-03-01", "2016-03-03", "2016-02-28", "2016-03-02" }, 3, {},
            { "2016-03-02", "2016-03-03", "2016-03-04" } },
        { "a kept day among the newest", { "2016-03-01", "2016-03-02", "2016-03-03", "2016-03-04" }, 3, { "2016-03-04" },
            { "2016-03-02", "2016-03-03", "2016-03-04" } },
        { "an old kept day takes a place", { "2016-03-01", "2016-03-02", "2016-03-03", "2016-03-04", "2015-01-01" }, 3, { "2015-01-01" },
            { "2015-01-01", "2016-03-03", "2016-03-04" } },
        { "the day stored and another on screen", { "2016-03-01", "2016-03-02", "2016-03-03", "2016-03-04" }, 3,
            { "2016-03-01", "2016-03-02", "2016-03-01", "" }, { "2016-03-01", "2016-03-02", "2016-03-04" } },
        { "a kept day not stored takes none", { "2016-03-01", "2016-03-02", "2016-03-03", "2016-03-04" }, 3, { "2016-03-09" },
            { "2016-03-02", "2016-03-03", "2016-03-04" } },
        { "no place left for others", { "2016-03-01", "2016-03-02", "2016-03-03" }, 1, { "2016-03-01", "2016-03-02" },
            { "2016-03-01", "2016-03-02" } },
        { "a day without a date goes first", { "", "2016-03-01", "2016-03-02" }, 2, {}, { "2016-03-01", "2016-03-02" } },
    };
    // Reads the days straight from a table, so that rows left behind in one of the two show up.
    // Null gets a text of its own to tell it from the day stored as "".
    auto daysIn = [](const std::string& table) {
        std::set<std::string> days;
        (void)db().inDatabase([&](SqlDatabase& database) {
            (void)database.executeQuery("select distinct showtime from " + table, {},
                [&](const SqlRow& row) { days.insert(row.stringForColumn("showtime").value_or("<null>")); });
        });
        return days;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the days of the case before have to go first.
        ASSERT_TRUE(db().clearAllPaperListInfoAction() && db().clearAllPaperAreaInfoAction());
        // The pages of every day have the same issue date, so the age of a day can come only from
        // the day it is stored under.
        for (const std::string& day : c.stored)
            storeDay(db(), day, { page(day, "2016-03-05", "01", 2), page(day, "2016-03-05", "02", 1) });

        EXPECT_TRUE(db().dropPaperDaysBeyond(c.days, c.kept));
        EXPECT_EQ(daysIn("PaperListInfo"), c.staying);
        EXPECT_EQ(daysIn("PaperAreaInfo"), c.staying);
        // A day that stays has to be whole: two pages, with two areas and one area.
        for (const std::string& day : c.staying) {
            EXPECT_EQ(db().getPaperListInfoAction(day).size(), 2u) << day;
            EXPECT_EQ(db().getPaperAreaInfoAction_showTime(day).size(), 3u) << day;
        }
        EXPECT_TRUE(db().dropPaperDaysBeyond(c.days, c.kept)) << "a second drop finds nothing more";
        EXPECT_EQ(restart().getPaperListInfoAction(*c.staying.rbegin()).size(), 2u);
        EXPECT_EQ(daysIn("PaperListInfo"), c.staying);
    }
}

TEST_F(PaperTablesTest, ADayTheReaderStoresWhileADropIsAskedForOrUnderWayStays)
{
    // Forty days beyond a bound of two; the reader goes back to the oldest and stores it again
    // between two steps of the drop, or after the drop was asked for and before it began.
    const std::string oldest = "2016-01-01";
    // Turns a number into a day, 28 to a month so that each date exists: 0 is 2016-01-01, 27 is
    // 2016-01-28, 28 is 2016-02-01 and 41 is 2016-02-14. The leading zeros make the order of the
    // texts the order of the days.
    const auto dayOf = [](int n) {
        char text[16];
        std::snprintf(text, sizeof text, "2016-%02d-%02d", 1 + n / 28, 1 + n % 28);
        return std::string(text);
    };
    const auto storeEach = [&] {
        for (int n = 0; n < 42; ++n)
            storeDay(db(), dayOf(n), { page(dayOf(n), "2016-03-05", "01", 30), page(dayOf(n), "2016-03-05", "02", 30) });
    };
    // Stores three areas where storeEach stored sixty, so the counts below tell the new copy from
    // the old one.
    const auto storeOldest = [&] { storeDay(db(), oldest, { page(oldest, "2016-03-05", "01", 2), page(oldest, "2016-03-05", "02", 1) }); };
    testsupport::DataBaseOperationsTestApi api(db());
    for (const bool betweenSteps : { true, false }) {
        SCOPED_TRACE(betweenSteps ? "between two steps" : "after the drop was asked for");
        ASSERT_TRUE(db().clearAllPaperListInfoAction() && db().clearAllPaperAreaInfoAction());
        // Background work still queued is finished before the days are stored, so that it cannot
        // run in the middle of this round.
        api.finishBackgroundWork();
        storeEach();
        const std::string newest = dayOf(41);
        if (betweenSteps) {
            int steps = 0;
            // The callback runs between steps of the drop, after the days to go could already have
            // been chosen. Storing the oldest day at the second step checks that the drop notices
            // it and spares it.
            api.afterEachDropStep([&] {
                if (++steps == 2)
                    storeOldest();
            });
            EXPECT_TRUE(db().dropPaperDaysBeyond(2, { newest }));
            // The callback refers to the local step counter, so it has to be taken out before the
            // counter goes out of scope.
            api.afterEachDropStep({});
            // With two steps or fewer the store would have come after the drop's last step and the
            // test would show nothing.
            ASSERT_GT(steps, 2) << "the drop took more steps";
        } else {
            // The worker is held so that the order is certain: the drop is asked for, the day is
            // stored, and then the drop begins.
            auto release = api.holdWorker();
            db().dropPaperDaysBeyondLater(2, { newest });
            storeOldest();
            release();
            api.finishBackgroundWork();
        }
        EXPECT_EQ(db().getPaperListInfoAction(oldest).size(), 2u);
        EXPECT_EQ(db().getPaperAreaInfoAction_showTime(oldest).size(), 3u);
        // dayOf(5) is 2016-01-06, a day nobody stored again. It shows that the drop did its work
        // and was not simply given up.
        EXPECT_TRUE(db().getPaperListInfoAction(dayOf(5)).empty()) << "the other old days went";
        EXPECT_EQ(db().getPaperListInfoAction(newest).size(), 2u);

        // Its own drop, which keeps it, comes next; a later one without it lets it go.
        EXPECT_TRUE(db().dropPaperDaysBeyond(2, { newest }));
        EXPECT_TRUE(db().getPaperListInfoAction(oldest).empty());
    }
}

// A background thread stores a day in a transaction it holds open; the main thread's reads meanwhile
// answer at once with what was committed before, and see the day once it is committed.
TEST_F(PaperTablesTest, AReadOnTheMainThreadDoesNotWaitForABackgroundWrite)
{
    storeDay(db(), "2016-03-01", { page("2016-03-01", "2016-03-01", "01", 1) });
    std::mutex mutex;
    std::condition_variable changed;
    // Both flags are read and written under the mutex. As the waits test them, a notification that
    // comes before the other side waits is not lost.
    bool held = false;
    bool readDone = false;
    std::thread writer([&] {
        EXPECT_TRUE(DataBaseOperations::shareInst().inTransaction([&](SqlDatabase&) {
            storeDay(DataBaseOperations::shareInst(), "2016-03-02", { page("2016-03-02", "2016-03-02", "01", 2) });
            std::unique_lock lock(mutex);
            // Set after the day is written and before the transaction ends, so the main thread
            // reads while the write is still uncommitted. Waiting on the condition lets go of the
            // mutex, which the main thread needs to set readDone.
            held = true;
            changed.notify_all();
            // Not a timing: the read ends the wait. The bound only keeps a read that waits for
            // this transaction from hanging the test; it then fails below.
            changed.wait_for(lock, std::chrono::seconds(20), [&] { return readDone; });
            return true;
        }));
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return held; });
    }
    // The results are kept and checked after the join, so that the writer is let go first.
    const auto pagesWhileHeld = db().getPaperListInfoAction("2016-03-02");
    const auto areasWhileHeld = db().getPaperAreaInfoAction_showTime("2016-03-02");
    const auto otherDay = db().getPaperListInfoAction("2016-03-01");
    {
        std::lock_guard lock(mutex);
        readDone = true;
    }
    changed.notify_all();
    // The commit comes after the transaction's body returns, so the new day can be counted on only
    // once the thread has ended.
    writer.join();

    // A read that had waited for the writer would have been answered after the commit, with one
    // page and two areas, and would fail here.
    EXPECT_TRUE(pagesWhileHeld.empty());
    EXPECT_TRUE(areasWhileHeld.empty());
    EXPECT_EQ(otherDay.size(), 1u);
    EXPECT_EQ(db().getPaperListInfoAction("2016-03-02").size(), 1u);
    EXPECT_EQ(db().getPaperAreaInfoAction_showTime("2016-03-02").size(), 2u);
}

// Dropped days give their space back to the disk, in a file made by this build and in one from
// an earlier build that never gave pages back; the days that stay are whole after a restart.
TEST_F(PaperTablesTest, DroppingDaysShrinksTheFileAndKeepsTheDaysThatStay)
{
    const auto file = DataBaseOperations::databasePath();
    for (const bool earlierBuild : { false, true }) {
        SCOPED_TRACE(earlierBuild ? "a file of an earlier build" : "a file of this build");
        ASSERT_TRUE(db().clearAllPaperListInfoAction() && db().clearAllPaperAreaInfoAction());
        if (earlierBuild) {
            ASSERT_TRUE(exec("pragma auto_vacuum = none"));
            ASSERT_TRUE(exec("drop index PaperAreaInfoDay"));
            ASSERT_TRUE(exec("vacuum"));
        }
        std::vector<std::string> days;
        // Twenty days of two pages with 120 areas each make 4800 areas. The drop keeps two days, a
        // tenth of that.
        for (int d = 1; d <= 20; ++d)
            days.push_back(base::Text::format("2016-03-%02d", d));
        ASSERT_TRUE(db().inTransaction([&](SqlDatabase&) {
            for (const std::string& day : days)
                storeDay(db(), day, { page(day, day, "01", 120), page(day, day, "02", 120) });
            return true;
        }));
        restart(); // the log is written into the file
        const auto full = std::filesystem::file_size(file);

        EXPECT_TRUE(db().dropPaperDaysBeyond(2, {}));
        // The rewrite the opening queued for the missing index lands before the restart, which
        // would interrupt it.
        testsupport::DataBaseOperationsTestApi(db()).finishBackgroundWork();
        restart();
        const auto dropped = std::filesystem::file_size(file);
        // A tenth of the areas remains, so asking for less than a third leaves room for what the
        // file holds besides them.
        EXPECT_LT(dropped * 3, full) << full << " bytes before, " << dropped << " after";
        // These are 2016-03-19 and 2016-03-20, the newest two, each with 240 areas.
        for (const std::string& day : { days[18], days[19] }) {
            EXPECT_EQ(db().getPaperListInfoAction(day).size(), 2u) << day;
            EXPECT_EQ(db().getPaperAreaInfoAction_showTime(day).size(), 240u) << day;
        }
        EXPECT_TRUE(db().getPaperListInfoAction(days[0]).empty());
        // SQLite answers with a single row "ok" when it finds no damage. Starting from false makes
        // the check fail also when no row comes back.
        bool sound = false;
        (void)db().inDatabase([&](SqlDatabase& database) {
            (void)database.executeQuery("pragma integrity_check", {},
                [&](const SqlRow& row) { sound = row.stringForColumn("integrity_check") == "ok"; });
        });
        EXPECT_TRUE(sound);
        // An earlier build's file is rewritten once into this build's form: pages given back in
        // steps from now on, and the day indexes it lacked.
        long long mode = -1;
        bool indexed = false;
        (void)db().inDatabase([&](SqlDatabase& database) {
            (void)database.executeQuery("pragma auto_vacuum", {}, [&](const SqlRow& row) { mode = row.intForColumn("auto_vacuum"); });
            (void)database.executeQuery("select 1 from sqlite_master where name = 'PaperAreaInfoDay'", {}, [&](const SqlRow&) { indexed = true; });
        });
        // SQLite reports incremental mode as 2: free pages are given back when asked for, not at
        // each commit.
        EXPECT_EQ(mode, 2);
        EXPECT_TRUE(indexed);
    }
}
