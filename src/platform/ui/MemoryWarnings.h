#pragma once

#include "platform/base/MemoryFootprint.h"
#include "platform/base/RunLoop.h"

#include <cstdint>

namespace ui {

// The system's memory warning, as a phone sends it. A thread of its own reads the process's
// footprint (base::MemoryUse: its dirty and anonymous pages and swap) every `interval` seconds;
// when the footprint passes the bound it posts one warning to the main run loop, which runs
// Application::didReceiveMemoryWarning there. A process that stays above the bound is warned
// once: the next warning waits until the footprint has fallen below 90% of the bound and passed
// it again. Destroying it stops the thread and drops a warning posted but not yet run.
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
    base::TaskHandle m_posted; // the last warning posted
    base::FootprintSampler m_sampler; // last: its thread stops before the rest goes
};

}
