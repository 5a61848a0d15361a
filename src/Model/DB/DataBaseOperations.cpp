#include "Model/DB/DataBaseOperations.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/Paths.h"
#include "platform/base/ProcessContext.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The fifteen tables as the template (resources/db/RANTO.sql) holds them; keep the two in step.
struct TableSchema {
    std::string_view name;
    std::string_view create;
};

constexpr TableSchema tables[] = {
    { "Version", "create table if not exists Version (VersionValue text)" },
    { "NewsCatogoryTable",
        "create table if not exists NewsCatogoryTable (NewsCatogoryInfoid integer primary key autoincrement, "
        "cid text, upid text, typename text, area text, up text, hidden text, icon text, icon_selected text, "
        "ismenu integer, style integer, position integer, disporder integer)" },
    { "NewsLastCategoryInfo", "create table if not exists NewsLastCategoryInfo (categoryInfoid text primary key)" },
    { "UnSubcribInfo",
        "create table if not exists UnSubcribInfo (UnSubcribInfoid integer primary key autoincrement, infoid text)" },
    { "AreaTable", "create table if not exists AreaTable (aid text primary key, upid text, aname text, isopen integer)" },
    { "DetailInfo",
        "create table if not exists DetailInfo (DetailInfoid integer primary key autoincrement, funcstring text, "
        "nid text, contentjson text, commentjson text)" },
    { "AttachInfo",
        "create table if not exists AttachInfo (AttachInfoid integer primary key autoincrement, imageid text, "
        "datetime text, userid text)" },
    { "SearchHistoryInfo",
        "create table if not exists SearchHistoryInfo (SearchHistoryInfoid integer primary key autoincrement, "
        "query text, place text)" },
    { "NewsListInfo",
        "create table if not exists NewsListInfo (newsid text, catid text, title text, abstract text, ntime text, "
        "thumb text, islink text, vurl text, picsArray text, icon text, cmtnum text, src text, func text, "
        "funcstr text, category text, showtype integer)" },
    { "ReadHistoryInfo", "create table if not exists ReadHistoryInfo (readid text, readtype text)" },
    { "PaperListInfo",
        "create table if not exists PaperListInfo (pdate text, banci text, bname text, cover text, thumb text, "
        "showtime text)" },
    { "PaperAreaInfo",
        "create table if not exists PaperAreaInfo (points text, funcstr text, title text, thumb text, date text, "
        "banci text, showtime text)" },
    { "AskCatsInfo", "create table if not exists AskCatsInfo (catid text, catname text, cid text)" },
    { "VoteHistoryInfo", "create table if not exists VoteHistoryInfo (voteid text, userid text)" },
    { "PostBarSaveInfo",
        "create table if not exists PostBarSaveInfo (postbarid text, title text, content text, threadId text, "
        "threadname text, lati text, long text, place text, userid text, canmodifythread integer)" },
};

// The indexes as the template holds them, each with its table; keep the two in step.
struct IndexSchema {
    std::string_view table;
    std::string_view name;
    std::string_view create;
};

constexpr IndexSchema indexes[] = {
    // A stored article is looked up by kind and id among all stored.
    { "DetailInfo", "DetailInfoKey", "create index if not exists DetailInfoKey on DetailInfo (funcstring, nid)" },
    // A printed-paper day is read, replaced and dropped by its day among all stored days.
    { "PaperListInfo", "PaperListInfoDay", "create index if not exists PaperListInfoDay on PaperListInfo (showtime)" },
    { "PaperAreaInfo", "PaperAreaInfoDay", "create index if not exists PaperAreaInfoDay on PaperAreaInfo (showtime)" },
};

bool indexExists(SqlDatabase& db, std::string_view name)
{
    bool found = false;
    (void)db.executeQuery("select 1 from sqlite_master where type = 'index' and name = ?", { name },
        [&](const SqlRow&) { found = true; });
    return found;
}

// The integer the pragma of that name answers (its column has the pragma's name); -1 when it
// answers none.
long long pragmaValue(SqlDatabase& db, std::string_view name)
{
    long long value = -1;
    (void)db.executeQuery("pragma " + std::string(name), {}, [&](const SqlRow& row) { value = row.intForColumn(name); });
    return value;
}

