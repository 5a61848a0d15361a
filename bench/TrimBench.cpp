// What handing the heap's free pages back to the system costs the main thread. The program runs
// on one heap for every thread (app/Allocator.cpp), and the allocator holds that heap's lock for
// the whole of a trim: a main-thread malloc that needs the lock while another thread trims waits
// for the trim to end. Each round builds a heap as a memory warning leaves it (many megabytes
// freed in many sizes, a fifth of the blocks kept between them) and has the main thread allocate
// small blocks of many sizes while another thread works, first beside a control (the other
// thread spins as long as a trim takes, on the same heap), then beside the work measured.
//
// The counters are the longest single malloc of the main thread in a round, in milliseconds, the
// worst round of the run: "longest malloc" beside the work, "control" beside the spin.
#include "app/Allocator.h"
#include "platform/base/Clock.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The heap as a warning leaves it: `megabytes` allocated in blocks of 32 B to 96 kB (under the
// program's bound for blocks of their own pages), sizes spread evenly on a log scale, in a
// random order; four blocks in five freed, the fifth kept, so that what is freed lies between
// blocks still in use and only a trim gives its pages back.
class WarnedHeap {
public:
    explicit WarnedHeap(size_t megabytes)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> logSize(std::log(32.0), std::log(96.0 * 1024));
        std::vector<void*> blocks;
        for (size_t total = 0; total < megabytes << 20;) {
            const auto size = size_t(std::exp(logSize(random)));
            void* block = std::malloc(size);
            std::fill_n(static_cast<char*>(block), size, char(1)); // its pages resident
            blocks.push_back(block);
            total += size;
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (i % 5 == 0)
                m_kept.push_back(blocks[i]);
            else
                std::free(blocks[i]);
        }
    }
    ~WarnedHeap()
    {
        for (void* block : m_kept)
            std::free(block);
        malloc_trim(0);
    }
    WarnedHeap(const WarnedHeap&) = delete;
    WarnedHeap& operator=(const WarnedHeap&) = delete;

private:
    std::vector<void*> m_kept;
};

// The main thread's allocations while `other` runs on a thread of its own, and for at least
// `atLeast` milliseconds: blocks of 24 B to 8 kB, the last 512 kept, as drawing a frame makes and
// drops them. Returns the longest single malloc, in milliseconds.
double longestMallocBeside(const std::function<void()>& other, double atLeast = 0)
{
    static constexpr std::array<size_t, 10> kSizes { 24, 40, 72, 136, 264, 520, 1040, 2064, 4112, 8208 };
    std::array<void*, 512> live {};
    std::atomic<int> phase { 0 };
    std::thread worker([&] {
        while (phase.load() == 0)
            std::this_thread::yield();
        other();
        phase.store(2);
    });
    double longest = 0;
    size_t at = 0;
    const auto start = Clock::now();
    phase.store(1);
    while (phase.load() != 2 || millisecondsSince(start) < atLeast) {
        std::free(live[at % live.size()]);
        const auto before = Clock::now();
        void* block = std::malloc(kSizes[at % kSizes.size()]);
        longest = std::max(longest, millisecondsSince(before));
        static_cast<char*>(block)[0] = 1;
        live[at % live.size()] = block;
        ++at;
    }
    worker.join();
    for (void* block : live)
        std::free(block);
    return longest;
}

void spinFor(double milliseconds)
{
    const auto start = Clock::now();
    while (millisecondsSince(start) < milliseconds) {
    }
}

}

// A trim on another thread (malloc_trim(0), as a warning's worker once ran it) beside the main
// thread's allocations, range(0) MB freed before it. "trim" is the trim's own time, the worst round.
static void BM_MallocBesideATrim(benchmark::State& state)
{
    program::setAllocator();
    double longest = 0;
    double control = 0;
    double trim = 0;
    double lastTrim = 20;
    for (auto _ : state) {
        WarnedHeap heap(size_t(state.range(0)));
        control = std::max(control, longestMallocBeside([&] { spinFor(lastTrim); }));
        longest = std::max(longest, longestMallocBeside([&] {
            const auto start = Clock::now();
            malloc_trim(0);
            lastTrim = millisecondsSince(start);
        }));
        trim = std::max(trim, lastTrim);
    }
    state.counters["longest malloc"] = longest;
    state.counters["control"] = control;
    state.counters["trim"] = trim;
}
BENCHMARK(BM_MallocBesideATrim)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(10);

// A memory warning in the app (Application::didReceiveMemoryWarning on the main thread, as the
// watcher's warning lands during a scroll) with range(0) MB freed before it: the main thread's
// allocations from the warning until its worker is done giving back, for 20 ms at least, beside
// the same allocations for 20 ms without a warning.
static void BM_MallocBesideAWarning(benchmark::State& state)
{
    program::setAllocator();
    const auto home = std::filesystem::temp_directory_path() / ("ferroval-trim-bench-" + std::to_string(getpid()));
    {
        base::ProcessContext process({ .home = home, .clock = std::make_shared<base::ManualClock>(), .server = {} });
        auto& app = ui::Application::shared();
        double longest = 0;
        double control = 0;
        for (auto _ : state) {
            WarnedHeap heap(size_t(state.range(0)));
            control = std::max(control, longestMallocBeside([] {}, 20));
            app.didReceiveMemoryWarning();
            longest = std::max(longest, longestMallocBeside([&app] { app.waitUntilMemoryGivenBack(); }, 20));
            // The app rests: the fonts go and the heap is trimmed, none of it timed.
            for (int check = 0; check < 4; ++check) {
                process.loop().advance(0.25);
                process.loop().runUntilIdle();
                app.waitUntilMemoryGivenBack();
                process.loop().runUntilIdle();
            }
        }
        state.counters["longest malloc"] = longest;
        state.counters["control"] = control;
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_MallocBesideAWarning)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
