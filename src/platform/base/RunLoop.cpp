#include "platform/base/RunLoop.h"

#include "platform/base/ProcessContext.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <future>
#include <limits>
#include <unordered_map>
#include <vector>

namespace base {

namespace {

constexpr uint64_t kNoBound = std::numeric_limits<uint64_t>::max();
constexpr double kNever = std::numeric_limits<double>::infinity();

}

// The loop's pending work. Handles share it with the loop, so a cancel that comes after the loop
// is gone finds nothing instead of touching freed memory.
struct RunLoopQueues {
    using Task = RunLoop::Task;
    using Key = std::pair<double, uint64_t>; // deadline, sequence

    struct Posted {
        double deadline { 0.0 };
        uint64_t sequence { 0 };
        Task fn;
        bool cancelled { false };
    };

    // Posted tasks in sequence order, in a ring whose slots are reused by later posts.
    class Ring {
    public:
        size_t size() const { return m_count; }
        bool empty() const { return m_count == 0; }
        Posted& at(size_t i) { return m_slots[(m_head + i) & (m_slots.size() - 1)]; }
        const Posted& front() const { return m_slots[m_head]; }
        Posted& front() { return m_slots[m_head]; }

        void push(double deadline, uint64_t sequence, Task&& fn)
        {
            if (m_count == m_slots.size())
                grow();
            Posted& slot = at(m_count);
            slot.deadline = deadline;
            slot.sequence = sequence;
            slot.fn.swap(fn); // the free slot holds no closure
            slot.cancelled = false;
            ++m_count;
        }
        void popFront()
        {
            m_head = (m_head + 1) & (m_slots.size() - 1);
            --m_count;
        }
        // The position of the task scheduled with `sequence`, or size() when it is no longer here.
        size_t find(uint64_t sequence)
        {
            size_t low = 0;
            size_t high = m_count;
            while (low < high) {
                size_t middle = low + (high - low) / 2;
                if (at(middle).sequence < sequence)
                    low = middle + 1;
                else
                    high = middle;
            }
            return low < m_count && at(low).sequence == sequence ? low : m_count;
        }

    private:
        void grow()
        {
            // A power of two, so that a position wraps with a mask.
            std::vector<Posted> larger(m_slots.empty() ? 64 : m_slots.size() * 2);
            for (size_t i = 0; i < m_count; ++i)
                larger[i] = std::move(at(i));
            m_slots.swap(larger);
            m_head = 0;
        }

        std::vector<Posted> m_slots;
        size_t m_head { 0 };
        size_t m_count { 0 };
    };

    struct Timed {
        uint64_t id { 0 };
        double repeatInterval { 0.0 }; // 0 for a one-shot call
        std::shared_ptr<Task> fn; // shared with a repeating call that is running
    };

    // Drops cancelled tasks from the front of the ring, so that its front is always live work.
    void trimFront()
    {
        while (!posted.empty() && posted.front().cancelled) {
            posted.popFront();
            --cancelledPosted;
        }
    }

    double earliestDeadline() const
    {
        double earliest = posted.empty() ? kNever : posted.front().deadline;
        if (!timed.empty() && timed.begin()->first.first < earliest)
            earliest = timed.begin()->first.first;
        return earliest;
    }

    std::mutex mutex;
    std::condition_variable wake;
    Ring posted;
    size_t cancelledPosted { 0 }; // cancelled tasks still in the ring, behind live ones
    std::map<Key, Timed> timed;
    std::unordered_map<uint64_t, Key> timedKeys; // a timed call's id to its current place
    uint64_t nextSequence { 0 };
    // The loop reads its clock once per batch of due work, not per task: with the real clock a
    // post, and a call after no delay, take the loop's last reading (never later than the
    // clock, so the work is due at the next batch) instead of reading it again. A manual clock,
    // which costs nothing to read, is read as before, so that tests see exact times. A posted
    // task is due as soon as it is posted; its deadline only orders it among the timed work.
    bool manualClock { false };
    std::atomic<double> lastReading { 0.0 };
    size_t waiters { 0 }; // threads waiting on `wake`: a post wakes nobody when there are none
    size_t expectedPosts { 0 }; // ExpectedPost promises still held
    std::shared_ptr<RunLoopEvents> events;
    bool waitingOnEvents { false }; // the loop waits through `events`: a post wakes them
    bool quit { false };

