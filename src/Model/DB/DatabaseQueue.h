#pragma once

#include "Model/DB/SqlDatabase.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The serial database queue: one connection, and a lock that lets one unit of work use it at a
// time. Units run on the calling thread, which waits for its turn; turns are given in the order
// the callers arrived (a ticket lock, not a bare mutex, so a busy thread cannot overtake one that
// is already waiting). Any thread may call.
//
// A unit may enter the queue again from its own thread (directly or through a DataBaseOperations
// operation): the inner unit runs at once on the same connection, as part of the outer one, and
// an inner transaction becomes a savepoint of the outer. This is how a caller stores many rows
// with the facade's operations in one transaction. Another thread waits for its turn as usual.
//
// Reads may have a connection of their own (inReader): on a file in write-ahead-log mode they
// see the last committed state and never wait for a unit that writes, so a long background write
// cannot hold the main thread's reads.
class DatabaseQueue {
public:
    // Nothing when the file cannot be opened (see SqlDatabase::open).
    static std::unique_ptr<DatabaseQueue> open(const std::filesystem::path& file);
    // The queue of a connection already open; nothing without one. With `reader`, a second
    // connection to the same file, reads run on it.
    static std::unique_ptr<DatabaseQueue> open(std::unique_ptr<SqlDatabase> database, std::unique_ptr<SqlDatabase> reader = nullptr);

    DatabaseQueue(const DatabaseQueue&) = delete;
    DatabaseQueue& operator=(const DatabaseQueue&) = delete;

    // Runs unit with the open database once every earlier unit has finished (at once when called
    // from a unit running on this thread); returns when it has run. False when the unit ended by
    // an exception (which goes no further).
    [[nodiscard]] bool inDatabase(const std::function<void(SqlDatabase&)>& unit);

    // Runs unit inside a transaction, as one unit: its statements are committed when it returns
    // true and rolled back when it returns false or throws. False when it was rolled back, or
    // when the transaction could not begin (then unit does not run) or commit. Inside a unit
    // that already holds a transaction, the unit's statements form a savepoint: rolled back on
    // their own, or kept and committed (or rolled back) with the outer transaction.
    [[nodiscard]] bool inTransaction(const std::function<bool(SqlDatabase&)>& unit);

    // Runs unit, which only reads, on the reader connection, taking turns with other reads only:
    // it sees what was committed when it began. On the queue's connection instead, in its turn,
    // when called from a unit running on this thread (so that it sees that unit's writes) and
    // when there is no reader connection. False when the unit ended by an exception.
    [[nodiscard]] bool inReader(const std::function<void(SqlDatabase&)>& unit);

    // The queue's two connections, as exchangeConnections hands them over.
    struct Connections {
        std::unique_ptr<SqlDatabase> writer;
        std::unique_ptr<SqlDatabase> reader;
    };
    // Takes the reads' turn and then the writes' (each once the unit running on it has ended),
    // hands both connections to exchange and goes on with the ones it gives back: the file can
    // be closed, replaced and opened again while no unit runs. Units arriving meanwhile wait.
    // Without a writer given back, every later unit fails without running. Not from a unit.
    void exchangeConnections(const std::function<Connections(Connections)>& exchange);

private:
    // One connection and the turns on it: a ticket lock, with the thread whose unit runs.
    struct Lane {
        // Changed only by the thread holding the turn.
        std::unique_ptr<SqlDatabase> database;
        std::mutex mutex;
        std::condition_variable turnChanged;
        uint64_t nextTicket { 0 };
        uint64_t serving { 0 };
        std::atomic<std::thread::id> owner {};

        bool ownedHere() const { return owner.load() == std::this_thread::get_id(); }
        // Runs unit on the connection in its turn (at once when this thread holds the turn);
        // false without running it when there is no connection.
        [[nodiscard]] bool runInTurn(const std::function<void(SqlDatabase&)>& unit);
        // Runs held in the lane's turn (at once when this thread holds the turn).
        void holdTurn(const std::function<void()>& held);
    };

    // Runs unit on the connection; false when it threw.
    [[nodiscard]] static bool run(SqlDatabase& database, const std::function<void(SqlDatabase&)>& unit);

    DatabaseQueue(std::unique_ptr<SqlDatabase> database, std::unique_ptr<SqlDatabase> reader)
    {
        m_writer.database = std::move(database);
        m_reader.database = std::move(reader);
    }

    Lane m_writer;
    Lane m_reader;
};
