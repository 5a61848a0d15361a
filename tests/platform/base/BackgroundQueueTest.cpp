/*
 * Checks how BackgroundQueue hands work between threads: jobs run in posting order on a worker,
 * and their results wait until the main loop turns. A second test destroys the queue while one job
 * runs and ten more wait.
 */
#include "platform/base/BackgroundQueue.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(BackgroundQueue, RunsJobsInOrderOffTheMainThreadAndRepliesOnTheMainLoop)
{
    testsupport::TestProcess process;
    base::BackgroundQueue queue;
    std::vector<int> worked; // touched only by the worker until waitUntilIdle returns
    std::vector<int> replies;
    const auto mainThread = std::this_thread::get_id();
    for (int i = 0; i < 5; ++i) {
        queue.post<int>(
            [&, i] {
                EXPECT_NE(std::this_thread::get_id(), mainThread);
                worked.push_back(i);
                return i * i;
            },
            [&](int result) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                replies.push_back(result);
            });
    }
    queue.waitUntilIdle();
    EXPECT_EQ(worked, (std::vector<int> { 0, 1, 2, 3, 4 }));
    EXPECT_TRUE(replies.empty()); // replies wait for the main loop to turn
    process.runUntilIdle();
    EXPECT_EQ(replies, (std::vector<int> { 0, 1, 4, 9, 16 }));
}

TEST(BackgroundQueue, DestroyingTheQueueWithJobsWaitingFinishesTheRunningJobAndReturns)
{
    // Declared outside the block so that they outlive the queue, whose jobs refer to them.
    std::atomic<int> ran { 0 };
    std::atomic<bool> started { false };
    std::atomic<bool> release { false };
    {
        base::BackgroundQueue queue;
        queue.post([&] {
            started = true;
            while (!release)
                std::this_thread::yield();
            ++ran;
        });
        for (int i = 0; i < 10; ++i)
            queue.post([&] { ++ran; });
        // Without this wait the queue might be destroyed before its first job began, and the lower
        // bound below would not be certain.
        while (!started)
            std::this_thread::yield();
        release = true;
    }
    // One for the job known to have started, plus up to ten for the waiting ones, which may or may
    // not run.
    EXPECT_GE(ran.load(), 1);
    EXPECT_LE(ran.load(), 11);
}
