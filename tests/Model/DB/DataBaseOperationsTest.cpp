#include "Model/DB/DataBaseOperations.h"

#include "Model/Entity/AreaInfoEntity.h"
#include "Model/Entity/AskCatsEntity.h"
#include "Model/Entity/ImageEntity.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsListEntity.h"
#include "Model/Entity/PaperAreaEntity.h"
#include "Model/Entity/PaperlistEntity.h"
#include "Model/Entity/PostbarDraftEntity.h"
#include "platform/base/Bundle.h"
#include "platform/base/Paths.h"
#include "Model/DB/DatabaseTablesTest.h"
#include "support/DataBaseOperationsTestApi.h"
#include "support/SqlDatabaseTestApi.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

const std::set<std::string> allTables = {
    "Version", "NewsCatogoryTable", "NewsLastCategoryInfo", "UnSubcribInfo", "AreaTable", "DetailInfo",
    "AttachInfo", "SearchHistoryInfo", "NewsListInfo", "ReadHistoryInfo", "PaperListInfo", "PaperAreaInfo",
    "AskCatsInfo", "VoteHistoryInfo", "PostBarSaveInfo",
};

const std::set<std::string> upgradeTables = {
    "AttachInfo", "NewsCatogoryTable", "UnSubcribInfo", "DetailInfo", "NewsLastCategoryInfo", "AreaTable",
};

// Each table of the open database with its columns written as in a create statement:
// "aid text primary key, upid text, ...".
using Schema = std::map<std::string, std::string>;

// The fifteen tables as the app's schema defines them. The key, the types and the column order
// of the create-step tables are fixed; those of the template-only tables are the template's.
const Schema appSchema = {
    { "Version", "VersionValue text" },
    { "NewsCatogoryTable",
        "NewsCatogoryInfoid integer primary key autoincrement, cid text, upid text, typename text, area text, "
        "up text, hidden text, icon text, icon_selected text, ismenu integer, style integer, position integer, "
        "disporder integer" },
    { "NewsLastCategoryInfo", "categoryInfoid text primary key" },
    { "UnSubcribInfo", "UnSubcribInfoid integer primary key autoincrement, infoid text" },
    { "AreaTable", "aid text primary key, upid text, aname text, isopen integer" },
    { "DetailInfo",
        "DetailInfoid integer primary key autoincrement, funcstring text, nid text, contentjson text, commentjson text" },
    { "AttachInfo", "AttachInfoid integer primary key autoincrement, imageid text, datetime text, userid text" },
    { "SearchHistoryInfo", "SearchHistoryInfoid integer primary key autoincrement, query text, place text" },
    { "NewsListInfo",
        "newsid text, catid text, title text, abstract text, ntime text, thumb text, islink text, vurl text, "
        "picsArray text, icon text, cmtnum text, src text, func text, funcstr text, category text, showtype integer" },
    { "ReadHistoryInfo", "readid text, readtype text" },
    { "PaperListInfo", "pdate text, banci text, bname text, cover text, thumb text, showtime text" },
    { "PaperAreaInfo", "points text, funcstr text, title text, thumb text, date text, banci text, showtime text" },
    { "AskCatsInfo", "catid text, catname text, cid text" },
    { "VoteHistoryInfo", "voteid text, userid text" },
    { "PostBarSaveInfo",
        "postbarid text, title text, content text, threadId text, threadname text, lati text, long text, "
        "place text, userid text, canmodifythread integer" },
};

std::string lowercase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Another connection of the database file, as another process would hold it: takes a lock and
// writes the vote "other" at once, and commits from a thread of its own 50 ms later.
class BriefLock {
public:
    BriefLock(const std::string& begin)
        : m_db(SqlDatabase::open(DataBaseOperations::databasePath()))
    {
        if (!m_db || !m_db->executeUpdate(begin)
            || !m_db->executeUpdate("insert into VoteHistoryInfo (voteid, userid) values ('other', '0')")) {
            ADD_FAILURE() << "no lock taken";
            return;
        }
        m_release = std::thread([this] {
            std::this_thread::sleep_for(50ms);
            EXPECT_TRUE(m_db->commit());
        });
    }
    ~BriefLock()
    {
        if (m_release.joinable())
            m_release.join();
    }

private:
    std::unique_ptr<SqlDatabase> m_db;
    std::thread m_release;
};

class DataBaseOperationsTest : public DatabaseTablesTest {
protected:
    static void run(const std::function<void(SqlDatabase&)>& unit) { ASSERT_TRUE(db().inDatabase(unit)); }

    static std::set<std::string> tableNames()
    {
        std::set<std::string> names;
        run([&](SqlDatabase& sql) {
            (void)sql.executeQuery("select name from sqlite_master where type = 'table' and name not like 'sqlite%'", {},
                [&](const SqlRow& row) { names.insert(row.stringForColumn("name").value_or("?")); });
        });
        return names;
    }

    static Schema schema()
    {
        Schema result;
        for (const std::string& table : tableNames()) {
            run([&](SqlDatabase& sql) {
                bool autoincrement = false;
                (void)sql.executeQuery("select sql from sqlite_master where name = ?", { table }, [&](const SqlRow& row) {
                    autoincrement = lowercase(row.stringForColumn("sql").value_or("")).find("autoincrement") != std::string::npos;
                });
                (void)sql.executeQuery("select name, type, pk from pragma_table_info(?)", { table }, [&](const SqlRow& row) {
                    std::string& columns = result[table];
                    columns += (columns.empty() ? "" : ", ") + row.stringForColumn("name").value_or("") + " "
                        + lowercase(row.stringForColumn("type").value_or(""));
                    if (row.intForColumn("pk"))
                        columns += autoincrement ? " primary key autoincrement" : " primary key";
                });
            });
        }
        return result;
    }

    static std::vector<std::string> votes() { return queryColumn("select voteid from VoteHistoryInfo order by rowid", "voteid"); }

    // 2,000 stored articles in a file that gives no pages back, as an earlier build made it.
    static void makeEarlierBuildsFile()
    {
        ASSERT_TRUE(exec("pragma auto_vacuum = none"));
        ASSERT_TRUE(db().inTransaction([&](SqlDatabase&) {
            for (int i = 0; i < 2000; ++i)
                db().addnewDetailInfoAction_aid_content_comment("article", std::to_string(i), std::string(1000, 'c'), std::nullopt);
            return true;
        }));
        ASSERT_TRUE(exec("vacuum"));
    }

    // Asks for the file's rewrite and runs `round` (given its number) until the rewrite is done,
    // three rounds at least: the rounds it ran.
    static int writeWhileRewriting(const std::function<void(const std::string&)>& round)
    {
        db().compactLater();
        std::atomic<bool> done = false;
        std::thread rewrite([&] {
            testsupport::DataBaseOperationsTestApi(db()).finishBackgroundWork();
            done = true;
        });
        int written = 0;
        while (!done || written < 3)
            round(std::to_string(written++));
        rewrite.join();
        return written;
    }

