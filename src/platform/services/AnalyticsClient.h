#pragma once

#include <string>

namespace services {

// The usage-analytics client. No analytics service is reachable from here: the program's client
// is quiet, it sends and keeps nothing. Tests install a recording one in the process context.
// Main thread only.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    // The process context's client; the quiet one unless another was installed.
    static AnalyticsClient& shared();

    // Starts the session with the app's key; a second start only replaces the key.
    virtual void startWithAppkey(std::string appKey) = 0;
    // One occurrence of a custom event. Events before the start are dropped, as the service
    // would not take them.
    virtual void event(std::string eventId) = 0;
};

}
