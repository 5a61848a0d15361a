#include "platform/services/AnalyticsClient.h"

#include <memory>
#include <utility>

namespace services {

namespace {

std::unique_ptr<AnalyticsClient>& sharedClient()
{
    static std::unique_ptr<AnalyticsClient> client;
    return client;
}

}

AnalyticsClient& AnalyticsClient::shared()
{
    auto& client = sharedClient();
    if (!client)
        client = std::make_unique<AnalyticsClient>();
    return *client;
}

void AnalyticsClient::resetForTesting()
{
    sharedClient().reset();
}

void AnalyticsClient::startWithAppkey(std::string appKey)
{
    m_appKey = std::move(appKey);
    m_started = true;
}

void AnalyticsClient::event(std::string eventId)
{
    if (m_started)
        m_events.push_back(std::move(eventId));
}

}
