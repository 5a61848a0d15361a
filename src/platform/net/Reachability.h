#pragma once

#include <optional>
#include <string>

namespace net {

// Whether any network path exists: some interface other than loopback is up, running and has an
// address. The answer can be pinned for the process (tests pin it; it ends with the process context).
class Reachability {
public:
    static bool isReachable();
    // Whether a connection to the host and port of `url` ("http://host:port/...") opens within
    // `timeoutSeconds`, directly and without sending anything. Blocks the caller meanwhile.
    // Always false while the override says unreachable.
    static bool canConnect(const std::string& url, double timeoutSeconds);
    // Makes isReachable return `value` until reset with std::nullopt or the process context
    // ends. Safe from any thread.
    static void setOverride(std::optional<bool> value);
};

}
