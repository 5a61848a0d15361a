#include "platform/base/ProcessContext.h"

#include "platform/base/RunLoop.h"

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <system_error>

namespace base {

namespace {

namespace fs = std::filesystem;

std::mutex g_currentMutex;
ProcessContext* g_current = nullptr;

fs::path defaultHome()
{
    const char* user = std::getenv("HOME");
    if (user && *user)
        return fs::path(user) / ".ferroval";
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    return (error ? fs::path("/tmp") : temp) / "ferroval";
}

bool makeFolders(const fs::path& home)
{
    bool ok = true;
    for (const fs::path& folder : { home / "Documents", home / "Library" / "Caches", home / "tmp" }) {
        std::error_code error;
        fs::create_directories(folder, error);
        ok = ok && !error;
    }
    return ok;
}

}

ProcessContext::ProcessContext()
    : ProcessContext(Options {})
{
}

ProcessContext::ProcessContext(Options options)
    : m_clock(options.clock ? std::move(options.clock) : std::make_shared<RealClock>())
    , m_loop(std::make_shared<RunLoop>(m_clock))
    , m_home(options.home.empty() ? defaultHome() : std::move(options.home))
    , m_server(std::move(options.server))
    , m_environment(std::move(options.environment))
    , m_reachable(m_environment.reachable)
{
    m_homeUsable = makeFolders(m_home);
    std::lock_guard lock(g_currentMutex);
    m_previous = g_current;
    g_current = this;
}

ProcessContext::~ProcessContext()
{
    // Services end newest first, each outside the lock, so that a service's destructor can still
    // reach the services it was made after.
    for (;;) {
        std::shared_ptr<void> last;
        {
            std::unique_lock lock(m_servicesMutex);
            if (m_services.empty())
                break;
            last = std::move(m_services.back().service);
            m_services.pop_back();
        }
    }
    std::lock_guard lock(g_currentMutex);
    assert(g_current == this && "process contexts end in the reverse order of their making");
    g_current = m_previous;
}

ProcessContext& ProcessContext::current()
{
    std::lock_guard lock(g_currentMutex);
    if (!g_current) {
        // Lives as long as the process: the program and tests that make no context of their own.
        static ProcessContext* fallback = nullptr;
        if (!fallback) {
            g_currentMutex.unlock();
            fallback = new ProcessContext();
            g_currentMutex.lock();
        }
        g_current = fallback;
    }
    return *g_current;
}

std::string ProcessContext::server() const
{
    std::lock_guard lock(m_mutex);
    return m_server;
}

void ProcessContext::setServer(std::string server)
{
    std::lock_guard lock(m_mutex);
    m_server = std::move(server);
}

std::optional<bool> ProcessContext::reachable() const
{
    std::lock_guard lock(m_mutex);
    return m_reachable;
}

void ProcessContext::setReachable(std::optional<bool> reachable)
{
    std::lock_guard lock(m_mutex);
    m_reachable = reachable;
}

int ProcessContext::renameFile(const char* from, const char* to) const
{
    RenameFunction rename;
    {
        std::lock_guard lock(m_mutex);
        rename = m_rename;
    }
    return rename ? rename(from, to) : std::rename(from, to);
}

void ProcessContext::setRenameFunction(RenameFunction rename)
{
    std::lock_guard lock(m_mutex);
    m_rename = std::move(rename);
}

std::shared_ptr<void> ProcessContext::findLocked(std::type_index key) const
{
    // Within one binary a type's name is one address: comparing addresses first spares a lookup
    // the comparison of the names of every service before its own. A type named from another
    // shared object may have its name elsewhere, which the full comparison finds.
    for (const Entry& entry : m_services) {
        if (entry.key.name() == key.name())
            return entry.service;
    }
    for (const Entry& entry : m_services) {
        if (entry.key == key)
            return entry.service;
    }
    return nullptr;
}

std::shared_ptr<void> ProcessContext::replaceLocked(std::type_index key, std::shared_ptr<void> service)
{
    for (auto it = m_services.begin(); it != m_services.end(); ++it) {
        if (it->key == key) {
            std::shared_ptr<void> previous = std::move(it->service);
            if (service)
                it->service = std::move(service);
            else
                m_services.erase(it);
            return previous;
        }
    }
    if (service)
        m_services.push_back({ key, std::move(service) });
    return nullptr;
}

}
