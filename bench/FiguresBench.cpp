// The work of one interaction, timed as the program times it at the end of a walk (app/Figures.cpp),
// on the app as it runs (RunningApp.h: the start walk twice against the demo server in-process).
// The demo server's first article and its latest printed paper are stored as the server sends them.
// Measured: opening the stored article and laying it out (without waiting for the server; goal at
// most 1 ms), a drag-back started from it, which draws the picture of the screen beneath (also
// after a memory warning), one scroll step of the home list (its worst step; goal at most 8 ms),
// opening the printed paper on its stored day (the main thread's own work without the wait for
// the reading; goal at most 1 ms), opening the demo topic, whose page keeps no stored copy (the main thread's own work
// without the wait for the server; goal at most 1 ms), and one scroll step of the printed paper's
// page view (goal: mean at most 1 ms, worst at most 8 ms).
#include "app/Figures.h"

#include "Model/Entity/NewsUnit.h"
#include "News/Lists/HomeTableViewController.h"
#include "Paper/PaperHomeViewController.h"
#include "Paper/PaperIssueReader.h"
#include "RunningApp.h"
#include "ScrollSteps.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* kArticle = RunningApp::kArticle;
// The demo topic with every kind of block.
constexpr const char* kTopic = "3001";

// The running app (RunningApp.h) with the demo server's latest printed paper stored as the paper
// screen stores a reply, under its day, and the home's list.
class FiguresApp : public RunningApp {
public:
    FiguresApp()
        : RunningApp("figures")
    {
        const auto fields = PaperIssueReader::requestFields(ui::Screen::main().bounds().height(), "");
        const auto issue = PaperIssueReader::read(
            demoReply(server().baseUrl(), "paper.php", "index", demo::DemoRequest::Fields(fields.begin(), fields.end())), "");
        if (issue.day.empty() || issue.pages.empty() || !PaperIssueReader::store(issue))
            throw std::runtime_error("the printed paper was not stored");
        paperDay = issue.day;
        list = figures::homeSelectedList(&app());
        if (!list)
            throw std::runtime_error("the app shows no home list");
    }

    std::shared_ptr<HomeTableViewController> list;
    std::string paperDay;
};

}

// A new article screen pushed, the stored copy read, parsed and laid out, the window laid out;
// then popped again (outside the time).
static void BM_OpenStoredArticle(benchmark::State& state)
{
    FiguresApp app;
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

// Drag-backs started from the article opened above: the picture of the screen beneath (the list)
// drawn then, as the program's figure gives it (a push draws none); after a memory warning each
// round when `warned`.
static void dragBackStarts(benchmark::State& state, bool warned)
{
    FiguresApp app;
    for (auto _ : state) {
        if (warned) {
            state.PauseTiming();
            ui::Application::shared().didReceiveMemoryWarning();
            app.loop().runUntilIdle();
            state.ResumeTiming();
        }
        auto opening = figures::openStoredArticle(*app.navigation, { "news", kArticle });
        if (!opening || !opening->dragStartMilliseconds) {
            state.SkipWithError("the stored article did not show over the drag-back stack");
            break;
        }
        state.SetIterationTime(*opening->dragStartMilliseconds / 1000);
        app.loop().runUntilIdle();
    }
}

static void BM_DragBackStart(benchmark::State& state) { dragBackStarts(state, false); }
BENCHMARK(BM_DragBackStart)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same after a memory warning each round: the screen beneath comes back from what the warning
// let go (its pictures given back, the text measurements dropped) when the drag-back draws it.
static void BM_DragBackStartAfterMemoryWarning(benchmark::State& state) { dragBackStarts(state, true); }
BENCHMARK(BM_DragBackStartAfterMemoryWarning)->UseManualTime()->Unit(benchmark::kMillisecond);

// A memory warning at the app's state after an article was read (opened and closed again before
// each round, outside the time, so that the warning finds fonts, glyphs and pictures to let go of):
// the main thread's processor time of the warning's turn and of the turns it leaves behind
// (figures::memoryWarningCost), with each part, a turn that does nothing, and apart the window's
// next frame and a frame just before the warning beside it. Over the home list, or over the printed paper's page
// view scrolled to its middle when `overPaper`.
static void memoryWarnings(benchmark::State& state, bool overPaper)
{
    FiguresApp app;
    std::shared_ptr<PaperHomeViewController> paper;
    if (overPaper) {
        paper = figures::settledPaper(*app.navigation, app.paperDay, app.loop());
        if (!paper) {
            state.SkipWithError("the printed paper did not show");
            return;
        }
        auto& pages = paper->pageScrollView();
        pages.setContentOffset({ 0, figures::scrollEnd(pages) / 2 });
        app.loop().runUntilIdle();
    }
    figures::WarningCost sum;
    double worstTurn = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!figures::openStoredArticle(*app.navigation, { "news", kArticle })) {
            state.SkipWithError("the stored article did not show");
            break;
        }
        state.ResumeTiming();
        const auto cost = figures::memoryWarningCost(app.loop());
        state.SetIterationTime(cost.milliseconds() / 1000);
        sum.turn += cost.turn;
        sum.after += cost.after;
        sum.frame += cost.frame;
        sum.realFrame += cost.realFrame;
        sum.atRest += cost.atRest;
        sum.frameAfterRest += cost.frameAfterRest;
        sum.idleTurn += cost.idleTurn;
        sum.plainFrame += cost.plainFrame;
        worstTurn = std::max(worstTurn, cost.turn);
        ++rounds;
    }
    if (rounds == 0)
        return;
    const double n = double(rounds);
    state.counters["turn ms"] = sum.turn / n;
    state.counters["worst turn ms"] = worstTurn;
    state.counters["after ms"] = sum.after / n;
    state.counters["frame ms"] = sum.frame / n;
    state.counters["real frame ms"] = sum.realFrame / n;
    state.counters["at rest ms"] = sum.atRest / n;
    state.counters["frame after rest ms"] = sum.frameAfterRest / n;
    state.counters["plain frame ms"] = sum.plainFrame / n;
    state.counters["idle turn ms"] = sum.idleTurn / n;
}

