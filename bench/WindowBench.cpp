// The desktop window's figures, on the app as it runs in it: a virtual X server (Xvfb) started
// here, the window at scale 2, the app launched by the program's start walk against the demo
// server (in-process), and real input sent through the X server (XTest). Measured: the time from
// a click's release on the home list's first row to the first frame shown with the article
// pushed, and from one step of a drag-back's finger to the frame that shows it (goal: under
// 16.7 ms each), and the CPU the process spends while the window rests (goal: none) and while
// it rests with a field focused (goal: the caret's blink alone); the frames a second while
// something moves (an animation, a reader's drag and wheel, the printed paper's walk; goal: no
// more than the display's refresh, 60 under Xvfb); and the
// program itself (`ferroval --window`, a child process) resting in its window beside a bare SDL
// window, each one's processor time over 10 s (goal: close to the bare window's).
#include "app/Walk.h"
#include "demo-server/DemoServer.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/PangoTextMeasurer.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWarnings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/window/ScreenWindow.h"
#include "News/Detail/ArticleFont.h"
#include "News/Lists/HomeTableViewController.h"
#include "app/Figures.h"

#include "support/XDisplay.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// One virtual display for the process, set as DISPLAY: every window the benchmarks open goes on it.
const std::string& virtualDisplay()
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

// A child process with its standard output in a pipe (its standard error dropped), ended on
// destruction if it still runs.
class Child {
public:
    explicit Child(const std::vector<std::string>& arguments)
    {
        int ends[2];
        if (pipe(ends) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const int error = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        m_output = ends[0];
        if (error != 0) {
            close(m_output);
            throw std::runtime_error("cannot start " + arguments.front());
        }
    }
    ~Child()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            (void)wait();
        }
        close(m_output);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return m_pid; }
    // Reads the output until it holds `text`; false when it ends or `seconds` pass first.
    bool waitForOutput(const std::string& text, double seconds)
    {
        const double giveUp = realSeconds() + seconds;
        char buffer[4096];
        while (m_out.find(text) == std::string::npos) {
            pollfd readable { m_output, POLLIN, 0 };
            const double left = giveUp - realSeconds();
            if (left <= 0 || poll(&readable, 1, int(left * 1000) + 1) <= 0)
                return false;
            const ssize_t n = read(m_output, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            m_out.append(buffer, size_t(n));
        }
        return true;
    }
    // Waits for the end; its exit code, or -1 when it did not exit by itself.
    int wait()
    {
        char buffer[4096];
        while (read(m_output, buffer, sizeof buffer) > 0) {
        }
        int status = 0;
        (void)waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid { -1 };
    int m_output { -1 };
    std::string m_out;
};

// What a process's threads have cost so far: the processor time they ran (user and system), and
// the times they were put to sleep or off the processor, each wake-up counting at least once.
struct ProcessUsage {
    double seconds { 0 };
    uint64_t switches { 0 };

    static ProcessUsage of(pid_t pid)
    {
        ProcessUsage usage;
        const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
            // Nanoseconds on the processor, first of the scheduler's figures.
            std::ifstream schedstat(task.path() / "schedstat");
            uint64_t nanoseconds = 0;
            if (schedstat >> nanoseconds)
                usage.seconds += double(nanoseconds) / 1e9;
            std::ifstream status(task.path() / "status");
            std::string line;
            while (std::getline(status, line)) {
                if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:"))
                    usage.switches += std::stoull(line.substr(line.find(':') + 1));
            }
        }
        return usage;
    }
    ProcessUsage operator-(const ProcessUsage& earlier) const { return { seconds - earlier.seconds, switches - earlier.switches }; }
};

