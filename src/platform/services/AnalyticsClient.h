#pragma once

#include <string>
#include <vector>

namespace services {

// The usage-analytics client. It sends nothing anywhere: it remembers that it was started and
// the custom events recorded since, for the app's own checks and for tests. Main thread only.
class AnalyticsClient {
public:
    static AnalyticsClient& shared();
    static void resetForTesting();

    // Starts the session with the app's key; a second start only replaces the key.
    void startWithAppkey(std::string appKey);
    bool isStarted() const { return m_started; }
    const std::string& appKey() const { return m_appKey; }

    // Records one occurrence of a custom event. Events before the start are dropped, as the
    // service would not take them.
    void event(std::string eventId);
    const std::vector<std::string>& recordedEvents() const { return m_events; }

private:
    bool m_started = false;
    std::string m_appKey;
    std::vector<std::string> m_events;
};

}