static void BM_MemoryWarning(benchmark::State& state) { memoryWarnings(state, false); }
// Ten warnings a run (one when bench/run-once.sh only shows that it runs): each waits for the app's rest.
const int64_t kWarnings = std::getenv("FERROVAL_BENCH_ONCE") ? 1 : 10;
BENCHMARK(BM_MemoryWarning)->UseManualTime()->Iterations(kWarnings)->Unit(benchmark::kMillisecond);

static void BM_MemoryWarningOverThePaper(benchmark::State& state) { memoryWarnings(state, true); }
BENCHMARK(BM_MemoryWarningOverThePaper)->UseManualTime()->Iterations(kWarnings)->Unit(benchmark::kMillisecond);

// The home list scrolled down in 4-pt steps as far as the figure does (at most 8,000 pt) and
// back, each step run through the main loop (ScrollSteps.h).
static void BM_HomeListScrollStep(benchmark::State& state)
{
    FiguresApp app;
    auto& table = *app.list->tableView;
    if (app.list->listArray.empty() || figures::scrollEnd(table) < 4) {
        state.SkipWithError("the home list did not show");
        return;
    }
    scrollSteps(state, table, app.loop(), figures::scrollEnd(table), 4);
    state.counters["rows"] = double(app.list->listArray.size());
}
BENCHMARK(BM_HomeListScrollStep)->Unit(benchmark::kMillisecond);

// A new paper screen pushed and turned to the stored day, its pages and areas read on the
// background queue and drawn, the window laid out, without waiting for the server: the main
// thread's processor time, in which the wait for the reading does not count; then popped again
// (outside the time).
static void BM_OpenStoredPaper(benchmark::State& state)
{
    FiguresApp app;
    for (auto _ : state) {
        auto milliseconds = figures::openStoredPaper(*app.navigation, app.paperDay);
        if (!milliseconds) {
            state.SkipWithError("the stored paper did not show");
            break;
        }
        state.SetIterationTime(*milliseconds / 1000);
        app.loop().runUntilIdle();
    }
}
BENCHMARK(BM_OpenStoredPaper)->UseManualTime()->Unit(benchmark::kMillisecond);

// The demo topic's page pushed and its reply from the demo server laid out: the main thread's
// processor time, in which the wait for the reply does not count; "real ms" is the real time of
// an opening.
static void BM_OpenTopic(benchmark::State& state)
{
    FiguresApp app;
    auto item = std::make_shared<NewsUnit>();
    item->func = "zt";
    item->funcstr = kTopic;
    double real = 0;
    int64_t openings = 0;
    for (auto _ : state) {
        std::string failure;
        auto opening = figures::openTopic(*app.navigation, item, app.loop(), &failure);
        if (!opening) {
            state.SkipWithError(("the topic did not show: " + failure).c_str());
            break;
        }
        state.SetIterationTime(opening->milliseconds / 1000);
        real += opening->seconds;
        ++openings;
        app.loop().runUntilIdle();
    }
    if (openings > 0)
        state.counters["real ms"] = real / double(openings) * 1000;
}
BENCHMARK(BM_OpenTopic)->UseManualTime()->Unit(benchmark::kMillisecond);

// The printed paper's page view, on the stored day once the server answered, scrolled the same way.
static void BM_PaperPageViewScrollStep(benchmark::State& state)
{
    FiguresApp app;
    auto paper = figures::settledPaper(*app.navigation, app.paperDay, app.loop());
    if (!paper || figures::scrollEnd(paper->pageScrollView()) < 4) {
        state.SkipWithError("the printed paper did not show pages to scroll");
        return;
    }
    scrollSteps(state, paper->pageScrollView(), app.loop(), figures::scrollEnd(paper->pageScrollView()), 4);
    state.counters["pages"] = double(paper->paperArray().size());
}
BENCHMARK(BM_PaperPageViewScrollStep)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
