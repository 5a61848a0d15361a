#include "Model/Request/ApiConfig.h"
#include "Shell/App/ApplicationMain.h"
#include "app/Allocator.h"
#include "app/Figures.h"
#include "app/DrawnShareClient.h"
#include "app/Walk.h"
#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/Paths.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/LocationServices.h"
#include "platform/services/PushClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWarnings.h"
#include "platform/ui/Window.h"
#include "platform/gfx/PangoTextMeasurer.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/window/ScreenWindow.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Exit codes: 0 a walk that passed (or --help), 1 a failed run, 2 a command line that cannot be run.
constexpr int kFailedRun = 1;
constexpr int kBadArguments = 2;

// The footprint a phone lets an app of this kind keep before it warns it.
constexpr uint64_t kMemoryWarningBound = 25ull << 20;

void printUsage(std::FILE* out)
{
    // One line per walk of the table: its name and what it walks through, in columns.
    size_t longest = 0;
    for (const auto& route : walkpart::walks())
        longest = std::max(longest, route.own().name.size());
    std::string walks;
    for (const auto& route : walkpart::walks()) {
        const WalkPart& walk = route.own();
        walks += base::Text::format("      %-*s %.*s\n", int(longest), std::string(walk.name).c_str(), int(walk.description.size()),
            walk.description.data());
    }
    std::fprintf(out,
        "usage: ferroval [--home DIR] [--server URL] [--screens DIR] [--walk NAME] [--push-payload JSON]\n"
        "                [--location LAT,LON] [--open-url URL] [--push JSON] [--window] [--scale N]\n"
        "  --home DIR           the app's home folder (documents, library, caches)\n"
        "  --server URL         the newspaper's API server, http://HOST[:PORT] (default %s)\n"
        "  --screens DIR        write a PNG of the window after each step into DIR\n"
        "  --walk NAME          the road through the app (default %s), one of:\n%s"
        "  --push-payload JSON  launch as if this push notification had been tapped\n"
        "  --location LAT,LON   the phone's position in degrees (default: location services off)\n"
        "  --open-url URL       once in the app, open it with this address (nuvaloqt://...)\n"
        "  --push JSON          once in the app, this push notification arrives while it is in use\n"
        "  --window             show the app in a desktop window and use it with mouse and keyboard\n"
        "                       until the window is closed; with --walk the walk runs in it first\n"
        "  --scale N            pixels per point of the window, from 1 to 4 (default 2)\n"
        "  --help               show this and exit\n"
        "Exits with 0 when every step passed (and the window, if any, was closed), 1 when a step failed,\n"
        "the window could not be opened or a file could not be written, 2 when the command line is wrong.\n",
        std::string(ApiConfig::defaultServer).c_str(), std::string(Walk::defaultName).c_str(), walks.c_str());
}

int badArguments(const std::string& message)
{
    std::fprintf(stderr, "ferroval: %s\n", message.c_str());
    printUsage(stderr);
    return kBadArguments;
}

// "http://" or "https://", a host, an optional port of 1 to 65535, and an optional path: the
// address every API request starts with.
bool isServerAddress(std::string_view address)
{
    size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos)
        return false;
    const std::string_view scheme = address.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https")
        return false;
    std::string_view rest = address.substr(schemeEnd + 3);
    const std::string_view authority = rest.substr(0, rest.find('/'));
    const std::string_view path = rest.substr(authority.size());
    if (path.find_first_of("?# \t") != std::string_view::npos)
        return false;

    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') { // [::1]:8080
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && (after.front() != ':' || after.size() == 1))
            return false;
        port = after.empty() ? after : after.substr(1);
    } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (port.empty())
            return false;
    }
    if (host.empty())
        return false;
    for (char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':')
            return false;
    }
    if (!port.empty()) {
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        const int number = std::stoi(std::string(port));
        if (number < 1 || number > 65535)
            return false;
    }
    return true;
}

// Makes the pictures folder; the reason it cannot be written into, or empty.
std::string prepareScreens(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return error.message();
    if (!std::filesystem::is_directory(folder, error))
        return "not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return {};
}

// The app from its launch in the window, as a reader uses it, until the window is closed; then it
// hears the termination and writes its settings.
int useInWindow(ui::ScreenWindow& screen, const AppDelegate::LaunchOptions& launchOptions)
{
    auto app = ApplicationMain::start(launchOptions);
    if (!screen.isClosed())
        base::RunLoop::main().run();
    ApplicationMain::terminate();
    // The termination writes the settings without a word on failure; writing them once more
    // tells whether they reach the disk.
    const bool saved = base::UserDefaults::standard().synchronize();
    AppDelegate::setShared(nullptr);
    app.reset();
    screen.detach();
    if (!saved) {
        std::fprintf(stderr, "ferroval: cannot write the settings to %s\n", base::UserDefaults::standard().file().c_str());
        return kFailedRun;
    }
    std::printf("window closed; settings written to %s\n", base::UserDefaults::standard().file().c_str());
    return 0;
}

}

