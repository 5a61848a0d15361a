#include "Model/DB/DatabaseQueue.h"

std::unique_ptr<DatabaseQueue> DatabaseQueue::open(const std::filesystem::path& file)
{
    return open(SqlDatabase::open(file));
}

std::unique_ptr<DatabaseQueue> DatabaseQueue::open(std::unique_ptr<SqlDatabase> database)
{
    if (!database)
        return nullptr;
    return std::unique_ptr<DatabaseQueue>(new DatabaseQueue(std::move(database)));
}

bool DatabaseQueue::run(const std::function<void(SqlDatabase&)>& unit)
{
    // A unit that throws (out of memory) ends like a failing statement: dropped, and the turn
    // passes on, so the queue never stalls behind it.
    try {
        if (unit)
            unit(*m_database);
        return true;
    } catch (...) {
        return false;
    }
}

bool DatabaseQueue::inDatabase(const std::function<void(SqlDatabase&)>& unit)
{
    // Called from the unit that holds the turn: it already has the connection to itself.
    if (m_owner.load() == std::this_thread::get_id())
        return run(unit);

    std::unique_lock lock(m_mutex);
    const uint64_t ticket = m_nextTicket++;
    m_turnChanged.wait(lock, [&] { return m_serving == ticket; });
    m_owner.store(std::this_thread::get_id());
    lock.unlock();

    const bool finished = run(unit);

    lock.lock();
    m_owner.store(std::thread::id());
    ++m_serving;
    lock.unlock();
    m_turnChanged.notify_all();
    return finished;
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
