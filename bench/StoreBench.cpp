// What the stores cost as they grow: storing one list page among many, a settings write while
// pages are stored, reading one stored article among many, and reading and storing a
// printed-paper day among many. Each beside the bare write of the same bytes where that is the
// floor.

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/PaperlistEntity.h"
#include "Model/Util/ListPageStore.h"
#include "Paper/PaperIssueReader.h"
#include "Shell/ShellSettings.h"
#include "Shell/VeyCrashCatch.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "support/DataBaseOperationsTestApi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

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

namespace {

// A printed-paper day of a thick issue: 24 pages of 40 article areas each.
std::vector<std::shared_ptr<PaperlistEntity>> paperDay(const std::string& day)
{
    std::vector<std::shared_ptr<PaperlistEntity>> pages;
    for (int p = 1; p <= 24; ++p) {
        auto page = std::make_shared<PaperlistEntity>();
        page->showTime = day;
        page->pdate = day;
        page->banci = base::Text::format("%02d", p);
        page->bname = "第" + page->banci + "版 要闻";
        page->cover = "http://paper.example/" + day + "/" + page->banci + ".jpg";
        page->thumb = "http://paper.example/" + day + "/" + page->banci + "_s.jpg";
        for (int a = 0; a < 40; ++a) {
            auto area = std::make_shared<PaperAreaEntity>();
            area->showTime = day;
            area->date = day;
            area->banci = page->banci;
            area->points = "120,340;600,340;600,720;120,720";
            area->funcstr = std::to_string(p * 1000 + a);
            area->title = "本报记者报道：一篇文章的标题";
            area->thumb = "http://paper.example/t/" + area->funcstr + ".jpg";
            page->areas.push_back(std::move(area));
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

// The day `n` days after 2016-01-01.
std::string paperDayName(int64_t n)
{
    const std::chrono::year_month_day day { std::chrono::sys_days { std::chrono::year { 2016 } / 1 / 1 } + std::chrono::days { n } };
    return base::Text::format("%04d-%02u-%02u", int(day.year()), unsigned(day.month()), unsigned(day.day()));
}

// `days` days stored, as a build that kept every day left them: straight into the tables.
void storePaperDays(int64_t days)
{
    auto& database = DataBaseOperations::shareInst();
    (void)database.inTransaction([&](SqlDatabase&) {
        for (int64_t n = 0; n < days; ++n) {
            for (const auto& page : paperDay(paperDayName(n))) {
                (void)database.addNewPaperListInfoAction(*page);
                for (const auto& area : page->areas)
                    (void)database.addNewPaperAreaInfoAction(*area);
            }
        }
        return true;
    });
}

}

// Reading the stored copy of the latest day (a reload) while state.range(0) days are stored: the
// cost stays that day's, found through the index on its day.
static void BM_ReadLatestPaperDay(benchmark::State& state)
{
    BenchHome home;
    storePaperDays(state.range(0));
    const std::string latest = paperDayName(state.range(0) - 1);
    for (auto _ : state) {
        auto pages = PaperIssueReader::readStored(latest);
        benchmark::DoNotOptimize(pages);
    }
}
BENCHMARK(BM_ReadLatestPaperDay)->Arg(1)->Arg(365)->Unit(benchmark::kMicrosecond);

// The same for an earlier day, the first stored.
static void BM_ReadEarlierPaperDay(benchmark::State& state)
{
    BenchHome home;
    storePaperDays(state.range(0));
    for (auto _ : state) {
        auto pages = PaperIssueReader::readStored(paperDayName(0));
        benchmark::DoNotOptimize(pages);
    }
}
BENCHMARK(BM_ReadEarlierPaperDay)->Arg(1)->Arg(365)->Unit(benchmark::kMicrosecond);

// Storing the latest day again (a reload's reply) with state.range(0) days stored beside it, the
// days beyond the bound dropped afterwards on the database's worker. The first store (its time is
// the counter first_store_ms) no longer includes the drop of a year's excess; the cost of each
// later one stays that of a day.
static void BM_StorePaperDay(benchmark::State& state)
{
    BenchHome home;
    storePaperDays(state.range(0));
    PaperIssueReader::Result result;
    result.success = true;
    result.day = paperDayName(state.range(0) - 1);
    result.pages = paperDay(result.day);
    const auto start = std::chrono::steady_clock::now();
    (void)PaperIssueReader::store(result, result.day);
    state.counters["first_store_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) {
        bool stored = PaperIssueReader::store(result, result.day);
        benchmark::DoNotOptimize(stored);
    }
    testsupport::DataBaseOperationsTestApi(DataBaseOperations::shareInst()).finishBackgroundWork();
    long long days = 0;
    (void)DataBaseOperations::shareInst().inDatabase([&](SqlDatabase& db) {
        (void)db.executeQuery("select count(distinct showtime) as days from PaperListInfo", {},
            [&](const SqlRow& row) { days = row.intForColumn("days"); });
    });
    state.counters["days_stored"] = static_cast<double>(days);
}
BENCHMARK(BM_StorePaperDay)->Arg(1)->Arg(365)->Unit(benchmark::kMicrosecond);

// The main thread's reads while a background store, and then the database's worker, drop the
// excess of state.range(0) stored days: the longest read (counter longest_read_ms) stays that of a
// day, whatever the drop's own time (drop_ms), as the reads never wait for its writes.
static void BM_MainThreadReadDuringFirstDrop(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        BenchHome home;
        storePaperDays(state.range(0));
        PaperIssueReader::Result result;
        result.success = true;
        result.day = paperDayName(state.range(0));
        result.pages = paperDay(result.day);
        const std::string onScreen = paperDayName(state.range(0) - 1);
        state.ResumeTiming();

        std::atomic<bool> done { false };
        const auto start = std::chrono::steady_clock::now();
        std::thread store([&] {
            (void)PaperIssueReader::store(result, onScreen);
            // The drop runs on the database's worker once the day is stored.
            testsupport::DataBaseOperationsTestApi(DataBaseOperations::shareInst()).finishBackgroundWork();
            done = true;
        });
        double longest = 0;
        int64_t reads = 0;
        while (!done) {
            const auto before = std::chrono::steady_clock::now();
            auto pages = PaperIssueReader::readStored(onScreen);
            benchmark::DoNotOptimize(pages);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
            ++reads;
        }
        store.join();
        state.counters["drop_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.counters["longest_read_ms"] = longest;
        state.counters["reads"] = static_cast<double>(reads);
    }
}
BENCHMARK(BM_MainThreadReadDuringFirstDrop)->Arg(365)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

// Whether run-once.sh runs the program: the stores are then made small, as the figures are not
// read and the sanitizers slow the set-up a hundredfold.
bool runOnce()
{
    return std::getenv("FERROVAL_BENCH_ONCE") != nullptr;
}

// A printed-paper day at the bounds a day is kept to: 64 editions of 256 areas.
std::vector<std::shared_ptr<PaperlistEntity>> paperDayAtTheBound(const std::string& day)
{
    std::vector<std::shared_ptr<PaperlistEntity>> pages = paperDay(day);
    const auto model = pages.front();
    pages.clear();
    for (size_t p = 1; p <= PaperlistEntity::kMaxPagesPerDay; ++p) {
        auto page = std::make_shared<PaperlistEntity>(*model);
        page->banci = base::Text::format("%02zu", p);
        page->areas.clear();
        for (size_t a = 0; a < PaperlistEntity::kMaxAreasPerPage; ++a) {
            auto area = std::make_shared<PaperAreaEntity>(*model->areas.front());
            area->banci = page->banci;
            area->funcstr = std::to_string(p * 1000 + a);
            page->areas.push_back(std::move(area));
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

// `days` days at the bound stored, as a build that kept every day left them.
void storePaperDaysAtTheBound(int64_t days)
{
    auto& database = DataBaseOperations::shareInst();
    for (int64_t n = 0; n < days; ++n) {
        (void)database.inTransaction([&](SqlDatabase&) {
            for (const auto& page : paperDayAtTheBound(paperDayName(n))) {
                (void)database.addNewPaperListInfoAction(*page);
                for (const auto& area : page->areas)
                    (void)database.addNewPaperAreaInfoAction(*area);
            }
            return true;
        });
    }
}

// `days` days stored as an earlier build left them, at the day's bound; in a brief run, smaller
// days, still past the bound.
void storeEarlierDays(int64_t days)
{
    if (runOnce())
        storePaperDays(days);
    else
        storePaperDaysAtTheBound(days);
}

// A day as storeEarlierDays stores them.
std::vector<std::shared_ptr<PaperlistEntity>> earlierDay(const std::string& day)
{
    return runOnce() ? paperDay(day) : paperDayAtTheBound(day);
}

// The database closed and its file made as an earlier build left it: without the day indexes,
// giving no pages back, and with `rollbackJournal` in the rollback journal's mode (which only a
// connection alone with the file can set).
void leftByAnEarlierBuild(bool rollbackJournal)
{
    DataBaseOperations::shareInst().closeDB();
    auto db = SqlDatabase::open(DataBaseOperations::databasePath());
    if (!db)
        return;
    (void)db->executeUpdate("drop index PaperListInfoDay");
    (void)db->executeUpdate("drop index PaperAreaInfoDay");
    if (rollbackJournal)
        (void)db->executeUpdate("pragma journal_mode = delete");
    (void)db->executeUpdate("pragma auto_vacuum = none");
    (void)db->executeUpdate("vacuum");
}

// What the reader's other work waits while the database's worker does its upkeep: a write from
// the main thread (a vote) every `pause`, timed, and a job of the shared background queue (an
// article's copy stored, or read when the main thread only reads) posted after every eighth,
// timed from its posting to its end: a busy reader's pace, not a flood of writes of its own.
struct UpkeepWaits {
    double longestWriteMs = 0;
    double longestQueuedJobMs = 0;
    int64_t writes = 0;
    double upkeepMs = 0;

    void report(benchmark::State& state, const std::string& prefix) const
    {
        state.counters[prefix + "longest_main_write_ms"] = longestWriteMs;
        state.counters[prefix + "longest_queued_job_ms"] = longestQueuedJobMs;
        state.counters[prefix + "main_writes"] = static_cast<double>(writes);
        state.counters[prefix + "upkeep_ms"] = upkeepMs;
    }
};

// Runs `start` (which sets upkeep going) and then measures the waits above until the database's
// worker is idle. With `write` false the main thread only reads the day on screen.
UpkeepWaits waitsDuringUpkeep(const std::function<void()>& start, bool write, std::chrono::milliseconds pause)
{
    auto& database = DataBaseOperations::shareInst();
    base::BackgroundQueue shared;
    UpkeepWaits waits;
    const auto began = std::chrono::steady_clock::now();
    start();
    std::atomic<bool> idle { false };
    std::thread watcher([&] {
        testsupport::DataBaseOperationsTestApi(database).finishBackgroundWork();
        idle = true;
    });
    std::mutex longestMutex;
    int64_t n = 0;
    while (!idle) {
        const auto before = std::chrono::steady_clock::now();
        if (write)
            (void)database.addNewVoteHistoryInfo(std::to_string(n));
        else
            benchmark::DoNotOptimize(database.getPaperListInfoAction(paperDayName(0)));
        waits.longestWriteMs = std::max(waits.longestWriteMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
        ++waits.writes;
        if (n % 8 == 0) {
            shared.post([&, posted = std::chrono::steady_clock::now(), n] {
                if (write)
                    (void)database.storeDetailInfoAction_aid("article", std::to_string(n), std::string(20 * 1024, 'a'), std::nullopt);
                else
                    benchmark::DoNotOptimize(database.getDetailAction_aid("article", std::to_string(n)));
                const double waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - posted).count();
                std::lock_guard lock(longestMutex);
                waits.longestQueuedJobMs = std::max(waits.longestQueuedJobMs, waited);
            });
        }
        ++n;
        std::this_thread::sleep_for(pause);
    }
    watcher.join();
    shared.waitUntilIdle();
    waits.upkeepMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    return waits;
}

}

// The first store of a day on a home holding state.range(0) days at the day's bound (an earlier
// build kept them all): the drop of the days beyond the bound, and the giving back of their space,
// run on the database's worker in steps of half a frame. A write from the main thread and a job of
// the shared queue behind the store each wait for the store itself and one step at most, beside
// the control of the same store with nothing to drop (state.range(0) 1).
static void BM_WaitsDuringFirstDrop(benchmark::State& state)
{
    // Run once, the days are smaller but still past the bound: the drop runs.
    const int64_t days = runOnce() && state.range(0) > 1 ? int64_t(PaperlistEntity::kMaxStoredDays) + 2 : state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchHome home;
        storeEarlierDays(days);
        DataBaseOperations::shareInst().closeDB();
        DataBaseOperations::shareInst().init();
        PaperIssueReader::Result result;
        result.success = true;
        result.day = paperDayName(days);
        result.pages = earlierDay(result.day);
        state.ResumeTiming();

        double storeMs = 0;
        const UpkeepWaits waits = waitsDuringUpkeep([&] {
            const auto before = std::chrono::steady_clock::now();
            (void)PaperIssueReader::store(result, paperDayName(days - 1));
            storeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        }, true, std::chrono::milliseconds(16));
        waits.report(state, "");
        state.counters["store_ms"] = storeMs;
        long long stored = 0;
        (void)DataBaseOperations::shareInst().inDatabase([&](SqlDatabase& db) {
            (void)db.executeQuery("select count(distinct showtime) as days from PaperListInfo", {},
                [&](const SqlRow& row) { stored = row.intForColumn("days"); });
        });
        state.counters["days_stored"] = static_cast<double>(stored);
        if (stored > static_cast<long long>(PaperlistEntity::kMaxStoredDays))
            state.SkipWithError("the days beyond the bound stayed");
    }
}
BENCHMARK(BM_WaitsDuringFirstDrop)->Arg(1)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first start on a home of an earlier build whose state.range(0) stored days at the bound
// lack the day indexes and were written without giving pages back: opening the database (open_ms)
// and reading the day on screen (first_read_ms) do not wait for the file's one rewrite, which is
// made aside on the database's worker from a snapshot. While the main thread writes every 16 ms
// (written_*), each write waits for no rewrite, and the rewrite, brought up to date with what was
// written meanwhile, lands (rewritten_while_written 1); a later rewrite asked while it only reads
// (read_*) finds nothing to do (rewritten 1).
static void BM_WaitsDuringOneTimeRewrite(benchmark::State& state)
{
    const int64_t days = runOnce() ? std::min<int64_t>(state.range(0), 3) : state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchHome home;
        storePaperDaysAtTheBound(days);
        leftByAnEarlierBuild(false);
        auto& database = DataBaseOperations::shareInst();
        auto rewritten = [&] {
            long long mode = -1;
            (void)database.inDatabase([&](SqlDatabase& db) {
                (void)db.executeQuery("pragma auto_vacuum", {}, [&](const SqlRow& row) { mode = row.intForColumn("auto_vacuum"); });
            });
            return mode == 2 ? 1.0 : 0.0;
        };
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        auto elapsed = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
        UpkeepWaits written = waitsDuringUpkeep([&] {
            database.init();
            state.counters["open_ms"] = elapsed();
            auto pages = PaperIssueReader::readStored(paperDayName(days - 1));
            benchmark::DoNotOptimize(pages);
            state.counters["first_read_ms"] = elapsed();
        }, true, std::chrono::milliseconds(16));
        written.report(state, "written_");
        state.counters["rewritten_while_written"] = rewritten();

        UpkeepWaits read = waitsDuringUpkeep([&] { database.compactLater(); }, false, std::chrono::milliseconds(1));
        read.report(state, "read_");
        state.counters["rewritten"] = rewritten();
    }
}
BENCHMARK(BM_WaitsDuringOneTimeRewrite)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

// What a reader's main thread meets, probed every 200 ms, while the upkeep of a store left by an
// earlier build runs: the longest database write, database read and settings write, and the
// longest the log file grew (watched every 10 ms).
struct EarlierStoreProbe {
    double longestWriteMs = 0;
    double longestReadMs = 0;
    double longestSettingsMs = 0;
    double largestLogMb = 0;
    int64_t probes = 0;
};

// Probes until the database's worker is idle, at least `atLeast` long.
EarlierStoreProbe probeUntilIdle(std::chrono::milliseconds atLeast)
{
    auto& database = DataBaseOperations::shareInst();
    const std::filesystem::path log = DataBaseOperations::databasePath().string() + "-wal";
    EarlierStoreProbe probe;
    std::atomic<bool> idle { false };
    std::atomic<double> largestLog { 0 };
    std::thread watcher([&] {
        while (!idle) {
            std::error_code error;
            const auto bytes = std::filesystem::file_size(log, error);
            if (!error)
                largestLog = std::max(largestLog.load(), static_cast<double>(bytes) / (1024 * 1024));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const auto began = std::chrono::steady_clock::now();
    const auto timed = [](const std::function<void()>& work) {
        const auto before = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    };
    for (int64_t n = 0;; ++n) {
        probe.longestWriteMs = std::max(probe.longestWriteMs, timed([&] { (void)database.addNewVoteHistoryInfo(std::to_string(n)); }));
        probe.longestReadMs = std::max(probe.longestReadMs, timed([&] { benchmark::DoNotOptimize(database.isInfoHasBeenVote(std::to_string(n))); }));
        probe.longestSettingsMs = std::max(probe.longestSettingsMs, timed([&] {
            base::UserDefaults::standard().set("probe", n);
            (void)base::UserDefaults::standard().synchronize();
        }));
        ++probe.probes;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (std::chrono::steady_clock::now() - began < atLeast)
            continue;
        std::atomic<bool> settled { false };
        std::thread wait([&] {
            testsupport::DataBaseOperationsTestApi(database).finishBackgroundWork();
            settled = true;
        });
        // The worker is idle when it answers within a probe's pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const bool done = settled;
        wait.join();
        if (done)
            break;
    }
    idle = true;
    watcher.join();
    probe.largestLogMb = largestLog;
    return probe;
}

}

// The first start and first store of a day on a home an earlier build left: state.range(0) days at
// the day's bound, the file in the rollback journal's mode, without giving pages back and without
// the day indexes. The main thread writes, reads and writes a setting every 200 ms through the
// drop, the page return and the one-time rewrite: the longest of each (longest_*_ms), the largest
// log (largest_log_mb), and whether the rewrite landed (rewritten).
static void BM_FirstStoreOnAnEarlierBuildsStore(benchmark::State& state)
{
    const int64_t days = runOnce() ? int64_t(PaperlistEntity::kMaxStoredDays) + 2 : state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchHome home;
        storeEarlierDays(days);
        leftByAnEarlierBuild(true);
        if (const char* folder = std::getenv("FERROVAL_BENCH_LEAVE_STORE")) {
            // The store made is left in that folder for a run of the program on it (as a home's
            // Documents, e.g. by bench/small-disk.sh), and nothing is measured.
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            const auto left = std::filesystem::path(folder) / DataBaseOperations::databasePath().filename();
            std::filesystem::copy_file(DataBaseOperations::databasePath(), left, std::filesystem::copy_options::overwrite_existing, error);
            state.ResumeTiming();
            if (error)
                state.SkipWithError(("cannot leave the store in " + left.string() + ": " + error.message()).c_str());
            else
                state.counters["left_mb"] = static_cast<double>(std::filesystem::file_size(left, error)) / (1024 * 1024);
            continue;
        }
        auto& database = DataBaseOperations::shareInst();
        PaperIssueReader::Result result;
        result.success = true;
        result.day = paperDayName(days);
        result.pages = earlierDay(result.day);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        database.init();
        (void)PaperIssueReader::store(result, paperDayName(days - 1));
        const EarlierStoreProbe probe = probeUntilIdle(std::chrono::seconds(runOnce() ? 0 : 5));
        state.counters["upkeep_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.counters["longest_main_write_ms"] = probe.longestWriteMs;
        state.counters["longest_main_read_ms"] = probe.longestReadMs;
        state.counters["longest_settings_write_ms"] = probe.longestSettingsMs;
        state.counters["largest_log_mb"] = probe.largestLogMb;
        state.counters["probes"] = static_cast<double>(probe.probes);
        long long mode = -1;
        (void)database.inDatabase([&](SqlDatabase& db) {
            (void)db.executeQuery("pragma auto_vacuum", {}, [&](const SqlRow& row) { mode = row.intForColumn("auto_vacuum"); });
        });
        state.counters["rewritten"] = mode == 2 ? 1 : 0;
    }
}
BENCHMARK(BM_FirstStoreOnAnEarlierBuildsStore)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

// A home holding `days` printed-paper days at the bound and `pictures` downloaded pictures of
// 20 KB in the image cache.
void fillCaches(int64_t days, int pictures)
{
    storePaperDaysAtTheBound(days);
    const auto folder = base::Paths::caches() / "ImageCache";
    for (int i = 0; i < pictures; ++i)
        (void)base::AtomicFile::write(folder / std::to_string(i), std::string(20 * 1024, 'p'));
}

}

// "清除缓存" tapped with state.range(0) printed-paper days at the bound stored and 2,000 pictures
// cached: the main thread's time of the tap (tap_ms), beside an almost empty home (0 days, 20
// pictures); the rows are deleted afterwards on the database's worker, while a main-thread write
// and a queued job wait one step at most.
static void BM_ClearCachesAtTheBound(benchmark::State& state)
{
    const int64_t days = runOnce() ? std::min<int64_t>(state.range(0), 2) : state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchHome home;
        fillCaches(days, days > 0 ? 2000 : 20);
        state.ResumeTiming();

        double tapMs = 0;
        const UpkeepWaits waits = waitsDuringUpkeep([&] {
            const auto before = std::chrono::steady_clock::now();
            ShellSettings::clearCaches();
            tapMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        }, true, std::chrono::milliseconds(16));
        state.counters["tap_ms"] = tapMs;
        waits.report(state, "");
        state.counters["days_left"] = static_cast<double>(DataBaseOperations::shareInst().latestPaperDay().empty() ? 0 : 1);
    }
}
BENCHMARK(BM_ClearCachesAtTheBound)->Arg(0)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

// The launch's step that a start after a crash adds to a plain start: the caches cleared before
// anything reads them, on a home of 30 printed-paper days at the bound and 2,000 cached
// pictures. With state.range(0) 1 the last run crashed (its marker is there); 0 is the plain
// start's control.
static void BM_StartAfterACrash(benchmark::State& state)
{
    const int64_t days = runOnce() ? 2 : 30;
    for (auto _ : state) {
        state.PauseTiming();
        BenchHome home;
        fillCaches(days, 2000);
        DataBaseOperations::shareInst().closeDB();
        if (state.range(0) == 1)
            (void)base::AtomicFile::write(VeyCrashCatch::crashMarkerPath(), "crash");
        state.ResumeTiming();

        const auto before = std::chrono::steady_clock::now();
        DataBaseOperations::shareInst().init();
        const bool cleared = VeyCrashCatch::clearCachesAfterCrash();
        state.counters["launch_step_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        state.counters["cleared"] = cleared ? 1 : 0;
        state.PauseTiming();
        testsupport::DataBaseOperationsTestApi(DataBaseOperations::shareInst()).finishBackgroundWork();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartAfterACrash)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
