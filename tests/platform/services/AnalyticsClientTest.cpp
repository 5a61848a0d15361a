/*
 * Compares the analytics client a new process starts with, which takes calls silently, with a
 * recording one installed in its place, which keeps events sent after its start.
 */
#include "support/RecordingAnalyticsClient.h"

#include "support/TestProcess.h"

#include <gtest/gtest.h>

TEST(AnalyticsClient, TheProgramsClientIsQuietAndARecordingOneCanBeInstalled)
{
    testsupport::TestProcess process;
    services::AnalyticsClient::shared().startWithAppkey("5a1abb38a63d8e4498811e3a");
    services::AnalyticsClient::shared().event("commentWant"); // goes nowhere, keeps nothing

    auto recording = std::make_shared<testsupport::RecordingAnalyticsClient>();
    process.context().install<services::AnalyticsClient>(recording);
    auto& analytics = services::AnalyticsClient::shared();
    // Addresses are compared because shared() must give the newly installed client, not the one it
    // gave before.
    EXPECT_EQ(&analytics, recording.get());
    analytics.event("commentWant");
    analytics.startWithAppkey("5a1abb38a63d8e4498811e3a");
    analytics.event("commentWant");
    EXPECT_TRUE(recording->isStarted());
    EXPECT_EQ(recording->recordedEvents(), std::vector<std::string> { "commentWant" }) << "events before the start are dropped";
}
