#include "Model/Request/HttpNewsList.h"
#include "Model/Request/HttpUpdate.h"
#include "News/Lists/HomeTableViewController.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/Json.h"
#include "platform/base/ProcessContext.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

// The list parser on pages of the size the server sends: the 20-row channel page of the tests'
// fixtures (about 13 KB with its head and blocks), the same rows ten times over (200 rows), and
// the replay of a stored first page. One iteration is one page.

namespace {

std::string normalPage()
{
    auto file = std::filesystem::path(FERROVAL_TEST_DATA) / "newslist" / "normal_page.json";
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The normal page with its rows repeated until it holds `rows` rows, each with its own id.
std::string pageOf(size_t rows)
{
    auto reply = base::Json::parse(normalPage()).value_or(nlohmann::json::object());
    auto& list = reply["variable"]["list"];
    auto template_ = list;
    list = nlohmann::json::array();
    for (size_t i = 0; i < rows && !template_.empty(); ++i) {
        auto row = template_[i % template_.size()];
        row["funcstr"] = std::to_string(40000 + i);
        list.push_back(std::move(row));
    }
    return reply.dump();
}

void parsePages(benchmark::State& state, const std::string& body)
{
    auto list = std::make_shared<HttpNewsList>();
    list->page = 1;
    for (auto _ : state) {
        list->handleResult(body);
        benchmark::DoNotOptimize(list->newsListArray.data());
    }
    if (list->resultCode != 0 || list->newsListArray.empty())
        state.SkipWithError("the page did not parse");
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}

}

static void BM_ParsePage20Rows(benchmark::State& state)
{
    parsePages(state, pageOf(20));
}
BENCHMARK(BM_ParsePage20Rows)->Unit(benchmark::kMicrosecond);

static void BM_ParsePage200Rows(benchmark::State& state)
{
    parsePages(state, pageOf(200));
}
BENCHMARK(BM_ParsePage200Rows)->Unit(benchmark::kMicrosecond);

// Placing 40,000 navigation blocks, at positions spread over the list, among 40,000 rows: the
// reply is parsed once, each iteration resolves it into the list.
static void BM_InsertBlocks40000(benchmark::State& state)
{
    constexpr int kCount = 40000;
    auto rows = nlohmann::json::array();
    auto blocks = nlohmann::json::array();
    for (int i = 0; i < kCount; ++i) {
        rows.push_back({ { "funcstr", std::to_string(i) }, { "title", "row" } });
        blocks.push_back({ { "funcstr", "b" + std::to_string(i) }, { "position", (i * 7919) % kCount } });
    }
    auto reply = nlohmann::json { { "variable", { { "list", rows }, { "navs_new", blocks } } } };
    auto list = std::make_shared<HttpNewsList>();
    list->page = 1;
    for (auto _ : state) {
        bool resolved = list->resolveData(reply);
        benchmark::DoNotOptimize(resolved);
    }
    if (list->newsListArray.size() != 2 * kCount)
        state.SkipWithError("the blocks were not placed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertBlocks40000)->Unit(benchmark::kMillisecond);

// Drawing a list from its stored first page (20 rows): reading the copy from the user-defaults
// store, rebuilding the reply and parsing it.
static void BM_ReplayStoredPage(benchmark::State& state)
{
    auto home = std::filesystem::temp_directory_path() / ("ferroval-newslist-bench-" + std::to_string(getpid()));
    auto process = std::make_unique<base::ProcessContext>(
        base::ProcessContext::Options { .home = home, .clock = nullptr, .server = {} });
    auto list = std::make_shared<HttpNewsList>();
    list->topKey = "topcid3_";
    list->page = 1;
    list->needSavedDataInLocal = true;
    list->handleResult(pageOf(20));
    list->needSavedDataInLocal = false;

    for (auto _ : state) {
        bool replayed = list->readLocalList();
        benchmark::DoNotOptimize(replayed);
    }
    if (!list->readLocalList())
        state.SkipWithError("no stored page");
    state.SetItemsProcessed(state.iterations());
    list.reset();
    process.reset(); // the stored page's process ends before its home goes
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_ReplayStoredPage)->Unit(benchmark::kMicrosecond);

// One page of 20 rows from the reply's bytes to the rows a list hands its table: the parse into
// records and the ad row appended (ads on), against a bare JSON parse of the same bytes.
static void BM_PageReadyForTable20Rows(benchmark::State& state)
{
    auto home = std::filesystem::temp_directory_path() / ("ferroval-listtable-bench-" + std::to_string(getpid()));
    auto process = std::make_unique<base::ProcessContext>(
        base::ProcessContext::Options { .home = home, .clock = nullptr, .server = {} });
    base::UserDefaults::standard().set(HttpUpdate::kShowAdKey, true);
    const std::string body = pageOf(20);
    auto list = std::make_shared<HttpNewsList>();
    list->page = 1;
    size_t rows = 0;
    for (auto _ : state) {
        list->handleResult(body);
        auto ready = HomeTableViewController::addAD(list->newsListArray);
        rows = ready.size();
        benchmark::DoNotOptimize(ready.data());
    }
    // The page's rows (with the navigation blocks it inserts) and the ad row.
    if (rows != list->newsListArray.size() + 1)
        state.SkipWithError("the page got no ad row");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
    list.reset();
    process.reset();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_PageReadyForTable20Rows)->Unit(benchmark::kMicrosecond);

static void BM_BareJsonParse20Rows(benchmark::State& state)
{
    const std::string body = pageOf(20);
    for (auto _ : state) {
        auto json = nlohmann::json::parse(body, nullptr, false);
        benchmark::DoNotOptimize(json.is_discarded());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_BareJsonParse20Rows)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