// SQLite's value of auto_vacuum that gives free pages back on demand (incremental_vacuum).
constexpr long long kIncrementalVacuum = 2;
// Free pages given back by one step of releaseFreePages: 4 MiB of 4-KiB pages.
constexpr int kFreePagesPerStep = 1024;

const TableSchema& schemaOf(std::string_view name)
{
    for (const TableSchema& table : tables) {
        if (table.name == name)
            return table;
    }
    return tables[0]; // unreachable: callers name tables of the list
}

}

DataBaseOperations& DataBaseOperations::shareInst()
{
    return base::ProcessContext::current().service<DataBaseOperations>([] {
        std::shared_ptr<DataBaseOperations> facade(new DataBaseOperations);
        facade->init();
        return facade;
    });
}

DataBaseOperations::DataBaseOperations() = default;

DataBaseOperations::~DataBaseOperations()
{
    closeDB();
}

DataBaseOperations& DataBaseOperations::init()
{
    if (queue)
        return *this;
    std::unique_ptr<SqlDatabase> writer = openDatabaseFile(databasePath(), templatePath()).database;
    if (!writer)
        return *this;
    // A file without tables yet gives its free pages back on demand from the start; an older
    // file is set so by its first compact.
    if (pragmaValue(*writer, "page_count") == 0)
        (void)writer->executeUpdate("pragma auto_vacuum = incremental");
    // Readers of a file in write-ahead-log mode see the last commit and do not wait for the
    // writer: the reads get a connection of their own. Where the mode cannot be had (a file
    // system without shared memory), the reads take turns with the writes as before.
    std::string mode;
    (void)writer->executeQuery("pragma journal_mode = wal", {}, [&](const SqlRow& row) {
        mode = row.stringForColumn("journal_mode").value_or("");
    });
    std::unique_ptr<SqlDatabase> reader;
    if (mode == "wal")
        reader = SqlDatabase::open(databasePath());
    queue = DatabaseQueue::open(std::move(writer), std::move(reader));
    createMissingTables(); // a table it cannot make fails its statements later, logged
    return *this;
}

void DataBaseOperations::closeDB()
{
    m_upkeep.reset();
    queue.reset();
}

void DataBaseOperations::upkeep(std::function<void()> job)
{
    if (!m_upkeep)
        m_upkeep = std::make_unique<base::BackgroundQueue>();
    m_upkeep->post(std::move(job));
}

bool DataBaseOperations::inReader(const std::function<void(SqlDatabase&)>& unit)
{
    if (!queue) {
        logNotOpen();
        return false;
    }
    return queue->inReader(unit);
}

bool DataBaseOperations::inDatabase(const std::function<void(SqlDatabase&)>& unit)
{
    if (!queue) {
        logNotOpen();
        return false;
    }
    return queue->inDatabase(unit);
}

bool DataBaseOperations::inTransaction(const std::function<bool(SqlDatabase&)>& unit)
{
    if (!queue) {
        logNotOpen();
        return false;
    }
    return queue->inTransaction(unit);
}

void DataBaseOperations::logNotOpen()
{
    SqlDatabase::log(databasePath().filename().string() + " is not open: an operation was dropped");
}

bool DataBaseOperations::executeUpdate_db(std::string_view sql, SqlDatabase& db)
{
    return db.executeUpdate(sql);
}

bool DataBaseOperations::executeUpdateWithdb_WithFormat(SqlDatabase& db, std::string_view sql, const std::vector<SqlValue>& values)
{
    return db.executeUpdate(sql, values);
}

bool DataBaseOperations::runUpdate(std::string_view sql, const std::vector<SqlValue>& values)
{
    bool done = false;
    (void)inDatabase([&](SqlDatabase& db) { done = executeUpdateWithdb_WithFormat(db, sql, values); });
    return done;
}

bool DataBaseOperations::runQuery(std::string_view sql, const std::vector<SqlValue>& values,
    const std::function<void(const SqlRow&)>& eachRow)
{
    bool succeeded = false;
    (void)inReader([&](SqlDatabase& db) { succeeded = db.executeQuery(sql, values, eachRow); });
    return succeeded;
}

