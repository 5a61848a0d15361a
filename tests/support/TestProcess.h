#pragma once

#include "platform/base/Clock.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace testsupport {

class FakeTransport;

// One app process for a test: a process context on a temporary home folder, with a manual clock
// and its own main loop. Everything the process makes (settings, database, application, service
// clients, caches, observers) lives in the context and ends with it.
//
//     testsupport::TestProcess process;          // home, clock at 1450000000, empty loop
//     process.transport().respond(200, body);    // a fake transport, installed on first use
//     process.advance(3.0);
//     process.relaunch(1450086400.0);            // the next process on the same home
//
// The environment (system version, device, information values, network, resources folder,
// keyboard height) is given at start and fixed for the process's run:
//
//     testsupport::TestProcess process({ .systemVersion = "6.1" });
//     process.environment().reachable = false;   // for the next start
//     process.relaunch(1450086400.0);
//
// The home folder is deleted when the fixture is destroyed.
class TestProcess {
public:
    using Environment = base::ProcessContext::Environment;
    static constexpr double kDefaultWallTime = 1450000000.0;

    explicit TestProcess(double wallTimeAtStart = kDefaultWallTime);
    explicit TestProcess(Environment environment, double wallTimeAtStart = kDefaultWallTime);
    // A process on the real clock, for walks against a server on the loopback.
    struct RealTime { };
    explicit TestProcess(RealTime, Environment environment = {});
    ~TestProcess();
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;

    // Ends the current process: its services end newest first, then its loop with what was
    // still pending. The home and the fake transport stay.
    void end();
    // Starts the next process on the same home with `environment()`, its clock reading
    // `wallTime`. The fake transport, when one was made, is installed in it again.
    void start(double wallTime);
    void relaunch(double wallTime) { end(); start(wallTime); }
    bool isRunning() const { return m_context.has_value(); }

    // The API server of this process and the ones after it.
    void setServer(const std::string& server);

    // The environment the running process started with; a change applies from the next start.
    Environment& environment() { return m_environment; }

    base::ProcessContext& context() { return *m_context; }
    const std::filesystem::path& home() const { return m_home; }
    base::RunLoop& loop() { return m_context->loop(); }
    // The manual clock; a process on the real clock has none.
    base::ManualClock& clock() { return *m_clock; }
    void advance(double seconds) { loop().advance(seconds); }
    size_t runUntilIdle() { return loop().runUntilIdle(); }

    // The fake transport of this process and the ones after it, installed on first use.
    FakeTransport& transport();
    std::shared_ptr<FakeTransport> sharedTransport();

private:
    std::filesystem::path m_home;
    bool m_realTime { false };
    std::string m_server;
    Environment m_environment;
    std::shared_ptr<base::ManualClock> m_clock;
    std::optional<base::ProcessContext> m_context;
    std::shared_ptr<FakeTransport> m_transport;
};

}
