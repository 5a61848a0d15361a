#pragma once

// The main run loop.
//
// Everything the app does happens in tasks on one loop, on the thread that owns it (the main
// thread): posted tasks, delayed calls, repeating timers, network completions and animation
// completions. Other threads never touch app state directly; they `post` a task, and the loop
// wakes up to run it.
//
// Order. Every piece of work has a deadline on the loop's clock and a sequence number taken
// when it was scheduled. A posted task's deadline is "now". The loop always runs the due work
// with the earliest deadline first; equal deadlines run in the order they were scheduled (first
// posted, first run). Work scheduled while the loop is running gets a later sequence number, so
// it runs after everything already queued for the same deadline, never inside the current task.
//
// Time. The loop reads time only from its injected Clock. With the real clock, `run` sleeps
// until the next deadline or until another thread posts. With a ManualClock, time stands still:
// `advance(seconds)` moves the clock forward in steps, stopping at each deadline on the way, so
// work fires in deadline order with the clock reading its own deadline — including work that
// earlier work scheduled inside the window.
//
// Tests that wait on real sockets use `runUntil(predicate, limit)`, which waits in real time
// for tasks posted by other threads (the network thread) without moving a manual clock.
//
// Stopping. `run` honours `quit`, and `runUntil` its time limit, between any two tasks, so work
// that is always due again (a task that posts itself, a timer slower than its interval) cannot
// hold them. `runUntilIdle` is the exception: it drains what is posted while it runs.
//
// Work elsewhere. A thread that will post its answer to the loop (a picture decoded on a worker)
// holds an `ExpectedPost` while it works: `runUntilIdle` and `advance` wait for the answer instead
// of ending before it, so that what a test runs "until idle" includes it. `run` and `runUntil`
// wait for posts anyway.
//
// Cost. Posted tasks wait in a ring of slots of their own, apart from the timed ones: a post
// takes the lock once and moves its closure into a free slot, allocating nothing more (the ring
// only grows, doubling, when a burst fills it).

#include "platform/base/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace base {

class RunLoop;
struct RunLoopQueues;

// What a loop waits on besides its own work: a window's events. While one is set, `run` and
// `runUntil` (on the real clock) wait through it instead of sleeping, for no longer than their
// next deadline, and a post or schedule from any thread wakes it.
class RunLoopEvents {
public:
    virtual ~RunLoopEvents() = default;
    // Waits at most `seconds` (negative: until woken) for events, handles those that came, and
    // returns. Called on the loop's thread, outside the loop's lock.
    virtual void wait(double seconds) = 0;
    // Ends the wait under way at once, or the next one if none is under way. Safe from any thread.
    virtual void wake() = 0;
};

// A handle to one scheduled call. Copies refer to the same call; dropping the handle does not
// cancel anything. `cancel` may be called from any thread and at any time (also after firing).
class TaskHandle {
public:
    TaskHandle() = default;
    void cancel();
    bool isActive() const; // scheduled and neither fired (one-shot) nor cancelled

private:
    friend class RunLoop;
    TaskHandle(std::shared_ptr<RunLoopQueues> queues, uint64_t id, bool timed)
        : m_queues(std::move(queues))
        , m_id(id)
        , m_timed(timed)
    {
    }
    // The queues outlive the loop while a handle refers to them, so a late cancel finds nothing.
    std::shared_ptr<RunLoopQueues> m_queues;
    uint64_t m_id { 0 }; // the sequence number the call was scheduled with
    bool m_timed { false };
};

// An owned timer: it stops when destroyed, so a screen that holds its timer in a field can never
// be called after it is gone.
class Timer {
public:
    Timer() = default;
    Timer(Timer&&) noexcept = default;
    Timer& operator=(Timer&& other) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() { stop(); }

    // Calls fn after `interval` seconds, and then every `interval` seconds when `repeats`.
    // Starting a running timer restarts it.
    void start(RunLoop& loop, double interval, bool repeats, std::function<void()> fn);
    void stop();
    bool isActive() const { return m_handle.isActive(); }

private:
    TaskHandle m_handle;
};

