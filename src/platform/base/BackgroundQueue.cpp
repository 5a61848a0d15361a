/*
 * Runs queued jobs one by one on a thread the object owns. m_mutex guards the job list and both
 * flags, and one condition variable serves both directions: post() wakes the worker, and the
 * worker wakes waitUntilIdle() after each job.
 */
#include "platform/base/BackgroundQueue.h"

namespace base {

// m_thread is declared last, so the mutex, list and flags that work() uses exist before it starts.
BackgroundQueue::BackgroundQueue()
    : m_thread([this] { work(); })
{
}

BackgroundQueue::~BackgroundQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_changed.notify_all();
    m_thread.join();
}

void BackgroundQueue::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_all();
}

void BackgroundQueue::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    // m_busy covers the job already taken off the list but not finished.
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void BackgroundQueue::work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
        }
        job();
        // Destroys the job's captures before the queue can read as idle.
        job = nullptr;
        {
            std::lock_guard lock(m_mutex);
            m_busy = false;
        }
        m_changed.notify_all();
    }
}

}