    static std::vector<std::string> queryColumn(const std::string& sqlText, const std::string& name,
        const std::vector<SqlValue>& values = {})
    {
        std::vector<std::string> result;
        run([&](SqlDatabase& sql) {
            (void)sql.executeQuery(sqlText, values, [&](const SqlRow& row) { result.push_back(row.stringForColumn(name).value_or("<null>")); });
        });
        return result;
    }
};

}

TEST_F(DataBaseOperationsTest, FirstStartCopiesTheTemplateOnceAndOpensItWithEveryTable)
{
    ASSERT_TRUE(fs::is_regular_file(DataBaseOperations::templatePath())) << DataBaseOperations::templatePath();
    EXPECT_TRUE(DataBaseOperations::installTemplateIfMissing());
    EXPECT_TRUE(readFile(DataBaseOperations::databasePath()) == readFile(DataBaseOperations::templatePath()));
    EXPECT_FALSE(fs::exists(fs::path(DataBaseOperations::databasePath()) += ".partial"));
    EXPECT_FALSE(DataBaseOperations::installTemplateIfMissing());

    EXPECT_EQ(schema(), appSchema);
    // The template carries the version of the program that ships it: no upgrade on the next start.
    EXPECT_EQ(db().selectVersionValue(), base::Bundle::shortVersion());
    EXPECT_EQ(DataBaseOperations::templateVersion, base::Bundle::shortVersion());
    EXPECT_EQ(rowCount("Version"), 1);
    EXPECT_FALSE(DataBaseOperations::installTemplateIfMissing()); // the open file is never replaced
    // The template gives the pages of dropped rows back in steps: no home needs a whole rewrite,
    // and it carries the mark that says so.
    EXPECT_EQ(queryColumn("pragma auto_vacuum", "auto_vacuum"), std::vector<std::string> { "2" });
    long long mark = -1;
    if (auto shipped = SqlDatabase::open(DataBaseOperations::templatePath()))
        (void)shipped->executeQuery("pragma user_version", {}, [&](const SqlRow& row) { mark = row.intForColumn("user_version"); });
    EXPECT_EQ(mark, 1);
}

TEST_F(DataBaseOperationsTest, NeverCopiesOverAFileThatIsAlreadyThere)
{
    for (const std::string& existing : { std::string(), std::string("not a database") }) {
        writeFile(DataBaseOperations::databasePath(), existing);
        EXPECT_FALSE(DataBaseOperations::installTemplateIfMissing());
        EXPECT_EQ(readFile(DataBaseOperations::databasePath()), existing);
    }
}

