#include "Model/Request/ApiConfig.h"
#include "Shell/ADViewController.h"
#include "Shell/AppDelegate.h"
#include "Shell/ApplicationMain.h"
#include "Shell/GuideViewController.h"
#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/Paths.h"
#include "platform/base/RunLoop.h"
#include "platform/services/PushClient.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/PangoTextMeasurer.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

void printUsage()
{
    std::fprintf(stderr,
        "usage: ferroval [--home DIR] [--server URL] [--push-payload JSON] [--seconds N] [--leave-guide]\n"
        "  --home DIR           the app's home folder (documents, library, caches)\n"
        "  --server URL         the newspaper's API server\n"
        "  --push-payload JSON  launch as if this push notification had been tapped\n"
        "  --seconds N          how long to run before terminating (default 4)\n"
        "  --leave-guide        leave the first-run guide as soon as it shows, as its start button does\n");
}

std::string rootName(const AppDelegate& delegate)
{
    auto root = delegate.window ? delegate.window->rootViewController() : nullptr;
    if (!root)
        return "nothing";
    if (root == delegate.drawerController)
        return "the drawer frame";
    if (std::dynamic_pointer_cast<ADViewController>(root))
        return "the launch-ad screen";
    if (std::dynamic_pointer_cast<GuideViewController>(root))
        return "the first-run guide";
    return "another screen";
}

}

// Runs the app's launch on the real clock for a bounded time, then terminates it.
int main(int argc, char** argv)
{
    std::string home;
    std::string server;
    std::string payload;
    double seconds = 4.0;
    bool leaveGuide = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        bool hasValue = i + 1 < argc;
        if (option == "--home" && hasValue) {
            home = argv[++i];
        } else if (option == "--server" && hasValue) {
            server = argv[++i];
        } else if (option == "--push-payload" && hasValue) {
            payload = argv[++i];
        } else if (option == "--leave-guide") {
            leaveGuide = true;
        } else if (option == "--seconds" && hasValue) {
            char* end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(seconds >= 0)) {
                printUsage();
                return 2;
            }
        } else {
            printUsage();
            return 2;
        }
    }

    auto loop = std::make_shared<base::RunLoop>(std::make_shared<base::RealClock>());
    loop->adoptCurrentThread();
    base::RunLoop::setMain(loop);

    if (!home.empty() && !base::Paths::setHome(home)) {
        std::fprintf(stderr, "ferroval: cannot use %s as the home folder\n", home.c_str());
        return 1;
    }
    if (!server.empty())
        ApiConfig::setServer(server);
    ui::TextMeasurer::setCurrent(std::make_shared<ui::PangoTextMeasurer>());

    AppDelegate::LaunchOptions options;
    if (!payload.empty()) {
        auto json = base::Json::parseObject(payload);
        if (!json) {
            std::fprintf(stderr, "ferroval: the push payload is not a JSON object\n");
            return 2;
        }
        options = base::Value::Dictionary { { services::LaunchOptionsRemoteNotificationKey, base::Value::fromJson(*json) } };
    }

    std::printf("ferroval %s\nhome: %s\n", FERROVAL_VERSION, base::Paths::home().c_str());
    auto delegate = ApplicationMain::start(options);
    std::printf("launch: %s\n", rootName(*delegate).c_str());
    if (leaveGuide && delegate->guideviewcontroller) {
        delegate->guideviewcontroller->exit();
        std::printf("guide left: %s\n", rootName(*delegate).c_str());
    }
    std::fflush(stdout);

    loop->after(seconds, [&loop] { loop->quit(); });
    loop->run();

    std::printf("after %.1f s: %s\n", seconds, rootName(*delegate).c_str());
    ApplicationMain::terminate();
    AppDelegate::setShared(nullptr);
    return 0;
}
