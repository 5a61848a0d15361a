/*
 * Exercises the run loop: posted, delayed and repeating work, its cancellation, and the ways to
 * drive it, which are run, runUntil, runUntilIdle and advance. Tests on a TestProcess have a
 * manual clock that starts at 0 and moves only when told to, so times can be compared exactly;
 * others use a real clock to check waiting and quitting. Work may be posted from other threads but
 * runs on the loop's own thread. CountingClock and RecordingEvents take the place of the clock and
 * the event source and record how the loop uses them.
 */
#include "platform/base/RunLoop.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using testsupport::TestProcess;

TEST(RunLoop, RunsPostedWorkInALaterTurnInPostingOrder)
{
    TestProcess process;
    std::vector<int> order;
    process.loop().post([&] {
        order.push_back(1);
        // Posted while running: after everything already queued, not inside this task.
        process.loop().post([&] { order.push_back(3); });
    });
    process.loop().post([&] { order.push_back(2); });
    // Posting only queues, even on the loop's own thread.
    EXPECT_TRUE(order.empty());
    // The result counts the tasks run, including those posted on the way: two queued here and one
    // from inside the first make 3.
    EXPECT_EQ(process.runUntilIdle(), 3u);
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3 }));
}

TEST(RunLoop, AdvanceFiresDueWorkInDeadlineOrderWithTheClockAtEachDeadline)
{
    TestProcess process;
    std::vector<std::pair<std::string, double>> fired;
    // The time is recorded with the name, so a clock that jumped straight to the end of the window
    // would show.
    auto record = [&](std::string name) { fired.emplace_back(std::move(name), process.loop().now()); };
    process.loop().after(3.0, [&] { record("c"); });
    process.loop().after(1.0, [&] {
        record("a");
        // Falls inside the window being advanced: fires at 2.5, before "c".
        process.loop().after(1.5, [&] { record("b"); });
    });
    process.loop().after(1.0, [&] { record("a2"); }); // equal deadline: first scheduled first
    process.loop().after(5.0, [&] { record("late"); });

    // Work due exactly at the end of the window still fires. "late", due at 5.0, stays as the one
    // pending task, 5.0 - 3.0 = 2.0 s away.
    process.advance(3.0);
    std::vector<std::pair<std::string, double>> expected { { "a", 1.0 }, { "a2", 1.0 }, { "b", 2.5 }, { "c", 3.0 } };
    EXPECT_EQ(fired, expected);
    EXPECT_DOUBLE_EQ(process.loop().now(), 3.0);
    EXPECT_EQ(process.loop().pendingCount(), 1u);
    EXPECT_DOUBLE_EQ(process.loop().secondsUntilNextDeadline(), 2.0);
}

TEST(RunLoop, CancelledWorkNeverRunsAndReleasesItsCapture)
{
    TestProcess process;
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> watch = token;
    bool ran = false;
    auto handle = process.loop().after(1.0, [&ran, token] { ran = true; });
    // From here on the closure holds the only share, so the weak pointer tells when the closure is
    // released.
    token.reset();
    EXPECT_TRUE(handle.isActive());
    handle.cancel();
    EXPECT_FALSE(handle.isActive());
    // Checked before the clock moves: cancelling itself must release the capture, not the deadline
    // passing later.
    EXPECT_TRUE(watch.expired());
    process.advance(2.0);
    EXPECT_FALSE(ran);
}

TEST(RunLoop, RepeatingWorkKeepsItsCadenceUntilItCancelsItself)
{
    TestProcess process;
    std::vector<double> times;
    // The callback reaches its own handle through this variable. That works because the first tick
    // comes only with advance, after the handle has been assigned.
    base::TaskHandle handle;
    handle = process.loop().every(0.5, [&] {
        times.push_back(process.loop().now());
        // Cancelling from inside the callback must keep the next tick from being scheduled. The
        // third tick is at 3 x 0.5 = 1.5 s, and nothing follows in the rest of the 10 s.
        if (times.size() == 3)
            handle.cancel();
    });
    process.advance(10.0);
    EXPECT_EQ(times, (std::vector<double> { 0.5, 1.0, 1.5 }));
    EXPECT_EQ(process.loop().pendingCount(), 0u);
}

