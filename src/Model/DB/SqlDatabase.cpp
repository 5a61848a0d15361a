#include "Model/DB/SqlDatabase.h"

#include <sqlite3.h>

#include <utility>

std::unique_ptr<SqlDatabase> SqlDatabase::open(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqlDatabase> database(new SqlDatabase(db));
    // Opening is lazy: reading the schema is what finds a file that is not a database.
    if (!database->executeQuery("select count(*) from sqlite_master", {}, [](const SqlRow&) { }))
        return nullptr;
    return database;
}

SqlDatabase::~SqlDatabase()
{
    m_cache.clear(); // statements are finalised before their connection closes
    sqlite3_close(m_db);
}

SqlStatement SqlDatabase::checkOut(const std::string& sql)
{
    if (auto found = m_cache.find(sql); found != m_cache.end()) {
        SqlStatement statement = std::move(found->second);
        m_cache.erase(found);
        return statement;
    }
    return SqlStatement::prepare(m_db, sql);
}

void SqlDatabase::checkIn(std::string sql, SqlStatement statement)
{
    statement.reset();
    m_cache.try_emplace(std::move(sql), std::move(statement));
}

bool SqlDatabase::executeUpdate(std::string_view sql, const std::vector<SqlValue>& values)
{
    return executeQuery(sql, values, nullptr);
}

bool SqlDatabase::executeQuery(std::string_view sql, const std::vector<SqlValue>& values,
    const std::function<void(const SqlRow&)>& eachRow)
{
    std::string text(sql);
    SqlStatement statement = checkOut(text);
    if (!statement)
        return false;
    bool done = false;
    if (statement.bind(values)) {
        const SqlRow row(statement.handle());
        SqlStatement::Step step;
        while ((step = statement.step()) == SqlStatement::Step::Row) {
            if (eachRow)
                eachRow(row);
        }
        done = step == SqlStatement::Step::Done;
    }
    // A failed run (a repeated key, wrong values, a table gone for now) leaves the compiled
    // statement sound: SQLite compiles it again by itself when the schema has changed.
    checkIn(std::move(text), std::move(statement));
    return done;
}

bool SqlDatabase::tableExists(std::string_view name)
{
    bool found = false;
    (void)executeQuery("select name from sqlite_master where type = ? and lower(name) = lower(?)",
        { "table", name }, [&](const SqlRow&) { found = true; });
    return found;
}

bool SqlDatabase::beginTransaction() { return executeUpdate("begin transaction"); }
bool SqlDatabase::commit() { return executeUpdate("commit transaction"); }
bool SqlDatabase::rollback() { return executeUpdate("rollback transaction"); }

bool SqlDatabase::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}