// Launches the app on the real clock and the real network and walks it along a named road,
// one line per step, then lists the stored channels, the cold-start time, the cost of opening a
// stored article, the printed paper's stored day and a special topic, of a scroll step of the home
// list and of the printed paper's page view, and the walk's memory footprint.
int main(int argc, char** argv)
{
    const double startedAt = base::RealClock().now();
    const figures::ProcessStart processStart = figures::processStart();
    // The process's footprint, sampled from here to the walk's end.
    base::FootprintSampler footprint;
    program::setAllocator();

    std::string home;
    std::string server;
    std::string payload;
    std::optional<services::LocationServices::Coordinate> location;
    std::string walkName(Walk::defaultName);
    bool walkNamed = false;
    bool window = false;
    double scale = ui::ScreenWindow::Options().scale;
    Walk::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            printUsage(stdout);
            return 0;
        }
        if (option == "--window") {
            window = true;
            continue;
        }
        if (option != "--home" && option != "--scale" && option != "--server" && option != "--screens" && option != "--walk"
            && option != "--push-payload" && option != "--location" && option != "--open-url" && option != "--push")
            return badArguments("unknown option " + option);
        if (i + 1 >= argc)
            return badArguments(option + " needs a value");
        std::string value = argv[++i];
        // An empty value would quietly mean the default (another home, no pictures).
        if (value.empty())
            return badArguments(option + " needs a value, not an empty one");
        if (option == "--home") {
            home = value;
        } else if (option == "--server") {
            if (!isServerAddress(value))
                return badArguments("--server needs an address such as http://127.0.0.1:8080, not \"" + value + "\"");
            server = value;
        } else if (option == "--screens") {
            options.screens = value;
        } else if (option == "--location") {
            location = services::LocationServices::parseCoordinate(value);
            if (!location)
                return badArguments("--location needs a latitude and a longitude in degrees such as 36.65,117.12, not \"" + value + "\"");
        } else if (option == "--walk") {
            walkName = value;
            walkNamed = true;
        } else if (option == "--scale") {
            char* end = nullptr;
            scale = std::strtod(value.c_str(), &end);
            if (*end != '\0' || !(scale >= 1 && scale <= 4))
                return badArguments("--scale needs a number from 1 to 4, not \"" + value + "\"");
        } else if (option == "--open-url") {
            options.openUrl = value;
        } else if (option == "--push") {
            auto json = base::Json::parseObject(value);
            if (!json)
                return badArguments("the push notification is not a JSON object");
            options.pushPayload = base::Value::fromJson(*json);
        } else {
            payload = value;
        }
    }
    if (!walkpart::findWalk(walkName))
        return badArguments("no walk named " + walkName);
    if (!payload.empty() && !base::Json::parseObject(payload))
        return badArguments("the push payload is not a JSON object");

    // The process: the real clock, the home folder and the server address; everything the app
    // makes lives in it.
    base::ProcessContext process({ .home = home, .clock = nullptr, .server = {} });
    if (!process.homeIsUsable()) {
        std::fprintf(stderr, "ferroval: cannot use %s as the home folder\n", process.home().c_str());
        return kFailedRun;
    }
    if (!options.screens.empty()) {
        if (auto reason = prepareScreens(options.screens); !reason.empty()) {
            std::fprintf(stderr, "ferroval: cannot write pictures into %s: %s\n", options.screens.c_str(), reason.c_str());
            return kFailedRun;
        }
    }
    if (!server.empty())
        ApiConfig::setServer(server);
    services::LocationServices::shared().setFixedPosition(location);
    ui::TextMeasurer::setCurrent(std::make_shared<ui::PangoTextMeasurer>());
    // The system's memory warnings, for the whole run: the app empties its caches when it passes the bound.
    ui::MemoryWarnings memoryWarnings(kMemoryWarningBound);
    if (!payload.empty()) {
        auto json = base::Json::parseObject(payload);
        options.launchOptions = base::Value::Dictionary { { services::LaunchOptionsRemoteNotificationKey, base::Value::fromJson(*json) } };
    }

    // The window, when asked for: the run loop waits on its events from now on.
    std::shared_ptr<ui::ScreenWindow> screen;
    if (window) {
        std::string error;
        screen = ui::ScreenWindow::open({ .scale = scale }, &error);
        if (!screen) {
            std::fprintf(stderr, "ferroval: cannot open a window: %s\n", error.c_str());
            return kFailedRun;
        }
        screen->attach();
        // Shares open the drawn share sheet, whose platforms answer as the phone's service would.
        process.install<services::ShareClient>(std::make_shared<walkpart::DrawnShareClient>());
    }
    const bool walking = !window || walkNamed;
    std::printf("ferroval %s\nhome: %s\nserver: %s\n%s %s\n", FERROVAL_VERSION, base::Paths::home().c_str(),
        ApiConfig::server().c_str(), walking ? "walk:" : "window:", walking ? walkName.c_str() : "until it is closed");
    std::fflush(stdout);
    if (!walking) {
        // Only a walk's footprint is a figure: the reader's session in the window is not sampled,
        // and the window rests without a thread waking every 20 ms.
        footprint.stop();
        return useInWindow(*screen, options.launchOptions);
    }
    options.startedAt = startedAt;
    footprint.setMoment("in the launch");
    options.report = [&footprint](const Walk::Step& step) {
        std::printf("%s\n", step.line().c_str());
        std::fflush(stdout);
        footprint.setMoment(base::Text::format("after step %02d %s", step.number, step.name.c_str()));
    };

    Walk walk(std::move(options));
    const bool passed = walk.run(walkName);
    // The reader goes on in the window from where the walk left the app, until it is closed.
    if (screen && !screen->isClosed()) {
        std::printf("window: the walk is over; the app is yours until the window is closed\n");
        std::fflush(stdout);
        // The figures are the walk's: the reader's own session is not sampled every 20 ms.
        footprint.sample();
        footprint.stop();
        base::RunLoop::main().run();
    }

    const auto channels = Walk::storedChannels();
    std::string list;
    for (const auto& name : channels)
        list += (list.empty() ? "" : " ") + name;
    std::printf("stored channels (%zu): %s\n", channels.size(), list.c_str());
    if (walk.coldStartToChannels() >= 0)
        std::printf("cold start to channels stored: %.3f s\n", walk.coldStartToChannels());
    if (walk.coldStartToFirstList() >= 0) {
        std::string notes;
        if (walk.firstListFromStore())
            notes = "the stored copy";
        if (walk.launchAdSeconds() > 0)
            notes += base::Text::format("%sthe launch ad's %.1f s not counted", notes.empty() ? "" : "; ", walk.launchAdSeconds());
        if (walk.guideSeconds() > 0)
            notes += base::Text::format("%sthe guide's %.1f s of reading not counted", notes.empty() ? "" : "; ", walk.guideSeconds());
        // Before main: the loader and the libraries, which the figure leaves out (it counts from
        // main's entry), so no floor of it: printed apart.
        if (processStart.secondsSinceStart >= 0)
            notes += base::Text::format("%sapart, not counted: the process's start to main with the libraries loaded, %.3f s (the kernel's "
                                        "clock counts hundredths)",
                notes.empty() ? "" : "; ", processStart.secondsSinceStart);
        std::printf("cold start to the first list drawn: %.3f s%s\n", walk.coldStartToFirstList(),
            notes.empty() ? "" : (" (" + notes + ")").c_str());
    } else if (processStart.secondsSinceStart >= 0) {
        std::printf("process start to main: %.3f s (floor of a start: the libraries loaded; the kernel's clock counts hundredths)\n",
            processStart.secondsSinceStart);
    }
    // The walk's own footprint, before the figures below open an article again, and what it
    // holds at its end.
    footprint.sample();
    footprint.stop();
    const auto shownWindow = ui::Application::shared().keyWindow();
    const auto footprintParts = figures::footprintParts(shownWindow.get());
    const auto footprintAtEnd = base::MemoryUse::now();
    const uint64_t walkWarnings = ui::Application::shared().memoryWarningCount();
    for (const auto& line : figures::report(walk.app()))
        std::printf("%s\n", line.c_str());
    for (const auto& line : figures::footprintLines(footprint, processStart, footprintAtEnd, footprintParts))
        std::printf("%s\n", line.c_str());
    std::printf("memory warnings during the walk: %llu (past %llu MB)\n", (unsigned long long)walkWarnings,
        (unsigned long long)(kMemoryWarningBound >> 20));
    const bool saved = walk.end();
    std::fflush(stdout);
    if (!saved)
        std::fprintf(stderr, "ferroval: cannot write the settings to %s\n", base::UserDefaults::standard().file().c_str());
    return passed && saved ? 0 : kFailedRun;
}
