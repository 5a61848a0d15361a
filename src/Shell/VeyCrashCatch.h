#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Installs the crash catcher for the process: a hook for uncaught C++ exceptions
// (std::set_terminate) and one handler for SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS and SIGPIPE.
// Called by the hand-over to the drawer frame; calling it again installs the same hook and
// handler, and points the crash marker at the current home.
void InstallCrashCatch();

// When the app is about to die of an uncaught exception or a fatal signal, empties the caches
// whose stored content may have caused it (downloaded pictures, cached list pages, cached
// articles and comments, the printed-paper index, the question categories), so that the next
// start fetches them afresh, and lets the process end. It never lets the app go on.
//
// At most kMaxHandledEvents events are handled per process, counted atomically over both kinds;
// later ones go straight to the default handling.
//
// - An uncaught exception: the wipe runs on the main thread at once (the hook's thread, when it
//   is another one, waits for it at most kMainThreadWait seconds and otherwise leaves the wipe
//   to the next start), then "Raised Exception" is thrown, which ends the process.
// - A fatal signal: the handler does only what is safe inside a signal (count, create the crash
//   marker, restore the default action and raise the signal again). The wipe then runs at the
//   next start (clearCachesAfterCrash), before anything reads the caches.
class VeyCrashCatch {
public:
    static constexpr int32_t kMaxHandledEvents = 10;
    static constexpr double kMainThreadWait = 3.0;
    // The record's key of the call stack.
    static constexpr const char* kAddressesKey = "UncaughtExceptionHandlerAddressesKey";

    // An uncaught exception, as handed to the main thread.
    struct ExceptionRecord {
        std::string name;
        std::string reason;
        base::Value::Dictionary userInfo;
    };

    // What the catcher throws after its wipe; nothing catches it, so the process ends.
    class RaisedException : public std::runtime_error {
    public:
        RaisedException()
            : std::runtime_error("This is a forced uncaught exception")
        {
        }
        static constexpr const char* name = "Raised Exception";
    };

    // The exception hook: counts the event and, within the limit, wipes on the main thread and
    // throws RaisedException. Over the limit it returns at once.
    static void handleUncaughtException(std::exception_ptr exception);
    // The signal handler (async-signal-safe): counts the event, creates the crash marker within
    // the limit, restores the default action and raises the signal again.
    static void handleSignal(int signal);

    // The record of an exception: its type name, what() and the call stack.
    static ExceptionRecord recordForException(std::exception_ptr exception);

    // Frames 4 to 8 of the current call stack, one line each, as far as they exist.
    static std::vector<std::string> backtrace();
    // The frames backtrace keeps out of a whole call stack's lines.
    static std::vector<std::string> reportedFrames(const std::vector<std::string>& frames);

    // On the main thread: the wipe, then RaisedException. The record is not read.
    void handleException(const ExceptionRecord& record);
    // The wipe: the image cache (disk, then memory), the five cache tables, the two settings
    // keys, and the settings written out at once. Channels, areas, search history, votes,
    // drafts, the user, favourites and the inbox stay.
    static void makeCacheClearAction();

    // The file a fatal signal leaves behind, in the home's library folder.
    static std::filesystem::path crashMarkerPath();
    // At start: when a crash left the marker, wipes the caches and removes it; true when it did.
    static bool clearCachesAfterCrash();
};
