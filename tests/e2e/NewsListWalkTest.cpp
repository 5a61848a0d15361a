// The program's list walk in-process against the demo server: the first channel's list comes from
// the server on a first start and from its stored first page on the next, and pages on to page 2.

#include "app/Walk.h"
#include "demo-server/DemoServer.h"

#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> walkList(testsupport::TestProcess& process)
{
    std::vector<std::string> shown;
    Walk walk({ .screens = process.home() / "screens",
        .report = [&](const Walk::Step& step) { shown.push_back(step.name + ": " + step.shown); } });
    EXPECT_TRUE(walk.run("list")) << testing::PrintToString(shown);
    (void)walk.end();
    return shown;
}

}

TEST(NewsListWalk, TheFirstListComesFromTheServerThenFromItsStoredPageAndPagesOn)
{
    testsupport::TestProcess process { testsupport::TestProcess::RealTime {} };
    auto server = std::make_unique<demo::DemoServer>(demo::DemoServer::Options {});
    ASSERT_TRUE(server->start()) << server->errorText();
    process.setServer(server->baseUrl());

    // Page 1: 20 rows, the navigation block the server inserts and the ad row (the check turns
    // ads on); page 2: 20 rows and its ad row.
    auto first = walkList(process);
    ASSERT_EQ(first.size(), 6u) << testing::PrintToString(first);
    EXPECT_EQ(first[4], "news list: 要闻: 22 rows from the server");
    EXPECT_EQ(first[5], "news list page 2: page 2: 43 rows after 22, more to come");

    process.relaunch(0);
    auto second = walkList(process);
    ASSERT_EQ(second.size(), 6u) << testing::PrintToString(second);
    EXPECT_EQ(second[4], "news list: 要闻: 22 stored rows, then 22 from the server");
    EXPECT_EQ(second[5], "news list page 2: page 2: 43 rows after 22, more to come");
    process.end();
    server.reset();
}
