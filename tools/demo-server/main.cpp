// demo-server: the demo newspaper API on 127.0.0.1.
//
//     demo-server [--port N] [--gate PATH=LEVEL]... [--fault PATH=FAULT]...
//                 [--content DIR] [--pictures DIR]
//
// Without --port it listens where the program looks by default (ApiConfig::defaultServer); port 0
// is any free port. A stalled request gets no answer for 40 s (longer than the client waits), then
// HTTP 504. "flood" and "junk" answer the hostile replies of DemoHostile.h (a paper of 8,670
// editions, 60,000 inbox messages, entries without ids, ...); "long" puts 10,000 letters in place
// of the texts of DemoLongTexts.h; "refused" closes the connection
// without an answer, "reset" resets it, "redirect" answers 302 to another host, "drip" sends the
// usual reply one byte every 10 s. An operation without a fault answers as usual. Prints
// "listening 127.0.0.1:PORT" as its first line, serves until SIGINT, SIGTERM or a request to /quit,
// then prints "refused N": the number of requests refused for a wrong session
// or token.

#include "demo-server/DemoServer.h"

#include "Model/Request/ApiConfig.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace {

int usage()
{
    std::fprintf(stderr,
        "usage: demo-server [--port N] [--gate PATH=LEVEL]... [--fault PATH=FAULT]...\n"
        "                   [--content DIR] [--pictures DIR]\n"
        "FAULT: broken, 500, stall, flood, junk, refused, reset, redirect or drip\n");
    return 2;
}

}

int main(int argc, char** argv)
{
    demo::DemoServer::Options options;
    const std::string_view defaultServer = ApiConfig::defaultServer;
    options.port = std::atoi(std::string(defaultServer.substr(defaultServer.rfind(':') + 1)).c_str());
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        if (i + 1 >= argc)
            return usage();
        std::string_view value = argv[++i];
        if (name == "--port") {
            char* end = nullptr;
            long port = std::strtol(value.data(), &end, 10);
            if (*end != '\0' || port < 0 || port > 65535)
                return usage();
            options.port = static_cast<int>(port);
        } else if (name == "--gate") {
            if (!demo::DemoServer::parseSwitch(value, options.gates))
                return usage();
        } else if (name == "--fault") {
            if (!demo::DemoServer::parseSwitch(value, options.faults))
                return usage();
        } else if (name == "--content") {
            options.contentFolder = value;
        } else if (name == "--pictures") {
            options.picturesFolder = value;
        } else {
            return usage();
        }
    }
    options.log = [](const std::string& line) { std::fprintf(stderr, "demo-server: %s\n", line.c_str()); };

    // The signals are taken by the wait below, never by a handler; every thread the server
    // starts inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    demo::DemoServer server(std::move(options));
    if (!server.start()) {
        std::fprintf(stderr, "demo-server: %s\n", server.errorText().c_str());
        return 1;
    }
    std::printf("listening 127.0.0.1:%d\n", server.port());
    std::fflush(stdout);

    // Until a signal, or until a request to /quit ended the server.
    const timespec tick { 0, 200'000'000 };
    while (server.isRunning()) {
        if (sigtimedwait(&stopSignals, nullptr, &tick) > 0)
            break;
    }
    server.stop();
    std::printf("refused %d\n", server.refusedCount());
    std::fflush(stdout);
    return 0;
}
