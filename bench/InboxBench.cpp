// The stored inbox's costs: reading an inbox an earlier build left beyond the bounds (trimmed and
// written back on that read), reading a full bounded inbox, a start's reading of the settings
// file that holds it, and the first start on a normal home beside one that holds an unbounded
// inbox.

#include "Model/Entity/MyMessageUnit.h"
#include "platform/base/Clock.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/MemoryFootprint.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// A process on a fresh home for the life of one benchmark.
class BenchHome {
public:
    BenchHome()
        : m_folder(std::filesystem::temp_directory_path() / ("ferroval-inbox-bench-" + std::to_string(getpid())))
    {
        start();
    }
    // Ends the process and starts the next on the same home.
    void relaunch()
    {
        m_process.reset();
        start();
    }
    ~BenchHome()
    {
        m_process.reset();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
private:
    void start()
    {
        m_process.emplace(base::ProcessContext::Options {
            .home = m_folder, .clock = std::make_shared<base::ManualClock>(1457136000.0), .server = {} });
    }

    std::filesystem::path m_folder;
    std::optional<base::ProcessContext> m_process;
};

// `count` broadcasts, newest first, each with a title of `titleBytes` letters.
std::vector<std::shared_ptr<MyMessageUnit>> messages(int64_t count, size_t titleBytes)
{
    std::vector<std::shared_ptr<MyMessageUnit>> list;
    for (int64_t id = count; id > 0; --id) {
        auto message = std::make_shared<MyMessageUnit>();
        message->strId = std::to_string(id);
        message->content = std::to_string(id) + std::string(titleBytes, 'x');
        message->mtype = "news";
        message->mid = int32_t(id);
        list.push_back(std::move(message));
    }
    return list;
}

// Stores the list as an earlier build without bounds did, straight under the key.
void storeUnbounded(const std::vector<std::shared_ptr<MyMessageUnit>>& list)
{
    MyMessageUnit::registerArchiveClass();
    auto& defaults = base::UserDefaults::standard();
    defaults.set(MyMessageUnit::kStoreKey, base::KeyedArchive::archiveList(list));
    (void)defaults.synchronize();
}

}

