#pragma once

#include "platform/base/RunLoop.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace base {

// One worker thread that runs jobs one at a time, in the order they were queued. A job's result
// goes back to the main run loop through `post(job, reply)`, so app state is only ever touched
// on the main thread.
class BackgroundQueue {
public:
    BackgroundQueue();
    // Finishes the job that is running, drops the ones still waiting, and joins the thread.
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    void post(std::function<void()> job);

    // Runs job on the worker, then reply(result) on the main loop that was installed when the
    // job was queued.
    template<typename T>
    void post(std::function<T()> job, std::function<void(T)> reply)
    {
        auto loop = RunLoop::mainShared();
        post([job = std::move(job), reply = std::move(reply), loop]() mutable {
            auto result = std::make_shared<T>(job());
            loop->post([reply = std::move(reply), result] { reply(std::move(*result)); });
        });
    }

    // Blocks until every queued job has finished. For tests and shutdown.
    void waitUntilIdle();

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy { false };
    bool m_stopping { false };
    std::thread m_thread;
};

}
