#pragma once

#include "platform/base/ProcessContext.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace fuzzsupport {

class ReplyTransport;

// The app process a fuzz target parses in: a process context on a temporary home, with a manual
// clock and a transport that answers every request with the reply being fuzzed, so that no input
// reaches the network. An input starts a fresh process on an emptied home (`restart`), so that
// it meets nothing stored by the inputs before it and a crash reproduces from the input alone.
//
//     extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
//     {
//         auto& process = fuzzsupport::FuzzProcess::restart();
//         ... parse fuzzsupport::text(data, size) ...
//         return 0;
//     }
//
// The process is never destroyed (its services may be reached from static objects that end
// first); the home folder is removed when the fuzzer exits normally.
class FuzzProcess {
public:
    static constexpr double kWallTime = 1450000000.0;

    // Ends the current process, empties the home and starts the next process on it.
    static FuzzProcess& restart();
    // Ends the current process and starts the next on the same home, as a relaunch of the app.
    void relaunch();

    base::ProcessContext& context() { return *m_context; }
    const std::filesystem::path& home() const { return m_home; }
    // The body of the 200 answer to every request from now on.
    void setReply(std::string body);
    // Runs what is due on the main loop, transfer answers included.
    size_t runUntilIdle();

private:
    FuzzProcess();
    void start(bool emptyHome);

    std::filesystem::path m_home;
    std::shared_ptr<ReplyTransport> m_transport;
    std::optional<base::ProcessContext> m_context;
};

// The input as the bytes of a text.
inline std::string text(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A property the target checks failed: libFuzzer keeps the input as a crash.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char* what)
{
    if (!holds)
        fail(what);
}

}
