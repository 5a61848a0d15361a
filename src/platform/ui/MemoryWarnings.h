#pragma once

#include "platform/base/RunLoop.h"

#include <cstdint>
#include <memory>
#include <thread>

namespace ui {

// The system's memory warning, as a phone sends it. A thread of its own looks at the process's
// memory `interval` seconds after the main run loop did work, and again every `interval` seconds
// while it goes on working; while the loop rests nothing is read and the thread sleeps, as only
// work makes the footprint grow. It reads the footprint (base::MemoryUse: its anonymous pages,
// shared memory and swap) only when its anonymous pages moved half a step since the last reading
// (Gauge). When the footprint passes the bound it posts one warning to the main run loop, which
// runs Application::didReceiveMemoryWarning there. A process that stays above the bound is warned
// again when its footprint has risen a step (2 MiB) above the lowest reading since the last
// warning, so that what it makes again after emptying its caches is emptied too; a footprint
// that falls below 90% of the bound and passes it again is warned too. Destroying it (on the
// main thread) stops the thread and drops a warning posted but not yet run.
class MemoryWarnings {
public:
    static constexpr double DefaultInterval = 0.5;
    static constexpr uint64_t DefaultStep = 2ull << 20;

    // Which readings call for a warning, apart from the thread that takes them.
    class Crossings {
    public:
        explicit Crossings(uint64_t boundBytes, uint64_t stepBytes = DefaultStep)
            : m_bound(boundBytes)
            , m_step(stepBytes)
        {
        }
        // Takes one reading: true when it is above the bound and either none has been since the
        // footprint was last below 90% of it (or since the start), or it is at least a step above
        // the lowest reading since the last warning (that warning's own reading included).
        bool warnsAt(uint64_t footprintBytes);

    private:
        uint64_t m_bound;
        uint64_t m_step;
        bool m_armed { true }; // always until the first warning
        uint64_t m_lowest { UINT64_MAX }; // the lowest reading since the last warning
    };

    // Whether a reading of the footprint is worth its cost (it walks every mapping of the
    // process): only when the anonymous pages in memory, which /proc gives for next to nothing,
    // moved half a step either way since the last reading taken, as the footprint cannot have
    // moved by a step otherwise (but for the shared memory the process makes: the window's few
    // image segments, which the next reading sees). The first gauge always wants one.
    class Gauge {
    public:
        explicit Gauge(uint64_t stepBytes = DefaultStep)
            : m_threshold(stepBytes / 2)
        {
        }
        // True when a reading is wanted at `anonymousBytes`, which then counts as the last one's.
        bool wantsReading(uint64_t anonymousBytes);

    private:
        uint64_t m_threshold;
        bool m_read { false }; // a reading was wanted before
        uint64_t m_lastRead { 0 };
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
