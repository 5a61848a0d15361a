#pragma once

#include "Model/DB/DatabaseQueue.h"
#include "Model/DB/SqlDatabase.h"
#include "Model/DB/SqlValue.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {
class BackgroundQueue;
}
namespace testsupport {
class DataBaseOperationsTestApi;
}

class UpkeepPace;

// The keeping of a database file in form, beside the queue that reads and writes it: opening the
// file (a damaged one moved aside), the queue's connections and their hooks, and the upkeep on a
// worker of its own (deleting cleared tables and dropped rows in short steps, giving free pages
// back, writing the log back into the file, the one rewrite of an earlier build's file, mending a
// damaged file). Each step holds the writer for about a third of a frame, so that a write from any
// other thread waits for one step at most.
//
// The queue belongs to its owner (the database facade), which asks this for it (open) and lets it
// go after stop; the upkeep reads it through the reference it was given.
class DatabaseUpkeep {
public:
    // The Version row a table made anew gets is `version`.
    DatabaseUpkeep(const std::unique_ptr<DatabaseQueue>& queue, std::filesystem::path file, std::filesystem::path templateFile,
        std::string version);
    ~DatabaseUpkeep();
    DatabaseUpkeep(const DatabaseUpkeep&) = delete;
    DatabaseUpkeep& operator=(const DatabaseUpkeep&) = delete;

    // A queue over the file, in write-ahead-log mode with a reader connection beside the writer
    // where the file system allows; nothing when the file cannot be opened. Removes what a rewrite
    // cut off by the end of a process left.
    std::unique_ptr<DatabaseQueue> open();
    // Once the queue is the owner's and its tables are made: takes up on the worker what the end
    // of a process cut off (tables set aside by a clear, the rewrite of an earlier build's file,
    // the return of many free pages).
    void resume();
    // The job under way stops at its next step (a copy is interrupted); what is queued is
    // dropped. Before the queue goes.
    void stop();

    // A unit on the queue (DatabaseQueue), false without running it when there is none (logged:
    // the file is not open).
    [[nodiscard]] bool inDatabase(const std::function<void(SqlDatabase&)>& unit);
    [[nodiscard]] bool inTransaction(const std::function<bool(SqlDatabase&)>& unit);
    [[nodiscard]] bool inReader(const std::function<void(SqlDatabase&)>& unit);

    // Runs job on the worker, made on first use; nothing once stopped.
    void post(std::function<void()> job);

    // Every table and index of the schema the file lacks, made at once in one transaction, but an
    // index of a table that was there: that comes with a rewrite on the worker. True when every
    // table is there afterwards, and every index made at once.
    bool createMissingTables();

    // Sets a table of more rows than one step deletes aside whole under another name, an empty one
    // made in its place, in one transaction; its rows are then deleted in steps on the worker (and
    // after the next open, when the process ended first). A smaller table is emptied at once.
    // True when the table is empty.
    bool clearTable(std::string_view table);

    // A step's statement and its values (the pace's size is added to them).
    struct StepStatement {
        std::string sql;
        std::vector<SqlValue> values;
    };
    // Runs one step of a long job as a transaction of its own, timed for the pace: the statement,
    // made inside the step's transaction from what holds then, deletes at most the number of rows
    // bound last (the pace's size). The rows it deleted; -1 when it failed or the job is to stop
    // (stopped, or the disk is full). The log is written back before it when it has grown.
    int deleteStep(const std::function<StepStatement()>& make, UpkeepPace& pace);

    // Gives the file's free pages back to the disk, a few at a time, each step a turn of its own
    // on the queue; a file not in this build's form is rewritten whole once (compact). For a
    // background thread. True when the free pages are gone.
    bool releaseFreePages();
    // Rewrites the whole file aside without its free pages, set to give later ones back
    // incrementally, with every index of the schema and marked as in this form (pragma
    // user_version 1, which the template carries), and puts the copy in the file's place; every
    // stored row stays. The copy is made from a snapshot on a connection of its own, so no writer
    // waits for it; the rows written meanwhile are brought into it in the writer's turns, the last
    // few while reads and writes wait for the swap. Made again when the writes outran it (a change
    // of the schema, as a clear of a large table makes), at most three copies a day (counted in
    // "<file>.rewrites" beside it); none when the disk has no room for it. For a background
    // thread. True when the file was replaced, or is in form without free pages already.
    bool compact();
    // compact on the worker, queued once until it runs; returns at once.
    void compactLater();

