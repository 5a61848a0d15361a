// The program's list walk in-process against the demo server: the demo channels drawn as news
// tables, one picture per list, every kind of row among them.

#include "app/Walk.h"
#include "demo-server/DemoServer.h"

#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

TEST(ListsWalk, DrawsEveryDemoListWithItsRows)
{
    testsupport::TestProcess process { testsupport::TestProcess::RealTime {} };
    auto server = std::make_unique<demo::DemoServer>(demo::DemoServer::Options {});
    ASSERT_TRUE(server->start()) << server->errorText();
    process.setServer(server->baseUrl());

    std::vector<Walk::Step> steps;
    {
        Walk walk({ .screens = process.home() / "screens", .report = [&](const Walk::Step& step) { steps.push_back(step); } });
        std::vector<std::string> shown;
        const bool passed = walk.run("lists");
        for (const auto& step : steps)
            shown.push_back(step.name + ": " + step.shown);
        ASSERT_TRUE(passed) << testing::PrintToString(shown);
        ASSERT_EQ(steps.size(), 15u) << testing::PrintToString(shown);
        // The home channel: focus and headline, a page of rows with its blocks, the ad and load-more rows.
        EXPECT_TRUE(steps[4].shown.starts_with("list 1: 2 sections, 2")) << steps[4].shown;
        const std::vector<std::pair<size_t, std::string>> expected {
            { 9, "list 3: 4 sections, 24 rows" }, // three days with their day rows, then load-more
            { 14, "list 4: 2 sections, 22 rows" }, // the top item, 20 questions and load-more
        };
        for (const auto& [index, text] : expected)
            EXPECT_EQ(steps[index].shown, text) << steps[index].name;
        for (size_t i = 4; i < steps.size(); ++i)
            EXPECT_TRUE(std::filesystem::exists(steps[i].picture)) << steps[i].name;
        (void)walk.end();
    }
    process.end();
    server.reset();
}
