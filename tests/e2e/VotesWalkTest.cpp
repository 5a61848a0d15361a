// The program's votes walk in-process against the demo server: a demo article's hot comments, the
// article liked through the login it asks for, a hot comment liked, and two polls voted in, the
// server counting the votes.

#include "app/Walk.h"
#include "demo-server/DemoServer.h"

#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

TEST(VotesWalk, LikesTheArticleAndAHotCommentAndVotesInBothPolls)
{
    testsupport::TestProcess process { testsupport::TestProcess::RealTime {} };
    auto server = std::make_unique<demo::DemoServer>(demo::DemoServer::Options {});
    ASSERT_TRUE(server->start()) << server->errorText();
    process.setServer(server->baseUrl());

    std::vector<Walk::Step> steps;
    Walk walk({ .screens = process.home() / "screens", .report = [&](const Walk::Step& step) { steps.push_back(step); } });
    std::vector<std::string> shown;
    const bool passed = walk.run("votes");
    for (const auto& step : steps)
        shown.push_back(step.name + ": " + step.shown);
    EXPECT_TRUE(passed) << testing::PrintToString(shown);
    ASSERT_EQ(steps.size(), 9u) << testing::PrintToString(shown);
    EXPECT_EQ(shown[4], "hot comments: 2 hot comments under the header, then 查看更多");
    EXPECT_NE(shown[5].find("after the login: liked yes"), std::string::npos) << shown[5];
    EXPECT_NE(shown[6].find("likes"), std::string::npos) << shown[6];
    EXPECT_NE(shown[7].find("412 -> 413 votes"), std::string::npos) << shown[7];
    // The demo server counted both votes: 413 voters of the first poll, 961 of the second.
    EXPECT_NE(shown[8].find("the server counts 413 and 961"), std::string::npos) << shown[8];
    for (const auto& step : steps)
        EXPECT_TRUE(std::filesystem::exists(step.picture)) << step.name;
    (void)walk.end();
    process.end();
    server.reset();
}
