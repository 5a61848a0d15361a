// What the stores cost as they grow: storing one list page among many, a settings write while
// pages are stored, and reading one stored article among many. Each beside the bare write of the
// same bytes where that is the floor.

#include "Model/DB/DataBaseOperations.h"
#include "Model/Util/ListPageStore.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Clock.h"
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
        : m_folder(std::filesystem::temp_directory_path() / ("ferroval-store-bench-" + std::to_string(getpid())))
    {
        m_process.emplace(base::ProcessContext::Options {
            .home = m_folder, .clock = std::make_shared<base::ManualClock>(1457136000.0), .server = {} });
    }
    ~BenchHome()
    {
        m_process.reset();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::optional<base::ProcessContext> m_process;
};

// A first page of ordinary size: 30 KB of reply text.
const std::string& pageText()
{
    static const std::string text = "{\"variable\":{\"list\":[" + std::string(30 * 1024, 'x') + "]}}";
    return text;
}

}

// Storing one list page while state.range(0) other pages are stored: the cost stays that page's.
static void BM_StoreOneListPage(benchmark::State& state)
{
    BenchHome home;
    auto& pages = ListPageStore::shared();
    for (int64_t i = 0; i < state.range(0); ++i)
        (void)pages.store("topcid" + std::to_string(i) + "_", pageText());
    for (auto _ : state) {
        bool stored = pages.store("topcid_bench_", pageText());
        benchmark::DoNotOptimize(stored);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pageText().size()));
}
BENCHMARK(BM_StoreOneListPage)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The floor of the above: the same bytes written atomically to a file.
static void BM_BareAtomicWriteOfOnePage(benchmark::State& state)
{
    BenchHome home;
    const auto file = home.folder() / "bare.page";
    for (auto _ : state) {
        bool written = base::AtomicFile::write(file, pageText());
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pageText().size()));
}
BENCHMARK(BM_BareAtomicWriteOfOnePage)->Unit(benchmark::kMicrosecond);

// One settings change written while 1,000 list pages are stored: the pages are not in the file.
static void BM_SettingsWriteWithPagesStored(benchmark::State& state)
{
    BenchHome home;
    for (int i = 0; i < 1000; ++i)
        (void)ListPageStore::shared().store("topcid" + std::to_string(i) + "_", pageText());
    auto& defaults = base::UserDefaults::standard();
    int64_t change = 0;
    for (auto _ : state) {
        defaults.set("KMID", ++change);
        bool written = defaults.synchronize();
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_SettingsWriteWithPagesStored)->Unit(benchmark::kMicrosecond);

// Reading one stored article among state.range(0) stored (found through its index).
static void BM_ReadOneStoredArticle(benchmark::State& state)
{
    BenchHome home;
    auto& database = DataBaseOperations::shareInst();
    (void)database.inTransaction([&](SqlDatabase&) {
        for (int64_t i = 0; i < state.range(0); ++i)
            (void)database.addnewDetailInfoAction_aid_content_comment("news", std::to_string(i), pageText(), "{}");
        return true;
    });
    const std::string wanted = std::to_string(state.range(0) / 2);
    for (auto _ : state) {
        auto detail = database.getDetailAction_aid("news", wanted);
        benchmark::DoNotOptimize(detail);
    }
}
BENCHMARK(BM_ReadOneStoredArticle)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
