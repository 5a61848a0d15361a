// The desktop window's figures, on the app as it runs in it: a virtual X server (Xvfb) started
// here, the window at scale 2, the app launched by the program's start walk against the demo
// server (in-process), and real input sent through the X server (XTest). Measured: the time from
// a click's release on the home list's first row to the first frame shown with the article
// pushed, and from one step of a drag-back's finger to the frame that shows it (goal: under
// 16.7 ms each), and the CPU the process spends while the window rests (goal: none).
#include "app/Walk.h"
#include "demo-server/DemoServer.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/PangoTextMeasurer.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/window/ScreenWindow.h"
#include "News/Detail/ArticleFont.h"
#include "News/Lists/HomeTableViewController.h"
#include "app/Figures.h"

#include "support/XDisplay.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr double kScale = 2;

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double realSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Xvfb, the demo server and the app in its window at its home.
class WindowedApp {
public:
    WindowedApp()
        : m_folder(std::filesystem::temp_directory_path() / ("ferroval-window-bench-" + std::to_string(getpid())))
    {
        std::string error;
        const std::string& display = virtualDisplay();
        input = std::make_unique<testsupport::XInput>(display);
        if (!m_server.start())
            throw std::runtime_error("the demo server: " + m_server.errorText());
        m_process.emplace(base::ProcessContext::Options { .home = m_folder, .clock = nullptr, .server = m_server.baseUrl() });
        ui::TextMeasurer::setCurrent(std::make_shared<ui::PangoTextMeasurer>());
        screen = ui::ScreenWindow::open({ .scale = kScale }, &error);
        if (!screen)
            throw std::runtime_error("no window: " + error);
        screen->attach();
        if (!loop().runUntil([&] { return input->find("Ferroval") != 0; }, 10))
            throw std::runtime_error("the window is not on the X server");
        input->locate(input->find("Ferroval"), kScale);
        m_walk = std::make_unique<Walk>(Walk::Options {});
        if (!m_walk->run("start"))
            throw std::runtime_error("the start walk failed");
        navigation = m_walk->app()->homeNavigationController();
        list = figures::homeSelectedList(m_walk->app().get());
        if (!navigation || !list)
            throw std::runtime_error("the app shows no home list");
        settle(1.0);
    }
    ~WindowedApp()
    {
        navigation.reset();
        list.reset();
        if (m_walk)
            (void)m_walk->end();
        m_walk.reset();
        screen->detach();
        screen.reset();
        input.reset();
        ui::TextMeasurer::setCurrent(nullptr);
        m_process.reset();
        std::filesystem::remove_all(m_folder);
    }

    base::RunLoop& loop() { return m_process->loop(); }
    void settle(double seconds) { loop().runUntil([] { return false; }, seconds); }
    // Runs the loop until a new frame is shown that `done` accepts; the real time it took.
    double untilFrame(uint64_t after, const std::function<bool()>& done, double start)
    {
        loop().runUntil([&] { return screen->framesShown() > after && done(); }, 5);
        return realSeconds() - start;
    }
    ui::Point firstRow() const
    {
        auto& table = *list->tableView;
        const int section = table.numberOfRowsInSection(0) > 0 ? 0 : 1;
        return table.convertRectTo(table.rectForRowAtIndexPath({ section, 0 }), nullptr).center();
    }
    bool onHome() const { return navigation->viewControllers().size() == 1; }
    // The first article of a new home shows a gesture guide over the window; a click takes it away.
    void clickAwayGuide()
    {
        auto window = m_walk->app()->window();
        auto guide = window->viewWithTag(ArticleFont::kGuideTag);
        if (!guide)
            return;
        input->moveTo(window->bounds().center());
        input->button(1, true);
        input->button(1, false);
        loop().runUntil([&] { return !guide->superview(); }, 5);
    }

    std::shared_ptr<ui::ScreenWindow> screen;
    std::unique_ptr<testsupport::XInput> input; // on the virtual display, once it runs
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<HomeTableViewController> list;

private:
    // One virtual display for the process: SDL, once set up, stays on the display it met first.
    static const std::string& virtualDisplay()
    {
        static testsupport::VirtualDisplay display;
        static const std::string name = [] {
            std::string error;
            if (!display.start(error))
                throw std::runtime_error(error);
            ::setenv("DISPLAY", display.name().c_str(), 1);
            return display.name();
        }();
        return name;
    }

