#include "platform/base/RunLoop.h"

#include "platform/base/ProcessContext.h"

#include <cassert>
#include <chrono>
#include <future>
#include <limits>

namespace base {

namespace {

constexpr uint64_t kNoBound = std::numeric_limits<uint64_t>::max();

}

struct TaskHandle::State {
    std::mutex mutex;
    std::shared_ptr<RunLoop::Task> fn; // reset on cancel, so captures are released at once
    double repeatInterval { 0.0 };      // 0 for a one-shot call
    bool done { false };                // fired (one-shot) or cancelled
};

void TaskHandle::cancel()
{
    if (!m_state)
        return;
    std::shared_ptr<RunLoop::Task> dropped;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->done = true;
        dropped = std::move(m_state->fn);
    }
}

bool TaskHandle::isActive() const
{
    if (!m_state)
        return false;
    std::lock_guard lock(m_state->mutex);
    return !m_state->done;
}

Timer& Timer::operator=(Timer&& other) noexcept
{
    if (this != &other) {
        stop();
        m_handle = std::move(other.m_handle);
    }
    return *this;
}

void Timer::start(RunLoop& loop, double interval, bool repeats, std::function<void()> fn)
{
    stop();
    m_handle = repeats ? loop.every(interval, std::move(fn)) : loop.after(interval, std::move(fn));
}

void Timer::stop()
{
    m_handle.cancel();
    m_handle = TaskHandle();
}

RunLoop::RunLoop(std::shared_ptr<Clock> clock)
    : m_clock(std::move(clock))
    , m_thread(std::this_thread::get_id())
{
    assert(m_clock);
}

RunLoop::~RunLoop() = default;

std::shared_ptr<RunLoop> RunLoop::mainShared()
{
    return ProcessContext::current().sharedLoop();
}

RunLoop& RunLoop::main()
{
    return ProcessContext::current().loop();
}

TaskHandle RunLoop::schedule(double delay, double repeatInterval, Task fn)
{
    auto state = std::make_shared<TaskHandle::State>();
    state->fn = std::make_shared<Task>(std::move(fn));
    state->repeatInterval = repeatInterval;
    {
        std::lock_guard lock(m_mutex);
        double deadline = m_clock->now() + (delay > 0 ? delay : 0.0);
        m_queue.emplace(Key { deadline, m_nextSequence++ }, state);
    }
    m_wake.notify_all();
    return TaskHandle(state);
}

TaskHandle RunLoop::post(Task fn)
{
    return schedule(0.0, 0.0, std::move(fn));
}

TaskHandle RunLoop::after(double seconds, Task fn)
{
    return schedule(seconds, 0.0, std::move(fn));
}

TaskHandle RunLoop::every(double interval, Task fn)
{
    // A zero interval would keep the loop busy forever within one turn.
    constexpr double minimumInterval = 1e-4;
    if (interval < minimumInterval)
        interval = minimumInterval;
    return schedule(interval, interval, std::move(fn));
}

bool RunLoop::takeDue(double limit, Key& key, std::shared_ptr<TaskHandle::State>& state, uint64_t sequenceBound,
    bool honourQuit)
{
    std::lock_guard lock(m_mutex);
    if (m_queue.empty() || (honourQuit && m_quit))
        return false;
    auto first = m_queue.begin();
    if (first->first.first > limit || first->first.second >= sequenceBound)
        return false;
    key = first->first;
    state = std::move(first->second);
    m_queue.erase(first);
    return true;
}

bool RunLoop::fire(const Key& key, const std::shared_ptr<TaskHandle::State>& state)
{
    std::shared_ptr<Task> fn;
    bool repeats = false;
    {
        std::lock_guard lock(state->mutex);
        if (state->done)
            return false;
        fn = state->fn;
        repeats = state->repeatInterval > 0;
        if (!repeats) {
            state->done = true;
            state->fn.reset();
        }
    }
    if (repeats) {
        // Keep the cadence of the first deadline; a loop that fell behind skips missed beats.
        double next = key.first + state->repeatInterval;
        double now = m_clock->now();
        if (next <= now)
            next = now + state->repeatInterval;
        {
            std::lock_guard lock(m_mutex);
            m_queue.emplace(Key { next, m_nextSequence++ }, state);
        }
    }
    if (fn && *fn)
        (*fn)();
    return true;
}

