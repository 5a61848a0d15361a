/*
 * Checks how a reachability answer set on the process context takes precedence over the measured
 * one, and for how long. Contexts nest: the most recently created live TestProcess supplies the
 * answer, and clearing that answer or relaunching brings the measurement back. canConnect() is
 * tried against a real loopback listener and obeys the same override.
 */
#include "platform/net/Reachability.h"

#include "support/LoopbackServer.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

TEST(Reachability, TheEnvironmentsAnswerWinsUntilItChangesOrItsProcessEnds)
{
    testsupport::TestProcess process;
    // The host's real state is unknown here, so it is sampled once and later checks compare with
    // it, which assumes it does not change during the test.
    bool measured = net::Reachability::isReachable();

    for (bool given : { false, true }) {
        testsupport::TestProcess started({ .reachable = given });
        EXPECT_EQ(net::Reachability::isReachable(), given);
    }

    // The network goes and comes back while the process runs.
    process.context().setReachable(false);
    EXPECT_FALSE(net::Reachability::isReachable());
    process.context().setReachable(true);
    EXPECT_TRUE(net::Reachability::isReachable());

    process.context().setReachable(std::nullopt);
    EXPECT_EQ(net::Reachability::isReachable(), measured);

    // The answer belongs to its process: another process does not see it, and it ends with
    // the process, so a relaunch measures again.
    process.context().setReachable(!measured);
    {
        testsupport::TestProcess other;
        EXPECT_EQ(net::Reachability::isReachable(), measured);
    }
    EXPECT_EQ(net::Reachability::isReachable(), !measured);
    process.relaunch(testsupport::TestProcess::kDefaultWallTime);
    EXPECT_EQ(net::Reachability::isReachable(), measured);
}

TEST(Reachability, CanConnectOnlyToAServerThatListens)
{
    testsupport::TestProcess process;
    testsupport::LoopbackServer server;
    server.start();
    const std::string listening = server.url("/kavu/news.php?m=class");
    EXPECT_TRUE(net::Reachability::canConnect(listening, 3.0));
    EXPECT_FALSE(net::Reachability::canConnect("http://127.0.0.1:1/kavu/", 3.0)); // refused
    EXPECT_FALSE(net::Reachability::canConnect("", 3.0));

    // The server keeps listening, so the false result comes from the override alone; relaunching
    // drops it and the same address connects again.
    process.context().setReachable(false);
    EXPECT_FALSE(net::Reachability::canConnect(listening, 3.0));
    process.relaunch(testsupport::TestProcess::kDefaultWallTime);
    EXPECT_TRUE(net::Reachability::canConnect(listening, 3.0));
}

}
