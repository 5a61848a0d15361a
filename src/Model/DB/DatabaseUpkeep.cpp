#include "Model/DB/DatabaseUpkeep.h"

#include "Model/DB/DatabaseSchema.h"
#include "Model/DB/UpkeepPace.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/ProcessContext.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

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
// Pages the log may hold before the worker writes it back into the file (SQLite's own default).
constexpr int kLogPagesBeforeCheckpoint = 1000;
// What the log file is cut back to once written back: 8 MiB, above what the log holds between
// two checkpoints (kLogPagesBeforeCheckpoint and a step or two, the upkeep writing it back
// between its steps). The writer that starts the log again cuts it, and cutting a long log back
// (freeing its blocks) made that write wait, about a millisecond a megabyte; a log under the
// limit is written over in place, so the usual log is never cut and a longer one little.
constexpr long long kLogSizeLimit = 8 * 1024 * 1024;
// A table of at most this many rows is cleared at once rather than set aside.
constexpr int kRowsClearedAtOnce = 100;
// Tables set aside by a clear are named with this prefix, the table's name and a number.
constexpr std::string_view kClearedPrefix = "Cleared";
// Times compact makes its copy again when the writes outran it.
constexpr int kRewriteAttempts = 3;
// Copies compact makes in a day at most, counted across starts: a copy of a large file takes
// seconds and as much room again.
constexpr int kRewritesPerDay = 3;
// pragma user_version of a file in this build's form (free pages given back in steps, every
// index of the template): the template carries it, and a rewrite gives it to its copy.
constexpr long long kMigratedMark = 1;
// Free pages an opening takes for a page return cut off by the end of a process: 4 MB at the
// usual page size.
constexpr long long kFreePagesResumed = 1024;
// Rows changed meanwhile that one turn of the writer brings into the copy, and that the swap
// brings at most (the reads wait for the swap too); turns before the writes count as outrunning
// the copy.
constexpr size_t kRowsPerCatchUp = 256;
constexpr size_t kRowsAtSwap = 64;
constexpr int kCatchUpTurns = 100;
// Rows changed while the copy is made that are kept for it: more count as outrunning it, so that
// a long copy under many writes holds bounded memory.
constexpr uint64_t kRowsKeptForCopy = 200000;
// Room the copy needs beyond the file's pages in use.
constexpr uintmax_t kRewriteRoomMargin = 8 * 1024 * 1024;

// Where compact writes its copy of the file.
fs::path rewritePath(const fs::path& file)
{
    return fs::path(file.string() + ".rewrite");
}

// A second name of the file being replaced by compact's copy: the file's space is freed when
// that name is removed after the swap, rather than by the rename inside it.
fs::path replacedPath(const fs::path& file)
{
    return fs::path(file.string() + ".replaced");
}

// Where the copies compact made today are counted: "<day> <copies>", the day counted from
// 1 January 1970 UTC. A file of its own beside the database, so that the count outlives the
// process and the database file the rewrite replaces, and writing it is no write to the file
// being copied.
fs::path rewriteCountPath(const fs::path& file)
{
    return fs::path(file.string() + ".rewrites");
}

long long today()
{
    return static_cast<long long>(std::floor(base::ProcessContext::current().clock().wallTime() / 86400.0));
}

// Counts one more copy today; false, counting nothing, when today's copies are all made.
bool countRewrite(const fs::path& file)
{
    const long long day = today();
    long long counted = -1;
    int copies = 0;
    {
        std::ifstream in(rewriteCountPath(file));
        if (!(in >> counted >> copies) || counted != day || copies < 0)
            copies = 0;
    }
    if (copies >= kRewritesPerDay)
        return false;
    // A count that cannot be written lets the copy go on: the bound is then that of the process.
    (void)base::AtomicFile::write(rewriteCountPath(file), std::to_string(day) + " " + std::to_string(copies + 1) + "\n");
    return true;
}

