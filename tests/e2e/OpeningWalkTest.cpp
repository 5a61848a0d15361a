// The program's opening walk in-process against the demo server: each kind of list item opens its
// screen, the news search finds its articles, and the single list, the question channel, the grid
// and the carousel are drawn, each with its picture.

#include "DemoWalk.h"

#include <filesystem>

using OpeningWalk = DemoWalk;

TEST_F(OpeningWalk, EachItemKindOpensItsScreenAndEveryScreenIsDrawn)
{
    auto run = walk("opening");
    EXPECT_TRUE(run.passed) << testing::PrintToString(run.shown);
    auto shown = [&](const std::string& name) {
        for (const auto& line : run.shown)
            if (line.rfind(name + ": ", 0) == 0)
                return line.substr(name.size() + 2);
        return std::string("(no step)");
    };
    EXPECT_NE(shown("tap article row").find("opened the article"), std::string::npos) << shown("tap article row");
    EXPECT_NE(shown("tap topic row").find("opened the special topic"), std::string::npos) << shown("tap topic row");
    EXPECT_NE(shown("tap web row").find("opened the web page"), std::string::npos) << shown("tap web row");
    EXPECT_NE(shown("tap channel row").find("opened the channel list"), std::string::npos) << shown("tap channel row");
    EXPECT_NE(shown("tap focus picture").find("opened the article 1001"), std::string::npos) << shown("tap focus picture");
    EXPECT_EQ(shown("news search").rfind("1 results for 夜市", 0), 0u) << shown("news search");
    EXPECT_NE(shown("question channel").find("opened"), std::string::npos) << shown("question channel");
    EXPECT_EQ(shown("focus carousel").rfind("after 3 s: 2/3", 0), 0u) << shown("focus carousel");
    for (const auto& step : run.steps)
        EXPECT_TRUE(!step.picture.empty() && std::filesystem::exists(step.picture)) << step.name;
}