// Xvfb, the demo server and the app in its window at its home.
class WindowedApp {
public:
    // The start walk, or `walkName` with `options`, run after `beforeWalk`.
    explicit WindowedApp(const char* walkName = "start", const std::function<void(WindowedApp&)>& beforeWalk = {}, Walk::Options options = {})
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
        m_walk = std::make_unique<Walk>(std::move(options));
        if (beforeWalk)
            beforeWalk(*this);
        if (!m_walk->run(walkName))
            throw std::runtime_error(std::string("the walk failed: ") + walkName);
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

// One step of a drag-back's finger (10 points) on an open article, a refresh after the last: from
// the motion to the frame that shows the screen moved, and the main thread's own work in it
// ("work_ms"). Each round opens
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
        // A finger moving at the display's refresh: the step comes a refresh after the last
        // frame, which the window keeps to, not at once after it.
        app.settle(app.screen->frameInterval());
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

// Each iteration leaves the window at rest for two seconds and times the process's CPU in them;
// the whole frames drawn meanwhile go to "frames".
static void timeTwoSecondsAtRest(benchmark::State& state, WindowedApp& app)
{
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

// The window at rest on the home for two seconds: the process's CPU time in that time, and the
// frames drawn ("frames", goal 0).
static void BM_IdleCpu(benchmark::State& state)
{
    WindowedApp app;
    timeTwoSecondsAtRest(state, app);
}
BENCHMARK(BM_IdleCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The window at rest on the home with its search field focused, so that only the caret blinks:
// the process's CPU time over two seconds, and the whole frames drawn in them ("frames").
static void BM_IdleFocusedFieldCpu(benchmark::State& state)
{
    WindowedApp app;
    app.list->tableView->setContentOffset({ 0, 0 });
    app.settle(0.3);
    if (!app.list->searchBar || !app.list->searchBar->becomeFirstResponder()) {
        state.SkipWithError("the search field took no focus");
        return;
    }
    app.settle(1.5);
    timeTwoSecondsAtRest(state, app);
}
BENCHMARK(BM_IdleFocusedFieldCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The program as a reader starts it, `ferroval --window`, on a home that ran once (the start walk,
// headless, before), left alone on its home list: its processor time (all its threads, user and
// system) over 10 s once it has rested for 5 s, and its threads' wake-ups ("wakeups"); beside
// them a bare SDL window's, in the same virtual X server over the same 10 s ("bare_ms",
// "bare_wakeups"). The demo server runs in this process.
static void BM_IdleProgramWindowCpu(benchmark::State& state)
{
    (void)virtualDisplay();
    demo::DemoServer server { demo::DemoServer::Options {} };
    if (!server.start()) {
        state.SkipWithError(("the demo server: " + server.errorText()).c_str());
        return;
    }
    const auto home = std::filesystem::temp_directory_path() / ("ferroval-idle-bench-" + std::to_string(getpid()));
    const std::vector<std::string> program { FERROVAL_PROGRAM, "--home", home.string(), "--server", server.baseUrl() };
    auto withOptions = [&program](std::vector<std::string> options) {
        options.insert(options.begin(), program.begin(), program.end());
        return options;
    };
    if (Child(withOptions({ "--walk", "start" })).wait() != 0) {
        state.SkipWithError("the start walk failed");
        std::filesystem::remove_all(home);
        return;
    }
    ProcessUsage resting;
    ProcessUsage bareResting;
    for (auto _ : state) {
        Child app(withOptions({ "--window" }));
        Child bare({ FERROVAL_BARE_WINDOW });
        if (!app.waitForOutput("window:", 20)) {
            state.SkipWithError("the program opened no window");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const auto appBefore = ProcessUsage::of(app.pid());
        const auto bareBefore = ProcessUsage::of(bare.pid());
        std::this_thread::sleep_for(std::chrono::seconds(10));
        resting = ProcessUsage::of(app.pid()) - appBefore;
        bareResting = ProcessUsage::of(bare.pid()) - bareBefore;
        state.SetIterationTime(resting.seconds);
    }
    std::filesystem::remove_all(home);
    state.counters["wakeups"] = double(resting.switches);
    state.counters["bare_ms"] = bareResting.seconds * 1000;
    state.counters["bare_wakeups"] = double(bareResting.switches);
}
BENCHMARK(BM_IdleProgramWindowCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Pings a run loop from a thread of its own every 2 ms (or `interval`) and keeps the longest wait of a ping
// for its turn: the longest stretch in which the loop's thread worked without coming back to its
// queue (a turn of its work, or a frame drawn), to within the ping's interval.
class LoopPinger {
public:
    explicit LoopPinger(std::shared_ptr<base::RunLoop> loop, double interval = 0.002)
        : m_state(std::make_shared<State>())
        , m_thread([state = m_state, loop, interval] {
            std::unique_lock lock(state->mutex);
            while (!state->stop) {
                const double sent = realSeconds();
                const uint64_t ping = ++state->sent;
                // Shares the state: a ping the loop runs after the pinger went finds it still there.
                loop->post([state, sent, ping] {
                    std::lock_guard inner(state->mutex);
                    state->longest = std::max(state->longest, realSeconds() - sent);
                    state->answered = ping;
                    state->changed.notify_all();
                });
                state->changed.wait(lock, [&] { return state->answered == ping || state->stop; });
                state->changed.wait_for(lock, std::chrono::duration<double>(interval), [&] { return state->stop; });
            }
        })
    {
    }
    ~LoopPinger()
    {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->stop = true;
        }
        m_state->changed.notify_all();
        m_thread.join();
    }
    // The longest wait since the last call.
    double takeLongest()
    {
        std::lock_guard lock(m_state->mutex);
        return std::exchange(m_state->longest, 0);
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool stop { false };
        uint64_t sent { 0 };
        uint64_t answered { 0 };
        double longest { 0 };
    };
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

// The printed paper's walk in the window (opened, areas held, editions and days picked, its page
// view scrolled, the list form, the way out), with the program's memory warnings past 25 MB: the
// longest stretch of the main thread's work (LoopPinger) in the paper's own steps, each step's
// printed, and the warnings the walk got. This process
// also runs the demo server, so it passes the bound sooner than the program does.
static void BM_PaperWalkLongestTurn(benchmark::State& state)
{
    for (auto _ : state) {
        std::optional<ui::MemoryWarnings> warnings;
        std::optional<LoopPinger> pinger;
        // The longest stretch of each step, and of those of the paper's own steps.
        std::vector<std::pair<std::string, double>> steps;
        double longestOfPaper = 0;
        Walk::Options options;
        options.report = [&](const WalkStep& step) {
            const double longest = pinger ? pinger->takeLongest() : 0;
            steps.emplace_back(step.name, longest);
            if (step.name.starts_with("paper"))
                longestOfPaper = std::max(longestOfPaper, longest);
        };
        uint64_t warned = 0;
        try {
            WindowedApp app("paper", [&](WindowedApp&) {
                warnings.emplace(25ull << 20);
                pinger.emplace(base::RunLoop::mainShared());
            }, options);
            warned = ui::Application::shared().memoryWarningCount();
            pinger.reset();
            warnings.reset();
        } catch (const std::exception& error) {
            pinger.reset();
            warnings.reset();
            state.SkipWithError(error.what());
            return;
        }
        state.SetIterationTime(longestOfPaper);
        state.counters["warnings"] = double(warned);
        for (const auto& [name, longest] : steps)
            std::fprintf(stderr, "  %-28s longest stretch %.1f ms\n", name.c_str(), longest * 1000);
    }
}
BENCHMARK(BM_PaperWalkLongestTurn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A reader's hand on the virtual display from a thread of its own (a connection of its own),
// acting every `interval` seconds until it is destroyed, while the main loop runs.
class Hand {
public:
    Hand(double interval, std::function<void(testsupport::XInput&, int)> act)
        : m_thread([this, interval, act = std::move(act)] {
            testsupport::XInput input(virtualDisplay());
            input.locate(input.find("Ferroval"), kScale);
            for (int i = 0; !m_stop; ++i) {
                act(input, i);
                std::this_thread::sleep_for(std::chrono::duration<double>(interval));
            }
        })
    {
    }
    ~Hand()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

// Frames a second while something moves: the frames the window drew over `seconds` of the loop
// running, each round; "fps" is the highest round's, "work_ms" the main thread's processor time a
// round, and "refresh_fps" the display's refresh the window keeps to.
static void countFrames(benchmark::State& state, WindowedApp& app, double seconds, const std::function<void()>& begin,
    const std::function<void()>& end = {})
{
    double highest = 0;
    double work = 0;
    for (auto _ : state) {
        begin();
        const uint64_t frames = app.screen->framesDrawn();
        const double cpu = figures::threadSeconds();
        const double start = realSeconds();
        app.settle(seconds);
        const double elapsed = realSeconds() - start;
        work += figures::threadSeconds() - cpu;
        const double fps = double(app.screen->framesDrawn() - frames) / elapsed;
        highest = std::max(highest, fps);
        state.SetIterationTime(elapsed);
        if (end)
            end();
    }
    state.counters["fps"] = highest;
    state.counters["work_ms"] = benchmark::Counter(work * 1000, benchmark::Counter::kAvgIterations);
    state.counters["refresh_fps"] = 1 / app.screen->frameInterval();
}

// The home list fading to half and back over a second, with another thread posting to the main
// loop every millisecond, as a walk's driving and the workers' answers do.
static void BM_AnimationFramesPerSecond(benchmark::State& state)
{
    WindowedApp app;
    auto table = app.list->tableView;
    std::optional<LoopPinger> pinger;
    countFrames(state, app, 1.0, [&] {
        pinger.emplace(base::RunLoop::mainShared(), 0.001);
        ui::View::animate(0.5, [&] { table->setAlpha(0.5); }, [table](bool) { ui::View::animate(0.5, [table] { table->setAlpha(1); }); });
    }, [&] {
        pinger.reset();
        app.settle(0.3);
    });
}
BENCHMARK(BM_AnimationFramesPerSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A reader's drag-back on an article with a mouse that reports its motion a thousand times a
// second: the screen follows the finger, frame by frame.
static void BM_DragFramesPerSecond(benchmark::State& state)
{
    WindowedApp app;
    std::optional<Hand> hand;
    countFrames(state, app, 1.0, [&] {
        app.navigation->popToRootViewControllerAnimated(false);
        app.settle(0.3);
        app.input->moveTo(app.firstRow());
        app.input->button(1, true);
        app.input->button(1, false);
        app.loop().runUntil([&] { return !app.onHome(); }, 5);
        app.settle(0.6);
        app.clickAwayGuide();
        // Right and back, 0.2 points a motion, so that the finger never lifts the screen away.
        hand.emplace(0.001, [](testsupport::XInput& input, int i) {
            const int step = i % 1000;
            if (i == 0) {
                input.moveTo({ 3, 300 });
                input.button(1, true);
            }
            input.moveTo({ 3 + 0.2 * (step < 500 ? step : 1000 - step), 300 });
        });
    }, [&] {
        hand.reset();
        app.input->button(1, false);
        app.settle(0.6);
    });
}
BENCHMARK(BM_DragFramesPerSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The wheel turned on the home list, a notch every 2 ms, down and then up.
static void BM_WheelFramesPerSecond(benchmark::State& state)
{
    WindowedApp app;
    std::optional<Hand> hand;
    countFrames(state, app, 1.0, [&] {
        const ui::Point row = app.firstRow();
        hand.emplace(0.002, [row](testsupport::XInput& input, int i) {
            if (i == 0)
                input.moveTo(row);
            // X's wheel: button 5 a notch down, 4 up.
            const unsigned button = (i / 100) % 2 == 0 ? 5 : 4;
            input.button(button, true);
            input.button(button, false);
        });
    }, [&] {
        hand.reset();
        app.settle(0.6);
    });
}
BENCHMARK(BM_WheelFramesPerSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The printed paper's walk in the window, each step's frames a second (those after its first over
// its time) and the main thread's
// processor time in it printed (a step from the end of the one before to its own end); "fps" is
// the highest of a step that drew ten frames or more, and the main thread's time of going back
// from an article to the page view ("back_ms", the step "paper back"), of opening the list form's
// article ("list_article_ms") and of going back from it ("list_back_ms"). The time is the walk's.
static void BM_PaperWalkFrames(benchmark::State& state)
{
    for (auto _ : state) {
        struct Step {
            std::string name;
            uint64_t frames;
            double seconds;
            double work;
        };
        std::vector<Step> steps;
        std::shared_ptr<ui::ScreenWindow> screen;
        uint64_t frames = 0;
        double cpu = 0;
        double start = 0;
        Walk::Options options;
        options.report = [&](const WalkStep& step) {
            if (step.result == WalkStep::Result::Failed)
                std::fprintf(stderr, "  %s FAILED: %s\n", step.name.c_str(), step.shown.c_str());
            if (!screen)
                return;
            const double now = realSeconds();
            const double work = figures::threadSeconds();
            steps.push_back({ step.name, screen->framesDrawn() - frames, now - start, work - cpu });
            frames = screen->framesDrawn();
            cpu = work;
            start = now;
        };
        try {
            WindowedApp app("paper", [&](WindowedApp& opening) {
                screen = opening.screen;
                frames = screen->framesDrawn();
                cpu = figures::threadSeconds();
                start = realSeconds();
            }, options);
            screen.reset();
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
        double highest = 0;
        double walked = 0;
        for (const auto& step : steps) {
            // The frames after the step's first, over its time: a step's first frame may fall
            // at its very start and its last at its end.
            const double fps = step.seconds > 0 && step.frames > 1 ? double(step.frames - 1) / step.seconds : 0;
            if (step.frames >= 10)
                highest = std::max(highest, fps);
            if (step.name == "paper back")
                state.counters["back_ms"] = step.work * 1000;
            if (step.name == "paper list article")
                state.counters["list_article_ms"] = step.work * 1000;
            if (step.name == "paper list back")
                state.counters["list_back_ms"] = step.work * 1000;
            walked += step.seconds;
            std::fprintf(stderr, "  %-28s %4llu frames in %6.3f s, %5.1f a second, main thread %6.1f ms\n", step.name.c_str(),
                static_cast<unsigned long long>(step.frames), step.seconds, fps, step.work * 1000);
        }
        state.counters["fps"] = highest;
        state.SetIterationTime(walked);
    }
}
BENCHMARK(BM_PaperWalkFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
