// The program as a reader starts it, each run a process of its own against the demo server (also
// a child process), each figure beside its floor:
//   BM_BareProcess           the floor of a start: a process that loads the program's shared
//                            libraries and ends at once (bench/BareProcess.cpp), fork to exit; the
//                            footprint it prints as "MB".
//   BM_ColdStartToFirstList  fork to the home's first list drawn from the stored copy on a home that
//                            ran once: the time to the program's first line of output (the loader
//                            and main's start) plus the cold start it prints after `--walk start`
//                            (from main); "floor" is the bare process's median and "x floor" the
//                            ratio (goal: at most 1.3); "process" is the whole run's time.
//   BM_StartToHelp           `ferroval --help`, from fork to exit: the cost of starting at all.
//   BM_FootprintOfMainWalk   the peak footprint the program prints after the default walk (its
//                            dirty and anonymous pages, sampled along it) on a new home and on the
//                            second start of that home (goal: at most 30 MB each; an error past
//                            32 MB), as "MB" and "second MB", beside the bare process's as "floor
//                            MB"; the peak resident size, clean file pages included, as "resident
//                            MB". Built with sanitizers, whose shadow memory and quarantine swell
//                            the footprint, it only checks that a figure was printed.
//
// Memory is counted as a phone counts it: the pages the process alone holds, not clean pages of
// files, which the system drops itself when memory is short. The program's files are written back
// before anything runs, so that a build's freshly written pages are not counted as the program's.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kLocation = "36.666,117.076";

// A quick run that only shows the program still runs (bench/run-once.sh sets FERROVAL_BENCH_ONCE):
// one iteration of each benchmark. ./dev test also runs BM_FootprintOfMainWalk quickly in a tree
// without sanitizers (build/footprint), where it judges the walk on a new home and on its second
// start.
const bool quickRun = std::getenv("FERROVAL_BENCH_ONCE") != nullptr;

// The walk's peak footprint past which BM_FootprintOfMainWalk reports an error.
constexpr double kFootprintLimitMegabytes = 32;

// Whether this program (and the program it starts, built alike) has the address sanitizer, whose
// shadow memory and quarantine make the footprint no figure to judge.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

struct Outcome {
    int exitCode = -1;
    std::string out;
    double seconds = 0; // from fork to exit
    double firstOutputSeconds = -1; // from fork to the first byte on stdout
};

// Starts `arguments` with stdout into a pipe (or /dev/null) and stderr to /dev/null; the process
// id, and the pipe's reading end when asked for.
pid_t spawn(const std::vector<std::string>& arguments, int* output)
{
    int pipeEnds[2] = { -1, -1 };
    if (output && pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        close(pipeEnds[1]);
        *output = pipeEnds[0];
    }
    if (error != 0)
        throw std::runtime_error("cannot start " + arguments.front());
    return child;
}