TEST(RunLoop, AnOwnedTimerStopsWhenDestroyedOrRestarted)
{
    TestProcess process;
    int ticks = 0;
    {
        base::Timer timer;
        timer.start(process.loop(), 1.0, true, [&] { ++ticks; });
        // Ticks fall at 1.0 and 2.0; the next would come at 3.0.
        process.advance(2.5);
        EXPECT_EQ(ticks, 2);
        // The clock stands at 2.5, so this single shot is due at 3.5. The next advance goes to
        // 3.4, past the 3.0 at which the first timer would have ticked again.
        timer.start(process.loop(), 1.0, false, [&] { ticks += 100; }); // restart replaces the first
        process.advance(0.9);
        EXPECT_TRUE(timer.isActive());
    }
    // The timer ended with its block at 3.4, just before its deadline. Neither its 100 nor another
    // tick may be added.
    process.advance(5.0);
    EXPECT_EQ(ticks, 2);
}

TEST(RunLoop, WorkPostedFromOtherThreadsArrivesOnTheLoop)
{
    TestProcess process;
    std::atomic<int> count { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                process.loop().post([&] {
                    EXPECT_TRUE(process.loop().isLoopThread());
                    ++count;
                });
        });
    }
    // Four threads post 250 tasks each, which makes 1000. The 30 s only bounds a failing run; the
    // wait ends as soon as the count is reached.
    EXPECT_TRUE(process.loop().runUntil([&] { return count == 1000; }, 30.0));
    // Joined only after the loop has run, so that posting and running overlap.
    for (auto& thread : threads)
        thread.join();
}

TEST(RunLoop, RunUntilGivesUpAfterItsLimitWithoutMovingAManualClock)
{
    TestProcess process;
    bool fired = false;
    process.loop().after(1.0, [&] { fired = true; });
    // The limit counts real time, since the manual clock stands still. The timer at 1.0 is
    // therefore never due, however long this waits.
    EXPECT_FALSE(process.loop().runUntil([&] { return fired; }, 0.05));
    EXPECT_FALSE(fired);
    EXPECT_DOUBLE_EQ(process.loop().now(), 0.0);
}

TEST(RunLoop, InvokeAndWaitRunsOnTheLoopThreadOrInline)
{
    TestProcess process;
    // A plain int is enough: it is written and read on the loop's thread only, even when another
    // thread asks for the write.
    int value = 0;
    // Queueing the work and waiting for it here would block for ever, because this is the very
    // thread that would have to run it.
    process.loop().invokeAndWait([&] { value = 1; }); // on the loop thread: inline
    EXPECT_EQ(value, 1);

    std::atomic<bool> returned { false };
    std::thread other([&] {
        // The other thread blocks here until the loop has run the closure, so value is set before
        // the post below is made.
        process.loop().invokeAndWait([&] {
            EXPECT_TRUE(process.loop().isLoopThread());
            value = 2;
        });
        process.loop().post([&] { returned = true; }); // wakes the waiting loop
    });
    EXPECT_TRUE(process.loop().runUntil([&] { return returned.load(); }, 30.0));
    other.join();
    EXPECT_EQ(value, 2);
}

TEST(RunLoop, RunReturnsAfterQuitOnTheRealClock)
{
    auto loop = std::make_shared<base::RunLoop>(std::make_shared<base::RealClock>());
    std::vector<int> order;
    // Scheduled first but due later, so the posted task runs before it. Quitting from inside a
    // task is what lets run return.
    loop->after(0.01, [&] {
        order.push_back(2);
        loop->quit();
    });
    loop->post([&] { order.push_back(1); });
    loop->run();
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
}

