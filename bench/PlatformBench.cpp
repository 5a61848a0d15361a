#include "platform/base/Clock.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <unistd.h>

// Posting 100,000 tasks to a loop on the program's real clock and running them all. Goal: at
// most twice the bare deque below.
static void BM_RunLoopPostAndRun100k(benchmark::State& state)
{
    base::RunLoop loop(std::make_shared<base::RealClock>());
    for (auto _ : state) {
        int count = 0;
        for (int i = 0; i < 100000; ++i)
            loop.post([&count] { ++count; });
        loop.runUntilIdle();
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_RunLoopPostAndRun100k)->Unit(benchmark::kMillisecond);

// The floor for the benchmark above: the same closures through a bare mutex-guarded deque,
// taken one at a time under the lock and run outside it.
static void BM_BareDequePostAndRun100k(benchmark::State& state)
{
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    for (auto _ : state) {
        int count = 0;
        for (int i = 0; i < 100000; ++i) {
            std::lock_guard lock(mutex);
            queue.push_back([&count] { ++count; });
        }
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex);
                if (queue.empty())
                    break;
                task = std::move(queue.front());
                queue.pop_front();
            }
            task();
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_BareDequePostAndRun100k)->Unit(benchmark::kMillisecond);

namespace {

// A store of about 1 MB: 1,000 entries of 1 KB.
void fillSettings(base::UserDefaults& defaults)
{
    for (int i = 0; i < 1000; ++i)
        defaults.set("key" + std::to_string(i), base::Value(std::string(1024, 'a' + i % 26)));
}

std::filesystem::path benchFolder()
{
    return std::filesystem::temp_directory_path() / ("ferroval-bench-" + std::to_string(getpid()));
}

}

// Writing the store of about 1 MB to disk atomically.
static void BM_UserDefaultsSynchronize1MB(benchmark::State& state)
{
    auto folder = benchFolder();
    {
        base::ProcessContext process({ .home = folder, .clock = nullptr, .server = {} });
        base::UserDefaults defaults(folder / "defaults.json");
        fillSettings(defaults);
        int64_t change = 0;
        for (auto _ : state) {
            defaults.set("changed", ++change); // the store writes only when something changed
            bool written = defaults.synchronize();
            benchmark::DoNotOptimize(written);
        }
    }
    state.SetBytesProcessed(state.iterations() * 1000 * 1024);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_UserDefaultsSynchronize1MB)->Unit(benchmark::kMillisecond);

// The bare work under the synchronize above: the same bytes written to a temporary file, flushed
// to disk and renamed over the target, without turning the values into text.
static void BM_WriteFsyncRename1MB(benchmark::State& state)
{
    auto folder = benchFolder();
    std::string bytes;
    {
        base::ProcessContext process({ .home = folder, .clock = nullptr, .server = {} });
        base::UserDefaults defaults(folder / "defaults.json");
        fillSettings(defaults);
        if (!defaults.synchronize()) {
            state.SkipWithError("the store could not be written");
            return;
        }
        std::ifstream in(folder / "defaults.json", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto target = (folder / "bare.json").string();
    auto temporary = (folder / ".bare.json.tmp").string();
    for (auto _ : state) {
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ok = fd >= 0 && ::fsync(fd) == 0 && ok;
        ok = fd >= 0 && ::close(fd) == 0 && ok;
        ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
        if (!ok) {
            state.SkipWithError("the bare write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * 1000 * 1024);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteFsyncRename1MB)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
