#include "Model/DB/SqlDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <utility>

SqlDatabase::Opening SqlDatabase::openFile(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout)
{
    Opening opening;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        log("cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close(db);
        opening.failure = OpenFailure::CannotOpen;
        return opening;
    }
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
    opening.database.reset(new SqlDatabase(db));

    // Opening is lazy: reading the schema is what finds a file that is not a database. It also
    // waits out a lock, and answers "busy" only when the lock outlasts the time-out.
    const int rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) & 0xff;
    if (rc == SQLITE_OK)
        return opening;
    log("cannot read " + file.string() + ": " + sqlite3_errmsg(db));
    switch (rc) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        opening.failure = OpenFailure::Locked;
        return opening;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        opening.failure = OpenFailure::NotADatabase;
        break;
    default:
        opening.failure = OpenFailure::CannotOpen;
        break;
    }
    opening.database.reset();
    return opening;
}

void SqlDatabase::log(std::string_view message)
{
    std::fprintf(stderr, "ferroval: database: %.*s\n", static_cast<int>(message.size()), message.data());
}

std::string SqlDatabase::fileName() const
{
    const char* name = sqlite3_db_filename(m_db, "main");
    return name && *name ? std::filesystem::path(name).filename().string() : std::string("(memory)");
}

void SqlDatabase::logFailure(std::string_view sql, std::string_view reason) const
{
    log(fileName() + ": " + std::string(reason) + " in \"" + std::string(sql) + "\"");
    const int code = sqlite3_errcode(m_db) & 0xff;
    m_lastFailureFull = code == SQLITE_FULL;
    if ((code == SQLITE_CORRUPT || code == SQLITE_NOTADB) && m_damaged)
        m_damaged();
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
    if (!statement) {
        // Text without a statement compiles without an error.
        logFailure(sql, sqlite3_errcode(m_db) == SQLITE_OK ? "no statement" : sqlite3_errmsg(m_db));
        return false;
    }
    bool done = false;
    if (statement.bind(values)) {
        const SqlRow row(statement.handle());
        SqlStatement::Step step;
        while ((step = statement.step()) == SqlStatement::Step::Row) {
            if (eachRow)
                eachRow(row);
        }
        done = step == SqlStatement::Step::Done;
        if (!done)
            logFailure(sql, sqlite3_errmsg(m_db));
    } else {
        const int placeholders = sqlite3_bind_parameter_count(statement.handle());
        logFailure(sql, static_cast<int>(values.size()) == placeholders
                ? std::string(sqlite3_errmsg(m_db))
                : std::to_string(values.size()) + " values for " + std::to_string(placeholders) + " placeholders");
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

// Immediate: the transaction takes the write lock at its start, where it can wait for another
// connection's lock. A transaction that read first could not wait for it at its first write.
bool SqlDatabase::beginTransaction() { return executeUpdate("begin immediate transaction"); }
bool SqlDatabase::commit() { return executeUpdate("commit transaction"); }
bool SqlDatabase::rollback() { return executeUpdate("rollback transaction"); }

int SqlDatabase::changes() const
{
    return sqlite3_changes(m_db);
}

bool SqlDatabase::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

void SqlDatabase::setLogHandler(std::function<void(int pages)> handler)
{
    m_logGrew = std::move(handler);
    if (!m_logGrew) {
        sqlite3_wal_autocheckpoint(m_db, 1000); // SQLite's own default
        return;
    }
    // Replaces the automatic checkpoint at commit.
    sqlite3_wal_hook(
        m_db,
        [](void* self, sqlite3*, const char*, int pages) {
            static_cast<SqlDatabase*>(self)->m_logGrew(pages);
            return SQLITE_OK;
        },
        this);
}

void SqlDatabase::setRowHandler(RowHandler handler)
{
    m_rowChanged = std::move(handler);
    if (!m_rowChanged) {
        sqlite3_update_hook(m_db, nullptr, nullptr);
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
        return;
    }
    // A delete without a where clause empties the table at once, unreported, unless told to go
    // row by row: the authorizer's "ignore" for a delete does that (and compiles the kept
    // statements again).
    sqlite3_set_authorizer(
        m_db,
        [](void*, int action, const char*, const char*, const char*, const char*) {
            return action == SQLITE_DELETE ? SQLITE_IGNORE : SQLITE_OK;
        },
        nullptr);
    sqlite3_update_hook(
        m_db,
        // No exception may unwind through SQLite's frames.
        [](void* self, int, const char* database, const char* table, sqlite3_int64 rowid) noexcept {
            static_cast<SqlDatabase*>(self)->m_rowChanged(database, table, int64_t(rowid));
        },
        this);
}

uint64_t SqlDatabase::totalChanges() const
{
    return uint64_t(sqlite3_total_changes64(m_db));
}

SqlDatabase::SqlDatabase(sqlite3* db)
    : m_db(db)
{
    // sqlite3_interrupt alone misses a statement that begins just after it: the flag is also
    // looked at every few thousand steps of every statement.
    sqlite3_progress_handler(
        m_db, 4096, [](void* self) { return static_cast<SqlDatabase*>(self)->m_interrupted.load(std::memory_order_relaxed) ? 1 : 0; },
        this);
}

void SqlDatabase::interrupt()
{
    m_interrupted = true;
    sqlite3_interrupt(m_db);
}

uint64_t SqlDatabase::memoryInUse()
{
    return uint64_t(sqlite3_memory_used());
}