TEST(RunLoop, RunAndRunUntilLookUpBetweenTasksWhileWorkKeepsFallingDue)
{
    // Work that is due again as soon as it has run: a task that posts itself, or a 1 ms timer
    // whose callback takes 2 ms. Either gives up by itself after 1000 turns, so that a loop which
    // never looks up between tasks ends too, late. At 0.05 s a timer asks the loop to stop.
    enum class Work { repostingTask, slowTimer };
    enum class Runner { run, runUntil };
    for (auto work : { Work::repostingTask, Work::slowTimer }) {
        for (auto runner : { Runner::run, Runner::runUntil }) {
            SCOPED_TRACE(testing::Message() << "work " << int(work) << ", runner " << int(runner));
            TestProcess process;
            auto& loop = process.loop();
            int turns = 0;
            base::TaskHandle beat;
            // The task posts itself before it moves the clock, so there is ready work at every
            // moment the loop could stop to look.
            std::function<void()> repost = [&] {
                if (++turns < 1000)
                    loop.post(repost);
                process.clock().advanceTo(loop.now() + 0.002);
            };
            if (work == Work::repostingTask) {
                loop.post(repost);
            } else {
                beat = loop.every(0.001, [&] {
                    process.clock().advanceTo(loop.now() + 0.002);
                    if (++turns == 1000)
                        beat.cancel();
                });
                // Makes the first beat due. After that the callback moves the clock itself, and
                // nothing else would.
                process.clock().advanceTo(0.001);
            }
            bool stop = false;
            // Serves both runners: runUntil watches the flag, and run ends by quit.
            loop.after(0.05, [&] {
                stop = true;
                loop.quit();
            });

            if (runner == Runner::run)
                loop.run();
            else
                EXPECT_TRUE(loop.runUntil([&] { return stop; }, 30.0));
            EXPECT_TRUE(stop);
            // Each turn moves the clock by 0.002 s, so the stop at 0.05 s is due after about 25
            // turns, and 40 leaves some room. A loop that never looked up would go on to 1000
            // turns, about 2 s on this clock.
            EXPECT_LT(turns, 40);
            EXPECT_LT(loop.now(), 0.1);
        }
    }
}

TEST(RunLoop, RunUntilGivesUpAtItsLimitWhileATaskKeepsPostingItself)
{
    TestProcess process;
    auto started = std::chrono::steady_clock::now();
    bool stoppedByItself = false;
    // Measures real time, as nothing moves the manual clock here. The 5 s are a way out, so that a
    // loop which ignores its limit fails the test instead of hanging it.
    std::function<void()> repost = [&] {
        if (std::chrono::steady_clock::now() - started < std::chrono::seconds(5))
            process.loop().post(repost);
        else
            stoppedByItself = true;
    };
    process.loop().post(repost);
    EXPECT_FALSE(process.loop().runUntil([] { return false; }, 0.05));
    EXPECT_FALSE(stoppedByItself); // it gave up at its own limit, long before the task stopped
}

