#include "platform/net/Reachability.h"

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

}
