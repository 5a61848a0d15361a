#pragma once

#include "Model/DB/SqlRow.h"
#include "Model/DB/SqlStatement.h"
#include "Model/DB/SqlValue.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

// One open SQLite connection. Statements are compiled once per SQL text and kept for the life
// of the connection; every value travels as a bound argument. Not thread-safe by itself: the
// database queue (DatabaseQueue) lets one caller at a time use it.
//
// A statement that fails (does not compile, wrong number of values, a constraint, a missing
// table) changes nothing and reports only `false`. Only text that does not compile is not kept.
class SqlDatabase {
public:
    // Opens the file for reading and writing, creating an empty database when there is no
    // file. Nothing when the file cannot be opened or is not a database.
    static std::unique_ptr<SqlDatabase> open(const std::filesystem::path& file);

    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    // Runs one statement that returns no rows of interest; true when it ran to the end.
    [[nodiscard]] bool executeUpdate(std::string_view sql, const std::vector<SqlValue>& values = {});

    // Runs one query and calls eachRow for every result row, in the order SQLite gives them
    // (queries that must return rows in the order written say "order by rowid"). False when
    // the query fails; rows already passed to eachRow stay passed. eachRow may run further
    // statements on this connection.
    [[nodiscard]] bool executeQuery(std::string_view sql, const std::vector<SqlValue>& values,
        const std::function<void(const SqlRow&)>& eachRow);

    // Whether the schema holds a table of that name, letter case ignored.
    bool tableExists(std::string_view name);

    // Plain transaction control; inTransaction() tells whether one is open.
    [[nodiscard]] bool beginTransaction();
    [[nodiscard]] bool commit();
    [[nodiscard]] bool rollback();
    bool inTransaction() const;

    // Number of statements kept for reuse; for tests.
    size_t cachedStatementCount() const { return m_cache.size(); }

private:
    explicit SqlDatabase(sqlite3* db)
        : m_db(db)
    {
    }

    // Takes the kept statement for sql out of the cache (so a nested use of the same text gets
    // a statement of its own), or compiles a new one.
    SqlStatement checkOut(const std::string& sql);
    // Rewinds a statement after its run and keeps it for the next use of sql.
    void checkIn(std::string sql, SqlStatement statement);

    sqlite3* m_db;
    std::unordered_map<std::string, SqlStatement> m_cache;
};
