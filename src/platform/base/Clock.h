#pragma once

#include <atomic>
#include <chrono>

namespace base {

// A source of time. `now()` is monotonic seconds used to schedule work on a run loop;
// `wallTime()` is seconds since 1 January 1970 UTC, used for dates shown to people and sent
// to the server. The program uses RealClock; tests use ManualClock and move it by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual double wallTime() const = 0;
};

class RealClock final : public Clock {
public:
    double now() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    double wallTime() const override
    {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
};

// Time stands still until a test moves it (usually through RunLoop::advance, which also fires
// the work that falls due). Wall time moves together with the monotonic time.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double wallTimeAtStart = 1450000000.0)
        : m_wallOffset(wallTimeAtStart)
    {
    }
    double now() const override { return m_now.load(); }
    double wallTime() const override { return m_wallOffset.load() + m_now.load(); }

    // Moves the clock without running anything; RunLoop::advance is what tests normally call.
    void advanceTo(double now) { m_now.store(now); }
    // Puts the wall clock at the given time without moving the monotonic time.
    void setWallTime(double secondsSince1970) { m_wallOffset.store(secondsSince1970 - m_now.load()); }

private:
    std::atomic<double> m_now { 0.0 };
    std::atomic<double> m_wallOffset;
};

}
