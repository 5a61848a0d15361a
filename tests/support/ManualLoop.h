#pragma once

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"

#include <memory>

namespace testsupport {

// Installs a fresh main run loop over a manual clock for the lifetime of the object and removes
// it afterwards, so every test starts with an empty loop at time 0.
class ManualLoop {
public:
    explicit ManualLoop(double wallTimeAtStart = 1450000000.0);
    ~ManualLoop();
    ManualLoop(const ManualLoop&) = delete;
    ManualLoop& operator=(const ManualLoop&) = delete;

    base::RunLoop& loop() { return *m_loop; }
    base::ManualClock& clock() { return *m_clock; }
    void advance(double seconds) { m_loop->advance(seconds); }
    size_t runUntilIdle() { return m_loop->runUntilIdle(); }

private:
    std::shared_ptr<base::ManualClock> m_clock;
    std::shared_ptr<base::RunLoop> m_loop;
};

}