TEST(RunLoop, CancelledWorkIsNeitherPendingNorTheNextDeadline)
{
    TestProcess process;
    auto& loop = process.loop();
    std::vector<int> ran;
    auto first = loop.post([&] { ran.push_back(1); });
    auto middle = loop.post([&] { ran.push_back(2); });
    loop.post([&] { ran.push_back(3); });
    auto repeating = loop.every(0.5, [&] { ran.push_back(4); });
    auto soon = loop.after(1.0, [&] { ran.push_back(5); });
    auto later = loop.after(3.0, [&] { ran.push_back(6); });

    struct Step {
        // A copy of the handle given out by the loop; cancelling a copy cancels the same task.
        base::TaskHandle handle;
        size_t pending;
        double nextDeadline;
    };
    // The first step cancels an empty handle, which does nothing, and so shows the starting state.
    // Three posts, one repeating and two delayed tasks make 6, and the posted work keeps the next
    // deadline at 0.
    std::vector<Step> steps {
        { {}, 6, 0.0 },
        { middle, 5, 0.0 },
        { first, 4, 0.0 },
        { first, 4, 0.0 }, // cancelling twice changes nothing
        { repeating, 3, 0.0 },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].handle.cancel();
        EXPECT_EQ(loop.pendingCount(), steps[i].pending);
        EXPECT_DOUBLE_EQ(loop.secondsUntilNextDeadline(), steps[i].nextDeadline);
    }
    // Only the third post is ready. The two delayed tasks stay, the nearer one due at 1.0.
    EXPECT_EQ(process.runUntilIdle(), 1u);
    EXPECT_EQ(ran, (std::vector<int> { 3 }));
    EXPECT_EQ(loop.pendingCount(), 2u);
    EXPECT_DOUBLE_EQ(loop.secondsUntilNextDeadline(), 1.0);
    // With the nearest task cancelled, the next deadline must come from the one behind it, 3.0,
    // and not from the cancelled entry.
    soon.cancel();
    EXPECT_EQ(loop.pendingCount(), 1u);
    EXPECT_DOUBLE_EQ(loop.secondsUntilNextDeadline(), 3.0);
    later.cancel();
    EXPECT_EQ(loop.pendingCount(), 0u);
    // A negative value means that there is no deadline at all.
    EXPECT_LT(loop.secondsUntilNextDeadline(), 0.0);
    // Goes past every former deadline, to show that none of the cancelled work comes back.
    process.advance(10.0);
    EXPECT_EQ(ran, (std::vector<int> { 3 }));
}

TEST(RunLoop, ANestedAdvanceNeverMovesTheClockBack)
{
    struct Case {
        double outer, inner, expectedEnd;
    };
    // The inner advance starts at 1.0. In the first case it ends at 1.0 + 5.0 = 6.0, beyond the
    // outer target of 2.0, which must not pull the clock back. In the second it ends at 3.0, and
    // the outer one goes on to 10.0.
    for (auto [outer, inner, expectedEnd] : { Case { 2.0, 5.0, 6.0 }, Case { 10.0, 2.0, 10.0 } }) {
        SCOPED_TRACE(testing::Message() << "advance " << outer << " around " << inner);
        TestProcess process;
        std::vector<double> fired;
        process.loop().after(1.0, [&] { process.advance(inner); });
        process.loop().after(4.0, [&] { fired.push_back(process.loop().now()); });
        process.advance(outer);
        EXPECT_DOUBLE_EQ(process.loop().now(), expectedEnd);
        // Fires once and at its own time, whether the inner advance reaches it (first case) or the
        // outer one (second case).
        EXPECT_EQ(fired, (std::vector<double> { 4.0 }));
    }
}

TEST(RunLoop, PostedAndTimedWorkRunTogetherInDeadlineThenSchedulingOrder)
{
    TestProcess process;
    auto& loop = process.loop();
    std::vector<std::string> order;
    // No delay gives the same deadline as a post made at the same time, so the first three run in
    // the order they were scheduled.
    loop.after(0.0, [&] { order.push_back("timed first"); });
    loop.post([&] { order.push_back("posted"); });
    loop.after(0.0, [&] { order.push_back("timed after"); });
    loop.after(1.0, [&] { order.push_back("overdue"); });
    process.clock().advanceTo(2.0); // the clock moves on without running anything
    // Posted when the clock reads 2.0, so it comes after the task that was due at 1.0, though both
    // are ready.
    loop.post([&] { order.push_back("posted late"); });
    EXPECT_EQ(process.runUntilIdle(), 5u);
    EXPECT_EQ(order, (std::vector<std::string> { "timed first", "posted", "timed after", "overdue", "posted late" }));
}

namespace {

// The real clock's time, counting how often it is read.
class CountingClock final : public base::Clock {
public:
    double now() const override
    {
        ++reads;
        return m_real.now();
    }
    double wallTime() const override { return m_real.wallTime(); }
    // Mutable because now() is const, and atomic so that readings on different threads can be
    // counted.
    mutable std::atomic<int> reads { 0 };

private:
    base::RealClock m_real;
};

}

