/*
 * Runs SqlDatabase against real SQLite files to check how opening sorts a path into a failure
 * kind, what a foreign lock does to a connection, what a failing statement writes to stderr, and
 * that an interruption also ends later statements. The tests work on the single path given by the
 * fixture. Two of them start from writeDatabase, which makes a valid file of several pages to cut
 * in half or to lock.
 */
#include "Model/DB/SqlDatabase.h"

#include "support/TestProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

using Failure = SqlDatabase::OpenFailure;
using namespace std::chrono_literals;

// A database of a few pages: one table with rows too large to share a page.
void writeDatabase(const fs::path& file)
{
    auto db = SqlDatabase::open(file);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->executeUpdate("create table t (x text)"));
    // Eight rows of 3000 bytes, 'a' to 'h', hold 24000 bytes of text, so cutting the file in half
    // later removes whole pages.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(db->executeUpdate("insert into t values (?)", { std::string(3000, static_cast<char>('a' + i)) }));
}

// GoogleTest builds a new fixture for each test, and process outlives the connections, which are
// locals of the test body.
class SqlDatabaseTest : public ::testing::Test {
protected:
    // Only builds the path and creates nothing, which the "no file yet" case relies on.
    fs::path file() const { return process.home() / "t.sqlite"; }

    testsupport::TestProcess process;
};

}

TEST_F(SqlDatabaseTest, OpeningTellsALockedFileFromOneThatIsNotADatabase)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        Failure failure;
    };
    const std::vector<Case> cases = {
        { "no file yet", [](const fs::path&) { }, Failure::None },
        { "an empty file", [](const fs::path& f) { writeFile(f, ""); }, Failure::None },
        { "text", [](const fs::path& f) { writeFile(f, std::string(4096, 'x')); }, Failure::NotADatabase },
        { "a database cut short",
            [](const fs::path& f) {
                writeDatabase(f);
                // The start of the file stays valid, but pages the database counts on are gone;
                // that must read as NotADatabase, not as CannotOpen.
                fs::resize_file(f, fs::file_size(f) / 2);
            },
            Failure::NotADatabase },
        { "a folder", [](const fs::path& f) { fs::create_directory(f); }, Failure::CannotOpen },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Handles a plain file, a folder and a missing path alike, so no case sees what the one
        // before it left behind.
        fs::remove_all(file());
        c.make(file());
        // Nothing holds a lock here, so no waiting time is needed.
        const SqlDatabase::Opening opening = SqlDatabase::openFile(file(), 0ms);
        EXPECT_EQ(opening.failure, c.failure);
        // For these cases a connection comes back exactly when there is no failure; Locked, tested
        // below, is the exception.
        EXPECT_EQ(opening.database != nullptr, c.failure == Failure::None);
    }
}

// A lock held past the time-out says nothing about the file: the connection is kept and works
// once the lock is gone, and the file is not touched.
TEST_F(SqlDatabaseTest, AFileLockedPastTheTimeOutKeepsItsConnection)
{
    writeDatabase(file());
    // Taken before the lock, as the state the file must still have after the refused insert and
    // the rollback.
    const std::string bytes = readFile(file());
    auto holder = SqlDatabase::open(file());
    // The holder changes nothing inside its transaction, so rolling it back leaves the file as it
    // was.
    ASSERT_TRUE(holder && holder->executeUpdate("begin exclusive transaction"));

    SqlDatabase::Opening opening = SqlDatabase::openFile(file(), 0ms);
    EXPECT_EQ(opening.failure, Failure::Locked);
    ASSERT_TRUE(opening.database);
    EXPECT_FALSE(opening.database->executeUpdate("insert into t values (?)", { "while locked" }));

    ASSERT_TRUE(holder->rollback());
    // Must stay before the last insert, which does change the file.
    EXPECT_EQ(readFile(file()), bytes);
    EXPECT_TRUE(opening.database->executeUpdate("insert into t values (?)", { "after" }));
}

TEST_F(SqlDatabaseTest, AFailingStatementIsLoggedWithTheFileTheReasonAndTheStatement)
{
    auto db = SqlDatabase::open(file());
    ASSERT_TRUE(db && db->executeUpdate("create table t (x text primary key)"));
    // This row makes the first case below a duplicate of the primary key.
    ASSERT_TRUE(db->executeUpdate("insert into t values (?)", { "a" }));

    struct Case {
        std::string sql;
        std::vector<SqlValue> values;
        // The part of the log line between the file name and the quoted statement.
        std::string reason;
    };
    const std::vector<Case> cases = {
        { "insert into t values (?)", { "a" }, "UNIQUE constraint failed: t.x" },
        { "insert into nosuch values (?)", { "a" }, "no such table: nosuch" },
        { "insert into t values (?)", { "a", "b" }, "2 values for 1 placeholders" },
        { "  ", {}, "no statement" },
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(db->executeUpdate(c.sql, c.values)) << c.sql;
        // The log gives the file name without its folder and the statement unchanged, so the blank
        // one ends in: no statement in "  ".
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ferroval: database: t.sqlite: " + c.reason + " in \"" + c.sql + "\"\n");
    }

    testing::internal::CaptureStderr();
    EXPECT_TRUE(db->executeUpdate("insert into t values (?)", { "b" }));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a statement that runs logs nothing";
}

// An interruption ends also a statement that begins only after it (a plain sqlite3_interrupt
// misses that one, which a copy just about to begin would be): the connection is being dropped.
TEST_F(SqlDatabaseTest, AnInterruptedConnectionEndsItsStatementsSoon)
{
    auto db = SqlDatabase::open(file());
    ASSERT_TRUE(db);
    // Counts to ten million: seconds on a slow machine, and never finished here.
    const std::string longQuery = "with recursive n(i) as (select 1 union all select i + 1 from n where i < 10000000) select count(*) from n";
    testing::internal::CaptureStderr();
    // Called while no statement runs; the query below must still fail instead of counting to the
    // end.
    db->interrupt();
    EXPECT_FALSE(db->executeQuery(longQuery, {}, nullptr)) << "a statement begun after the interruption";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("interrupted"), std::string::npos);
}