// A name quoted for SQL.
std::string sqlName(std::string_view name)
{
    std::string text = "\"";
    for (char c : name)
        text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

void removeRewrite(const fs::path& copy)
{
    std::error_code error;
    fs::remove(copy, error);
    for (const char* suffix : { "-journal", "-wal", "-shm" })
        fs::remove(fs::path(copy.string() + suffix), error);
}

// Flushes a file written by another connection to the disk; false when it could not.
bool syncFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Whether the file is to be rewritten whole once (migrated): made by a build that did not give
// free pages back, or without an index of the template on a table it has. A file in this form
// without the mark (made before there was one) gets it here: on the writer.
bool needsRewrite(SqlDatabase& db)
{
    const bool inForm = pragmaValue(db, "auto_vacuum") == kIncrementalVacuum
        && std::ranges::none_of(DatabaseSchema::indexes(), [&](const DatabaseSchema::Index& index) {
              return db.tableExists(index.table) && !DatabaseSchema::indexExists(db, index.name);
          });
    if (inForm && pragmaValue(db, "user_version") < kMigratedMark)
        (void)db.executeUpdate("pragma user_version = " + std::to_string(kMigratedMark));
    return !inForm;
}

// The rows the writer changed while compact's copy was made, as its row reports give them, to
// be brought into the copy. Used only in the writer's turns.
struct RowsChanged {
    SqlDatabase* writer { nullptr };
    std::map<std::string, std::set<int64_t>> rows;
    // Rows of the file reported since `total` (the writer's totalChanges) was read: a change the
    // reports miss would leave the two apart.
    uint64_t reported { 0 };
    uint64_t total { 0 };
    long long schema { -1 };
    // More rows changed than are kept (or no memory to keep them).
    bool overflowed { false };

    size_t count() const
    {
        size_t n = 0;
        for (const auto& [table, ids] : rows)
            n += ids.size();
        return n;
    }
};

enum class CatchUp { Done, More, Outrun, Failed };

// In the writer's turn: brings at most `most` of the rows changed into the copy, each deleted
// there and inserted again from the file with its row id (a copy made by "vacuum into" keeps
// every row id), and the autoincrement counters with them. Outrun when the file was changed in a
// way the row reports do not tell (its schema).
CatchUp catchUp(SqlDatabase& db, RowsChanged& changed, const fs::path& copy, size_t most)
{
    if (&db != changed.writer || changed.overflowed || db.totalChanges() - changed.total != changed.reported
        || pragmaValue(db, "schema_version") != changed.schema)
        return CatchUp::Outrun;
    if (!db.executeUpdate("attach database ? as rewrite", { copy.string() }))
        return CatchUp::Failed;
    // Flushed once, before the swap: a copy cut off by the end of a process is thrown away. The
    // copy keeps the log's mode it was given (a journal mode set here would take it out of it):
    // its log is written into it when it is detached, the last connection to it.
    bool done = db.executeUpdate("pragma rewrite.synchronous = off") && db.beginTransaction();
    size_t brought = 0;
    for (auto table = changed.rows.begin(); done && table != changed.rows.end() && brought < most;) {
        std::string columns;
        done = db.executeQuery("select name from pragma_table_info(?)", { table->first }, [&](const SqlRow& row) {
            columns += ", " + sqlName(row.stringForColumn("name").value_or(""));
        });
        const std::string name = sqlName(table->first);
        const std::string drop = "delete from rewrite." + name + " where rowid = ?";
        const std::string bring = "insert or replace into rewrite." + name + " (rowid" + columns + ") select rowid" + columns
            + " from main." + name + " where rowid = ?";
        auto& ids = table->second;
        while (done && !ids.empty() && brought < most) {
            const int64_t id = *ids.begin();
            done = db.executeUpdate(drop, { id }) && db.executeUpdate(bring, { id });
            ids.erase(ids.begin());
            ++brought;
        }
        table = ids.empty() ? changed.rows.erase(table) : std::next(table);
    }
    bool sequences = false;
    if (done)
        done = db.executeQuery("select 1 from main.sqlite_master where name = 'sqlite_sequence'", {}, [&](const SqlRow&) { sequences = true; });
    if (done && sequences)
        done = db.executeUpdate("delete from rewrite.sqlite_sequence")
            && db.executeUpdate("insert into rewrite.sqlite_sequence (name, seq) select name, seq from main.sqlite_sequence");
    if (done)
        done = db.commit();
    if (!done && db.inTransaction())
        (void)db.rollback();
    (void)db.executeUpdate("detach database rewrite");
    changed.total = db.totalChanges();
    changed.reported = 0;
    if (!done)
        return CatchUp::Failed;
    return changed.rows.empty() ? CatchUp::Done : CatchUp::More;
}

}

