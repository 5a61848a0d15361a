#include "Model/DB/DataBaseOperations.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Paths.h"
#include "platform/base/ProcessContext.h"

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
    std::string_view create;
};

constexpr IndexSchema indexes[] = {
    // A stored article is looked up by kind and id among all stored.
    { "DetailInfo", "create index if not exists DetailInfoKey on DetailInfo (funcstring, nid)" },
    // A printed-paper day is read, replaced and dropped by its day among all stored days.
    { "PaperListInfo", "create index if not exists PaperListInfoDay on PaperListInfo (showtime)" },
    { "PaperAreaInfo", "create index if not exists PaperAreaInfoDay on PaperAreaInfo (showtime)" },
};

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

DataBaseOperations& DataBaseOperations::init()
{
    if (!queue) {
        queue = DatabaseQueue::open(openDatabaseFile(databasePath(), templatePath()).database);
        if (queue)
            createMissingTables(); // a table it cannot make fails its statements later, logged
    }
    return *this;
}

void DataBaseOperations::closeDB()
{
    queue.reset();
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
    (void)inDatabase([&](SqlDatabase& db) { succeeded = db.executeQuery(sql, values, eachRow); });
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
    (void)inDatabase([&](SqlDatabase& db) {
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
    // What could be made is kept even when a table could not.
    const bool committed = inTransaction([&](SqlDatabase& db) {
        for (const TableSchema& table : tables) {
            if (db.tableExists(table.name))
                continue;
            if (!executeUpdate_db(table.create, db))
                complete = false;
            else if (table.name == "Version")
                complete = executeUpdateWithdb_WithFormat(db, "insert into Version (VersionValue) values (?)", templateVersion) && complete;
        }
        // Without its index each look-up reads the whole table. Files made before an index get it
        // here.
        for (const IndexSchema& index : indexes) {
            if (db.tableExists(index.table))
                complete = executeUpdate_db(index.create, db) && complete;
        }
        return true;
    });
    return committed && complete;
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
