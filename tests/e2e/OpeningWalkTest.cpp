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
    auto step = [&](const std::string& name) {
        for (const auto& found : run.steps)
            if (found.name == name)
                return found;
        Walk::Step missing;
        missing.name = name;
        missing.shown = "(no step)";
        return missing;
    };
    // Each kind of row opens its kind of screen.
    const struct {
        const char* step;
        const char* opened;
    } rows[] = {
        { "tap article row", "article" },
        { "tap topic row", "special topic" },
        { "tap web row", "web page" },
        { "tap channel row", "channel list" },
        { "tap focus picture", "article" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(step(row.step).facts.texts["opened"], row.opened) << row.step << ": " << step(row.step).shown;
    EXPECT_EQ(step("tap focus picture").facts.texts["opened id"], "1001") << step("tap focus picture").shown;
    EXPECT_EQ(step("news search").facts.counts["results"], 1) << step("news search").shown;
    EXPECT_EQ(step("news search").facts.texts["words"], "夜市") << step("news search").shown;
    EXPECT_TRUE(step("question channel").facts.flags["question opened"]) << step("question channel").shown;
    EXPECT_EQ(step("focus carousel").facts.texts["page"], "2/3") << step("focus carousel").shown;
    for (const auto& step : run.steps)
        EXPECT_TRUE(!step.picture.empty() && std::filesystem::exists(step.picture)) << step.name;
}