DatabaseUpkeep::DatabaseUpkeep(const std::unique_ptr<DatabaseQueue>& queue, fs::path file, fs::path templateFile, std::string version)
    : m_queue(queue)
    , m_file(std::move(file))
    , m_template(std::move(templateFile))
    , m_version(std::move(version))
{
}

DatabaseUpkeep::~DatabaseUpkeep()
{
    stop();
}

std::unique_ptr<DatabaseQueue> DatabaseUpkeep::open()
{
    {
        std::lock_guard lock(m_workerMutex);
        m_closing = false;
    }
    m_rewriteQueued = false; // a job dropped at the last stop
    // A copy of a compact cut off by the end of a process, or the replaced file's second name.
    removeRewrite(rewritePath(m_file));
    removeRewrite(replacedPath(m_file));
    std::unique_ptr<SqlDatabase> writer = openDatabaseFile(m_file, m_template).database;
    if (!writer)
        return nullptr;
    DatabaseQueue::Connections connections = connect(std::move(writer));
    return DatabaseQueue::open(std::move(connections.writer), std::move(connections.reader));
}

void DatabaseUpkeep::resume()
{
    // Tables a clear set aside before the process ended are deleted now.
    bool cleared = false;
    (void)inReader([&](SqlDatabase& db) {
        (void)db.executeQuery("select 1 from sqlite_master where type = 'table' and name like ? limit 1",
            { std::string(kClearedPrefix) + "%" }, [&](const SqlRow&) { cleared = true; });
    });
    if (cleared)
        post([this] { deleteClearedTables(); });
    // What the end of a process cut off is taken up again: the one rewrite of an earlier build's
    // file (the copy under way was removed at open), or the return of many free pages.
    bool unmigrated = false;
    long long freePages = 0;
    (void)inDatabase([&](SqlDatabase& db) {
        unmigrated = pragmaValue(db, "user_version") < kMigratedMark && needsRewrite(db);
        freePages = pragmaValue(db, "freelist_count");
    });
    if (unmigrated)
        compactLater();
    else if (!cleared && freePages >= kFreePagesResumed)
        post([this] { (void)releaseFreePages(); });
}

void DatabaseUpkeep::stop()
{
    std::unique_ptr<base::BackgroundQueue> worker;
    {
        std::lock_guard lock(m_workerMutex);
        m_closing = true;
        if (m_copying)
            m_copying->interrupt();
        worker = std::move(m_worker);
    }
    worker.reset();
    m_mendQueued = false;
    m_checkpointQueued = false;
}

void DatabaseUpkeep::post(std::function<void()> job)
{
    std::lock_guard lock(m_workerMutex);
    if (m_closing)
        return;
    if (!m_worker)
        m_worker = std::make_unique<base::BackgroundQueue>();
    m_worker->post(std::move(job));
}

bool DatabaseUpkeep::inDatabase(const std::function<void(SqlDatabase&)>& unit)
{
    return m_queue ? m_queue->inDatabase(unit) : notOpen();
}

bool DatabaseUpkeep::inTransaction(const std::function<bool(SqlDatabase&)>& unit)
{
    return m_queue ? m_queue->inTransaction(unit) : notOpen();
}

bool DatabaseUpkeep::inReader(const std::function<void(SqlDatabase&)>& unit)
{
    return m_queue ? m_queue->inReader(unit) : notOpen();
}

std::optional<uintmax_t> DatabaseUpkeep::freeRoomBeside(const fs::path& file)
{
    std::error_code error;
    const fs::space_info space = fs::space(file.parent_path(), error);
    if (error)
        return std::nullopt;
    return space.available;
}

std::string DatabaseUpkeep::name() const
{
    return m_file.filename().string();
}

bool DatabaseUpkeep::notOpen() const
{
    SqlDatabase::log(name() + " is not open: an operation was dropped");
    return false;
}

bool DatabaseUpkeep::createMissingTables()
{
    DatabaseSchema::Made made;
    made.complete = false;
    // What could be made is kept even when a table could not.
    const bool committed = inTransaction([&](SqlDatabase& db) {
        made = DatabaseSchema::createMissing(db, m_version);
        return true;
    });
    // An index of a table that was there (and may be large) is made with the file's rewrite, off
    // the caller's thread: building it over a year of stored days takes seconds.
    if (made.indexesLater)
        compactLater();
    return committed && made.complete;
}

