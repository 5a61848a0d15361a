/*
 * Runs the static operations of DBManager against real SQLite files in the home that a TestProcess
 * provides, so each test starts without a store. sqliteExistedInDocuments copies the seed to
 * databasePath, and createTable is the other way to get the table; the row operations save, update
 * and read replies under a type and an nid. The operations share one database handle, made by
 * createDataBase, and are checked through their return values and a later read. The last tests put
 * unusable or table-less stores at the path and pin what the operations then answer.
 */
#include "Model/DB/DBManager.h"

#include "Model/DB/SqlDatabase.h"
#include "support/TestProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

using Detail = std::map<std::string, std::string>;

// The create statement of the table `detail` in a database file; "" when it has none.
std::string detailTableSql(const fs::path& file)
{
    std::string sql;
    auto db = SqlDatabase::open(file);
    if (db) {
        (void)db->executeQuery("select sql from sqlite_master where type = 'table' and name = 'detail'", {},
            [&](const SqlRow& row) { sql = row.stringForColumn("sql").value_or(""); });
    }
    return sql;
}

// A process on a fresh home, without a store handle yet.
class DBManagerTest : public ::testing::Test {
protected:
    testsupport::TestProcess process;
};

}

TEST_F(DBManagerTest, TheSeedIsCopiedOnceAndHoldsTheTableCreateTableWouldMake)
{
    ASSERT_TRUE(fs::is_regular_file(DBManager::templatePath())) << DBManager::templatePath();
    ASSERT_FALSE(fs::exists(DBManager::databasePath()));
    EXPECT_TRUE(DBManager::sqliteExistedInDocuments());
    EXPECT_EQ(readFile(DBManager::databasePath()), readFile(DBManager::templatePath()));
    // SQLite keeps the text of a create statement in sqlite_master, so this comparison covers
    // column names, types and their order, and even the spacing.
    const std::string seeded = detailTableSql(DBManager::databasePath());
    EXPECT_EQ(seeded, "CREATE TABLE detail (type INTEGER, nid TEXT, contentjson TEXT, commentjson TEXT)");

    // Without the seed, createTable makes the same table.
    fs::remove(DBManager::databasePath());
    EXPECT_TRUE(DBManager::createTable());
    EXPECT_EQ(detailTableSql(DBManager::databasePath()), seeded);
    EXPECT_TRUE(DBManager::createTable()); // already there: nothing changes
    EXPECT_EQ(detailTableSql(DBManager::databasePath()), seeded);
}

TEST_F(DBManagerTest, AFileAlreadyInTheDocumentsIsLeftUntouched)
{
    writeFile(DBManager::databasePath(), "written earlier");
    EXPECT_TRUE(DBManager::sqliteExistedInDocuments());
    EXPECT_EQ(readFile(DBManager::databasePath()), "written earlier");
}

TEST_F(DBManagerTest, StoresUpdatesAndReadsRepliesByKindAndIdAcrossARestart)
{
    ASSERT_TRUE(DBManager::sqliteExistedInDocuments());
    // Type and nid form the key together: "42" stands under types 1 and 2 with different replies,
    // and the updates for type 1 below must leave type 2 alone.
    EXPECT_TRUE(DBManager::saveDetail_nid_content_comment(1, "42", std::string("{\"a\":1}"), std::string("[]")));
    EXPECT_TRUE(DBManager::saveDetail_nid_content_comment(2, "42", std::string("{\"b\":2}"), std::string("[2]")));
    // The quote in this nid would end a string literal if the value were pasted into the
    // statement, so the save and the read both have to pass it as data.
    EXPECT_TRUE(DBManager::saveDetail_nid_content_comment(1, "it's; drop table detail", std::string("x"), std::nullopt));

    EXPECT_TRUE(DBManager::updateContents_nid_type("{\"a\":3}", "42", 1));
    EXPECT_TRUE(DBManager::updateComments_nid_type("[3]", "42", 1));
    EXPECT_TRUE(DBManager::updateComments_nid_type("[9]", "nobody", 1)); // no row: the statement still ran

    process.relaunch(testsupport::TestProcess::kDefaultWallTime); // simulating a restart
    EXPECT_EQ(DBManager::getDetailData_nid(1, "42"), (Detail { { "contentjson", "{\"a\":3}" }, { "commentjson", "[3]" } }));
    EXPECT_EQ(DBManager::getDetailData_nid(2, "42"), (Detail { { "contentjson", "{\"b\":2}" }, { "commentjson", "[2]" } }));
    // A reply saved as nullopt leaves its key out of the map, while nullopt for the whole result
    // means that no row matched.
    EXPECT_EQ(DBManager::getDetailData_nid(1, "it's; drop table detail"), (Detail { { "contentjson", "x" } }));
    EXPECT_EQ(DBManager::getDetailData_nid(3, "42"), std::nullopt);
    EXPECT_EQ(DBManager::getDetailData_nid(1, "4"), std::nullopt);

    EXPECT_TRUE(DBManager::deleteDataBase());
    EXPECT_EQ(DBManager::getDetailData_nid(1, "42"), std::nullopt);
    EXPECT_FALSE(DBManager::createDataBase(DBManager::databasePath()).isOpen()); // open only during an operation
}