TEST_F(DataBaseOperationsTest, AReadOnlyTemplateGivesAWritableDatabase)
{
    const fs::path readOnly = m_process.home() / "RANTO.sqlite";
    fs::copy_file(DataBaseOperations::templatePath(), readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(DataBaseOperations::installTemplateIfMissing(readOnly));

    db().updateVersionAction("2.0");
    EXPECT_EQ(restart().selectVersionValue(), "2.0");
}

// The mended fault: a file that did not come from the template used to lack nine tables for
// good. Whatever the file began as, it now ends with the template's schema and version row.
TEST_F(DataBaseOperationsTest, AFileThatDidNotComeFromTheTemplateGetsEveryTableOfIt)
{
    ASSERT_TRUE(DataBaseOperations::installTemplateIfMissing());
    const Schema templateSchema = schema();
    ASSERT_EQ(templateSchema, appSchema);

    const std::map<std::string, std::function<void()>> starts = {
        { "an empty file", [] { writeFile(DataBaseOperations::databasePath(), ""); } },
        { "a failed template copy", [] { EXPECT_FALSE(DataBaseOperations::installTemplateIfMissing("/nonexistent/RANTO.sqlite")); } },
        { "no copy at all", [] { } },
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        relaunch();
        fs::remove(DataBaseOperations::databasePath());
        start();

        EXPECT_EQ(schema(), templateSchema);
        EXPECT_EQ(db().selectVersionValue(), DataBaseOperations::templateVersion);
        EXPECT_EQ(rowCount("Version"), 1);
        EXPECT_EQ(rowCount("PaperListInfo"), 0);

        // Writes to a table that used to be missing last.
        EXPECT_TRUE(exec("insert into PaperListInfo (pdate, showtime) values (?, ?)", { "2015-03-02", "2015-03-02" }));
        EXPECT_EQ(restart().selectVersionValue(), DataBaseOperations::templateVersion);
        EXPECT_EQ(rowCount("PaperListInfo"), 1);
    }
}

TEST_F(DataBaseOperationsTest, ReopeningKeepsTheRowsInTheOrderWritten)
{
    ASSERT_TRUE(DataBaseOperations::installTemplateIfMissing());
    std::vector<std::string> written;
    for (const std::string nid : { "30", "4", "17", "4", "1" }) {
        ASSERT_TRUE(exec("insert into DetailInfo (funcstring, nid, contentjson) values (?, ?, ?)", { "news", nid, "{}" }));
        ASSERT_TRUE(exec("insert into AskCatsInfo (catid, catname, cid) values (?, ?, ?)", { nid, "n" + nid, "9" }));
        written.push_back(nid);
    }
    db().updateVersionAction("3.1");

    restart();
    EXPECT_EQ(queryColumn("select nid from DetailInfo order by rowid", "nid"), written);
    EXPECT_EQ(queryColumn("select catid from AskCatsInfo where cid = ? order by rowid", "catid", { "9" }), written);
    EXPECT_EQ(db().selectVersionValue(), "3.1");
}

// Start-up compares the stored version with the program's and, when it is older, stores the
// new one and runs the six create-if-missing steps.
TEST_F(DataBaseOperationsTest, AnOlderFileIsBroughtUpToDateOnceAndKeepsItsRows)
{
    {
        auto old = SqlDatabase::open(DataBaseOperations::databasePath());
        ASSERT_TRUE(old);
        ASSERT_TRUE(old->executeUpdate("create table Version (VersionValue text)"));
        ASSERT_TRUE(old->executeUpdate("insert into Version values (?)", { "1.2" }));
        ASSERT_TRUE(old->executeUpdate("create table NewsListInfo (newsid text, title text, category text)"));
        ASSERT_TRUE(old->executeUpdate("insert into NewsListInfo values (?, ?, ?)", { "7", "old", "top" }));
    }

    EXPECT_EQ(db().selectVersionValue(), "1.2");
    EXPECT_EQ(tableNames(), allTables);
    EXPECT_EQ(queryColumn("select title from NewsListInfo", "title"), std::vector<std::string> { "old" });

    exec("insert into DetailInfo (nid) values (?)", { "5" });
    db().updateVersionAction("2.5");
    const Schema before = schema();
    db().addPostBarAttachInfoDraftTableAction();
    db().addNewsCatogoryTableAction();
    db().addNewsUnSubcribInfoAction();
    db().addDetailInfoTableAction();
    db().addNewsLastCategoryInfoAction();
    db().addAreaInfoTableAction();
    EXPECT_EQ(schema(), before);
    EXPECT_EQ(rowCount("DetailInfo"), 1);

    restart();
    EXPECT_EQ(db().selectVersionValue(), "2.5"); // start-up finds it current: no second upgrade
    EXPECT_EQ(queryColumn("select title from NewsListInfo", "title"), std::vector<std::string> { "old" });
}

TEST_F(DataBaseOperationsTest, TheUpgradeStepsCreateExactlyTheirSixTablesAndRepeatingThemChangesNothing)
{
    run([](SqlDatabase& sql) {
        for (const std::string& table : allTables)
            EXPECT_TRUE(sql.executeUpdate("drop table " + table)) << table;
    });
    ASSERT_TRUE(tableNames().empty());

    Schema expected;
    for (const std::string& table : upgradeTables)
        expected[table] = appSchema.at(table);
    for (int round = 0; round < 2; ++round) {
        db().addPostBarAttachInfoDraftTableAction();
        db().addNewsCatogoryTableAction();
        db().addNewsUnSubcribInfoAction();
        db().addDetailInfoTableAction();
        db().addNewsLastCategoryInfoAction();
        db().addAreaInfoTableAction();
        EXPECT_EQ(schema(), expected);
        if (round == 0) {
            ASSERT_TRUE(exec("insert into AreaTable (aid, aname, isopen) values (?, ?, ?)", { "12", "Nord", 1 }));
        }
        EXPECT_EQ(rowCount("AreaTable"), 1);
    }

    db().addSearchHistoryTableAction();
    EXPECT_EQ(schema().at("SearchHistoryInfo"), appSchema.at("SearchHistoryInfo"));
    EXPECT_TRUE(exec("insert into SearchHistoryInfo (query, place) values (?, ?)", { "rain", "news" }));
    EXPECT_EQ(queryColumn("select SearchHistoryInfoid from SearchHistoryInfo", "SearchHistoryInfoid"), std::vector<std::string> { "1" });
}

TEST_F(DataBaseOperationsTest, TheExistenceTestIgnoresLetterCase)
{
    run([](SqlDatabase& sql) {
        ASSERT_TRUE(sql.executeUpdate("drop table DetailInfo"));
        ASSERT_TRUE(sql.executeUpdate("create table detailINFO (x text)"));
        EXPECT_TRUE(sql.tableExists("DetailInfo"));
        EXPECT_TRUE(sql.tableExists("DETAILINFO"));
        EXPECT_FALSE(sql.tableExists("DetailInf"));
    });
    db().addDetailInfoTableAction();

    const Schema tables = schema();
    EXPECT_EQ(tables.count("DetailInfo"), 0u);
    EXPECT_EQ(tables.at("detailINFO"), "x text");
}

TEST_F(DataBaseOperationsTest, TheVersionIsTheLastRowReadAndAnUpdateSetsEveryRow)
{
    // No rows: nothing to read and nothing to update.
    ASSERT_TRUE(exec("delete from Version"));
    EXPECT_EQ(db().selectVersionValue(), "");
    db().updateVersionAction("3");
    EXPECT_EQ(db().selectVersionValue(), "");
    EXPECT_EQ(rowCount("Version"), 0);

    // Two rows: the one written last wins; an update sets both.
    ASSERT_TRUE(exec("insert into Version values (?)", { "9" }));
    ASSERT_TRUE(exec("insert into Version values (?)", { "1" }));
    EXPECT_EQ(db().selectVersionValue(), "1");
    db().updateVersionAction("4.0");
    EXPECT_EQ(queryColumn("select VersionValue from Version", "VersionValue"), (std::vector<std::string> { "4.0", "4.0" }));

    // A null value, then no table at all.
    ASSERT_TRUE(exec("update Version set VersionValue = ?", { nullptr }));
    EXPECT_EQ(db().selectVersionValue(), "");
    ASSERT_TRUE(exec("drop table Version"));
    EXPECT_EQ(db().selectVersionValue(), "");
    EXPECT_FALSE(db().updateVersionAction("5"));
    EXPECT_EQ(db().selectVersionValue(), "");
}

TEST_F(DataBaseOperationsTest, ValuesWithQuotesAndPercentSignsAreStoredComparedAndReturnedUnchanged)
{
    const std::vector<std::string> values = {
        "it's", "100%", "%@ and %d%%", "'; drop table DetailInfo; --", "\"quoted\"", "?", "",
        "国际新闻", std::string("nul\0inside", 10),
    };
    for (const std::string& value : values)
        ASSERT_TRUE(exec("insert into DetailInfo (funcstring, nid) values (?, ?)", { value, "n" + value }));

    for (const std::string& value : values) {
        EXPECT_EQ(queryColumn("select nid from DetailInfo where funcstring = ?", "nid", { value }),
            std::vector<std::string> { "n" + value }) << value;
    }
    EXPECT_EQ(queryColumn("select funcstring from DetailInfo order by rowid", "funcstring"), values);

    db().updateVersionAction("1.0' or '1'='1 %s");
    EXPECT_EQ(db().selectVersionValue(), "1.0' or '1'='1 %s");
}

TEST_F(DataBaseOperationsTest, AFailingStatementIsDroppedAndTheNextOneStillWorks)
{
    ASSERT_TRUE(exec("insert into AreaTable (aid, aname) values (?, ?)", { "1", "first" }));

    const std::vector<std::pair<std::string, std::vector<SqlValue>>> failing = {
        { "insert into NoSuchTable (a) values (?)", { "x" } },
        { "insert into AreaTable (nosuchcolumn) values (?)", { "x" } },
        { "insert into AreaTable (aid, aname) values (?, ?)", { "1", "second" } }, // repeated key
        { "insert into AreaTable (aid) values (?)", { "2", "extra" } }, // more values than placeholders
        { "insert into AreaTable (aid, aname) values (?, ?)", { "3" } }, // fewer
        { "insert into", {} },
        { "", {} },
    };
    for (const auto& [sqlText, values] : failing) {
        EXPECT_FALSE(exec(sqlText, values)) << sqlText;
        EXPECT_TRUE(exec("insert into AskCatsInfo (catid) values (?)", { sqlText })) << sqlText;
    }

    EXPECT_EQ(queryColumn("select aname from AreaTable", "aname"), std::vector<std::string> { "first" });
    EXPECT_EQ(rowCount("AskCatsInfo"), static_cast<long long>(failing.size()));
    // The insert that hit the repeated key works again with a new one.
    EXPECT_TRUE(exec("insert into AreaTable (aid, aname) values (?, ?)", { "2", "second" }));
    EXPECT_EQ(queryColumn("select aname from AreaTable order by rowid", "aname"), (std::vector<std::string> { "first", "second" }));

    // A failing read gives nothing and the next read works.
    bool queried = true;
    run([&](SqlDatabase& sql) { queried = sql.executeQuery("select * from NoSuchTable", {}, [](const SqlRow&) { ADD_FAILURE(); }); });
    EXPECT_FALSE(queried);
    EXPECT_EQ(rowCount("AreaTable"), 2);

    // A kept statement whose table went away fails while it is gone; once the table is back,
    // the same text works again.
    const std::string insertDetail = "insert into DetailInfo (nid) values (?)";
    ASSERT_TRUE(exec(insertDetail, { "1" }));
    ASSERT_TRUE(exec("drop table DetailInfo"));
    EXPECT_FALSE(exec(insertDetail, { "2" }));
    db().addDetailInfoTableAction();
    EXPECT_TRUE(exec(insertDetail, { "3" }));
    EXPECT_EQ(queryColumn("select nid from DetailInfo", "nid"), std::vector<std::string> { "3" });
}

// Every table operation on a file whose tables are gone: writes change nothing, reads give their
// empty results, and no table comes back behind the caller's back. The next opening makes them.
TEST_F(DataBaseOperationsTest, WithItsTablesGoneEveryOperationGivesItsEmptyResultUntilTheNextOpening)
{
    const std::vector<std::function<void()>> writes = {
        [] { db().addNewNewsCatogoryAction(NewsCatogoryEntity {}); }, [] { db().clearNewsCatogoryAction(); },
        [] { db().addNewsLastCategoryAction("1"); }, [] { db().clearNewsLastCategoryAction(); },
        [] { db().addNewUnSubcribeInfo("1"); }, [] { db().deleteUnSubcribeInfo("1"); }, [] { db().clearUnsubcribeInfoAction(); },
        [] { db().addNewAreaInfoAction(AreaInfoEntity { "1", "17", "n", 1 }); }, [] { db().clearAreaInfoAction("17"); },
        [] { db().addNewSearchHistoryAction_place("q", "news"); }, [] { db().clearSearchHistoryAction("news"); },
        [] { db().addnewDetailInfoAction_aid_content_comment("news", "1", "A", "C"); },
        [] { db().updateDetailContentAction_aid_content("news", "1", "A"); },
        [] { db().updateDetailCommentAction_aid_comment("news", "1", "C"); },
        [] { db().addNewNewsListAction_category(NewsListEntity {}, "top"); }, [] { db().clearNewsListAction("top"); },
        [] { db().addNewReadHistoryInfo_type("1", "news"); }, [] { db().clearReadHistoryInfoAction(); },
        [] { db().addNewPaperListInfoAction(PaperlistEntity {}); }, [] { db().clearPaperListInfoAction("d"); },
        [] { db().addNewPaperAreaInfoAction(PaperAreaEntity {}); }, [] { db().clearPaperAreaInfoAction("d"); },
        [] { db().addNewAskCatsInfoAction_cid(AskCatsEntity { "1", "n" }, "12"); }, [] { db().clearAskCatsInfoAction("12"); },
        [] { db().addNewVoteHistoryInfo("v"); }, [] { db().clearVoteHistoryInfoAction(); },
        [] { db().addNewPostBarSaveInfo(PostbarDraftEntity {}); }, [] { db().deletePostBarSaveInfo(); },
        [] { db().addNewPostBarAttachSaveInfo(ImageEntity {}); }, [] { db().deletePostBarAttachSaveInfo("p"); },
        [] { db().clearPostBarAttachSaveInfo(); }, [] { db().clearAllNewsListAction(); }, [] { db().clearAllPaperListInfoAction(); },
        [] { db().clearAllPaperAreaInfoAction(); }, [] { db().clearAllAskCatsInfoAction(); }, [] { db().clearDetailAction(); },
    };
    // Each read, true when it gave its empty result.
    const std::vector<std::pair<std::string, std::function<bool()>>> reads = {
        { "channels", [] { return db().getNewsCatogoryAction(1).empty(); } },
        { "default channels", [] { return db().getDefaultSubscribeAction().empty(); } },
        { "last channels", [] { return !db().isExistsLastCategoryAction("1"); } },
        { "removed channels", [] { return db().getUnsubcribeInfoAction().empty(); } },
        { "areas", [] { return db().getAreaInfoAction("17").empty(); } },
        { "search words", [] { return db().getSearchHistoryAction("news").empty(); } },
        { "stored copy", [] { return db().getDetailAction_aid("news", "1").empty(); } },
        { "news-list rows", [] { return db().getNewNewsListAction("top").empty(); } },
        { "read marks", [] { return !db().isInfoHasBeenRead_type("1", "news"); } },
        { "paper pages", [] { return db().getPaperListInfoAction("").empty(); } },
        { "paper areas", [] { return db().getPaperAreaInfoAction_banci("", "").empty(); } },
        { "question categories", [] { return db().getAskCatsInfoAction("12").empty(); } },
        { "votes", [] { return !db().isInfoHasBeenVote("v"); } },
        { "draft", [] { return db().getPostBarSaveInfo() == nullptr; } },
        { "draft pictures", [] { return db().getPostBarAttachSaveInfo().empty(); } },
    };

    run([](SqlDatabase& sql) {
        for (const std::string& table : allTables)
            EXPECT_TRUE(sql.executeUpdate("drop table " + table)) << table;
    });
    for (const auto& write : writes)
        write();
    for (const auto& [name, isEmpty] : reads)
        EXPECT_TRUE(isEmpty()) << name;
    EXPECT_TRUE(tableNames().empty());

    // Reopened, the file has every table again and writes land.
    restart();
    EXPECT_EQ(tableNames(), allTables);
    db().addNewVoteHistoryInfo("v");
    db().addNewSearchHistoryAction_place("q", "news");
    EXPECT_TRUE(db().isInfoHasBeenVote("v"));
    EXPECT_EQ(db().getSearchHistoryAction("news"), std::vector<std::string> { "q" });
}

TEST_F(DataBaseOperationsTest, AStatementIsPreparedOnceAndKeptThroughFailedRuns)
{
    run([](SqlDatabase& sql) {
        const size_t kept = testsupport::SqlDatabaseTestApi(sql).cachedStatementCount();
        for (const std::string id : { "a", "b", "c" })
            EXPECT_TRUE(sql.executeUpdate("insert into ReadHistoryInfo (readid, readtype) values (?, ?)", { id, "news" }));
        EXPECT_EQ(testsupport::SqlDatabaseTestApi(sql).cachedStatementCount(), kept + 1);

        // Text that does not compile is not kept; a kept statement that fails a run stays.
        EXPECT_FALSE(sql.executeUpdate("insert into ReadHistoryInfo (nosuchcolumn) values (?)", { "x" }));
        EXPECT_FALSE(sql.executeUpdate("insert into ReadHistoryInfo (readid, readtype) values (?, ?)", { "too few" }));
        EXPECT_EQ(testsupport::SqlDatabaseTestApi(sql).cachedStatementCount(), kept + 1);

        // The kept statement binds afresh each time: no value of an earlier use remains.
        EXPECT_TRUE(sql.executeUpdate("insert into ReadHistoryInfo (readid, readtype) values (?, ?)", { "d", nullptr }));
    });
    EXPECT_EQ(queryColumn("select readid || '/' || ifnull(readtype, '<null>') as r from ReadHistoryInfo order by rowid", "r"),
        (std::vector<std::string> { "a/news", "b/news", "c/news", "d/<null>" }));
}

TEST_F(DataBaseOperationsTest, ATransactionKeepsAllItsWritesOrNone)
{
    auto insert = [](SqlDatabase& sql, const std::string& id) {
        return db().executeUpdateWithdb_WithFormat(sql, "insert into VoteHistoryInfo (voteid, userid) values (?, ?)", id, "0");
    };

    EXPECT_TRUE(db().inTransaction([&](SqlDatabase& sql) {
        insert(sql, "1");
        insert(sql, "2");
        return true;
    }));
    EXPECT_FALSE(db().inTransaction([&](SqlDatabase& sql) {
        insert(sql, "rolled back");
        return false;
    }));
    EXPECT_FALSE(db().inTransaction([&](SqlDatabase& sql) -> bool {
        insert(sql, "thrown");
        throw std::runtime_error("out of memory");
    }));
    // A statement that fails inside a transaction takes only itself back.
    EXPECT_TRUE(db().inTransaction([&](SqlDatabase& sql) {
        insert(sql, "3");
        EXPECT_FALSE(db().executeUpdate_db("insert into NoSuchTable values (1)", sql));
        return true;
    }));
    // A plain unit that throws is dropped, and the queue goes on.
    EXPECT_FALSE(db().inDatabase([&](SqlDatabase& sql) {
        insert(sql, "4");
        throw std::runtime_error("out of memory");
    }));

    restart();
    EXPECT_EQ(queryColumn("select voteid from VoteHistoryInfo order by rowid", "voteid"),
        (std::vector<std::string> { "1", "2", "3", "4" }));
}

// Operations called from a running unit join it instead of waiting for it; a transaction inside
// a transaction is a savepoint that can roll back alone but commits only with the outer one.
TEST_F(DataBaseOperationsTest, AUnitMayCallTheFacadeAndAnInnerTransactionIsASavepoint)
{
    auto vote = [](const std::string& id) {
        (void)db().inDatabase([&](SqlDatabase& sql) {
            db().executeUpdateWithdb_WithFormat(sql, "insert into VoteHistoryInfo (voteid, userid) values (?, ?)", id, "0");
        });
    };
    auto votes = [] { return queryColumn("select voteid from VoteHistoryInfo order by rowid", "voteid"); };

    EXPECT_TRUE(db().inTransaction([&](SqlDatabase&) {
        vote("1");
        EXPECT_FALSE(db().inTransaction([&](SqlDatabase&) { vote("dropped"); return false; }));
        EXPECT_TRUE(db().inTransaction([&](SqlDatabase&) { vote("2"); return true; }));
        EXPECT_EQ(db().selectVersionValue(), DataBaseOperations::templateVersion); // reads inside work too
        return true;
    }));
    EXPECT_EQ(votes(), (std::vector<std::string> { "1", "2" }));

    EXPECT_FALSE(db().inTransaction([&](SqlDatabase&) {
        EXPECT_TRUE(db().inTransaction([&](SqlDatabase&) { vote("inner kept"); return true; }));
        return false; // takes the inner savepoint with it
    }));
    restart();
    EXPECT_EQ(votes(), (std::vector<std::string> { "1", "2" }));
}

TEST_F(DataBaseOperationsTest, ClearAllEmptiesItsOwnTableAndKeepsIt)
{
    const std::vector<std::pair<std::string, bool (DataBaseOperations::*)()>> clears = {
        { "NewsListInfo", &DataBaseOperations::clearAllNewsListAction },
        { "PaperListInfo", &DataBaseOperations::clearAllPaperListInfoAction },
        { "PaperAreaInfo", &DataBaseOperations::clearAllPaperAreaInfoAction },
        { "AskCatsInfo", &DataBaseOperations::clearAllAskCatsInfoAction },
        { "DetailInfo", &DataBaseOperations::clearDetailAction },
    };
    ASSERT_TRUE(exec("insert into SearchHistoryInfo (query, place) values (?, ?)", { "kept", "news" }));

    for (const auto& [table, clear] : clears) {
        SCOPED_TRACE(table);
        (db().*clear)(); // on an empty table
        EXPECT_EQ(rowCount(table), 0);

        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(exec("insert into " + table + " default values"));
        ASSERT_TRUE(exec("insert into Version values (?)", { table })); // a table no clear touches
        (db().*clear)();
        EXPECT_EQ(rowCount(table), 0);
        EXPECT_EQ(tableNames(), allTables);
    }
    EXPECT_EQ(rowCount("SearchHistoryInfo"), 1);
    EXPECT_EQ(rowCount("Version"), 1 + static_cast<long long>(clears.size()));
}

// The mended fault: a write that failed was dropped without a word.
TEST_F(DataBaseOperationsTest, AWriteAnswersWhetherItLandedAndAFailureIsLogged)
{
    struct Case {
        const char* name;
        std::function<bool()> write;
        std::string logged; // "" when the write lands
    };
    const std::vector<Case> cases = {
        { "a new channel id", [] { return db().addNewsLastCategoryAction("1"); }, "" },
        { "the same id again", [] { return db().addNewsLastCategoryAction("1"); },
            "UNIQUE constraint failed: NewsLastCategoryInfo.categoryInfoid in \"insert into NewsLastCategoryInfo" },
        { "a vote",
            [] {
                EXPECT_TRUE(exec("drop table VoteHistoryInfo"));
                return db().addNewVoteHistoryInfo("v");
            },
            "RANTO.sqlite: no such table: VoteHistoryInfo in \"insert into VoteHistoryInfo" },
        { "a draft, in a transaction",
            [] {
                EXPECT_TRUE(exec("drop table PostBarSaveInfo"));
                return db().addNewPostBarSaveInfo(PostbarDraftEntity {});
            },
            "no such table: PostBarSaveInfo in \"delete from PostBarSaveInfo" },
        { "a table the upgrade creates", [] { return db().addSearchHistoryTableAction(); }, "" },
        { "the two tables dropped made again", [] { return db().createMissingTables(); }, "" },
        { "the database closed",
            [] {
                db().closeDB();
                return db().clearDetailAction();
            },
            "ferroval: database: RANTO.sqlite is not open: an operation was dropped\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        const bool landed = c.write();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(landed, c.logged.empty());
        if (c.logged.empty())
            EXPECT_EQ(log, "");
        else
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

TEST_F(DataBaseOperationsTest, WithoutADatabaseEveryOperationDoesNothing)
{
    // A folder in its place: nothing to open, and nothing that could be moved aside.
    fs::create_directory(DataBaseOperations::databasePath());

    EXPECT_FALSE(db().queue);
    EXPECT_FALSE(db().inDatabase([](SqlDatabase&) { ADD_FAILURE(); }));
    EXPECT_FALSE(db().inTransaction([](SqlDatabase&) { ADD_FAILURE(); return true; }));
    EXPECT_FALSE(db().updateVersionAction("2"));
    EXPECT_FALSE(db().addDetailInfoTableAction());
    EXPECT_FALSE(db().clearDetailAction());
    EXPECT_EQ(db().selectVersionValue(), "");
    EXPECT_TRUE(fs::is_directory(DataBaseOperations::databasePath()));
    EXPECT_EQ(std::distance(fs::directory_iterator(DataBaseOperations::databasePath().parent_path()), {}), 1);
}

// The mended fault: a lock met at opening was taken for a file that is not a database, and the
// facade stayed without a database for the rest of the process.
TEST_F(DataBaseOperationsTest, ALockHeldWhileTheFileOpensIsWaitedFor)
{
    ASSERT_TRUE(DataBaseOperations::installTemplateIfMissing());
    {
        BriefLock other("begin exclusive transaction");
        db().addNewVoteHistoryInfo("mine"); // the first use opens the file while it is locked
    }
    EXPECT_EQ(votes(), (std::vector<std::string> { "other", "mine" }));
    EXPECT_EQ(restart().selectVersionValue(), DataBaseOperations::templateVersion);
    EXPECT_EQ(votes(), (std::vector<std::string> { "other", "mine" }));
}

TEST_F(DataBaseOperationsTest, AWriteWaitsForALockAnotherConnectionHoldsBriefly)
{
    const std::pair<const char*, const char*> locks[] = {
        { "a write lock", "begin immediate transaction" },
        { "an exclusive lock", "begin exclusive transaction" },
    };
    const std::vector<std::pair<std::string, std::function<void()>>> writes = {
        { "a write", [] { db().addNewVoteHistoryInfo("mine"); } },
        // Its read could not wait for the lock at its first write.
        { "a transaction that reads first",
            [] {
                EXPECT_TRUE(db().inTransaction([](SqlDatabase&) {
                    EXPECT_FALSE(db().isInfoHasBeenVote("mine"));
                    db().addNewVoteHistoryInfo("mine");
                    return true;
                }));
            } },
    };
    ASSERT_TRUE(db().queue);
    for (const auto& [lockName, begin] : locks) {
        for (const auto& [writeName, write] : writes) {
            SCOPED_TRACE(std::string(lockName) + ", " + writeName);
            db().clearVoteHistoryInfoAction();
            {
                BriefLock other(begin);
                write();
            }
            EXPECT_EQ(votes(), (std::vector<std::string> { "other", "mine" }));
        }
    }
}

// The mended fault: a damaged or cut file failed every statement at every start, and the
// template was never installed again.
TEST_F(DataBaseOperationsTest, AFileThatIsNotADatabaseIsMovedAsideAndTheTemplateTakesItsPlace)
{
    ASSERT_TRUE(DataBaseOperations::installTemplateIfMissing());
    const std::string good = readFile(DataBaseOperations::databasePath());
    ASSERT_GT(good.size(), 8192u);
    std::string badHeader = good;
    badHeader[16] = badHeader[17] = '\x01'; // a page size of 257 bytes

    struct Case {
        const char* name;
        std::string bytes;
        const char* aside; // named with the time of the start that found it
    };
    const std::vector<Case> cases = {
        { "text", std::string(4096, 'x'), "RANTO.sqlite.corrupt-20151214-022640" },
        { "the template cut short", good.substr(0, good.size() / 2), "RANTO.sqlite.corrupt-20151214-022640-2" },
        { "a damaged header", badHeader, "RANTO.sqlite.corrupt-20151214-022640-3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_process.relaunch(1450060000.0); // 14 December 2015, 02:26:40 UTC
        writeFile(DataBaseOperations::databasePath(), c.bytes);

        db().addNewVoteHistoryInfo("after");
        EXPECT_EQ(votes(), std::vector<std::string> { "after" });
        EXPECT_EQ(restart().selectVersionValue(), DataBaseOperations::templateVersion);
        EXPECT_EQ(votes(), std::vector<std::string> { "after" });
        EXPECT_TRUE(readFile(DataBaseOperations::databasePath().parent_path() / c.aside) == c.bytes);
    }
}

TEST_F(DataBaseOperationsTest, ThreadsShareOneFacadeAndTheirOperationsRunOneAtATime)
{
    constexpr int threads = 4;
    constexpr int rowsEach = 50;
    std::atomic<DataBaseOperations*> seen[threads] {};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &seen] {
            DataBaseOperations& facade = DataBaseOperations::shareInst();
            seen[t] = &facade;
            for (int i = 0; i < rowsEach; ++i) {
                (void)facade.inDatabase([&](SqlDatabase& sql) {
                    facade.executeUpdateWithdb_WithFormat(sql, "insert into VoteHistoryInfo (voteid, userid) values (?, ?)", i, t);
                });
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    for (auto& facade : seen)
        EXPECT_EQ(facade.load(), &db());
    EXPECT_EQ(rowCount("VoteHistoryInfo"), threads * rowsEach);
    for (int t = 0; t < threads; ++t) {
        std::vector<std::string> expected;
        for (int i = 0; i < rowsEach; ++i)
            expected.push_back(std::to_string(i));
        EXPECT_EQ(queryColumn("select voteid from VoteHistoryInfo where userid = ? order by rowid", "voteid", { std::to_string(t) }), expected);
    }
}

// A large table is cleared at once by setting it aside; its rows go on the database's worker,
// and a table set aside when the process ended goes at the next opening. The index comes back.
TEST_F(DataBaseOperationsTest, ALargeTableIsEmptyAtOnceAndItsRowsGoOnTheWorker)
{
    auto fill = [&] {
        ASSERT_TRUE(db().inTransaction([&](SqlDatabase&) {
            for (int i = 0; i < 3000; ++i)
                db().addnewDetailInfoAction_aid_content_comment("article", std::to_string(i), std::string(200, 'c'), std::nullopt);
            return true;
        }));
    };
    auto settled = [&] {
        testsupport::DataBaseOperationsTestApi(db()).finishBackgroundWork();
        EXPECT_EQ(tableNames(), allTables);
        EXPECT_EQ(queryColumn("select name from sqlite_master where type = 'index' and tbl_name = 'DetailInfo'", "name"),
            std::vector<std::string> { "DetailInfoKey" });
        EXPECT_EQ(queryColumn("pragma integrity_check", "integrity_check"), std::vector<std::string> { "ok" });
    };

    fill();
    // The caller's clear only sets the rows aside: with the worker held, they are all still there.
    auto release = testsupport::DataBaseOperationsTestApi(db()).holdWorker();
    EXPECT_TRUE(db().clearDetailAction());
    EXPECT_EQ(rowCount("DetailInfo"), 0);
    EXPECT_EQ(rowCount("ClearedDetailInfo1"), 3000);
    EXPECT_TRUE(db().getDetailAction_aid("article", "7").empty());
    db().addnewDetailInfoAction_aid_content_comment("article", "new", "kept", std::nullopt);
    release();
    settled();
    EXPECT_EQ(db().getDetailAction_aid("article", "new").at("contentjson"), "kept");

    // As a process that ended before its worker deleted the rows leaves the file.
    fill();
    ASSERT_TRUE(exec("drop index DetailInfoKey"));
    ASSERT_TRUE(exec("alter table DetailInfo rename to ClearedDetailInfo1"));
    ASSERT_TRUE(exec("create index DetailInfoKey on ClearedDetailInfo1 (funcstring, nid)"));
    ASSERT_TRUE(exec("create table DetailInfo (DetailInfoid integer primary key autoincrement, funcstring text, nid text, contentjson text, commentjson text)"));
    restart();
    settled();
    EXPECT_EQ(rowCount("DetailInfo"), 0);
}

// The mended fault: a file that opened but whose pages were damaged (replaced or copied over
// while the app ran) was used as it was at every later start. A statement that finds it damaged
// has it moved aside as an unreadable file is; the settings keep what they hold.
TEST_F(DataBaseOperationsTest, AFileFoundDamagedAfterItOpenedIsMovedAsideAndTheSettingsStay)
{
    m_process.relaunch(1450060000.0); // 14 December 2015, 02:26:40 UTC
    base::UserDefaults::standard().set("kept", "yes");
    db().addNewVoteHistoryInfo("before");
    ASSERT_TRUE(db().inTransaction([&](SqlDatabase&) {
        for (int i = 0; i < 200; ++i)
            db().addnewDetailInfoAction_aid_content_comment("article", std::to_string(i), std::string(500, 'c'), std::nullopt);
        return true;
    }));
    const auto root = queryColumn("select rootpage from sqlite_master where name = 'DetailInfo'", "rootpage");
    const auto pageSize = queryColumn("pragma page_size", "page_size");
    ASSERT_EQ(root.size(), 1u);
    relaunch();

    // The table's first page overwritten: the file still opens, its schema reads.
    const fs::path file = DataBaseOperations::databasePath();
    std::string bytes = readFile(file);
    const size_t at = (std::stoul(root[0]) - 1) * std::stoul(pageSize[0]);
    ASSERT_LT(at + 64, bytes.size());
    std::fill_n(bytes.begin() + std::ptrdiff_t(at), 64, '\xee');
    writeFile(file, bytes);
    const std::string damaged = bytes;

    EXPECT_TRUE(db().getDetailAction_aid("article", "7").empty()) << "the damaged table reads nothing";
    testsupport::DataBaseOperationsTestApi(db()).finishBackgroundWork();

    EXPECT_TRUE(readFile(file.parent_path() / "RANTO.sqlite.corrupt-20151214-022640") == damaged);
    EXPECT_EQ(db().selectVersionValue(), DataBaseOperations::templateVersion);
    db().addnewDetailInfoAction_aid_content_comment("article", "7", "after", std::nullopt);
    EXPECT_EQ(db().getDetailAction_aid("article", "7").at("contentjson"), "after");
    EXPECT_EQ(restart().getDetailAction_aid("article", "7").at("contentjson"), "after");
    EXPECT_EQ(base::UserDefaults::standard().string("kept"), "yes");
}

namespace {

// Whether the folder holds a file set aside as damaged.
bool anySetAside(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            return true;
    }
    return false;
}

// While it lives, the process can open no file: every descriptor number it may use is taken.
class DescriptorsUsedUp {
public:
    DescriptorsUsedUp()
    {
        EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &m_limit), 0);
        const int lowestFree = ::dup(2);
        ::close(lowestFree);
        rlimit none = m_limit;
        none.rlim_cur = rlim_t(lowestFree);
        EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    }
    ~DescriptorsUsedUp() { EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &m_limit), 0); }

private:
    rlimit m_limit {};
};

}

// A look after a damage report that cannot run names no damage: the file and what it holds stay.
TEST_F(DataBaseOperationsTest, ADamageReportWhoseLookCannotRunLeavesTheFileAndItsRows)
{
    db().addNewVoteHistoryInfo("kept");
    {
        DescriptorsUsedUp used;
        testsupport::DataBaseOperationsTestApi(db()).mendDamagedFile();
    }
    EXPECT_EQ(votes(), std::vector<std::string> { "kept" });
    EXPECT_FALSE(anySetAside(DataBaseOperations::databasePath().parent_path()));
    EXPECT_TRUE(restart().isInfoHasBeenVote("kept"));
}

// A sound file whose index does not match its table (a log of another file played in) passes the
// quick look; after a damage report the whole look finds it, and the index is made again.
TEST_F(DataBaseOperationsTest, AnIndexThatDoesNotMatchItsTableIsMadeAgainAfterADamageReportAndEveryRowStays)
{
    ASSERT_TRUE(db().inTransaction([&](SqlDatabase&) {
        for (int i = 0; i < 50; ++i)
            db().addnewDetailInfoAction_aid_content_comment("article", std::to_string(i), "body" + std::to_string(i), std::nullopt);
        return true;
    }));
    relaunch();
    {
        // The index's entries stay those of (funcstring, nid); its schema now says (nid, funcstring).
        auto other = SqlDatabase::open(DataBaseOperations::databasePath());
        ASSERT_TRUE(other && other->executeUpdate("pragma writable_schema = on")
            && other->executeUpdate("update sqlite_master set sql = 'CREATE INDEX DetailInfoKey on DetailInfo (nid, funcstring)' "
                                    "where name = 'DetailInfoKey'"));
    }
    ASSERT_EQ(queryColumn("pragma quick_check", "quick_check"), std::vector<std::string> { "ok" });
    ASSERT_NE(queryColumn("pragma integrity_check", "integrity_check"), std::vector<std::string> { "ok" });

    testsupport::DataBaseOperationsTestApi(db()).mendDamagedFile();

    EXPECT_EQ(queryColumn("pragma integrity_check", "integrity_check"), std::vector<std::string> { "ok" });
    EXPECT_FALSE(anySetAside(DataBaseOperations::databasePath().parent_path()));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(db().getDetailAction_aid("article", std::to_string(i)).at("contentjson"), "body" + std::to_string(i));
}

// The one rewrite of an earlier build's file lands while another thread writes through the
// facade as fast as it can: the rows inserted, updated and deleted meanwhile are brought into the
// copy before it replaces the file, so every one of those writes is there afterwards.
TEST_F(DataBaseOperationsTest, ARewriteLandsWhileAnotherThreadWritesAndLosesNoneOfItsWrites)
{
    ASSERT_NO_FATAL_FAILURE(makeEarlierBuildsFile());
    ASSERT_TRUE(exec("pragma user_version = 0")); // as an earlier build left it

    // Each round inserts a vote (a table without its own key), updates an article, and adds a
    // subscription entry (numbered by its table's counter) and deletes it again, and replaces the
    // channels known (a delete of every row, then an insert).
    const int written = writeWhileRewriting([](const std::string& n) {
        db().addNewVoteHistoryInfo(n);
        db().updateDetailContentAction_aid_content("article", n, "new " + n);
        db().addNewUnSubcribeInfo(n);
        db().deleteUnSubcribeInfo(n);
        db().clearNewsLastCategoryAction();
        db().addNewsLastCategoryAction(n);
    });

    auto check = [&] {
        std::vector<std::string> expected;
        for (int i = 0; i < written; ++i)
            expected.push_back(std::to_string(i));
        EXPECT_EQ(votes(), expected);
        EXPECT_TRUE(db().getUnsubcribeInfoAction().empty());
        EXPECT_EQ(rowCount("NewsLastCategoryInfo"), 1);
        EXPECT_TRUE(db().isExistsLastCategoryAction(std::to_string(written - 1)));
        for (int i = 0; i < 2000; i += 37)
            EXPECT_EQ(db().getDetailAction_aid("article", std::to_string(i)).at("contentjson"),
                i < written ? "new " + std::to_string(i) : std::string(1000, 'c'));
        // The counter goes on from the last entry deleted: its id is not given again.
        EXPECT_EQ(queryColumn("select seq from sqlite_sequence where name = 'UnSubcribInfo'", "seq"), std::vector<std::string> { std::to_string(written) });
        EXPECT_EQ(queryColumn("pragma integrity_check", "integrity_check"), std::vector<std::string> { "ok" });
    };
    check();
    // Rewritten into this build's form, marked so.
    EXPECT_EQ(queryColumn("pragma auto_vacuum", "auto_vacuum"), std::vector<std::string> { "2" });
    EXPECT_EQ(queryColumn("pragma user_version", "user_version"), std::vector<std::string> { "1" });
    restart();
    check();
}

// What the end of a process cut off is taken up at the next opening: the rewrite of an earlier
// build's file (killed while copying, with its copy left, or before the swap), and the return
// of the pages a clear freed.
TEST_F(DataBaseOperationsTest, AnOpeningTakesUpTheRewriteOrPageReturnTheLastProcessLeft)
{
    const fs::path file = DataBaseOperations::databasePath();
    const fs::path copy = file.string() + ".rewrite";
    auto pragma = [&](const std::string& name) { return std::stoll(queryColumn("pragma " + name, name).at(0)); };
    auto fill = [&] {
        ASSERT_TRUE(db().inTransaction([&](SqlDatabase&) {
            for (int i = 0; i < 5000; ++i)
                db().addnewDetailInfoAction_aid_content_comment("article", std::to_string(i), std::string(1000, 'c'), std::nullopt);
            return true;
        }));
    };
    struct Case {
        const char* left;
        bool earlierBuild;
        bool copyLeft;
    };
    for (const Case& c : { Case { "a copy cut off", true, true }, Case { "a file not yet swapped", true, false },
             Case { "free pages of a clear", false, false } }) {
        SCOPED_TRACE(c.left);
        ASSERT_TRUE(exec("delete from DetailInfo"));
        if (c.earlierBuild) {
            ASSERT_TRUE(exec("pragma auto_vacuum = none"));
            ASSERT_TRUE(exec("vacuum"));
            ASSERT_TRUE(exec("pragma user_version = 0"));
        }
        fill();
        ASSERT_TRUE(exec("delete from DetailInfo where nid != '7'")); // pages freed, none given back
        ASSERT_GT(pragma("freelist_count"), 1024);
        relaunch();
        if (c.copyLeft)
            writeFile(copy, std::string(4096, 'x'));

        db(); // the opening
        testsupport::DataBaseOperationsTestApi(db()).finishBackgroundWork();
        EXPECT_EQ(pragma("freelist_count"), 0);
        EXPECT_EQ(pragma("auto_vacuum"), 2);
        EXPECT_EQ(pragma("user_version"), 1);
        EXPECT_FALSE(fs::exists(copy));
        EXPECT_EQ(db().getDetailAction_aid("article", "7").at("contentjson"), std::string(1000, 'c'));
        EXPECT_EQ(queryColumn("pragma integrity_check", "integrity_check"), std::vector<std::string> { "ok" });
    }
}

// A rewrite that cannot land is tried a few times a day, counted across starts, and again the
// next day.
TEST_F(DataBaseOperationsTest, ARewriteIsTriedAFewTimesADay)
{
    const fs::path file = DataBaseOperations::databasePath();
    ASSERT_TRUE(exec("pragma auto_vacuum = none"));
    ASSERT_TRUE(exec("vacuum"));
    ASSERT_TRUE(exec("pragma user_version = 0"));
    // The copy cannot be made where a folder stands in its place.
    const fs::path copy = file.string() + ".rewrite";
    fs::create_directories(copy / "in-the-way");

    // Copies tried by an opening (which takes the rewrite up) and then by `calls` rewrites.
    auto copiesTried = [&](int calls) {
        testing::internal::CaptureStderr();
        testsupport::DataBaseOperationsTestApi(db()).finishBackgroundWork();
        for (int i = 0; i < calls; ++i)
            EXPECT_FALSE(db().compact());
        const std::string log = testing::internal::GetCapturedStderr();
        int tried = 0;
        for (size_t at = log.find("in \"vacuum into"); at != std::string::npos; at = log.find("in \"vacuum into", at + 1))
            ++tried;
        return tried;
    };
    EXPECT_EQ(copiesTried(2), 2);
    relaunch(); // the same day
    EXPECT_EQ(copiesTried(3), 1);
    m_process.relaunch(m_process.clock().wallTime() + 86400.0);
    EXPECT_EQ(copiesTried(4), 3);

    fs::remove_all(copy);
    m_process.relaunch(m_process.clock().wallTime() + 86400.0);
    testsupport::DataBaseOperationsTestApi(db()).finishBackgroundWork();
    EXPECT_EQ(queryColumn("pragma auto_vacuum", "auto_vacuum"), std::vector<std::string> { "2" }) << "rewritten at the opening";
}

// A file rewritten aside replaces the file only when nothing was written since its copy began:
// however the writes of another thread fall, every one of them is there afterwards.
TEST_F(DataBaseOperationsTest, ARewriteNeverLosesAWriteMadeWhileItRan)
{
    ASSERT_NO_FATAL_FAILURE(makeEarlierBuildsFile());
    const int written = writeWhileRewriting([](const std::string& n) { db().addNewVoteHistoryInfo(n); });

    std::vector<std::string> expected;
    for (int i = 0; i < written; ++i)
        expected.push_back(std::to_string(i));
    EXPECT_EQ(votes(), expected);
    EXPECT_EQ(restart().getDetailAction_aid("article", "1999").size(), 1u);
    EXPECT_EQ(votes(), expected);
    EXPECT_EQ(queryColumn("pragma integrity_check", "integrity_check"), std::vector<std::string> { "ok" });
}
