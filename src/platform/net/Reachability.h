#pragma once

#include <string>

namespace net {

// Whether any network path exists: some interface other than loopback is up, running and has an
// address, unless the process context's environment says whether the network is there
// (`ProcessContext::reachable`). Safe from any thread.
class Reachability {
public:
    static bool isReachable();
    // Whether a connection to the host and port of `url` ("http://host:port/...") opens within
    // `timeoutSeconds`, directly and without sending anything. Blocks the caller meanwhile.
    // Always false while the environment says there is no network.
    static bool canConnect(const std::string& url, double timeoutSeconds);
};

}