TEST_F(DBManagerTest, TheFirstOfTwoRowsWinsAndEmptyRepliesAreLeftOut)
{
    ASSERT_TRUE(DBManager::sqliteExistedInDocuments());
    ASSERT_TRUE(DBManager::saveDetail_nid_content_comment(1, "7", std::string("first"), std::string("")));
    ASSERT_TRUE(DBManager::saveDetail_nid_content_comment(1, "7", std::string("second"), std::string("[1]")));
    // The replies come from one row and are not merged: the first row's comment is empty, so
    // commentjson is missing although the second row holds "[1]".
    EXPECT_EQ(DBManager::getDetailData_nid(1, "7"), (Detail { { "contentjson", "first" } }));

    ASSERT_TRUE(DBManager::saveDetail_nid_content_comment(1, "8", std::nullopt, std::nullopt));
    // The row exists but holds no reply, which gives an empty map and not nullopt.
    EXPECT_EQ(DBManager::getDetailData_nid(1, "8"), Detail {});
}

TEST_F(DBManagerTest, TableNamesMustMatchInLetterCaseAndTheStoreMustBeOpen)
{
    ASSERT_TRUE(DBManager::sqliteExistedInDocuments());
    // createDataBase hands out the handle without opening it, and isTableExist asks through that
    // same handle, hence the false before open.
    auto& dataBase = DBManager::createDataBase(DBManager::databasePath());
    EXPECT_FALSE(DBManager::isTableExist("detail")); // closed

    ASSERT_TRUE(dataBase.open());
    EXPECT_TRUE(DBManager::isTableExist("detail"));
    // SQLite itself takes Detail and detail for the same table in a statement; this look-up is
    // stricter and compares the name exactly, trailing space included.
    for (const char* name : { "Detail", "DETAIL", "detail ", "details", "" })
        EXPECT_FALSE(DBManager::isTableExist(name)) << name;
    DBManager::closeDataBase();
    EXPECT_FALSE(dataBase.isOpen());
}

TEST_F(DBManagerTest, TheHandleIsMadeOnceForTheFirstPath)
{
    auto& first = DBManager::createDataBase(process.home() / "a.sqlite");
    auto& second = DBManager::createDataBase(process.home() / "b.sqlite");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.path(), process.home() / "a.sqlite");
}

// The mended fault: a store that was not a database failed every operation at every start.
TEST_F(DBManagerTest, AStoreThatIsNotADatabaseIsMovedAsideAndTheSeedTakesItsPlace)
{
    const std::string bad = "this is not a database, and it is long enough to be read as one......";
    process.relaunch(1450060000.0); // 14 December 2015, 02:26:40 UTC
    writeFile(DBManager::databasePath(), bad);

    // The save has to notice the bad file, move it aside, put the seed in place and still store
    // the row within this one call; a merely missing file would open as an empty database without
    // the table, as the last test shows.
    EXPECT_TRUE(DBManager::saveDetail_nid_content_comment(1, "1", std::string("{}"), std::string("[]")));
    EXPECT_EQ(DBManager::getDetailData_nid(1, "1"), (Detail { { "contentjson", "{}" }, { "commentjson", "[]" } }));
    EXPECT_EQ(readFile(DBManager::databasePath().parent_path() / "detail.sqlite.corrupt-20151214-022640"), bad);
}

TEST_F(DBManagerTest, AStoreThatCannotBeOpenedAnswersFalseAndStaysAsItIs)
{
    // A directory at the path cannot be opened as a database, and unlike a file with wrong content
    // it is not moved aside.
    fs::create_directory(DBManager::databasePath());

    EXPECT_FALSE(DBManager::saveDetail_nid_content_comment(1, "1", std::string("{}"), std::string("[]")));
    EXPECT_FALSE(DBManager::updateContents_nid_type("{}", "1", 1));
    EXPECT_FALSE(DBManager::updateComments_nid_type("[]", "1", 1));
    EXPECT_EQ(DBManager::getDetailData_nid(1, "1"), std::nullopt);
    EXPECT_FALSE(DBManager::deleteDataBase());
    EXPECT_TRUE(DBManager::createTable());
    EXPECT_TRUE(fs::is_directory(DBManager::databasePath()));
}

TEST_F(DBManagerTest, AStoreWithoutTheTableFailsItsStatementsUntilCreateTable)
{
    // No seed: opening makes an empty database.
    EXPECT_FALSE(DBManager::saveDetail_nid_content_comment(1, "1", std::string("{}"), std::string("[]")));
    EXPECT_FALSE(DBManager::deleteDataBase());
    // A missing table reads just like a missing row.
    EXPECT_EQ(DBManager::getDetailData_nid(1, "1"), std::nullopt);

    // The failed calls leave nothing behind that would keep the table from being made, and the
    // same save then succeeds in the same process.
    EXPECT_TRUE(DBManager::createTable());
    EXPECT_TRUE(DBManager::saveDetail_nid_content_comment(1, "1", std::string("{}"), std::string("[]")));
    EXPECT_EQ(DBManager::getDetailData_nid(1, "1"), (Detail { { "contentjson", "{}" }, { "commentjson", "[]" } }));
}