DatabaseQueue::Connections DatabaseUpkeep::connect(std::unique_ptr<SqlDatabase> writer)
{
    DatabaseQueue::Connections connections;
    if (!writer)
        return connections;
    // A file without tables yet gives its free pages back on demand from the start; an older
    // file is set so when it is rewritten (compact).
    if (pragmaValue(*writer, "page_count") == 0)
        (void)writer->executeUpdate("pragma auto_vacuum = incremental");
    // Readers of a file in write-ahead-log mode see the last commit and do not wait for the
    // writer: the reads get a connection of their own. Where the mode cannot be had (a file
    // system without shared memory), the reads take turns with the writes as before.
    std::string mode;
    (void)writer->executeQuery("pragma journal_mode = wal", {}, [&](const SqlRow& row) {
        mode = row.stringForColumn("journal_mode").value_or("");
    });
    writer->setDamageHandler([this] { noticeDamage(); });
    if (mode == "wal") {
        (void)writer->executeUpdate("pragma journal_size_limit = " + std::to_string(kLogSizeLimit));
        // A commit is written to the log without waiting for the disk: a process killed at any
        // moment loses nothing committed, and only a power cut can take back the last commits
        // (never damaging the file). Waiting for the disk at each commit made a write wait,
        // while the upkeep wrote, for the file system to flush hundreds of megabytes: the
        // disk is flushed when the log is written back, on the worker.
        (void)writer->executeUpdate("pragma synchronous = normal");
        // The log is written back into the file on the worker, not inside a writer's commit.
        // A job under way on the worker does it between its steps.
        writer->setLogHandler([this](int pages) {
            if (pages >= kLogPagesBeforeCheckpoint && !m_checkpointQueued.exchange(true))
                post([this] {
                    if (m_checkpointQueued)
                        (void)checkpoint();
                });
        });
        connections.reader = SqlDatabase::open(m_file);
        if (connections.reader)
            connections.reader->setDamageHandler([this] { noticeDamage(); });
    }
    connections.writer = std::move(writer);
    return connections;
}

bool DatabaseUpkeep::clearTable(std::string_view table)
{
    const DatabaseSchema::Table& schema = DatabaseSchema::table(table);
    const std::string name(schema.name);
    bool cleared = false;
    bool setAside = false;
    const bool committed = inTransaction([&](SqlDatabase& db) {
        bool large = false;
        if (!db.executeQuery("select 1 from " + name + " limit 1 offset " + std::to_string(kRowsClearedAtOnce), {},
                [&](const SqlRow&) { large = true; }))
            return false;
        if (!large)
            return cleared = db.executeUpdate("delete from " + name);
        // Renaming takes a moment whatever the rows; the new table is empty at once. Its index
        // stays with the table set aside until that is dropped, then is made again.
        std::string aside;
        for (int n = 1; aside.empty() || db.tableExists(aside); ++n)
            aside = std::string(kClearedPrefix) + name + std::to_string(n);
        setAside = db.executeUpdate("alter table " + name + " rename to " + aside) && db.executeUpdate(schema.create);
        return cleared = setAside;
    });
    if (committed && setAside)
        post([this] { deleteClearedTables(); });
    return committed && cleared;
}

void DatabaseUpkeep::deleteClearedTables()
{
    // Read in the writer's turn: a clear inside a caller's transaction has committed by then.
    std::vector<std::string> aside;
    (void)inDatabase([&](SqlDatabase& db) {
        (void)db.executeQuery("select name from sqlite_master where type = 'table' and name like ?",
            { std::string(kClearedPrefix) + "%" }, [&](const SqlRow& row) {
                if (auto name = row.stringForColumn("name"))
                    aside.push_back(std::move(*name));
            });
    });
    if (aside.empty())
        return;
    UpkeepPace pace(100, 50, 20000);
    for (const std::string& table : aside) {
        // Names come from the schema and hold only the prefix, letters and digits.
        const std::string step = "delete from " + table + " where rowid in (select rowid from " + table + " limit ?)";
        int deleted = 0;
        while ((deleted = deleteStep([&] { return StepStatement { step, {} }; }, pace)) > 0) { }
        if (deleted < 0)
            return; // left for the next opening
        (void)inDatabase([&](SqlDatabase& db) { (void)db.executeUpdate("drop table " + table); });
    }
    // The index set aside with a table is made again on the table in its place.
    (void)inDatabase([&](SqlDatabase& db) { (void)DatabaseSchema::createMissingIndexes(db); });
    (void)releaseFreePages();
}

