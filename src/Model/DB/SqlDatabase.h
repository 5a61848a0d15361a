#pragma once

#include "Model/DB/SqlRow.h"
#include "Model/DB/SqlStatement.h"
#include "Model/DB/SqlValue.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace testsupport {
class SqlDatabaseTestApi;
}

struct sqlite3;

// One open SQLite connection. Statements are compiled once per SQL text and kept for the life
// of the connection; every value travels as a bound argument. Not thread-safe by itself: the
// database queue (DatabaseQueue) lets one caller at a time use it.
//
// A statement that fails (does not compile, wrong number of values, a constraint, a missing
// table) changes nothing, answers `false` and writes one line to the log (SqlDatabase::log).
// Only text that does not compile is not kept.
//
// A statement that meets another connection's lock waits for it up to the busy time-out before
// it fails.
class SqlDatabase {
public:
    static constexpr std::chrono::milliseconds kBusyTimeout { 5000 };

    // The bytes SQLite holds now for every connection of the process: page caches, compiled
    // statements, schemas.
    static uint64_t memoryInUse();

    // Why a file gave no usable connection.
    enum class OpenFailure {
        None,
        // Another connection held the file locked for the whole busy time-out. The file may be
        // sound: the connection is kept, and its statements wait for the lock as usual.
        Locked,
        // SQLite cannot read the file as a database: not one at all, damaged, or cut short.
        NotADatabase,
        // The file cannot be opened (a folder in its place, no permission, no disk).
        CannotOpen,
    };
    struct Opening {
        // Set when the file opened, and when it was only locked.
        std::unique_ptr<SqlDatabase> database;
        OpenFailure failure { OpenFailure::None };
    };

    // Opens the file for reading and writing, creating an empty database when there is no
    // file, and reads its schema, which tells a file in use from one that is not a database.
    static Opening openFile(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout = kBusyTimeout);
    // The connection of openFile; nothing when the file cannot be opened or is not a database.
    static std::unique_ptr<SqlDatabase> open(const std::filesystem::path& file) { return openFile(file).database; }

    // Writes one line about the database to the program's error output.
    static void log(std::string_view message);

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

    // The rows the last insert, update or delete that ran to its end changed.
    int changes() const;

    // Whether the schema holds a table of that name, letter case ignored.
    bool tableExists(std::string_view name);

    // Plain transaction control; inTransaction() tells whether one is open.
    [[nodiscard]] bool beginTransaction();
    [[nodiscard]] bool commit();
    [[nodiscard]] bool rollback();
    bool inTransaction() const;

    // The file's name, for log lines.
    std::string fileName() const;

    // The rows inserts, updates and deletes of this connection changed since it opened.
    uint64_t totalChanges() const;

    // Whether the last statement that failed on this connection failed for want of disk space.
    bool lastFailureWasDiskFull() const { return m_lastFailureFull; }

    // Makes the statement running on this connection fail soon ("interrupted"), and every later
    // one: for a connection about to be dropped (a transaction it was in is rolled back). Safe
    // from any thread while the connection is open.
    void interrupt();

    // Called, on the statement's thread, each time a statement fails because the file is
    // damaged (SQLite finds it corrupt, or not a database), after the failure is logged.
    void setDamageHandler(std::function<void()> handler) { m_damaged = std::move(handler); }

    // Called, on the committing thread, after each commit of this connection in write-ahead-log
    // mode with the pages the log then holds. While one is set, commits never write the log back
    // into the file themselves: the handler has that done (a checkpoint) where no writer waits.
    void setLogHandler(std::function<void(int pages)> handler);

    // Called, on the statement's thread, for each row an insert, update or delete of this
    // connection changes, with the database's name ("main" or an attached one), the table and
    // the row's id; while it is set, a delete of every row of a table goes row by row, so that
    // each is reported. SQLite reports no row of its own tables and none a replace removes.
    // An empty handler stops the reports; the handler must not throw.
    using RowHandler = std::function<void(std::string_view database, std::string_view table, int64_t rowid)>;
    void setRowHandler(RowHandler handler);

private:
    friend class testsupport::SqlDatabaseTestApi;

    explicit SqlDatabase(sqlite3* db);

    // Takes the kept statement for sql out of the cache (so a nested use of the same text gets
    // a statement of its own), or compiles a new one.
    SqlStatement checkOut(const std::string& sql);
    // Rewinds a statement after its run and keeps it for the next use of sql.
    void checkIn(std::string sql, SqlStatement statement);
    // Logs a statement that failed, with SQLite's reason.
    void logFailure(std::string_view sql, std::string_view reason) const;

    sqlite3* m_db;
    std::unordered_map<std::string, SqlStatement> m_cache;
    std::function<void()> m_damaged;
    std::function<void(int)> m_logGrew;
    RowHandler m_rowChanged;
    mutable bool m_lastFailureFull { false };
    std::atomic<bool> m_interrupted { false };
};
