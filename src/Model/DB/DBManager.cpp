/*
 * Stores article and comment JSON in a small SQLite file, with a connection that lives for one
 * operation. openStore finds or makes the process's handle and connects it, the statement runs,
 * and closeDataBase drops the connection while the handle stays for the next operation. Single
 * writes share runUpdate for this, while createTable and getDetailData_nid open and close by
 * themselves.
 */
#include "Model/DB/DBManager.h"

#include "platform/base/ProcessContext.h"

#include "Model/DB/DatabaseUpkeep.h"
#include "platform/base/Paths.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// The same statement as the seed script resources/db/detail.sql; keep the two in step.
constexpr std::string_view kCreateTable = "create table detail (type INTEGER, nid TEXT, contentjson TEXT, commentjson TEXT)";

// The opened store of one process.
struct DetailStore {
    std::unique_ptr<DBManager::DataBase> dataBase;
};

// Gives the pointer itself by reference, so that createDataBase can fill it in place; it is null
// until then.
std::unique_ptr<DBManager::DataBase>& sharedDataBase()
{
    return base::ProcessContext::current().service<DetailStore>().dataBase;
}

// Runs one statement on the opened store and closes it; false when it could not be opened.
bool runUpdate(std::string_view sql, const std::vector<SqlValue>& values, SqlDatabase* db)
{
    // Callers pass openStore() as the argument, so the store is already open here, or db is null
    // and there is no connection to close.
    if (!db)
        return false;
    const bool done = db->executeUpdate(sql, values);
    // Destroys the connection db points to, so the result is taken first and db must not be used
    // afterwards.
    DBManager::closeDataBase();
    return done;
}

}

bool DBManager::DataBase::open()
{
    // A connection already open is kept. After a failed attempt the pointer stays null, so the
    // next operation tries the file again.
    if (!m_connection)
        m_connection = DatabaseUpkeep::openDatabaseFile(m_path, templatePath()).database;
    return m_connection != nullptr;
}

DBManager::DataBase& DBManager::createDataBase(const fs::path& path)
{
    auto& dataBase = sharedDataBase();
    if (!dataBase)
        dataBase = std::make_unique<DataBase>(path);
    return *dataBase;
}

fs::path DBManager::databasePath()
{
    return base::Paths::documents() / kFileName;
}

fs::path DBManager::templatePath()
{
    if (auto resource = base::Paths::resource("detail", "sqlite"))
        return *resource;
#ifdef FERROVAL_DETAIL_DB_TEMPLATE
    return FERROVAL_DETAIL_DB_TEMPLATE;
#else
    return {};
#endif
}

bool DBManager::sqliteExistedInDocuments()
{
    std::error_code error;
    // Looks at the entry itself without following links: a dangling link counts as present. So
    // does a status that cannot be read, as its type is not not_found; the seed is copied only
    // when the entry is known to be absent.
    if (fs::symlink_status(databasePath(), error).type() != fs::file_type::not_found)
        return true;
    return DatabaseUpkeep::installTemplateIfMissing(templatePath(), databasePath());
}

SqlDatabase* DBManager::openStore()
{
    DataBase& dataBase = createDataBase(databasePath());
    return dataBase.open() ? dataBase.connection() : nullptr;
}

bool DBManager::createTable()
{
    if (SqlDatabase* db = openStore()) {
        // isTableExist uses the shared connection opened just above and leaves it open, so both
        // statements must come before closeDataBase.
        if (!isTableExist("detail"))
            (void)db->executeUpdate(kCreateTable);
        closeDataBase();
    }
    return true;
}

bool DBManager::isTableExist(std::string_view name)
{
    auto& dataBase = sharedDataBase();
    if (!dataBase || !dataBase->isOpen())
        return false;
    long long count = 0;
    // The count yields one row even when nothing matches, giving 0. Filtering on type keeps an
    // index or view of that name from passing for the table.
    const bool ran = dataBase->connection()->executeQuery(
        "select count(*) as 'count' from sqlite_master where type ='table' and name = ?", { name },
        [&](const SqlRow& row) { count = row.intForColumn("count"); });
    return ran && count != 0;
}

bool DBManager::saveDetail_nid_content_comment(int type, const std::string& nid,
    const std::optional<std::string>& contentjson, const std::optional<std::string>& commentjson)
{
    // Inserts without looking for an existing row: saving the same type and nid twice leaves two
    // rows. The updates below then change both, while getDetailData_nid reads the older one.
    return runUpdate("insert into detail (type, nid, contentjson, commentjson) values (?, ?, ?, ?)",
        { type, nid, contentjson, commentjson }, openStore());
}

bool DBManager::updateContents_nid_type(const std::string& contentjson, const std::string& nid, int type)
{
    return runUpdate("update detail set contentjson = ? where nid = ? and type = ?", { contentjson, nid, type }, openStore());
}

bool DBManager::updateComments_nid_type(const std::string& commentjson, const std::string& nid, int type)
{
    return runUpdate("update detail set commentjson = ? where nid = ? and type = ?", { commentjson, nid, type }, openStore());
}

std::optional<std::map<std::string, std::string>> DBManager::getDetailData_nid(int type, const std::string& nid)
{
    SqlDatabase* db = openStore();
    if (!db)
        return std::nullopt;
    std::optional<std::map<std::string, std::string>> found;
    (void)db->executeQuery("select contentjson, commentjson from detail where type = ? and nid = ? order by rowid limit 1",
        { type, nid }, [&](const SqlRow& row) {
            // Made as soon as a row arrives, so a row whose two columns are empty gives an empty
            // map, while no row at all gives nothing.
            found.emplace();
            for (const char* column : { "contentjson", "commentjson" }) {
                std::string value = row.stringForColumn(column).value_or("");
                if (!value.empty())
                    (*found)[column] = std::move(value);
            }
        });
    closeDataBase();
    return found;
}

bool DBManager::deleteDataBase()
{
    // Only the rows go; the file and its table stay, so later saves need no new table.
    return runUpdate("delete from detail", {}, openStore());
}

void DBManager::closeDataBase()
{
    // Does nothing before the handle exists, and closing twice is harmless because it only resets
    // a pointer.
    if (auto& dataBase = sharedDataBase())
        dataBase->close();
}