// A promise that a post to the loop is coming from another thread. Dropping it (after the post,
// or without one when the work was dropped) ends the promise.
class ExpectedPost {
public:
    ExpectedPost() = default;
    explicit ExpectedPost(std::shared_ptr<RunLoopQueues> queues);
    ExpectedPost(ExpectedPost&& other) noexcept = default;
    ExpectedPost& operator=(ExpectedPost&& other) noexcept;
    ExpectedPost(const ExpectedPost&) = delete;
    ExpectedPost& operator=(const ExpectedPost&) = delete;
    ~ExpectedPost() { release(); }

    void release();

private:
    std::shared_ptr<RunLoopQueues> m_queues;
};

class RunLoop {
public:
    using Task = std::function<void()>;

    explicit RunLoop(std::shared_ptr<Clock> clock);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The main loop of the process context (ProcessContext::loop).
    static RunLoop& main();
    // The main loop as a shared reference, for threads that post to it later: the loop stays
    // valid for them after its process context has ended.
    static std::shared_ptr<RunLoop> mainShared();

    Clock& clock() const { return *m_clock; }
    double now() const { return m_clock->now(); }

    // Runs fn in a later turn of the loop. Safe from any thread.
    TaskHandle post(Task fn);
    // Runs fn once, `seconds` from now (negative counts as 0). Safe from any thread.
    TaskHandle after(double seconds, Task fn);
    // Runs fn every `interval` seconds until cancelled; the first call is one interval from now.
    TaskHandle every(double interval, Task fn);

    // Runs fn on this loop's thread and waits for it to finish. Runs it inline when called on
    // the loop's thread. The loop must be running (or be run) for a call from another thread to return.
    void invokeAndWait(const Task& fn);

    // Promises a post from another thread (see ExpectedPost). Safe from any thread.
    ExpectedPost expectPost();

    // Runs every task that is due now, including tasks they post for now, and the posts that are
    // expected, waiting for those only; it does not move the clock. Returns the number of tasks run.
    size_t runUntilIdle();

    // Manual clock only: moves time forward by `seconds`, firing due work in deadline order.
    // Called from work it fires, it never moves the clock back past where a nested call left it.
    void advance(double seconds);

    // Runs due work and waits in real time for work posted from other threads until `done`
    // returns true (then true) or `limitSeconds` of real time have passed (then false). It runs
    // in turns: each turn runs the work due and scheduled before it began, then asks `done`;
    // it asks again as soon as a wait through the events ends (a window handled input or drew).
    bool runUntil(const std::function<bool()>& done, double limitSeconds);

    // Runs until `quit` is called (from a task or another thread). Used by the program.
    void run();
    void quit();

    bool isLoopThread() const { return std::this_thread::get_id() == m_thread; }

    // The events the loop waits on together with its work; null goes back to sleeping alone.
    void setEvents(std::shared_ptr<RunLoopEvents> events);

    // Called on the loop's thread each time `run` or `runUntil` is about to wait, that is after
    // each stretch of work: what watches the process's work (ui::MemoryWarnings) learns of it
    // without a timer of its own, so that nothing wakes while the loop rests. It must be short.
    // Set and cleared on the loop's thread; null for none.
    void setBeforeWait(std::function<void()> observer) { m_beforeWait = std::move(observer); }

    // Seconds until the earliest pending deadline, or a negative value when nothing is scheduled.
    // Cancelled work is neither pending nor counted.
    double secondsUntilNextDeadline() const;
    size_t pendingCount() const;

private:
    struct Due;

    TaskHandle schedule(double delay, double repeatInterval, Task fn);
    // Takes the earliest work whose deadline is <= limit and whose sequence number is below
    // `sequenceBound`, or returns false (also when `honourQuit` and quit was called).
    bool takeDue(double limit, uint64_t sequenceBound, bool honourQuit, Due& due);
    static void fire(Due& due);
    // Waits until a post comes or no post is expected any more; false when none was expected.
    bool waitForExpectedPost();
    // Waits through the events until `seconds` from now at most (negative: until woken), when
    // events are set; false when there are none (the caller sleeps on its own).
    bool waitForEvents(std::unique_lock<std::mutex>& lock, double seconds);

    void beforeWait()
    {
        if (m_beforeWait)
            m_beforeWait();
    }

    std::shared_ptr<Clock> m_clock;
    std::thread::id m_thread;
    std::shared_ptr<RunLoopQueues> m_queues;
    std::function<void()> m_beforeWait;
};

}