std::string DataBaseOperations::activeUserId()
{
    const std::shared_ptr<LoginUnit> user = ActiveUser::get();
    return user ? std::to_string(user->uid) : "0";
}

std::string DataBaseOperations::selectVersionValue()
{
    std::string version;
    (void)inReader([&](SqlDatabase& db) {
        (void)db.executeQuery("select VersionValue from Version order by rowid", {}, [&](const SqlRow& row) {
            version = row.stringForColumn("VersionValue").value_or("");
        });
    });
    return version;
}

bool DataBaseOperations::updateVersionAction(const std::string& version)
{
    return runUpdate("update Version set VersionValue = ?", { version });
}

bool DataBaseOperations::createTableIfMissing(std::string_view table)
{
    const TableSchema& schema = schemaOf(table);
    bool there = false;
    (void)inDatabase([&](SqlDatabase& db) { there = db.tableExists(schema.name) || executeUpdate_db(schema.create, db); });
    return there;
}

bool DataBaseOperations::addPostBarAttachInfoDraftTableAction() { return createTableIfMissing("AttachInfo"); }
bool DataBaseOperations::addNewsCatogoryTableAction() { return createTableIfMissing("NewsCatogoryTable"); }
bool DataBaseOperations::addNewsUnSubcribInfoAction() { return createTableIfMissing("UnSubcribInfo"); }
bool DataBaseOperations::addDetailInfoTableAction() { return createTableIfMissing("DetailInfo"); }
bool DataBaseOperations::addNewsLastCategoryInfoAction() { return createTableIfMissing("NewsLastCategoryInfo"); }
bool DataBaseOperations::addAreaInfoTableAction() { return createTableIfMissing("AreaTable"); }
bool DataBaseOperations::addSearchHistoryTableAction() { return createTableIfMissing("SearchHistoryInfo"); }

bool DataBaseOperations::clearAllNewsListAction() { return runUpdate("delete from NewsListInfo"); }
bool DataBaseOperations::clearAllPaperListInfoAction() { return runUpdate("delete from PaperListInfo"); }
bool DataBaseOperations::clearAllPaperAreaInfoAction() { return runUpdate("delete from PaperAreaInfo"); }
bool DataBaseOperations::clearAllAskCatsInfoAction() { return runUpdate("delete from AskCatsInfo"); }
bool DataBaseOperations::clearDetailAction() { return runUpdate("delete from DetailInfo"); }

bool DataBaseOperations::createMissingTables()
{
    bool complete = true;
    bool indexesLater = false;
    // What could be made is kept even when a table could not.
    const bool committed = inTransaction([&](SqlDatabase& db) {
        std::vector<std::string_view> made;
        for (const TableSchema& table : tables) {
            if (db.tableExists(table.name))
                continue;
            if (!executeUpdate_db(table.create, db)) {
                complete = false;
                continue;
            }
            made.push_back(table.name);
            if (table.name == "Version")
                complete = executeUpdateWithdb_WithFormat(db, "insert into Version (VersionValue) values (?)", templateVersion) && complete;
        }
        // Without its index each look-up reads the whole table. An empty table made here gets it
        // at once; a file made before an index gets it later, off the caller's thread: building it
        // over a year of stored days takes seconds.
        for (const IndexSchema& index : indexes) {
            if (std::ranges::find(made, index.table) != made.end())
                complete = executeUpdate_db(index.create, db) && complete;
            else if (db.tableExists(index.table) && !indexExists(db, index.name))
                indexesLater = true;
        }
        return true;
    });
    if (indexesLater)
        buildMissingIndexesLater();
    return committed && complete;
}

void DataBaseOperations::buildMissingIndexesLater()
{
    upkeep([this] { buildMissingIndexes(); });
}

void DataBaseOperations::buildMissingIndexes()
{
    // One index a unit: the queue serves other units between them.
    for (const IndexSchema& index : indexes) {
        (void)inDatabase([&](SqlDatabase& db) {
            if (db.tableExists(index.table))
                (void)executeUpdate_db(index.create, db);
        });
    }
}