    // Under the lock: whom a post or schedule must wake, called after the lock is let go.
    std::shared_ptr<RunLoopEvents> eventsToWake() const { return waitingOnEvents ? events : nullptr; }
    void wakeWaiting(bool waiter, const std::shared_ptr<RunLoopEvents>& sleeper)
    {
        if (waiter)
            wake.notify_all();
        if (sleeper)
            sleeper->wake();
    }
};

namespace {

// The clock read for a batch, kept as the loop's last reading.
double readClock(const Clock& clock, RunLoopQueues& queues)
{
    const double now = clock.now();
    queues.lastReading.store(now, std::memory_order_relaxed);
    return now;
}

// What a post or a call after no delay takes for "now" (under the lock or not).
double postTime(const Clock& clock, const RunLoopQueues& queues)
{
    return queues.manualClock ? clock.now() : queues.lastReading.load(std::memory_order_relaxed);
}

// The sequence number of the next work scheduled: work below it was scheduled before.
uint64_t nextSequence(RunLoopQueues& queues)
{
    std::lock_guard lock(queues.mutex);
    return queues.nextSequence;
}

}

struct RunLoop::Due {
    double deadline { 0.0 };
    Task task; // a posted task
    std::shared_ptr<Task> timed; // or a timed call
};

void TaskHandle::cancel()
{
    if (!m_queues)
        return;
    // Declared before the lock, so the closure is released after it: releasing one may cancel more.
    RunLoop::Task droppedTask;
    std::shared_ptr<RunLoop::Task> droppedTimed;
    auto& queues = *m_queues;
    std::lock_guard lock(queues.mutex);
    if (m_timed) {
        auto place = queues.timedKeys.find(m_id);
        if (place == queues.timedKeys.end())
            return;
        auto entry = queues.timed.find(place->second);
        droppedTimed = std::move(entry->second.fn);
        queues.timed.erase(entry);
        queues.timedKeys.erase(place);
        return;
    }
    size_t index = queues.posted.find(m_id);
    if (index == queues.posted.size() || queues.posted.at(index).cancelled)
        return;
    auto& slot = queues.posted.at(index);
    droppedTask = std::move(slot.fn);
    slot.fn = nullptr;
    slot.cancelled = true;
    ++queues.cancelledPosted;
    queues.trimFront();
}

bool TaskHandle::isActive() const
{
    if (!m_queues)
        return false;
    auto& queues = *m_queues;
    std::lock_guard lock(queues.mutex);
    if (m_timed)
        return queues.timedKeys.count(m_id) != 0;
    size_t index = queues.posted.find(m_id);
    return index != queues.posted.size() && !queues.posted.at(index).cancelled;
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
    , m_queues(std::make_shared<RunLoopQueues>())
{
    assert(m_clock);
    m_queues->manualClock = dynamic_cast<ManualClock*>(m_clock.get()) != nullptr;
    m_queues->lastReading.store(m_clock->now(), std::memory_order_relaxed);
}

RunLoop::~RunLoop()
{
    // Pending work ends with the loop. Closures are released outside the lock, as releasing one
    // may cancel other work; anything they schedule meanwhile is released in the next round.
    auto& queues = *m_queues;
    for (;;) {
        RunLoopQueues::Ring posted;
        std::map<RunLoopQueues::Key, RunLoopQueues::Timed> timed;
        {
            std::lock_guard lock(queues.mutex);
            if (queues.posted.empty() && queues.timed.empty())
                break;
            std::swap(posted, queues.posted);
            queues.cancelledPosted = 0;
            timed.swap(queues.timed);
            queues.timedKeys.clear();
        }
    }
}

std::shared_ptr<RunLoop> RunLoop::mainShared()
{
    return ProcessContext::current().sharedLoop();
}

RunLoop& RunLoop::main()
{
    return ProcessContext::current().loop();
}

TaskHandle RunLoop::post(Task fn)
{
    auto& queues = *m_queues;
    uint64_t sequence;
    bool wake;
    std::shared_ptr<RunLoopEvents> events;
    {
        std::lock_guard lock(queues.mutex);
        sequence = queues.nextSequence++;
        queues.posted.push(postTime(*m_clock, queues), sequence, std::move(fn));
        wake = queues.waiters != 0;
        events = queues.eventsToWake();
    }
    queues.wakeWaiting(wake, events);
    return TaskHandle(m_queues, sequence, false);
}

TaskHandle RunLoop::schedule(double delay, double repeatInterval, Task fn)
{
    auto shared = std::make_shared<Task>(std::move(fn));
    auto& queues = *m_queues;
    uint64_t id;
    bool wake;
    std::shared_ptr<RunLoopEvents> events;
    {
        std::lock_guard lock(queues.mutex);
        double deadline = delay > 0 ? m_clock->now() + delay : postTime(*m_clock, queues);
        id = queues.nextSequence++;
        RunLoopQueues::Key key { deadline, id };
        queues.timed.emplace(key, RunLoopQueues::Timed { id, repeatInterval, std::move(shared) });
        queues.timedKeys.emplace(id, key);
        wake = queues.waiters != 0;
        events = queues.eventsToWake();
    }
    queues.wakeWaiting(wake, events);
    return TaskHandle(m_queues, id, true);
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

bool RunLoop::takeDue(double limit, uint64_t sequenceBound, bool honourQuit, Due& due)
{
    auto& queues = *m_queues;
    std::lock_guard lock(queues.mutex);
    if (honourQuit && queues.quit)
        return false;
    // A posted task is due once posted; its deadline only orders it among the timed work.
    bool postedDue = !queues.posted.empty() && queues.posted.front().sequence < sequenceBound;
    auto first = queues.timed.begin();
    bool timedDue = first != queues.timed.end() && first->first.first <= limit && first->first.second < sequenceBound;
    if (postedDue && timedDue) {
        const auto& front = queues.posted.front();
        if (first->first < RunLoopQueues::Key { front.deadline, front.sequence })
            postedDue = false;
        else
            timedDue = false;
    }
    if (postedDue) {
        auto& front = queues.posted.front();
        due.deadline = front.deadline;
        due.task.swap(front.fn); // `due` holds no closure between tasks
        queues.posted.popFront();
        queues.trimFront();
        return true;
    }
    if (!timedDue)
        return false;

    auto node = queues.timed.extract(first);
    auto& entry = node.mapped();
    due.deadline = node.key().first;
    if (entry.repeatInterval > 0) {
        // Keep the cadence of the first deadline; a loop that fell behind skips missed beats.
        double next = node.key().first + entry.repeatInterval;
        double now = m_clock->now();
        if (next <= now)
            next = now + entry.repeatInterval;
        node.key() = { next, queues.nextSequence++ };
        queues.timedKeys[entry.id] = node.key();
        due.timed = entry.fn;
        queues.timed.insert(std::move(node));
    } else {
        queues.timedKeys.erase(entry.id);
        due.timed = std::move(entry.fn);
    }
    return true;
}

void RunLoop::fire(Due& due)
{
    // The closure is released as soon as it has run, outside any lock.
    if (due.timed) {
        auto fn = std::move(due.timed);
        if (*fn)
            (*fn)();
    } else {
        if (due.task)
            due.task();
        due.task = nullptr;
    }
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

ExpectedPost::ExpectedPost(std::shared_ptr<RunLoopQueues> queues)
    : m_queues(std::move(queues))
{
    std::lock_guard lock(m_queues->mutex);
    ++m_queues->expectedPosts;
}

ExpectedPost& ExpectedPost::operator=(ExpectedPost&& other) noexcept
{
    if (this != &other) {
        release();
        m_queues = std::move(other.m_queues);
    }
    return *this;
}

void ExpectedPost::release()
{
    if (!m_queues)
        return;
    {
        std::lock_guard lock(m_queues->mutex);
        --m_queues->expectedPosts;
    }
    m_queues->wake.notify_all();
    m_queues.reset();
}

ExpectedPost RunLoop::expectPost()
{
    return ExpectedPost(m_queues);
}

bool RunLoop::waitForExpectedPost()
{
    auto& queues = *m_queues;
    std::unique_lock lock(queues.mutex);
    // A post that came from another thread after the batch's bound, its promise already kept,
    // is work still to run.
    if (queues.posted.size() > queues.cancelledPosted)
        return true;
    if (queues.expectedPosts == 0)
        return false;
    ++queues.waiters;
    queues.wake.wait(lock, [&] { return queues.expectedPosts == 0 || queues.posted.size() > queues.cancelledPosted; });
    --queues.waiters;
    return true;
}

size_t RunLoop::runUntilIdle()
{
    size_t count = 0;
    Due due;
    auto& queues = *m_queues;
    // Batch by batch: the clock is read once for the work scheduled before each batch began.
    for (;;) {
        const uint64_t bound = nextSequence(queues);
        const double now = readClock(*m_clock, queues);
        size_t ran = 0;
        while (takeDue(now, bound, false, due)) {
            fire(due);
            ++ran;
        }
        count += ran;
        if (ran == 0 && !waitForExpectedPost())
            return count;
    }
}

void RunLoop::advance(double seconds)
{
    auto* manual = dynamic_cast<ManualClock*>(m_clock.get());
    assert(manual && "advance needs a manual clock");
    if (!manual)
        return;
    double target = manual->now() + (seconds > 0 ? seconds : 0.0);
    Due due;
    for (;;) {
        // The work due now, and the posts expected from other threads, before the clock moves on.
        if (takeDue(manual->now(), kNoBound, false, due)) {
            fire(due);
            continue;
        }
        if (waitForExpectedPost())
            continue;
        if (!takeDue(target, kNoBound, false, due))
            break;
        if (due.deadline > manual->now())
            manual->advanceTo(due.deadline);
        fire(due);
    }
    // Work fired on the way may have advanced the clock past the target itself.
    if (target > manual->now())
        manual->advanceTo(target);
}

double RunLoop::secondsUntilNextDeadline() const
{
    auto& queues = *m_queues;
    std::lock_guard lock(queues.mutex);
    double earliest = queues.earliestDeadline();
    if (earliest == kNever)
        return -1.0;
    double wait = earliest - m_clock->now();
    return wait > 0 ? wait : 0.0;
}

size_t RunLoop::pendingCount() const
{
    auto& queues = *m_queues;
    std::lock_guard lock(queues.mutex);
    return queues.posted.size() - queues.cancelledPosted + queues.timed.size();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double limitSeconds)
{
    using namespace std::chrono;
    auto giveUp = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(limitSeconds));
    bool manual = dynamic_cast<ManualClock*>(m_clock.get()) != nullptr;
    auto& queues = *m_queues;
    Due due;
    for (;;) {
        // One turn: the work scheduled before it, checking the limit between tasks.
        uint64_t bound;
        {
            std::lock_guard lock(queues.mutex);
            bound = queues.nextSequence;
        }
        const double turnTime = readClock(*m_clock, queues);
        while (steady_clock::now() < giveUp && takeDue(turnTime, bound, false, due))
            fire(due);
        if (done())
            return true;
        auto now = steady_clock::now();
        if (now >= giveUp)
            return false;
        auto wakeAt = giveUp;
        beforeWait();
        std::unique_lock lock(queues.mutex);
        if (!manual && queues.events) {
            double wait = duration<double>(giveUp - now).count();
            if (double next = queues.earliestDeadline(); next != kNever)
                wait = std::min(wait, std::max(next - m_clock->now(), 0.0));
            waitForEvents(lock, wait);
            lock.unlock();
            // What the events did (a frame the window showed) may be what the caller waits for.
            if (done())
                return true;
            continue;
        }
        if (!manual) {
            double next = queues.earliestDeadline();
            if (next != kNever) {
                double wait = std::max(next - m_clock->now(), 0.0);
                wakeAt = std::min(wakeAt, now + duration_cast<steady_clock::duration>(duration<double>(wait)));
            }
        }
        ++queues.waiters;
        queues.wake.wait_until(lock, wakeAt, [&] { return queues.earliestDeadline() <= m_clock->now(); });
        --queues.waiters;
    }
}

void RunLoop::run()
{
    using namespace std::chrono;
    auto& queues = *m_queues;
    {
        std::lock_guard lock(queues.mutex);
        queues.quit = false;
    }
    Due due;
    for (;;) {
        // One batch: the work due when it began and scheduled before it, under one clock reading.
        const uint64_t bound = nextSequence(queues);
        const double now = readClock(*m_clock, queues);
        bool ran = false;
        while (takeDue(now, bound, true, due)) {
            fire(due);
            ran = true;
        }
        if (ran)
            continue; // what the batch scheduled may be due already
        beforeWait();
        std::unique_lock lock(queues.mutex);
        if (queues.quit)
            return;
        if (queues.events) {
            double next = queues.earliestDeadline();
            waitForEvents(lock, next == kNever ? -1.0 : std::max(next - m_clock->now(), 0.0));
            continue;
        }
        auto ready = [&] { return queues.quit || queues.earliestDeadline() <= m_clock->now(); };
        double next = queues.earliestDeadline();
        ++queues.waiters;
        if (next == kNever) {
            queues.wake.wait(lock, ready);
        } else {
            double wait = next - m_clock->now();
            queues.wake.wait_for(lock, duration<double>(wait > 0 ? wait : 0.0), ready);
        }
        --queues.waiters;
    }
}

void RunLoop::quit()
{
    auto& queues = *m_queues;
    std::shared_ptr<RunLoopEvents> events;
    {
        std::lock_guard lock(queues.mutex);
        queues.quit = true;
        events = queues.eventsToWake();
    }
    queues.wakeWaiting(true, events);
}

void RunLoop::setEvents(std::shared_ptr<RunLoopEvents> events)
{
    auto& queues = *m_queues;
    std::shared_ptr<RunLoopEvents> previous;
    {
        std::lock_guard lock(queues.mutex);
        previous = std::exchange(queues.events, std::move(events));
    }
}

bool RunLoop::waitForEvents(std::unique_lock<std::mutex>& lock, double seconds)
{
    auto& queues = *m_queues;
    // Held across the wait, so that setEvents from inside it does not drop the events under way.
    auto events = queues.events;
    if (!events)
        return false;
    // Set under the lock that the caller read the deadlines with: work scheduled after that
    // finds it set and wakes the events.
    queues.waitingOnEvents = true;
    lock.unlock();
    events->wait(seconds);
    lock.lock();
    queues.waitingOnEvents = false;
    return true;
}

}