bool DatabaseUpkeep::releaseFreePages()
{
    bool rewrite = false;
    if (!inDatabase([&](SqlDatabase& db) { rewrite = needsRewrite(db); }))
        return false;
    if (rewrite)
        return compact();
    // A step of its own for each few pages, so that other units are served between them.
    UpkeepPace pace(32, 8, 16384);
    long long free = 0;
    bool stepped = true;
    do {
        if (!betweenSteps())
            return false;
        const int pages = pace.size();
        std::chrono::steady_clock::duration took {};
        // A step that fails (a full disk) would fail again: the pages are left for a later upkeep.
        bool given = false;
        stepped = inDatabase([&](SqlDatabase& db) {
            const auto began = std::chrono::steady_clock::now();
            given = db.executeUpdate("pragma incremental_vacuum(" + std::to_string(pages) + ")");
            took = std::chrono::steady_clock::now() - began;
            free = pragmaValue(db, "freelist_count");
        }) && given;
        if (!stepped)
            (void)failedForSpace();
        pace.took(pages, std::chrono::duration_cast<std::chrono::microseconds>(took));
    } while (stepped && free > 0);
    // The pages given back leave the file when the log is written into it.
    checkpoint();
    return stepped && free == 0;
}

bool DatabaseUpkeep::checkpoint()
{
    m_checkpointQueued = false;
    // A connection of its own: the queue's writer goes on writing meanwhile.
    auto own = SqlDatabase::open(m_file);
    if (!own || own->executeUpdate("pragma wal_checkpoint(passive)") || !own->lastFailureWasDiskFull())
        return true;
    SqlDatabase::log("the disk is full: the log of " + name() + " is not written back, the upkeep stops");
    return false;
}

bool DatabaseUpkeep::betweenSteps()
{
    if (m_checkpointQueued && !checkpoint())
        return false;
    return !m_closing;
}

bool DatabaseUpkeep::failedForSpace()
{
    bool full = false;
    (void)inDatabase([&](SqlDatabase& db) { full = db.lastFailureWasDiskFull(); });
    if (!full)
        return false;
    // The step was rolled back; the log written back can start over in the room it has.
    SqlDatabase::log("the disk is full: the upkeep of " + name() + " stops until a later one");
    (void)checkpoint();
    return true;
}

void DatabaseUpkeep::copyingOn(SqlDatabase* connection)
{
    std::lock_guard lock(m_workerMutex);
    m_copying = connection;
    if (m_copying && m_closing)
        m_copying->interrupt();
}

bool DatabaseUpkeep::compact()
{
    // One rewrite at a time: the next finds the file in form and has nothing to do.
    std::lock_guard rewriting(m_rewriteMutex);
    bool wanted = false;
    if (!inDatabase([&](SqlDatabase& db) { wanted = needsRewrite(db) || pragmaValue(db, "freelist_count") > 0; }))
        return false;
    if (!wanted)
        return true;
    for (int attempt = 0; attempt < kRewriteAttempts; ++attempt) {
        const Rewrite outcome = rewriteAside();
        if (outcome != Rewrite::WrittenMeanwhile)
            return outcome == Rewrite::Replaced;
    }
    SqlDatabase::log(name() + " was written to faster than its rewrite caught up: left as it is until a later upkeep");
    return false;
}

