#pragma once

#include "platform/base/RunLoop.h"

#include <cstdint>
#include <memory>
#include <thread>

namespace ui {

// The system's memory warning, as a phone sends it. A thread of its own reads the process's
// footprint (base::MemoryUse: its dirty and anonymous pages and swap) `interval` seconds after
// the main run loop did work, and again every `interval` seconds while it goes on working; while
// the loop rests nothing is read and the thread sleeps, as only work makes the footprint grow.
// When the footprint passes the bound it posts one warning to the main run loop, which runs
// Application::didReceiveMemoryWarning there. A process that stays above the bound is warned
// once: the next warning waits until the footprint has fallen below 90% of the bound and passed
// it again. Destroying it (on the main thread) stops the thread and drops a warning posted but
// not yet run.
class MemoryWarnings {
public:
    static constexpr double DefaultInterval = 0.5;

    // Which readings call for a warning, apart from the thread that takes them.
    class Crossings {
    public:
        explicit Crossings(uint64_t boundBytes)
            : m_bound(boundBytes)
        {
        }
        // Takes one reading: true when it is above the bound and none has been since the
        // footprint was last below 90% of it (or since the start).
        bool warnsAt(uint64_t footprintBytes);

    private:
        uint64_t m_bound;
        bool m_armed { true };
    };

    explicit MemoryWarnings(uint64_t boundBytes, double intervalSeconds = DefaultInterval);
    ~MemoryWarnings();
    MemoryWarnings(const MemoryWarnings&) = delete;
    MemoryWarnings& operator=(const MemoryWarnings&) = delete;

private:
    struct Watch; // shared by the loop, which tells of its work, and the thread
    std::shared_ptr<Watch> m_watch;
    std::shared_ptr<base::RunLoop> m_loop;
    base::TaskHandle m_posted; // the last warning posted
    std::thread m_thread; // last: it starts once the rest is there
};

}
