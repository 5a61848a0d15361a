#include "Model/DB/DatabaseQueue.h"

std::unique_ptr<DatabaseQueue> DatabaseQueue::open(const std::filesystem::path& file)
{
    return open(SqlDatabase::open(file));
}

std::unique_ptr<DatabaseQueue> DatabaseQueue::open(std::unique_ptr<SqlDatabase> database, std::unique_ptr<SqlDatabase> reader)
{
    if (!database)
        return nullptr;
    return std::unique_ptr<DatabaseQueue>(new DatabaseQueue(std::move(database), std::move(reader)));
}

bool DatabaseQueue::run(SqlDatabase& database, const std::function<void(SqlDatabase&)>& unit)
{
    // A unit that throws (out of memory) ends like a failing statement: dropped, and the turn
    // passes on, so the queue never stalls behind it.
    try {
        if (unit)
            unit(database);
        return true;
    } catch (...) {
        return false;
    }
}

void DatabaseQueue::Lane::holdTurn(const std::function<void()>& held)
{
    // Called from the unit that holds the turn: it already has the connection to itself.
    if (ownedHere()) {
        held();
        return;
    }
    std::unique_lock lock(mutex);
    const uint64_t ticket = nextTicket++;
    turnChanged.wait(lock, [&] { return serving == ticket; });
    owner.store(std::this_thread::get_id());
    lock.unlock();

    // The turn passes on however held ends.
    struct PassOn {
        Lane& lane;
        ~PassOn()
        {
            std::unique_lock lock(lane.mutex);
            lane.owner.store(std::thread::id());
            ++lane.serving;
            lock.unlock();
            lane.turnChanged.notify_all();
        }
    } passOn { *this };
    held();
}

bool DatabaseQueue::Lane::runInTurn(const std::function<void(SqlDatabase&)>& unit)
{
    bool finished = false;
    holdTurn([&] { finished = database && run(*database, unit); });
    return finished;
}

bool DatabaseQueue::inDatabase(const std::function<void(SqlDatabase&)>& unit)
{
    return m_writer.runInTurn(unit);
}

bool DatabaseQueue::inReader(const std::function<void(SqlDatabase&)>& unit)
{
    // A unit of this thread that writes sees its own writes only on its own connection.
    if (m_writer.ownedHere())
        return m_writer.runInTurn(unit);
    // Without a reader connection the read takes the writes' turn, inside the reads' one: the
    // turns are always taken in that order (exchangeConnections too), so none waits on another.
    bool finished = false;
    m_reader.holdTurn([&] {
        finished = m_reader.database ? run(*m_reader.database, unit) : m_writer.runInTurn(unit);
    });
    return finished;
}

void DatabaseQueue::exchangeConnections(const std::function<Connections(Connections)>& exchange)
{
    m_reader.holdTurn([&] {
        m_writer.holdTurn([&] {
            Connections given = exchange({ std::move(m_writer.database), std::move(m_reader.database) });
            m_writer.database = std::move(given.writer);
            m_reader.database = std::move(given.reader);
        });
    });
}

bool DatabaseQueue::inTransaction(const std::function<bool(SqlDatabase&)>& unit)
{
    bool committed = false;
    const bool ran = inDatabase([&](SqlDatabase& db) {
        const bool nested = db.inTransaction();
        if (!(nested ? db.executeUpdate("savepoint unit") : db.beginTransaction()))
            return;
        bool keep = false;
        try {
            keep = unit && unit(db);
        } catch (...) {
        }
        if (nested) {
            // Released, the savepoint's statements belong to the outer transaction.
            if (keep)
                committed = db.executeUpdate("release unit");
            if (!committed) {
                (void)db.executeUpdate("rollback to unit");
                (void)db.executeUpdate("release unit");
            }
            return;
        }
        if (keep)
            committed = db.commit();
        if (!committed && db.inTransaction())
            (void)db.rollback();
    });
    return ran && committed;
}
