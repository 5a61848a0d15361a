#include "Model/Request/ApiConfig.h"
#include "app/Walk.h"
#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/Paths.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/services/PushClient.h"
#include "platform/gfx/PangoTextMeasurer.h"
#include "platform/gfx/TextMeasurer.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

void printUsage()
{
    std::string walks;
    for (const auto& name : Walk::names())
        walks += (walks.empty() ? "" : ", ") + name;
    std::fprintf(stderr,
        "usage: ferroval [--home DIR] [--server URL] [--screens DIR] [--walk NAME] [--push-payload JSON]\n"
        "  --home DIR           the app's home folder (documents, library, caches)\n"
        "  --server URL         the newspaper's API server (default %s)\n"
        "  --screens DIR        write a PNG of the window after each step into DIR\n"
        "  --walk NAME          the road through the app: %s (default %s)\n"
        "  --push-payload JSON  launch as if this push notification had been tapped\n",
        std::string(ApiConfig::defaultServer).c_str(), walks.c_str(), std::string(Walk::defaultName).c_str());
}

}

// Launches the app on the real clock and the real network and walks it along a named road,
// one line per step, then lists the stored channels and the cold-start time.
int main(int argc, char** argv)
{
    const double startedAt = base::RealClock().now();

    std::string home;
    std::string server;
    std::string payload;
    std::string walkName(Walk::defaultName);
    Walk::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (i + 1 >= argc) {
            printUsage();
            return 2;
        }
        std::string value = argv[++i];
        if (option == "--home") {
            home = value;
        } else if (option == "--server") {
            server = value;
        } else if (option == "--screens") {
            options.screens = value;
        } else if (option == "--walk") {
            walkName = value;
        } else if (option == "--push-payload") {
            payload = value;
        } else {
            printUsage();
            return 2;
        }
    }
    const auto walks = Walk::names();
    if (std::find(walks.begin(), walks.end(), walkName) == walks.end()) {
        std::fprintf(stderr, "ferroval: no walk named %s\n", walkName.c_str());
        printUsage();
        return 2;
    }

    // The process: the real clock, the home folder and the server address; everything the app
    // makes lives in it.
    base::ProcessContext process({ .home = home, .clock = nullptr, .server = {} });
    if (!process.homeIsUsable()) {
        std::fprintf(stderr, "ferroval: cannot use %s as the home folder\n", process.home().c_str());
        return 1;
    }
    if (!server.empty())
        ApiConfig::setServer(server);
    ui::TextMeasurer::setCurrent(std::make_shared<ui::PangoTextMeasurer>());
    if (!payload.empty()) {
        auto json = base::Json::parseObject(payload);
        if (!json) {
            std::fprintf(stderr, "ferroval: the push payload is not a JSON object\n");
            return 2;
        }
        options.launchOptions = base::Value::Dictionary { { services::LaunchOptionsRemoteNotificationKey, base::Value::fromJson(*json) } };
    }

    std::printf("ferroval %s\nhome: %s\nserver: %s\nwalk: %s\n", FERROVAL_VERSION, base::Paths::home().c_str(),
        ApiConfig::server().c_str(), walkName.c_str());
    std::fflush(stdout);
    options.startedAt = startedAt;
    options.report = [](const Walk::Step& step) {
        std::printf("%s\n", step.line().c_str());
        std::fflush(stdout);
    };

    Walk walk(std::move(options));
    const bool ok = walk.run(walkName);

    const auto channels = Walk::storedChannels();
    std::string list;
    for (const auto& name : channels)
        list += (list.empty() ? "" : " ") + name;
    std::printf("stored channels (%zu): %s\n", channels.size(), list.c_str());
    if (walk.coldStartToChannels() >= 0)
        std::printf("cold start to channels stored: %.3f s\n", walk.coldStartToChannels());
    walk.end();
    std::fflush(stdout);
    return ok ? 0 : 1;
}
