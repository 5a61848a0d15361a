#pragma once

#include <optional>

namespace net {

// Whether any network path exists: some interface other than loopback is up, running and has an
// address. Tests pin the answer with an override.
class Reachability {
public:
    static bool isReachable();
    // Makes isReachable return `value` until reset with std::nullopt. Safe from any thread.
    static void setOverride(std::optional<bool> value);
};

}
