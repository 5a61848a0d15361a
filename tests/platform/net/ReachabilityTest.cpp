#include "platform/net/Reachability.h"

#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

namespace {

TEST(Reachability, AnOverrideWinsUntilItIsReset)
{
    bool measured = net::Reachability::isReachable();

    net::Reachability::setOverride(false);
    EXPECT_FALSE(net::Reachability::isReachable());
    net::Reachability::setOverride(true);
    EXPECT_TRUE(net::Reachability::isReachable());

    net::Reachability::setOverride(std::nullopt);
    EXPECT_EQ(net::Reachability::isReachable(), measured);
}

TEST(Reachability, CanConnectOnlyToAServerThatListens)
{
    testsupport::LoopbackServer server;
    server.start();
    const std::string listening = server.url("/kavu/news.php?m=class");
    EXPECT_TRUE(net::Reachability::canConnect(listening, 3.0));
    EXPECT_FALSE(net::Reachability::canConnect("http://127.0.0.1:1/kavu/", 3.0)); // refused
    EXPECT_FALSE(net::Reachability::canConnect("", 3.0));

    net::Reachability::setOverride(false);
    EXPECT_FALSE(net::Reachability::canConnect(listening, 3.0));
    net::Reachability::setOverride(std::nullopt);
}

}
