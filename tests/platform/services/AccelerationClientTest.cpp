/*
 * Checks when traffic goes through a local proxy: the client must be started, its switch must be
 * on, and the environment must name a proxy address. The fixture builds a test process from that
 * environment and installs a recording client in it. The tests drive that client and read the
 * result from the process's shared transport.
 */
#include "platform/services/AccelerationClient.h"

#include "platform/net/HttpTransport.h"
#include "support/FakeTransport.h"
#include "support/RecordingAccelerationClient.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

using services::AccelerationClient;

namespace {

class AccelerationClientTest : public ::testing::Test {
protected:
    explicit AccelerationClientTest(base::ProcessContext::Environment environment = {}) : process(std::move(environment)) { }

    testsupport::TestProcess process;
    std::shared_ptr<testsupport::FakeTransport> transport = process.sharedTransport();
    std::shared_ptr<testsupport::RecordingAccelerationClient> recording = std::make_shared<testsupport::RecordingAccelerationClient>();
    // The comma expression installs the client before the reference is bound. Members are built in
    // the order declared, so process and recording must stay above this line.
    testsupport::RecordingAccelerationClient& client = (process.context().install<AccelerationClient>(recording), *recording);
};

// A machine where a local acceleration proxy listens.
class LocalProxy : public AccelerationClientTest {
protected:
    LocalProxy() : AccelerationClientTest({ .accelerationProxy = "http://127.0.0.1:8123" }) { }
};

}

TEST_F(LocalProxy, RoutesTrafficThroughItOnlyWhileRunningWithTheSwitchOn)
{
    client.setProxyEnabled(true);
    EXPECT_FALSE(transport->proxy()) << "not started yet";

    client.start();
    EXPECT_EQ(transport->proxy(), "http://127.0.0.1:8123");
    client.setProxyEnabled(false);
    EXPECT_FALSE(transport->proxy());
    client.setProxyEnabled(true);
    EXPECT_EQ(transport->proxy(), "http://127.0.0.1:8123");

    client.stop();
    EXPECT_FALSE(transport->proxy());
    // A stopped client runs again on activation. The switch was left on, so the proxy returns
    // without another setProxyEnabled.
    client.activate(); // the app is back in the foreground
    EXPECT_EQ(client.state(), AccelerationClient::State::Running);
    EXPECT_EQ(client.activationCount(), 1);
    EXPECT_EQ(transport->proxy(), "http://127.0.0.1:8123");
}

TEST_F(AccelerationClientTest, WithoutALocalProxyTheSwitchLeavesTrafficDirect)
{
    client.start();
    client.setProxyEnabled(true);
    EXPECT_TRUE(client.isProxyEnabled());
    EXPECT_FALSE(client.activeProxy());
    EXPECT_FALSE(transport->proxy());
}
