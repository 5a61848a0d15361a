// The figures the program prints at the end of a walk, measured on the app the start walk left
// running against the demo server.

#include "DemoWalk.h"
#include "app/Figures.h"

#include "Model/Request/HttpNewsDetail.h"
#include "News/Detail/NewsDetailViewController.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/NavigationController.h"

#include <regex>

namespace {

// The milliseconds on a figure's line, or -1 when it has none.
double milliseconds(const std::string& line)
{
    std::smatch match;
    return std::regex_search(line, match, std::regex(": ([0-9.]+) ms")) ? std::stod(match[1].str()) : -1;
}

}

using Figures = DemoWalk;

// Before any article is stored the article figure is skipped with its reason; once the reader
// has opened one and its reply is stored, the figure is the stored copy's, taken from the screen
// on the stack; an article that is not stored gives no figure, as its page waits for the server.
TEST_F(Figures, AreMeasuredOnTheStoredCopyOrSkippedWithTheReason)
{
    Walk walk({});
    ASSERT_TRUE(walk.run("start"));
    auto lines = figures::report(walk.app());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "opening the stored article and laying it out: skipped, no article is stored");
    EXPECT_EQ(lines[1], "starting a drag-back from it: skipped, no article opened over the drag-back stack");
    EXPECT_GT(milliseconds(lines[2]), 0) << lines[2];
    EXPECT_NE(lines[2].find("one scroll step of the home list: "), std::string::npos) << lines[2];

    auto navigation = walk.app()->homeNavigationController();
    ASSERT_TRUE(navigation);
    auto article = std::make_shared<NewsDetailViewController>();
    article->inputs.strId = "1001";
    navigation->pushViewController(article, false);
    ASSERT_TRUE(base::RunLoop::main().runUntil(
        [&article] { return article->ndUnit() && article->loader()->request()->fromServer; }, 20));

    lines = figures::report(walk.app());
    EXPECT_GT(milliseconds(lines[0]), 0) << lines[0];
    EXPECT_NE(lines[0].find("(news 1001, the stored copy, median of 5; floor, reading and parsing the stored copy: "), std::string::npos)
        << lines[0];
    // The push draws no picture; the drag-back start draws it, timed on its own line.
    EXPECT_GT(milliseconds(lines[1]), 0) << lines[1];
    EXPECT_NE(lines[1].find("starting a drag-back from it: "), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("drawing the screen beneath"), std::string::npos) << lines[1];
    for (int run = 0; run < 3; ++run) {
        auto opening = figures::openStoredArticle(*navigation, { "news", "1001" });
        ASSERT_TRUE(opening && opening->dragStartMilliseconds);
        EXPECT_GT(*opening->dragStartMilliseconds, 0);
    }
    EXPECT_EQ(navigation->topViewController(), article) << "the measured screens are gone again";
    EXPECT_FALSE(figures::openStoredArticle(*navigation, { "news", "1002" }));
    EXPECT_EQ(navigation->topViewController(), article);
    (void)walk.end();
}
