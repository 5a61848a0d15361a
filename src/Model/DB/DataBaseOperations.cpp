/*
 * Puts one facade over the main SQLite database and routes its work: writes run as units on the
 * queue, reads on the reader connection, and care of the file goes to m_upkeep. Units return no
 * data, so the helpers collect results in captured locals that start at the failure value. Opening
 * sets the queue first, then completes the tables, then starts background work; closing stops that
 * work before the queue goes.
 */
#include "Model/DB/DataBaseOperations.h"

#include "Model/DB/DatabaseSchema.h"
#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "platform/base/Paths.h"
#include "platform/base/ProcessContext.h"

namespace fs = std::filesystem;

DataBaseOperations& DataBaseOperations::shareInst()
{
    // The constructor is private, hence the plain new. init runs inside the factory, so the facade
    // it hands over has already tried to open its file.
    return base::ProcessContext::current().service<DataBaseOperations>([] {
        std::shared_ptr<DataBaseOperations> facade(new DataBaseOperations);
        facade->init();
        return facade;
    });
}

DataBaseOperations::DataBaseOperations()
    : m_upkeep(queue, databasePath(), templatePath(), std::string(templateVersion))
{
}

DataBaseOperations::~DataBaseOperations()
{
    closeDB();
}

DataBaseOperations& DataBaseOperations::init()
{
    // Calling again with an open queue changes nothing. After a failed opening or closeDB the
    // queue is null, so another call tries to open the file again.
    if (queue)
        return *this;
    queue = m_upkeep.open();
    if (!queue)
        return *this;
    createMissingTables(); // a table it cannot make fails its statements later, logged
    // Comes last, so that background work begins only once the queue is set and the missing tables
    // have been tried.
    m_upkeep.resume();
    return *this;
}

void DataBaseOperations::closeDB()
{
    m_upkeep.stop(); // before the queue its work uses
    // From here on queue is null and units are refused until init opens the file again.
    queue.reset();
}

bool DataBaseOperations::createMissingTables()
{
    return m_upkeep.createMissingTables();
}

bool DataBaseOperations::releaseFreePages()
{
    return m_upkeep.releaseFreePages();
}

bool DataBaseOperations::compact()
{
    return m_upkeep.compact();
}

void DataBaseOperations::compactLater()
{
    m_upkeep.compactLater();
}

bool DataBaseOperations::inReader(const std::function<void(SqlDatabase&)>& unit)
{
    return m_upkeep.inReader(unit);
}

bool DataBaseOperations::inDatabase(const std::function<void(SqlDatabase&)>& unit)
{
    return m_upkeep.inDatabase(unit);
}

bool DataBaseOperations::inTransaction(const std::function<bool(SqlDatabase&)>& unit)
{
    return m_upkeep.inTransaction(unit);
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
    // Stays false when the unit never runs, for want of a queue, or ends by an exception before
    // the assignment. That is why the answer of inDatabase itself can be dropped.
    bool done = false;
    (void)inDatabase([&](SqlDatabase& db) { done = executeUpdateWithdb_WithFormat(db, sql, values); });
    return done;
}

bool DataBaseOperations::runQuery(std::string_view sql, const std::vector<SqlValue>& values,
    const std::function<void(const SqlRow&)>& eachRow)
{
    // Starts as false for the same reason as in runUpdate. The locals and eachRow can be captured
    // by reference because the call returns only after the unit has run.
    bool succeeded = false;
    (void)inReader([&](SqlDatabase& db) { succeeded = db.executeQuery(sql, values, eachRow); });
    return succeeded;
}

std::string DataBaseOperations::activeUserId()
{
    // Holding the shared pointer keeps the user alive while uid is read, even if the active user
    // changes meanwhile.
    const std::shared_ptr<LoginUnit> user = ActiveUser::get();
    return user ? std::to_string(user->uid) : "0";
}

std::string DataBaseOperations::selectVersionValue()
{
    std::string version;
    (void)inReader([&](SqlDatabase& db) {
        (void)db.executeQuery("select VersionValue from Version order by rowid", {}, [&](const SqlRow& row) {
            // Each row overwrites the one before: rows "1.0" and "1.1" give "1.1", and a last row
            // without a value gives "".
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
    const DatabaseSchema::Table& schema = DatabaseSchema::table(table);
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

// These go to the upkeep instead of runUpdate, since one delete over a large table would hold the
// writer until its last row was gone.
bool DataBaseOperations::clearAllNewsListAction() { return m_upkeep.clearTable("NewsListInfo"); }
bool DataBaseOperations::clearAllPaperListInfoAction() { return m_upkeep.clearTable("PaperListInfo"); }
bool DataBaseOperations::clearAllPaperAreaInfoAction() { return m_upkeep.clearTable("PaperAreaInfo"); }
bool DataBaseOperations::clearAllAskCatsInfoAction() { return m_upkeep.clearTable("AskCatsInfo"); }
bool DataBaseOperations::clearDetailAction() { return m_upkeep.clearTable("DetailInfo"); }

fs::path DataBaseOperations::databasePath()
{
    return base::Paths::documents() / "RANTO.sqlite";
}

fs::path DataBaseOperations::templatePath()
{
    // A resource file wins over the path fixed at build time; with neither, the path is empty.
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

// Touches only files and needs no facade. It has to run before shareInst: init creates an empty
// database when none exists, and with a file in place the template is no longer copied.
bool DataBaseOperations::installTemplateIfMissing(const fs::path& templateFile)
{
    return DatabaseUpkeep::installTemplateIfMissing(templateFile, databasePath());
}
