// The stored inbox's costs: reading an inbox an earlier build left beyond the bounds (trimmed and
// written back on that read), reading a full bounded inbox, and a start's reading of the
// settings file that holds it.

#include "Model/Entity/MyMessageUnit.h"
#include "platform/base/Clock.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <filesystem>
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

BENCHMARK_MAIN();