Outcome run(const std::vector<std::string>& arguments, bool captureOutput = true)
{
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    int output = -1;
    const pid_t child = spawn(arguments, captureOutput ? &output : nullptr);
    auto since = [&start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    if (captureOutput) {
        char buffer[4096];
        for (ssize_t n; (n = read(output, buffer, sizeof buffer)) > 0;) {
            if (outcome.out.empty())
                outcome.firstOutputSeconds = since();
            outcome.out.append(buffer, size_t(n));
        }
        close(output);
    }
    int status = 0;
    (void)waitpid(child, &status, 0);
    outcome.seconds = since();
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// The figure on the program's line that matches `pattern` (one group), or none.
std::optional<double> figure(const std::string& out, const char* pattern)
{
    std::smatch match;
    if (!std::regex_search(out, match, std::regex(pattern)))
        return std::nullopt;
    return std::stod(match[1].str());
}

// The demo server on a free port for the whole benchmark program, and its homes under one
// temporary folder.
class Demo {
public:
    Demo()
        : m_folder(std::filesystem::temp_directory_path() / ("ferroval-program-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_folder);
        m_server = spawn({ FERROVAL_DEMO_SERVER, "--port", "0" }, &m_output);
        // Its first line names the port: "listening 127.0.0.1:PORT".
        std::string line;
        char c = 0;
        while (read(m_output, &c, 1) == 1 && c != '\n')
            line += c;
        const auto colon = line.rfind(':');
        if (line.rfind("listening ", 0) != 0 || colon == std::string::npos)
            throw std::runtime_error("the demo server did not start: " + line);
        address = "http://127.0.0.1:" + line.substr(colon + 1);
    }
    ~Demo()
    {
        kill(m_server, SIGTERM);
        (void)waitpid(m_server, nullptr, 0);
        close(m_output);
        std::filesystem::remove_all(m_folder);
    }

    // A new, empty home folder.
    std::string newHome()
    {
        auto home = m_folder / ("home" + std::to_string(++m_homes));
        std::filesystem::create_directories(home);
        return home.string();
    }

    Outcome walk(const std::string& home, const char* name)
    {
        std::vector<std::string> arguments { FERROVAL_PROGRAM, "--home", home, "--server", address, "--location", kLocation };
        if (name)
            arguments.insert(arguments.end(), { "--walk", name });
        return run(arguments);
    }

    std::string address;

private:
    std::filesystem::path m_folder;
    pid_t m_server = -1;
    int m_output = -1;
    int m_homes = 0;
};

Demo& demo()
{
    static Demo server;
    return server;
}

struct Floor {
    double seconds = 0; // the median of the runs, fork to exit
    double footprintMegabytes = 0; // the largest the runs printed
};

// The bare process run `runs` times.
Floor bareProcess(int runs = 9)
{
    std::vector<double> times;
    Floor floor;
    for (int run = 0; run < runs; ++run) {
        const Outcome outcome = ::run({ FERROVAL_BARE_PROCESS });
        const auto footprint = figure(outcome.out, R"(footprint: ([0-9.]+) MB)");
        if (outcome.exitCode != 0 || !footprint)
            throw std::runtime_error("the bare process failed");
        times.push_back(outcome.seconds);
        floor.footprintMegabytes = std::max(floor.footprintMegabytes, *footprint);
    }
    std::sort(times.begin(), times.end());
    floor.seconds = times[times.size() / 2];
    return floor;
}

}

static void BM_BareProcess(benchmark::State& state)
{
    double megabytes = 0;
    for (auto _ : state) {
        const Outcome outcome = run({ FERROVAL_BARE_PROCESS });
        const auto footprint = figure(outcome.out, R"(footprint: ([0-9.]+) MB)");
        if (outcome.exitCode != 0 || !footprint) {
            state.SkipWithError("the bare process failed");
            break;
        }
        state.SetIterationTime(outcome.seconds);
        megabytes = std::max(megabytes, *footprint);
    }
    state.counters["MB"] = megabytes;
}

static void BM_ColdStartToFirstList(benchmark::State& state)
{
    // The first run passes the guide and stores the channels and the first list's page.
    const std::string home = demo().newHome();
    if (demo().walk(home, "start").exitCode != 0) {
        state.SkipWithError("the first start walk failed");
        return;
    }
    double processSeconds = 0;
    double coldSeconds = 0;
    for (auto _ : state) {
        const Outcome outcome = demo().walk(home, "start");
        const auto seconds = figure(outcome.out, R"(cold start to the first list drawn: ([0-9.]+) s \(the stored copy)");
        if (outcome.exitCode != 0 || !seconds || outcome.firstOutputSeconds < 0) {
            state.SkipWithError("the start walk drew no first list from the stored copy");
            break;
        }
        state.SetIterationTime(outcome.firstOutputSeconds + *seconds);
        coldSeconds += outcome.firstOutputSeconds + *seconds;
        processSeconds += outcome.seconds;
    }
    const Floor floor = bareProcess();
    state.counters["process"] = benchmark::Counter(processSeconds, benchmark::Counter::kAvgIterations);
    state.counters["floor"] = floor.seconds * 1000; // ms
    if (state.iterations() > 0)
        state.counters["x floor"] = coldSeconds / double(state.iterations()) / floor.seconds;
}

static void BM_StartToHelp(benchmark::State& state)
{
    for (auto _ : state) {
        const Outcome outcome = run({ FERROVAL_PROGRAM, "--help" }, false);
        if (outcome.exitCode != 0) {
            state.SkipWithError("ferroval --help failed");
            break;
        }
        state.SetIterationTime(outcome.seconds);
    }
}

static void BM_FootprintOfMainWalk(benchmark::State& state)
{
    for (auto _ : state) {
        const std::string home = demo().newHome();
        const Outcome first = demo().walk(home, nullptr);
        // Where the footprint is not judged, a quick run's second walk would add minutes and
        // check nothing more.
        const bool bothStarts = !(quickRun && sanitized);
        const Outcome second = bothStarts ? demo().walk(home, nullptr) : first;
        const auto megabytes = figure(first.out, R"(footprint: peak ([0-9.]+) MB)");
        const auto secondMegabytes = figure(second.out, R"(footprint: peak ([0-9.]+) MB)");
        const auto resident = figure(first.out, R"(resident size: peak ([0-9.]+) MB)");
        if (!megabytes || !secondMegabytes) {
            state.SkipWithError("the program printed no footprint");
            break;
        }
        state.SetIterationTime(first.seconds);
        state.counters["MB"] = *megabytes;
        if (bothStarts)
            state.counters["second MB"] = *secondMegabytes;
        if (resident)
            state.counters["resident MB"] = *resident;
        std::string label = first.exitCode != 0 || second.exitCode != 0 ? "the walk failed" : "";
        if (sanitized)
            label += std::string(label.empty() ? "" : "; ") + "built with sanitizers: the footprint is not judged";
        state.SetLabel(label);
        if (sanitized)
            continue;
        for (const auto& [start, peak] : { std::pair { "a new home", *megabytes }, std::pair { "the second start", *secondMegabytes } }) {
            if (peak > kFootprintLimitMegabytes) {
                char message[160];
                std::snprintf(message, sizeof message, "the walk's peak footprint on %s is %.1f MB, past %.0f MB", start, peak,
                    kFootprintLimitMegabytes);
                state.SkipWithError(message);
                break;
            }
        }
        if (state.error_occurred())
            break;
    }
    state.counters["floor MB"] = bareProcess(3).footprintMegabytes;
}

int main(int argc, char** argv)
{
    // Each benchmark fixes its count, which no flag overrides; a quick run takes one of each.
    const auto count = [](benchmark::IterationCount runs) { return quickRun ? 1 : runs; };
    benchmark::RegisterBenchmark("BM_BareProcess", BM_BareProcess)->UseManualTime()->Iterations(count(20))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ColdStartToFirstList", BM_ColdStartToFirstList)->UseManualTime()->Iterations(count(5))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StartToHelp", BM_StartToHelp)->UseManualTime()->Iterations(count(20))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FootprintOfMainWalk", BM_FootprintOfMainWalk)->UseManualTime()->Iterations(count(1))->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
