#include "Model/DB/DatabaseQueue.h"

#include <cassert>

std::unique_ptr<DatabaseQueue> DatabaseQueue::open(const std::filesystem::path& file)
{
    std::unique_ptr<SqlDatabase> database = SqlDatabase::open(file);
    if (!database)
        return nullptr;
    return std::unique_ptr<DatabaseQueue>(new DatabaseQueue(std::move(database)));
}

bool DatabaseQueue::inDatabase(const std::function<void(SqlDatabase&)>& unit)
{
    if (m_owner.load() == std::this_thread::get_id()) {
        assert(!"a database unit entered the database queue again");
        return false;
    }

    std::unique_lock lock(m_mutex);
    const uint64_t ticket = m_nextTicket++;
    m_turnChanged.wait(lock, [&] { return m_serving == ticket; });
    m_owner.store(std::this_thread::get_id());
    lock.unlock();

    if (unit)
        unit(*m_database);

    lock.lock();
    m_owner.store(std::thread::id());
    ++m_serving;
    lock.unlock();
    m_turnChanged.notify_all();
    return true;
}

bool DatabaseQueue::inTransaction(const std::function<bool(SqlDatabase&)>& unit)
{
    bool committed = false;
    const bool ran = inDatabase([&](SqlDatabase& db) {
        if (!db.beginTransaction())
            return;
        if (unit && unit(db))
            committed = db.commit();
        if (!committed && db.inTransaction())
            db.rollback();
    });
    return ran && committed;
}