// The first read of an inbox an earlier build left with state.range(0) messages of 60-letter
// titles: the newest are read, the trimmed inbox written back.
static void BM_FirstReadOfAnUnboundedInbox(benchmark::State& state)
{
    BenchHome home;
    const auto list = messages(state.range(0), 60);
    for (auto _ : state) {
        state.PauseTiming();
        storeUnbounded(list);
        state.ResumeTiming();
        benchmark::DoNotOptimize(MyMessageUnit::getAllMessage());
    }
}
BENCHMARK(BM_FirstReadOfAnUnboundedInbox)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// One read of a full inbox within the bounds, as every inbox operation makes.
static void BM_ReadAFullInbox(benchmark::State& state)
{
    BenchHome home;
    MyMessageUnit::reSetMessageArray(messages(int64_t(MyMessageUnit::kMaxStored), size_t(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(MyMessageUnit::getAllMessage());
    state.counters["stored_bytes"] = double(base::UserDefaults::standard().data(MyMessageUnit::kStoreKey).size());
}
BENCHMARK(BM_ReadAFullInbox)->Arg(60)->Arg(39'000)->Unit(benchmark::kMillisecond);

// A start's reading of the settings file after 200 messages with titles of 39 KB were stored.
static void BM_StartWithAFullInbox(benchmark::State& state)
{
    BenchHome home;
    MyMessageUnit::reSetMessageArray(messages(int64_t(MyMessageUnit::kMaxStored), 39'000));
    const auto file = base::UserDefaults::standard().file();
    for (auto _ : state) {
        base::UserDefaults defaults(file);
        benchmark::DoNotOptimize(defaults.data(MyMessageUnit::kStoreKey).size());
    }
    state.counters["settings_bytes"] = double(std::filesystem::file_size(file));
}
BENCHMARK(BM_StartWithAFullInbox)->Unit(benchmark::kMillisecond);

namespace {

double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}

// The first start on a home, side by side: a normal home (a full inbox within the bounds, 200
// messages of 60-letter titles) and one an earlier build left with an inbox of 100,000 such
// messages (a settings file of 63 MB). The start as the app makes it, as far as the settings and
// the inbox go: the settings read, the inbox's cut-down started, a setting changed and the loop
// run until idle (its write, and the work left to other threads, done). main_thread_ms is the
// main thread's processor time for it, the figure to compare between the two homes; idle_ms
// the time until everything is done (the inbox cut down and written, elsewhere than the main
// thread); peak_footprint_mb how far the footprint rose above the process's before the start.
// The old home also with its inbox written with spaces, as valid JSON may be.
static void BM_FirstStart(benchmark::State& state, int64_t storedMessages, bool spaced)
{
    BenchHome home;
    const auto file = base::UserDefaults::standard().file();
    const auto old = std::filesystem::path(file) += ".old";
    base::UserDefaults::standard().set("LOGIN_MEASSGE", "reader");
    base::UserDefaults::standard().set("NUMBER_TIME", "later");
    storeUnbounded(messages(storedMessages, 60));
    std::filesystem::copy_file(file, old, std::filesystem::copy_options::overwrite_existing);
    if (spaced) {
        // The inbox written with a space after each colon and inside its braces, as a hand or
        // an earlier build may leave the file.
        std::ifstream in(old, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string compact = std::string("\"") + MyMessageUnit::kStoreKey + R"(":{"$data":")";
        const auto at = text.find(compact);
        if (at == std::string::npos) {
            state.SkipWithError("the inbox is not in the settings file");
            return;
        }
        text.replace(at, compact.size(), std::string("\"") + MyMessageUnit::kStoreKey + R"(": { "$data": ")");
        const auto close = text.find('"', at + compact.size() + 4);
        text.replace(close, 2, "\" }");
        std::ofstream(old, std::ios::binary | std::ios::trunc) << text;
    }
    double mainThreadSeconds = 0;
    double idleSeconds = 0;
    uint64_t peakRise = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(old, file, std::filesystem::copy_options::overwrite_existing);
        home.relaunch();
        malloc_trim(0);
        base::FootprintSampler sampler(0.001);
        const auto before = base::MemoryUse::now();
        state.ResumeTiming();
        const double started = threadSeconds();
        const double startedAt = wallSeconds();
        auto& defaults = base::UserDefaults::standard();
        MyMessageUnit::trimStoredList();
        defaults.set("NUMBER_TIME", "firsttime");
        base::RunLoop::main().runUntilIdle();
        mainThreadSeconds += threadSeconds() - started;
        idleSeconds += wallSeconds() - startedAt;
        state.PauseTiming();
        sampler.sample();
        if (before)
            peakRise = std::max(peakRise, sampler.peakFootprintBytes() - std::min(sampler.peakFootprintBytes(), before->footprintBytes()));
        state.ResumeTiming();
    }
    state.counters["main_thread_ms"] = mainThreadSeconds * 1000 / double(state.iterations());
    state.counters["idle_ms"] = idleSeconds * 1000 / double(state.iterations());
    state.counters["peak_footprint_mb"] = double(peakRise) / 1e6;
    state.counters["settings_bytes"] = double(std::filesystem::file_size(old));
}
// Five starts of each home; one in a quick run that only shows the program still runs
// (bench/run-once.sh sets FERROVAL_BENCH_ONCE).
const int64_t kStarts = std::getenv("FERROVAL_BENCH_ONCE") ? 1 : 5;
BENCHMARK_CAPTURE(BM_FirstStart, normal_home, int64_t(MyMessageUnit::kMaxStored), false)->Unit(benchmark::kMillisecond)->Iterations(kStarts);
BENCHMARK_CAPTURE(BM_FirstStart, old_home_100000_messages, int64_t(100'000), false)->Unit(benchmark::kMillisecond)->Iterations(kStarts);
BENCHMARK_CAPTURE(BM_FirstStart, old_home_100000_messages_spaced, int64_t(100'000), true)->Unit(benchmark::kMillisecond)->Iterations(kStarts);

BENCHMARK_MAIN();
