#pragma once

#include "platform/services/AnalyticsClient.h"

#include <string>
#include <vector>

namespace testsupport {

// Keeps the start and the custom events the app records, for tests to read back.
class RecordingAnalyticsClient final : public services::AnalyticsClient {
public:
    void startWithAppkey(std::string appKey) override
    {
        m_appKey = std::move(appKey);
        m_started = true;
    }
    // Events before the start are dropped, as the service would not take them.
    void event(std::string eventId) override
    {
        if (m_started)
            m_events.push_back(std::move(eventId));
    }

    bool isStarted() const { return m_started; }
    const std::string& appKey() const { return m_appKey; }
    const std::vector<std::string>& recordedEvents() const { return m_events; }

private:
    bool m_started = false;
    std::string m_appKey;
    std::vector<std::string> m_events;
};

}