DatabaseUpkeep::Rewrite DatabaseUpkeep::rewriteAside()
{
    const fs::path& file = m_file;
    const fs::path copy = rewritePath(file);
    removeRewrite(copy);
    if (!m_queue)
        return Rewrite::Failed;

    // The copy holds the pages in use, and the indexes it is given that the file lacks, each at
    // most the size of its table: together at most the pages in use again. With less room than
    // that it would fill the disk.
    long long pageSize = 0;
    long long inUse = 0;
    bool indexesMissing = false;
    if (!inReader([&](SqlDatabase& db) {
            pageSize = pragmaValue(db, "page_size");
            inUse = pragmaValue(db, "page_count") - pragmaValue(db, "freelist_count");
            indexesMissing = std::ranges::any_of(DatabaseSchema::indexes(), [&](const DatabaseSchema::Index& index) {
                return db.tableExists(index.table) && !DatabaseSchema::indexExists(db, index.name);
            });
        }))
        return Rewrite::Failed;
    const uintmax_t pages = uintmax_t(std::max(inUse, 0LL)) * uintmax_t(std::max(pageSize, 0LL));
    const uintmax_t needed = pages * (indexesMissing ? 2 : 1) + kRewriteRoomMargin;
    if (const std::optional<uintmax_t> room = m_roomBeside(file); room && *room < needed) {
        SqlDatabase::log("not enough room to rewrite " + file.filename().string() + ": " + std::to_string(needed >> 20)
            + " MB needed, " + std::to_string(*room >> 20) + " MB free; left as it is");
        return Rewrite::Failed;
    }
    if (!countRewrite(file)) {
        SqlDatabase::log(file.filename().string() + " was rewritten " + std::to_string(kRewritesPerDay) + " times today: left until tomorrow");
        return Rewrite::Failed;
    }

    // From now on the writer reports each row it changes: the copy, read from a snapshot taken
    // after this, is brought up to date with those rows in the writer's turn before it replaces
    // the file, so that no writer waits for the copy and none of their writes is lost.
    RowsChanged changed;
    auto watch = [&](SqlDatabase& db) {
        changed.writer = &db;
        changed.total = db.totalChanges();
        changed.schema = pragmaValue(db, "schema_version");
        db.setRowHandler([&changed](std::string_view database, std::string_view table, int64_t rowid) {
            if (database != "main")
                return;
            ++changed.reported;
            if (changed.overflowed)
                return;
            try {
                changed.rows[std::string(table)].insert(rowid);
            } catch (...) {
                changed.overflowed = true;
            }
            if (changed.overflowed || changed.reported > kRowsKeptForCopy) {
                changed.overflowed = true;
                changed.rows.clear();
            }
        });
    };
    if (!inDatabase(watch))
        return Rewrite::Failed;
    // The reports end with this attempt, on every path (after a swap the writer is a new one).
    struct Unwatch {
        DatabaseUpkeep& upkeep;
        RowsChanged& changed;
        ~Unwatch()
        {
            (void)upkeep.inDatabase([&](SqlDatabase& db) {
                if (&db == changed.writer)
                    db.setRowHandler({});
            });
        }
    } unwatch { *this, changed };

    // The copy is read from a snapshot of the last commit: no writer waits for it.
    bool copied = false;
    if (auto own = SqlDatabase::open(file)) {
        copyingOn(own.get()); // closing interrupts the copy
        (void)own->executeUpdate("pragma auto_vacuum = incremental"); // for the copy
        // The copy's pages go to the disk as it grows: a writer's commit, which flushes its log,
        // would otherwise wait for the file system to flush hundreds of megabytes of it.
        std::mutex flushing;
        std::condition_variable copyEnded;
        bool ended = false;
        std::thread flusher([&] {
            std::unique_lock lock(flushing);
            while (!copyEnded.wait_for(lock, std::chrono::milliseconds(100), [&] { return ended; }))
                (void)syncFile(copy);
        });
        copied = own->executeUpdate("vacuum into ?", { copy.string() });
        {
            std::lock_guard lock(flushing);
            ended = true;
        }
        copyEnded.notify_all();
        flusher.join();
        copyingOn(nullptr);
    }
    if (copied) {
        // "vacuum into" writes the copy in the rollback journal's mode: it is set to the log's mode
        // here, off the writer's turn, so that opening it in the swap changes nothing in it
        // (switching there took a journal and four syncs while the reads and writes waited).
        auto made = SqlDatabase::open(copy);
        copied = made && DatabaseSchema::createMissingIndexes(*made)
            && made->executeUpdate("pragma user_version = " + std::to_string(kMigratedMark));
        if (copied)
            (void)made->executeQuery("pragma journal_mode = wal", {}, [](const SqlRow&) { });
    }
    if (!copied || !syncFile(copy)) {
        SqlDatabase::log("cannot rewrite " + file.filename().string() + " (is the disk full?): left as it is");
        removeRewrite(copy);
        return Rewrite::Failed;
    }

    const fs::path replaced = replacedPath(file);
    Rewrite outcome = Rewrite::WrittenMeanwhile;
    bool swapping = false;
    // The rows changed so far, a few hundred in each turn of the writer, until few are left.
    auto catchUpTurn = [&](size_t& left) {
        CatchUp step = CatchUp::Failed;
        (void)inDatabase([&](SqlDatabase& db) {
            step = catchUp(db, changed, copy, kRowsPerCatchUp);
            left = changed.count();
        });
        if (step == CatchUp::Outrun || step == CatchUp::Failed)
            outcome = step == CatchUp::Outrun ? Rewrite::WrittenMeanwhile : Rewrite::Failed;
        return step == CatchUp::Done || step == CatchUp::More;
    };
    for (int turn = 0; turn < kCatchUpTurns && !swapping; ++turn) {
        size_t left = 0;
        if (!catchUpTurn(left))
            break;
        if (left > kRowsAtSwap)
            continue;
        // The copy flushed and the log written back now, so that the swap has little left to
        // flush or write while the reads and writes wait for it; then the rows written meanwhile,
        // so that the swap finds only those of the last moment.
        if (!syncFile(copy)) {
            outcome = Rewrite::Failed;
            break;
        }
        checkpoint();
        if (!catchUpTurn(left))
            break;
        m_queue->exchangeConnections([&](DatabaseQueue::Connections connections) {
            if (!connections.writer || changed.count() > kRowsAtSwap)
                return connections; // a burst of writes meanwhile: caught up in turns again
            swapping = true;
            const CatchUp last = catchUp(*connections.writer, changed, copy, kRowsAtSwap);
            if (last != CatchUp::Done || !syncFile(copy)) {
                outcome = last == CatchUp::Outrun ? Rewrite::WrittenMeanwhile : Rewrite::Failed;
                return connections;
            }
            connections.writer->setRowHandler({});
            // The last connections to close write the log into the file and remove it: a log left
            // beside the copy would be played into it.
            connections = {};
            outcome = Rewrite::Failed;
            std::error_code error;
            if (fs::exists(fs::path(file.string() + "-wal"), error))
                SqlDatabase::log("the log of " + file.filename().string() + " stayed after closing: it is not rewritten");
            else if (fs::exists(fs::path(copy.string() + "-wal"), error))
                // Rows brought into the copy would stay in its log, which the rename leaves behind.
                SqlDatabase::log("the log of the rewritten " + file.filename().string() + " stayed: it is not put in place");
            else {
                fs::remove(fs::path(file.string() + "-shm"), error);
                fs::remove(replaced, error);
                fs::create_hard_link(file, replaced, error);
                if (m_beforeSwap)
                    m_beforeSwap(copy);
                fs::rename(copy, file, error);
                if (error)
                    SqlDatabase::log("cannot put the rewritten " + file.filename().string() + " in place: " + error.message());
                else
                    outcome = Rewrite::Replaced;
            }
            return connect(openDatabaseFile(file, m_template).database);
        });
    }
    removeRewrite(copy);
    removeRewrite(replaced);
    // The first commit into the new file's log writes and syncs the log's header: made here, on
    // the worker, rather than by the next writer.
    if (outcome == Rewrite::Replaced)
        (void)inDatabase([](SqlDatabase& db) { (void)db.executeUpdate("pragma user_version = " + std::to_string(kMigratedMark)); });
    return outcome;
}

