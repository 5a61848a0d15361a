#include "platform/ui/MemoryWarnings.h"

#include "platform/base/MemoryFootprint.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ui {

bool MemoryWarnings::Crossings::warnsAt(uint64_t footprintBytes)
{
    if (footprintBytes < m_bound - m_bound / 10)
        m_armed = true;
    m_lowest = std::min(m_lowest, footprintBytes);
    const bool risen = footprintBytes - m_lowest >= m_step;
    if (footprintBytes <= m_bound || !(m_armed || risen))
        return false;
    m_armed = false;
    m_lowest = footprintBytes;
    return true;
}

bool MemoryWarnings::Gauge::wantsReading(uint64_t anonymousBytes)
{
    const uint64_t moved = anonymousBytes > m_lastRead ? anonymousBytes - m_lastRead : m_lastRead - anonymousBytes;
    if (m_read && moved < m_threshold)
        return false;
    m_read = true;
    m_lastRead = anonymousBytes;
    return true;
}

struct MemoryWarnings::Watch {
    std::mutex mutex;
    std::condition_variable wake;
    // The loop worked since the last reading began. Set at every wait of the loop (sixty times a
    // second while a window animates), so it takes the lock only when it was clear.
    std::atomic<bool> worked { false };
    bool stop { false };

    void tellWork()
    {
        if (worked.exchange(true))
            return;
        {
            std::lock_guard lock(mutex);
        }
        wake.notify_one();
    }
};

MemoryWarnings::MemoryWarnings(uint64_t boundBytes, double intervalSeconds)
    : m_watch(std::make_shared<Watch>())
    , m_loop(base::RunLoop::mainShared())
{
    m_loop->setBeforeWait([watch = m_watch] { watch->tellWork(); });
    const auto interval = std::chrono::duration<double>(intervalSeconds > 0 ? intervalSeconds : DefaultInterval);
    m_thread = std::thread([this, interval, boundBytes] {
        Watch& watch = *m_watch;
        Crossings crossings(boundBytes);
        Gauge gauge;
        std::unique_lock lock(watch.mutex);
        for (;;) {
            watch.wake.wait(lock, [&] { return watch.stop || watch.worked.load(); });
            // The work goes on for an interval, or rests: one reading after it sees what it left.
            if (watch.wake.wait_for(lock, interval, [&] { return watch.stop; }))
                return;
            watch.worked = false;
            lock.unlock();
            const auto anonymous = base::MemoryUse::anonymousResidentNow();
            const auto use = !anonymous || gauge.wantsReading(*anonymous) ? base::MemoryUse::now() : std::nullopt;
            // Only this thread posts, and it is stopped before m_posted goes.
            if (use && crossings.warnsAt(use->footprintBytes()))
                m_posted = m_loop->post([] { Application::shared().didReceiveMemoryWarning(); });
            lock.lock();
        }
    });
}

MemoryWarnings::~MemoryWarnings()
{
    m_loop->setBeforeWait(nullptr);
    {
        std::lock_guard lock(m_watch->mutex);
        m_watch->stop = true;
    }
    m_watch->wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_posted.cancel();
}

}