    // Opens a database file (SqlDatabase::openFile). A file that is not a database is moved aside
    // (moveAside) and templateFile installed in its place before the second try; a file that is
    // only locked, or cannot be opened at all, stays where it is.
    static SqlDatabase::Opening openDatabaseFile(const std::filesystem::path& file, const std::filesystem::path& templateFile);
    // Renames file to "<file>.corrupt-<yyyyMMdd-HHmmss>" (UTC wall time of the process, "-2",
    // "-3"... added when that name is taken), its journal and WAL files with it. The new path;
    // nothing when the file could not be renamed.
    static std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file);
    // Copies templateFile to target when nothing is there yet; true when it copied. The copy is
    // made under a temporary name and renamed, so an interrupted copy never leaves a partial
    // database behind.
    [[nodiscard]] static bool installTemplateIfMissing(const std::filesystem::path& templateFile, const std::filesystem::path& target);

private:
    friend class testsupport::DataBaseOperationsTestApi;

    // What one attempt at compact came to.
    enum class Rewrite { Replaced, WrittenMeanwhile, Failed };
    Rewrite rewriteAside();
    // The writer connection made ready for the queue (a new file set to give pages back, the
    // log mode, the hooks of the upkeep) with a reader beside it when the log mode allows.
    DatabaseQueue::Connections connect(std::unique_ptr<SqlDatabase> writer);
    // A statement found the file damaged: it is looked at, and moved aside, on the worker.
    void noticeDamage();
    void mendDamagedFile();
    // What a look at the file on a connection of its own found: damage it names, a sound file
    // (perhaps with indexes that do not match their tables), or nothing, when it could not run.
    struct FileLook {
        enum class Verdict { Unknown, Sound, Damaged };
        Verdict verdict { Verdict::Unknown };
        std::vector<std::string> wrongIndexes;
    };
    static FileLook lookAt(const std::filesystem::path& file);
    // Writes the log back into the file on a connection of the worker's own; false (and logged)
    // when the disk is full.
    bool checkpoint();
    // Between two steps of a job on the worker: writes the log back when it has grown (the job
    // would otherwise keep it growing to its end); false once stopped or the disk is full, and
    // the job then stops.
    bool betweenSteps();
    // After a step failed: true, logged, when for want of disk space.
    bool failedForSpace();
    // The connection making compact's copy, which stop interrupts; nothing when none.
    void copyingOn(SqlDatabase* connection);
    // Deletes the rows of the tables set aside in steps, then drops them.
    void deleteClearedTables();

    // The room free on the file system of file; nothing when it cannot be read.
    static std::optional<uintmax_t> freeRoomBeside(const std::filesystem::path& file);
    // The file's name, for the log.
    std::string name() const;
    // Logs a unit dropped for want of an open file; false.
    bool notOpen() const;

    const std::unique_ptr<DatabaseQueue>& m_queue;
    const std::filesystem::path m_file;
    const std::filesystem::path m_template;
    const std::string m_version;

    // Where compact reads the room it has (tests give less).
    std::function<std::optional<uintmax_t>(const std::filesystem::path&)> m_roomBeside { freeRoomBeside };
    // Runs in the swap, the reads and writes waiting, just before the copy takes the file's place (tests).
    std::function<void(const std::filesystem::path& copy)> m_beforeSwap;

    std::mutex m_workerMutex;
    std::atomic<bool> m_closing { false };
    SqlDatabase* m_copying { nullptr };
    std::unique_ptr<base::BackgroundQueue> m_worker;
    // A job of each kind is queued once until it runs.
    std::atomic<bool> m_mendQueued { false };
    std::atomic<bool> m_checkpointQueued { false };
    std::atomic<bool> m_rewriteQueued { false };
    // Held by compact: a caller's rewrite and the worker's never run at once.
    std::mutex m_rewriteMutex;
};
