#include "platform/services/AnalyticsClient.h"

#include <gtest/gtest.h>

using services::AnalyticsClient;

TEST(AnalyticsClient, RecordsCustomEventsOnlyOnceStarted)
{
    auto& analytics = AnalyticsClient::shared();
    analytics.event("commentWant");
    analytics.startWithAppkey("5a3c9e1f7b2d4a6c8e0f1b3d");
    analytics.event("commentWant");
    EXPECT_TRUE(analytics.isStarted());
    EXPECT_EQ(analytics.recordedEvents(), std::vector<std::string> { "commentWant" });
    AnalyticsClient::resetForTesting();
}