bool DataBaseOperations::releaseFreePages()
{
    long long mode = -1;
    if (!inDatabase([&](SqlDatabase& db) { mode = pragmaValue(db, "auto_vacuum"); }))
        return false;
    if (mode != kIncrementalVacuum)
        return compact();
    // A step of its own for each few pages, so that other units are served between them.
    const std::string step = "pragma incremental_vacuum(" + std::to_string(kFreePagesPerStep) + ")";
    long long free = 0;
    bool stepped = true;
    do {
        stepped = inDatabase([&](SqlDatabase& db) {
            (void)db.executeUpdate(step);
            free = pragmaValue(db, "freelist_count");
        });
    } while (stepped && free > 0);
    // The pages given back leave the file when the log is written into it.
    (void)inDatabase([&](SqlDatabase& db) { (void)db.executeUpdate("pragma wal_checkpoint(truncate)"); });
    return stepped && free == 0;
}

bool DataBaseOperations::compact()
{
    bool done = false;
    (void)inDatabase([&](SqlDatabase& db) {
        if (db.inTransaction())
            return; // a vacuum cannot run inside a transaction
        // The mode takes effect for a file that has tables with the vacuum that follows.
        (void)db.executeUpdate("pragma auto_vacuum = incremental");
        done = db.executeUpdate("vacuum");
        (void)db.executeUpdate("pragma wal_checkpoint(truncate)");
    });
    return done;
}

void DataBaseOperations::compactLater()
{
    upkeep([this] { (void)compact(); });
}

SqlDatabase::Opening DataBaseOperations::openDatabaseFile(const fs::path& file, const fs::path& templateFile)
{
    SqlDatabase::Opening opening = SqlDatabase::openFile(file);
    if (opening.failure != SqlDatabase::OpenFailure::NotADatabase)
        return opening;
    // Such a file would fail every statement at every start. It is kept beside, for a look, and
    // the template takes its place (or an empty database, when there is no template).
    if (!moveAside(file))
        return opening;
    (void)installTemplateIfMissing(templateFile, file);
    return SqlDatabase::openFile(file);
}

std::optional<fs::path> DataBaseOperations::moveAside(const fs::path& file)
{
    // A journal left beside the fresh file would be played back into it: it goes along.
    std::error_code error;
    const fs::path aside = base::AtomicFile::moveAside(file, error, { "-journal", "-wal", "-shm" });
    if (error) {
        SqlDatabase::log("cannot move " + file.string() + " aside: " + error.message());
        return std::nullopt;
    }
    SqlDatabase::log("moved the unreadable " + file.filename().string() + " aside to " + aside.filename().string());
    return aside;
}

fs::path DataBaseOperations::databasePath()
{
    return base::Paths::documents() / "RANTO.sqlite";
}

fs::path DataBaseOperations::templatePath()
{
    if (auto resource = base::Paths::resource("RANTO", "sqlite"))
        return *resource;
#ifdef FERROVAL_DB_TEMPLATE
    return FERROVAL_DB_TEMPLATE;
#else
    return {};
#endif
}

bool DataBaseOperations::installTemplateIfMissing()
{
    return installTemplateIfMissing(templatePath());
}

bool DataBaseOperations::installTemplateIfMissing(const fs::path& templateFile)
{
    return installTemplateIfMissing(templateFile, databasePath());
}

bool DataBaseOperations::installTemplateIfMissing(const fs::path& templateFile, const fs::path& target)
{
    std::error_code error;
    base::AtomicFile::removeLeftovers(target); // of a copy cut off by the end of a process
    // Anything at the path, even a broken link or a file we may not look at, stays.
    if (fs::symlink_status(target, error).type() != fs::file_type::not_found)
        return false;
    // A log left beside a file that is gone belongs to that file: played into the new one, it
    // would damage it.
    for (const char* suffix : { "-wal", "-shm", "-journal" })
        fs::remove(fs::path(target.string() + suffix), error);
    if (templateFile.empty() || !fs::is_regular_file(templateFile, error))
        return false;

    // Written whole and owned by the reader, also when the template is read-only where it is
    // installed.
    std::ifstream in(templateFile, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return false;
    return base::AtomicFile::write(target, bytes);
}