void DatabaseUpkeep::compactLater()
{
    if (m_rewriteQueued.exchange(true))
        return;
    post([this] {
        m_rewriteQueued = false;
        (void)compact();
    });
}

DatabaseUpkeep::FileLook DatabaseUpkeep::lookAt(const fs::path& file)
{
    FileLook look;
    SqlDatabase::Opening opening = SqlDatabase::openFile(file);
    if (opening.failure == SqlDatabase::OpenFailure::NotADatabase) {
        look.verdict = FileLook::Verdict::Damaged;
        return look;
    }
    if (!opening.database || opening.failure != SqlDatabase::OpenFailure::None)
        return look; // unknown
    SqlDatabase& db = *opening.database;
    bool damageReported = false;
    db.setDamageHandler([&] { damageReported = true; });
    std::vector<std::string> answers;
    const auto collect = [&](std::string_view pragma) {
        answers.clear();
        return db.executeQuery("pragma " + std::string(pragma), {},
            [&](const SqlRow& row) { answers.push_back(row.stringForColumn(pragma).value_or("")); });
    };
    const auto answered = [&](std::string_view pragma) {
        if (collect(pragma))
            return true;
        // A check that fails on damage names it; any other failure tells nothing.
        if (damageReported)
            look.verdict = FileLook::Verdict::Damaged;
        return false;
    };
    if (!answered("quick_check"))
        return look;
    if (answers != std::vector<std::string> { "ok" }) {
        look.verdict = FileLook::Verdict::Damaged;
        return look;
    }
    // The quick look does not compare the indexes with their tables; the whole one does.
    if (!answered("integrity_check"))
        return look;
    look.verdict = FileLook::Verdict::Sound;
    for (const std::string& answer : answers) {
        if (answer == "ok")
            continue;
        // "row 5 missing from index X", "wrong # of entries in index X", "non-unique entry in index X".
        const size_t at = answer.rfind(" index ");
        if (at == std::string::npos) {
            look.verdict = FileLook::Verdict::Damaged;
            look.wrongIndexes.clear();
            return look;
        }
        std::string index = answer.substr(at + 7);
        if (std::ranges::find(look.wrongIndexes, index) == look.wrongIndexes.end())
            look.wrongIndexes.push_back(std::move(index));
    }
    return look;
}

