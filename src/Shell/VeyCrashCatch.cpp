#include "Shell/VeyCrashCatch.h"

#include "Shell/ShellSettings.h"
#include "platform/base/Paths.h"
#include "platform/base/RunLoop.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <typeinfo>

namespace {

constexpr int kCaughtSignals[] = { SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGPIPE };
constexpr const char* kMarkerName = "CrashCachesPending";
constexpr int kMaxCapturedFrames = 128;
constexpr size_t kFirstReportedFrame = 4;
constexpr size_t kReportedFrameCount = 5;
// Room for the signal handler to run on when the crash is a stack overflow.
constexpr size_t kAltStackSize = 64 * 1024;

// Events of both kinds, never reset. Lock-free, so the signal handler may raise it.
std::atomic<int32_t> g_events { 0 };
static_assert(std::atomic<int32_t>::is_always_lock_free);

// The marker's path as the signal handler needs it: set by InstallCrashCatch, outside any signal.
char g_markerPath[PATH_MAX] = {};
// The handler that was in place before ours: the default handling once the limit is passed.
std::terminate_handler g_previousTerminate = nullptr;

bool countEvent()
{
    return g_events.fetch_add(1) + 1 <= VeyCrashCatch::kMaxHandledEvents;
}

// Async-signal-safe: open and close only.
void createMarker()
{
    if (g_markerPath[0] == '\0')
        return;
    const int file = ::open(g_markerPath, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (file >= 0)
        ::close(file);
}

void onSignal(int signal)
{
    VeyCrashCatch::handleSignal(signal);
}

[[noreturn]] void onTerminate()
{
    VeyCrashCatch::handleUncaughtException(std::current_exception());
    // Over the limit: the default handling ends the process.
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

void installAltStack()
{
    stack_t current {};
    if (::sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE))
        return;
    static char stack[kAltStackSize];
    stack_t ours {};
    ours.ss_sp = stack;
    ours.ss_size = sizeof stack;
    ::sigaltstack(&ours, nullptr);
}

std::string demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

}

void InstallCrashCatch()
{
    const std::string marker = VeyCrashCatch::crashMarkerPath().string();
    std::error_code error;
    std::filesystem::create_directories(VeyCrashCatch::crashMarkerPath().parent_path(), error);
    if (marker.size() < sizeof g_markerPath)
        std::memcpy(g_markerPath, marker.c_str(), marker.size() + 1);
    else
        g_markerPath[0] = '\0';

    const std::terminate_handler previous = std::set_terminate(onTerminate);
    if (previous != onTerminate)
        g_previousTerminate = previous;

    installAltStack();
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    for (int signal : kCaughtSignals)
        ::sigaction(signal, &action, nullptr);
}

void VeyCrashCatch::handleSignal(int signal)
{
    const int savedErrno = errno;
    if (countEvent())
        createMarker();
    // The default action ends the process: at once for the raise below, or when the faulting
    // instruction runs again after the return.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    errno = savedErrno;
    ::raise(signal);
}

void VeyCrashCatch::handleUncaughtException(std::exception_ptr exception)
{
    if (!countEvent())
        return;
    ExceptionRecord record = recordForException(exception);
    auto loop = base::RunLoop::mainShared();
    if (loop->isLoopThread())
        VeyCrashCatch().handleException(record);

    // Another thread: the main thread wipes while this one waits, but not for ever (the main
    // thread may be blocked, or wait for a database unit that this thread left open). A wipe
    // that did not happen is left to the next start.
    struct Wait {
        std::mutex mutex;
        std::condition_variable done;
        bool wiped = false;
    };
    auto wait = std::make_shared<Wait>();
    loop->post([record, wait] {
        try {
            VeyCrashCatch().handleException(record);
        } catch (const RaisedException&) {
            // This thread's own raise ends the process.
        }
        std::lock_guard lock(wait->mutex);
        wait->wiped = true;
        wait->done.notify_all();
    });
    {
        std::unique_lock lock(wait->mutex);
        if (!wait->done.wait_for(lock, std::chrono::duration<double>(kMainThreadWait), [&] { return wait->wiped; }))
            createMarker();
    }
    throw RaisedException();
}

VeyCrashCatch::ExceptionRecord VeyCrashCatch::recordForException(std::exception_ptr exception)
{
    ExceptionRecord record;
    if (exception) {
        try {
            std::rethrow_exception(exception);
        } catch (const RaisedException& raised) {
            record.name = RaisedException::name;
            record.reason = raised.what();
        } catch (const std::exception& thrown) {
            record.name = demangled(typeid(thrown).name());
            record.reason = thrown.what();
        } catch (...) {
            const std::type_info* type = abi::__cxa_current_exception_type();
            record.name = type ? demangled(type->name()) : "unknown";
        }
    }
    base::Value::Array frames;
    for (auto& frame : backtrace())
        frames.emplace_back(std::move(frame));
    record.userInfo[kAddressesKey] = base::Value(std::move(frames));
    return record;
}

std::vector<std::string> VeyCrashCatch::backtrace()
{
    void* addresses[kMaxCapturedFrames];
    const int count = ::backtrace(addresses, kMaxCapturedFrames);
    std::vector<std::string> lines;
    if (char** symbols = ::backtrace_symbols(addresses, count)) {
        lines.assign(symbols, symbols + count);
        std::free(symbols);
    }
    return reportedFrames(lines);
}

std::vector<std::string> VeyCrashCatch::reportedFrames(const std::vector<std::string>& frames)
{
    if (frames.size() <= kFirstReportedFrame)
        return {};
    const size_t end = std::min(frames.size(), kFirstReportedFrame + kReportedFrameCount);
    return { frames.begin() + kFirstReportedFrame, frames.begin() + end };
}

void VeyCrashCatch::handleException(const ExceptionRecord& /*record*/)
{
    makeCacheClearAction();
    throw RaisedException();
}

void VeyCrashCatch::makeCacheClearAction()
{
    ShellSettings::clearCaches();
}

std::filesystem::path VeyCrashCatch::crashMarkerPath()
{
    return base::Paths::library() / kMarkerName;
}

bool VeyCrashCatch::clearCachesAfterCrash()
{
    std::error_code error;
    const auto marker = crashMarkerPath();
    if (!std::filesystem::exists(marker, error))
        return false;
    makeCacheClearAction();
    std::filesystem::remove(marker, error);
    return true;
}
