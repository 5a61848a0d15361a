/*
 * Checks that API and root addresses are joined under the chosen server and that setting the
 * default server brings it back.
 */
#include "Model/Request/ApiConfig.h"

#include "support/TestProcess.h"

#include <gtest/gtest.h>

TEST(ApiConfig, BuildsAddressesUnderTheChosenServer)
{
    testsupport::TestProcess process;
    EXPECT_EQ(ApiConfig::apiUrl("news.php?m=list"), "http://127.0.0.1:8080/kavu/news.php?m=list");

    // The trailing slash must not double up: the joined address has a single slash before "kavu".
    ApiConfig::setServer("http://news.example:9000/");
    EXPECT_EQ(ApiConfig::apiUrl("user.php?m=login"), "http://news.example:9000/kavu/user.php?m=login");
    EXPECT_EQ(ApiConfig::rootUrl("ads.php"), "http://news.example:9000/ads.php");
    ApiConfig::setServer(ApiConfig::defaultServer);
    EXPECT_EQ(ApiConfig::server(), "http://127.0.0.1:8080");
}