    demo::DemoServer m_server { demo::DemoServer::Options {} };
    std::filesystem::path m_folder;
    std::optional<base::ProcessContext> m_process;
    std::unique_ptr<Walk> m_walk;
};

}

// A click on the home list's first row: from the button's release to the first frame shown with
// the article pushed (the first frame of its slide); then back, outside the time. The time is the
// wall time until the loop sees that frame; "work_ms" is the main thread's own work in it, and
// "first_work_ms" that of the first click, whose screens are made for the first time.
static void BM_ClickRowToFrame(benchmark::State& state)
{
    WindowedApp app;
    double work = 0;
    double firstWork = -1;
    for (auto _ : state) {
        app.input->moveTo(app.firstRow());
        app.input->button(1, true);
        app.settle(0.1);
        const uint64_t frames = app.screen->framesShown();
        const double cpu = figures::threadSeconds();
        const double start = realSeconds();
        app.input->button(1, false);
        const double seconds = app.untilFrame(frames, [&] { return !app.onHome(); }, start);
        const double ownWork = figures::threadSeconds() - cpu;
        if (app.onHome()) {
            state.SkipWithError("the click opened no article");
            break;
        }
        work += ownWork;
        if (firstWork < 0)
            firstWork = ownWork;
        state.SetIterationTime(seconds);
        app.navigation->popToRootViewControllerAnimated(false);
        app.settle(0.5);
    }
    state.counters["work_ms"] = benchmark::Counter(work * 1000, benchmark::Counter::kAvgIterations);
    state.counters["first_work_ms"] = firstWork * 1000;
}
BENCHMARK(BM_ClickRowToFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// One step of a drag-back's finger (10 points) on an open article: from the motion to the frame
// that shows the screen moved, and the main thread's own work in it ("work_ms"). Each round opens
// the article, starts the drag and lifts the finger at its end, outside the time.
static void BM_DragBackStepToFrame(benchmark::State& state)
{
    WindowedApp app;
    double work = 0;
    constexpr double y = 300;
    double x = 0;
    bool dragging = false;
    for (auto _ : state) {
        if (!dragging) {
            state.PauseTiming();
            app.navigation->popToRootViewControllerAnimated(false);
            app.settle(0.3);
            app.input->moveTo(app.firstRow());
            app.input->button(1, true);
            app.input->button(1, false);
            app.loop().runUntil([&] { return !app.onHome(); }, 5);
            app.settle(0.6);
            app.clickAwayGuide();
            x = 3;
            app.input->moveTo({ x, y });
            app.input->button(1, true);
            app.settle(1.0 / 60);
            x += 15;
            app.input->moveTo({ x, y });
            app.settle(0.1);
            dragging = true;
            state.ResumeTiming();
        }
        const uint64_t frames = app.screen->framesShown();
        const double cpu = figures::threadSeconds();
        const double start = realSeconds();
        x += 10;
        app.input->moveTo({ x, y });
        state.SetIterationTime(app.untilFrame(frames, [] { return true; }, start));
        work += figures::threadSeconds() - cpu;
        if (x > 200) {
            app.input->button(1, false);
            app.settle(0.6);
            dragging = false;
        }
    }
    if (dragging)
        app.input->button(1, false);
    state.counters["work_ms"] = benchmark::Counter(work * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragBackStepToFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The window at rest on the home for two seconds: the process's CPU time in that time, and the
// frames drawn ("frames", goal 0).
static void BM_IdleCpu(benchmark::State& state)
{
    WindowedApp app;
    uint64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = app.screen->framesDrawn();
        const double cpu = processCpuSeconds();
        app.settle(2.0);
        state.SetIterationTime(processCpuSeconds() - cpu);
        frames += app.screen->framesDrawn() - before;
    }
    state.counters["frames"] = double(frames);
}
BENCHMARK(BM_IdleCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
