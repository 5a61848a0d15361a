#include "platform/ui/MemoryWarnings.h"

#include "platform/base/MemoryFootprint.h"
#include "platform/ui/Application.h"

#include <chrono>
#include <memory>

namespace ui {

bool MemoryWarnings::Crossings::warnsAt(uint64_t footprintBytes)
{
    if (footprintBytes < m_bound - m_bound / 10)
        m_armed = true;
    if (footprintBytes <= m_bound || !m_armed)
        return false;
    m_armed = false;
    return true;
}

MemoryWarnings::MemoryWarnings(uint64_t boundBytes, double intervalSeconds)
{
    const auto interval = std::chrono::duration<double>(intervalSeconds > 0 ? intervalSeconds : DefaultInterval);
    m_thread = std::thread([this, interval, crossings = Crossings(boundBytes), loop = base::RunLoop::mainShared()]() mutable {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            lock.unlock();
            const auto use = base::MemoryUse::now();
            const bool warns = use && crossings.warnsAt(use->footprintBytes());
            lock.lock();
            if (warns && !m_stop)
                m_posted = loop->post([] { Application::shared().didReceiveMemoryWarning(); });
            m_wake.wait_for(lock, interval, [this] { return m_stop; });
        }
    });
}

MemoryWarnings::~MemoryWarnings()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    m_posted.cancel();
}

}
