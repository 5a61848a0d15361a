/*
 * Hands the process context a factory for a client that discards its input, so callers can report
 * events without first checking for a service.
 */
#include "platform/services/AnalyticsClient.h"

#include "platform/base/ProcessContext.h"

#include <memory>

namespace services {

namespace {

// Goes nowhere and keeps nothing.
class QuietAnalyticsClient final : public AnalyticsClient {
public:
    void startWithAppkey(std::string) override { }
    void event(std::string) override { }
};

}

AnalyticsClient& AnalyticsClient::shared()
{
    return base::ProcessContext::current().service<AnalyticsClient>([] { return std::make_shared<QuietAnalyticsClient>(); });
}

}