TEST(RunLoop, OnARealClockTheLoopReadsTheClockOncePerBatchNotPerTask)
{
    auto clock = std::make_shared<CountingClock>();
    base::RunLoop loop(clock);
    std::vector<int> order;
    // Taken off below, so that readings made while the loop was being built do not count.
    const auto before = clock->reads.load();
    for (int i = 0; i < 1000; ++i)
        loop.post([&order, &loop, i] {
            order.push_back(i);
            if (i == 999)
                loop.post([&order] { order.push_back(1000); }); // a later batch of the same drain
        });
    loop.after(0, [&order] { order.push_back(-1); });
    // 1000 posts, the call after no delay and the post made by the last of the 1000 add up to
    // 1002.
    EXPECT_EQ(loop.runUntilIdle(), 1002u);
    ASSERT_EQ(order.size(), 1002u);
    EXPECT_EQ(order[999], 999);
    EXPECT_EQ(order[1000], -1) << "a call after no delay runs among the posted work, in scheduling order";
    EXPECT_EQ(order[1001], 1000);
    EXPECT_LE(clock->reads.load() - before, 4) << "one reading per batch, and one to find nothing more";

    // Work posted from another thread still wakes a running loop and runs.
    bool ran = false;
    std::thread poster([&loop, &ran] { loop.post([&loop, &ran] {
        ran = true;
        loop.quit();
    }); });
    // Returns only if the post was noticed, since the quit comes from the posted work itself. The
    // post may land before or during the wait.
    loop.run();
    poster.join();
    EXPECT_TRUE(ran);
}

TEST(RunLoop, PostedHandlesCancelTheRightTaskThroughABurstThatWrapsTheQueue)
{
    TestProcess process;
    auto& loop = process.loop();
    std::vector<int> ran;
    for (int i = 0; i < 50; ++i)
        loop.post([] {});
    // Run before the burst, so that the burst meets a queue already in use and not a fresh one.
    EXPECT_EQ(process.runUntilIdle(), 50u);

    std::vector<base::TaskHandle> handles;
    for (int i = 0; i < 300; ++i)
        handles.push_back(loop.post([&ran, i] { ran.push_back(i); }));
    std::vector<int> expected;
    for (int i = 0; i < 300; ++i) {
        // Cancels a solid block at the front and then every third task, which leaves gaps among
        // live ones. That is the 100 multiples of 3 plus 1, 2, 4, 5, 7 and 8, so 194 tasks remain.
        if (i % 3 == 0 || i < 10)
            handles[size_t(i)].cancel();
        else
            expected.push_back(i);
    }
    // A pass of its own after all the cancelling, so a cancel that hit a wrong task would show.
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(handles[size_t(i)].isActive(), !(i % 3 == 0 || i < 10)) << i;
    EXPECT_EQ(loop.pendingCount(), expected.size());
    EXPECT_EQ(process.runUntilIdle(), expected.size());
    EXPECT_EQ(ran, expected);
    // A handle is inactive once its work has run, just as after a cancel.
    for (auto& handle : handles)
        EXPECT_FALSE(handle.isActive());
}

TEST(RunLoop, ReleasingAClosureMayCancelOtherWork)
{
    // A capture whose end cancels other work, as a screen holding a timer does.
    struct CancelsOnEnd {
        base::TaskHandle other;
        ~CancelsOnEnd() { other.cancel(); }
    };
    for (bool endTheLoop : { false, true }) {
        SCOPED_TRACE(endTheLoop ? "the loop ends" : "the work is cancelled");
        auto loop = std::make_unique<base::RunLoop>(std::make_shared<base::ManualClock>());
        auto timed = loop->after(1.0, [] {});
        auto guard = std::make_shared<CancelsOnEnd>(CancelsOnEnd { timed });
        auto posted = loop->post([guard] {});
        loop->post([guard = std::make_shared<CancelsOnEnd>(CancelsOnEnd { posted })] {});
        guard.reset();
        if (endTheLoop) {
            // Ending the loop releases a queued closure whose capture then cancels another task of
            // the same loop, so cancelling has to work while the loop is being taken down.
            loop.reset();
        } else {
            posted.cancel();
            EXPECT_EQ(loop->pendingCount(), 1u);
        }
        EXPECT_FALSE(timed.isActive());
        EXPECT_FALSE(posted.isActive());
        timed.cancel(); // harmless once the loop is gone
    }
}

