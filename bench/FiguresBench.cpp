// The work of one interaction, timed as the program times it at the end of a walk (app/Figures.cpp),
// on the app as it runs: launched by the program's start walk against the demo server (in-process),
// a second time on a home that ran once, so that the guide is already seen and the window, the
// drawer, the tab container (whose views are 1,024 pt tall) and the home screen's list are the
// app's own, with its pictures loaded as in the app and its text laid out by Pango. The demo
// server's first article is stored as the server sends it. Measured: opening the stored article
// and laying it out (without waiting for the server; goal at most 1 ms), a drag-back started from
// it, which draws the picture of the screen beneath, and one scroll step of the home list (its
// worst step; goal at most 8 ms).
#include "app/Figures.h"

#include "Model/DB/DataBaseOperations.h"
#include "News/Lists/HomeTableViewController.h"
#include "app/Walk.h"
#include "demo-server/DemoApi.h"
#include "demo-server/DemoServer.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/PangoTextMeasurer.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/TableView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kArticle = "1001";

// The demo API's reply to a news.php request, as the server at `server` sends it.
std::string demoReply(const std::string& server, const std::string& operation, demo::DemoRequest::Fields fields)
{
    static const demo::DemoContent content = [] {
        demo::DemoContent loaded;
        std::string error;
        if (!loaded.load(demo::DemoServer::defaultContentFolder(), error))
            throw std::runtime_error("the demo content: " + error);
        return loaded;
    }();
    demo::DemoStore store;
    demo::DemoApi api(content, store, [] { return int64_t(std::time(nullptr)); });
    return api.handle({ .script = "news.php", .m = operation, .act = {}, .fields = std::move(fields), .fileField = {},
                          .fileContent = {}, .baseUrl = server })
        .body;
}

// The demo server, and the app started twice on one temporary home by the start walk: the first
// start passes the guide and stores the channels and the first list's page; the app measured is
// the second, which a reader meets on every later start.
class RunningApp {
public:
    RunningApp()
        : m_folder(std::filesystem::temp_directory_path() / ("ferroval-figures-bench-" + std::to_string(getpid())))
    {
        if (!m_server.start())
            throw std::runtime_error("the demo server: " + m_server.errorText());
        startProcess();
        {
            Walk first({});
            const bool started = first.run("start");
            (void)first.end();
            if (!started)
                throw std::runtime_error("the first start walk failed");
        }
        endProcess();
        startProcess();
        m_walk = std::make_unique<Walk>(Walk::Options {});
        if (!m_walk->run("start"))
            throw std::runtime_error("the second start walk failed");
        (void)DataBaseOperations::shareInst().storeDetailInfoAction_aid(
            "news", kArticle, demoReply(m_server.baseUrl(), "detail", { { "id", kArticle } }), std::nullopt);
        navigation = m_walk->app()->homeNavigationController();
        list = figures::homeSelectedList(m_walk->app().get());
        if (!navigation || !list)
            throw std::runtime_error("the app shows no home list");
    }
    ~RunningApp()
    {
        navigation.reset();
        list.reset();
        if (m_walk)
            (void)m_walk->end();
        m_walk.reset();
        endProcess(); // closes the database and the transport before the folder and the server go
        std::filesystem::remove_all(m_folder);
    }

    base::RunLoop& loop() { return m_process->loop(); }

    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<HomeTableViewController> list;

private:
    void startProcess()
    {
        m_process.emplace(base::ProcessContext::Options { .home = m_folder, .clock = nullptr, .server = m_server.baseUrl() });
        ui::TextMeasurer::setCurrent(std::make_shared<ui::PangoTextMeasurer>());
    }
    void endProcess()
    {
        ui::TextMeasurer::setCurrent(nullptr);
        m_process.reset();
    }

    demo::DemoServer m_server { demo::DemoServer::Options {} };
    std::filesystem::path m_folder;
    std::optional<base::ProcessContext> m_process;
    std::unique_ptr<Walk> m_walk;
};

}

// A new article screen pushed, the stored copy read, parsed and laid out, the window laid out;
// then popped again (outside the time).
static void BM_OpenStoredArticle(benchmark::State& state)
{
    RunningApp app;
    for (auto _ : state) {
        auto opening = figures::openStoredArticle(*app.navigation, { "news", kArticle });
        if (!opening) {
            state.SkipWithError("the stored article did not show");
            break;
        }
        state.SetIterationTime(opening->milliseconds / 1000);
        app.loop().runUntilIdle();
    }
}
BENCHMARK(BM_OpenStoredArticle)->UseManualTime()->Unit(benchmark::kMillisecond);

// A drag-back started from the article opened above: the picture of the screen beneath (the
// list) drawn then, as the program's figure gives it (a push draws none).
static void BM_DragBackStart(benchmark::State& state)
{
    RunningApp app;
    for (auto _ : state) {
        auto opening = figures::openStoredArticle(*app.navigation, { "news", kArticle });
        if (!opening || !opening->dragStartMilliseconds) {
            state.SkipWithError("the stored article did not show over the drag-back stack");
            break;
        }
        state.SetIterationTime(*opening->dragStartMilliseconds / 1000);
        app.loop().runUntilIdle();
    }
}
BENCHMARK(BM_DragBackStart)->UseManualTime()->Unit(benchmark::kMillisecond);

// The home list scrolled down in 4-pt steps (at most 8,000 pt) and back, each step run through the
// main loop; the "step" counter is the time of one step, "worst ms" the slowest step of all.
static void BM_HomeListScrollStep(benchmark::State& state)
{
    RunningApp app;
    auto& table = *app.list->tableView;
    const double end = std::min(8000.0, table.contentSize().height - table.bounds().height());
    if (app.list->listArray.empty() || end < 4) {
        state.SkipWithError("the home list did not show");
        return;
    }
    double worst = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        for (double step : figures::scrollPass(table, app.loop(), end, 4)) {
            worst = std::max(worst, step);
            ++steps;
        }
    }
    state.counters["step"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["worst ms"] = worst * 1000;
    state.counters["rows"] = double(app.list->listArray.size());
}
BENCHMARK(BM_HomeListScrollStep)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