void RunLoop::invokeAndWait(const Task& fn)
{
    if (isLoopThread()) {
        fn();
        return;
    }
    std::promise<void> finished;
    auto future = finished.get_future();
    post([&fn, &finished] {
        fn();
        finished.set_value();
    });
    future.wait();
}

size_t RunLoop::runUntilIdle()
{
    size_t count = 0;
    Key key;
    std::shared_ptr<TaskHandle::State> state;
    while (takeDue(m_clock->now(), key, state)) {
        if (fire(key, state))
            ++count;
    }
    return count;
}

void RunLoop::advance(double seconds)
{
    auto* manual = dynamic_cast<ManualClock*>(m_clock.get());
    assert(manual && "advance needs a manual clock");
    if (!manual)
        return;
    double target = manual->now() + (seconds > 0 ? seconds : 0.0);
    Key key;
    std::shared_ptr<TaskHandle::State> state;
    while (takeDue(target, key, state)) {
        if (key.first > manual->now())
            manual->advanceTo(key.first);
        fire(key, state);
    }
    // Work fired on the way may have advanced the clock past the target itself.
    if (target > manual->now())
        manual->advanceTo(target);
}

bool RunLoop::isCancelled(TaskHandle::State& state)
{
    std::lock_guard lock(state.mutex);
    return state.done;
}

double RunLoop::secondsUntilNextDeadline() const
{
    std::lock_guard lock(m_mutex);
    for (const auto& [key, state] : m_queue) {
        if (isCancelled(*state))
            continue;
        double wait = key.first - m_clock->now();
        return wait > 0 ? wait : 0.0;
    }
    return -1.0;
}

size_t RunLoop::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    size_t count = 0;
    for (const auto& entry : m_queue)
        count += isCancelled(*entry.second) ? 0 : 1;
    return count;
}

bool RunLoop::runUntil(const std::function<bool()>& done, double limitSeconds)
{
    using namespace std::chrono;
    auto giveUp = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(limitSeconds));
    bool manual = dynamic_cast<ManualClock*>(m_clock.get()) != nullptr;
    Key key;
    std::shared_ptr<TaskHandle::State> state;
    for (;;) {
        // One turn: the work scheduled before it, checking the limit between tasks.
        uint64_t bound;
        {
            std::lock_guard lock(m_mutex);
            bound = m_nextSequence;
        }
        while (steady_clock::now() < giveUp && takeDue(m_clock->now(), key, state, bound))
            fire(key, state);
        if (done())
            return true;
        auto now = steady_clock::now();
        if (now >= giveUp)
            return false;
        auto wakeAt = giveUp;
        if (!manual) {
            double next = secondsUntilNextDeadline();
            if (next >= 0)
                wakeAt = std::min(wakeAt, now + duration_cast<steady_clock::duration>(duration<double>(next)));
        }
        std::unique_lock lock(m_mutex);
        m_wake.wait_until(lock, wakeAt, [&] {
            return !m_queue.empty() && m_queue.begin()->first.first <= m_clock->now();
        });
    }
}

void RunLoop::run()
{
    using namespace std::chrono;
    {
        std::lock_guard lock(m_mutex);
        m_quit = false;
    }
    Key key;
    std::shared_ptr<TaskHandle::State> state;
    for (;;) {
        while (takeDue(m_clock->now(), key, state, kNoBound, true))
            fire(key, state);
        std::unique_lock lock(m_mutex);
        if (m_quit)
            return;
        auto due = [&] { return m_quit || (!m_queue.empty() && m_queue.begin()->first.first <= m_clock->now()); };
        if (m_queue.empty()) {
            m_wake.wait(lock, due);
        } else {
            double wait = m_queue.begin()->first.first - m_clock->now();
            m_wake.wait_for(lock, duration<double>(wait > 0 ? wait : 0.0), due);
        }
    }
}

void RunLoop::quit()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
}

}