void DatabaseUpkeep::noticeDamage()
{
    if (!m_mendQueued.exchange(true))
        post([this] { mendDamagedFile(); });
}

void DatabaseUpkeep::mendDamagedFile()
{
    const fs::path& file = m_file;
    // A second look, on a connection of its own, before the file goes. Only an answer that names
    // damage moves it aside: a look that cannot run (no descriptor left, a lock) leaves it for the
    // next report.
    const FileLook look = lookAt(file);
    if (look.verdict == FileLook::Verdict::Unknown)
        SqlDatabase::log("cannot look at " + file.filename().string() + " after a damage report: it stays as it is");
    // A sound file whose indexes do not match their tables (a foreign log played in) fails
    // statements that use them: they are made again from the rows, every row kept.
    for (const std::string& index : look.wrongIndexes) {
        (void)inDatabase([&](SqlDatabase& db) {
            // The name comes from the schema: quoted as an identifier.
            if (db.executeUpdate("reindex " + sqlName(index)))
                SqlDatabase::log("made the index " + index + " of " + file.filename().string() + " again from its table");
        });
    }
    if (look.verdict == FileLook::Verdict::Damaged && m_queue) {
        m_queue->exchangeConnections([&](DatabaseQueue::Connections connections) {
            connections = {}; // closed before the file and its log go aside
            if (moveAside(file))
                (void)installTemplateIfMissing(m_template, file);
            return connect(openDatabaseFile(file, m_template).database);
        });
        (void)createMissingTables();
    }
    m_mendQueued = false;
}

SqlDatabase::Opening DatabaseUpkeep::openDatabaseFile(const fs::path& file, const fs::path& templateFile)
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

std::optional<fs::path> DatabaseUpkeep::moveAside(const fs::path& file)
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

int DatabaseUpkeep::deleteStep(const std::function<StepStatement()>& make, UpkeepPace& pace)
{
    if (!betweenSteps())
        return -1;
    const int rows = pace.size();
    int changed = 0;
    std::chrono::steady_clock::time_point began;
    if (!inTransaction([&](SqlDatabase& db) {
            began = std::chrono::steady_clock::now();
            StepStatement statement = make();
            statement.values.emplace_back(rows);
            if (!db.executeUpdate(statement.sql, statement.values))
                return false;
            changed = db.changes();
            return true;
        })) {
        (void)failedForSpace();
        return -1;
    }
    pace.took(std::max(changed, 1), std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began));
    return changed;
}

bool DatabaseUpkeep::installTemplateIfMissing(const fs::path& templateFile, const fs::path& target)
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