TEST(RunLoop, RunUntilIdleAndAdvanceWaitForExpectedPostsFromOtherThreads)
{
    TestProcess process;
    auto& loop = process.loop();
    for (const bool advancing : { false, true }) {
        SCOPED_TRACE(advancing ? "advance" : "runUntilIdle");
        std::vector<std::string> order;
        // The first round leaves the clock further on, so the second cannot assume that it starts
        // at 0.
        const double start = loop.now();
        loop.after(0.5, [&] { order.push_back("timer"); });
        // The answer comes late from a worker; the loop waits for it instead of ending idle, and
        // with a manual clock it arrives before the clock moves on.
        std::thread worker([&loop, &order, expected = std::make_shared<base::ExpectedPost>(loop.expectPost())] {
            // The promise was taken when the closure was built, before this thread started, so the
            // loop knows of the answer even if it runs first.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // The time of running goes into the text, which shows whether the clock had already
            // moved when the answer came.
            loop.post([&order, &loop] { order.push_back("answer at " + std::to_string(loop.now())); });
        });
        // A promise dropped without a post only ends the wait.
        std::thread dropped([expected = std::make_shared<base::ExpectedPost>(loop.expectPost())] {
            // Shorter than the worker's 50 ms, so this promise is dropped first, and its end must
            // not end the wait for the other.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        });
        if (advancing)
            loop.advance(1.0);
        else
            loop.runUntilIdle();
        worker.join();
        dropped.join();
        if (advancing)
            EXPECT_EQ(order, (std::vector<std::string> { "answer at " + std::to_string(start), "timer" }));
        else
            EXPECT_EQ(order, (std::vector<std::string> { "answer at " + std::to_string(start) }));
        // After runUntilIdle the timer at 0.5 s is still waiting. It refers to this round's order
        // and so has to fire before the round ends.
        loop.advance(1.0);
        EXPECT_EQ(loop.runUntilIdle(), 0u) << "nothing more is expected";
    }
}

TEST(RunLoop, RunUntilIdleRunsAPostThatCameAfterItsBatchBegan)
{
    // The worker's post may land between the start of a batch and its end, its promise already
    // kept: the loop still runs it before it calls itself idle. Timing decides, so it is tried often.
    TestProcess process;
    auto& loop = process.loop();
    int missed = 0;
    for (int i = 0; i < 3000; ++i) {
        std::atomic<bool> ran { false };
        std::atomic<bool> go { false };
        std::thread worker([&loop, &ran, &go, i, expected = std::make_shared<base::ExpectedPost>(loop.expectPost())] {
            // Holds the worker back until the loop is about to run, so that the time a thread
            // takes to start does not decide the timing.
            while (!go) { }
            // From 0 to 63 empty turns shift the post against the start of the batch from one
            // round to the next. The fence keeps the compiler from dropping the loop.
            for (int spin = 0; spin < i % 64; ++spin)
                std::atomic_signal_fence(std::memory_order_seq_cst);
            loop.post([&ran] { ran = true; });
        });
        go = true;
        loop.runUntilIdle();
        // Counted before the join and the second runUntilIdle, so a post that only the second call
        // would run is a miss.
        missed += ran ? 0 : 1;
        worker.join();
        // Runs a post that was missed, because its closure refers to this round's ran.
        loop.runUntilIdle();
    }
    EXPECT_EQ(missed, 0);
}

namespace {

// Events that a wake ends, as a window's do: they record each wait's limit, and an event "comes"
// when a test says so, handled inside the wait.
class RecordingEvents final : public base::RunLoopEvents {
public:
    void wait(double seconds) override
    {
        std::unique_lock lock(m_mutex);
        m_limits.push_back(seconds);
        // Looks at what has already happened, so a wake or an event that came before the wait
        // began is not lost.
        auto woken = [&] { return m_woken || !m_events.empty(); };
        // A negative limit means waiting until something happens.
        if (seconds < 0)
            m_changed.wait(lock, woken);
        else
            m_changed.wait_for(lock, std::chrono::duration<double>(seconds), woken);
        // Cleared under the lock: wakes up to here are merged into this wait, and a later one ends
        // the next.
        m_woken = false;
        auto events = std::move(m_events);
        // A moved-from vector has no promised content, so it is emptied explicitly.
        m_events.clear();
        // Released before the events run, because an event that calls send, wake or limits would
        // otherwise lock the same mutex twice.
        lock.unlock();
        for (auto& event : events)
            event();
    }
    void wake() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_woken = true;
        }
        m_changed.notify_all();
    }
    void send(std::function<void()> event)
    {
        {
            std::lock_guard lock(m_mutex);
            m_events.push_back(std::move(event));
        }
        m_changed.notify_all();
    }
    std::vector<double> limits()
    {
        std::lock_guard lock(m_mutex);
        // A copy made under the lock, so the caller can go through it while further waits are
        // recorded.
        return m_limits;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<double> m_limits;
    std::vector<std::function<void()>> m_events;
    bool m_woken = false;
};

}

TEST(RunLoop, WaitsThroughItsEventsUntilTheNextDeadlineAndIsWokenByPostsFromOtherThreads)
{
    auto loop = std::make_shared<base::RunLoop>(std::make_shared<base::RealClock>());
    auto events = std::make_shared<RecordingEvents>();
    loop->setEvents(events);
    std::vector<std::string> order;
    std::thread other;
    // The timed call bounds the first wait; then nothing is due, and only the other thread's
    // post ends the wait without limit; an event handled inside a wait quits. The timed call is
    // far enough ahead that a loaded machine still starts the loop before it is due.
    loop->after(0.5, [&] {
        order.push_back("timed");
        // Started from the timed call, so the post cannot come early and cut the first wait short.
        other = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            loop->post([&] {
                order.push_back("posted");
                // Sent from the loop's own thread between two waits, so the next wait finds it
                // queued and handles it without sleeping.
                events->send([&] {
                    order.push_back("event");
                    loop->quit();
                });
            });
        });
    });
    loop->run();
    other.join();
    EXPECT_EQ(order, (std::vector<std::string> { "timed", "posted", "event" }));
    const auto limits = events->limits();
    // One wait for the timed call, one for the post and one that handles the event.
    ASSERT_GE(limits.size(), 3u);
    EXPECT_GE(limits.front(), 0.0);
    EXPECT_LE(limits.front(), 0.5) << "the first wait ends by the timed call's deadline";
    EXPECT_LT(limits[1], 0.0) << "nothing due: the wait has no limit of its own";
}

TEST(RunLoop, RunUntilWaitsThroughItsEventsWithinItsLimit)
{
    auto loop = std::make_shared<base::RunLoop>(std::make_shared<base::RealClock>());
    auto events = std::make_shared<RecordingEvents>();
    loop->setEvents(events);
    bool tapped = false;
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        events->send([&] { tapped = true; });
    });
    // The event only sets a flag and posts nothing, so the loop has to check the condition again
    // after each wait.
    EXPECT_TRUE(loop->runUntil([&] { return tapped; }, 5.0));
    other.join();
    EXPECT_FALSE(loop->runUntil([] { return false; }, 0.05));
    // Unlike run, runUntil may not wait without a limit even when nothing is due, or it would
    // sleep past the time it was given.
    for (double limit : events->limits()) {
        EXPECT_GE(limit, 0.0);
        EXPECT_LE(limit, 5.0);
    }
    // Without events the loop sleeps on its own again.
    loop->setEvents(nullptr);
    // Counted once the events are taken away; the number must not grow while the loop waits by
    // itself.
    const size_t waits = events->limits().size();
    EXPECT_FALSE(loop->runUntil([] { return false; }, 0.02));
    EXPECT_EQ(events->limits().size(), waits);
}
