/*
 * Runs one app process after another on a single home folder. Each start ends the process before
 * it, builds a context on a manual or real clock, then installs the transport and the router into
 * that context. The home, server, environment and fake transport belong to this object, so they
 * carry over from one process to the next, while the context and manual clock are made anew.
 */
#include "support/TestProcess.h"

#include "Shell/App/MainRouter.h"
#include "platform/net/HttpTransport.h"
#include "support/FakeTransport.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace testsupport {

namespace {

std::filesystem::path makeHome()
{
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error)
        temp = "/tmp";
    std::string pattern = (temp / "ferroval-home-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("TestProcess: mkdtemp");
        std::abort(); // no test can run without its home
    }
    return pattern;
}

}

TestProcess::TestProcess(double wallTimeAtStart)
    : TestProcess(Environment {}, wallTimeAtStart)
{
}

TestProcess::TestProcess(Environment environment, double wallTimeAtStart)
    : m_home(makeHome())
    , m_environment(std::move(environment))
{
    start(wallTimeAtStart);
}

TestProcess::TestProcess(RealTime, Environment environment)
    : m_home(makeHome())
    , m_realTime(true)
    , m_environment(std::move(environment))
{
    // The 0 is not used: with m_realTime set, start makes no manual clock and passes the context a
    // null one.
    start(0);
}

TestProcess::~TestProcess()
{
    end();
    std::error_code error;
    // With an error code, remove_all reports a file it cannot delete instead of throwing out of
    // the destructor.
    std::filesystem::remove_all(m_home, error);
}

void TestProcess::end()
{
    // The context goes first, so this object still holds the clock while the services and loop
    // shut down.
    m_context.reset();
    m_clock.reset();
}

void TestProcess::start(double wallTime)
{
    end();
    std::shared_ptr<base::Clock> clock;
    if (!m_realTime) {
        m_clock = std::make_shared<base::ManualClock>(wallTime);
        clock = m_clock;
    }
    m_context.emplace(base::ProcessContext::Options {
        .home = m_home, .clock = clock, .server = m_server, .environment = m_environment });
    if (m_transport)
        m_context->install<net::HttpTransport>(m_transport);
    // The app's routes between its parts, as the program's storyboard puts them in place.
    m_context->install<AppRouter>(std::make_shared<MainRouter>());
}

void TestProcess::setServer(const std::string& server)
{
    // Kept even when no process runs, so the next start passes it to the new context.
    m_server = server;
    if (m_context)
        m_context->setServer(server);
}

FakeTransport& TestProcess::transport()
{
    return *sharedTransport();
}

std::shared_ptr<FakeTransport> TestProcess::sharedTransport()
{
    // Only the first call needs a running process, since it installs into m_context; later calls
    // return the same fake even between processes.
    if (!m_transport) {
        m_transport = std::make_shared<FakeTransport>();
        m_context->install<net::HttpTransport>(m_transport);
    }
    return m_transport;
}

}
