// The figures the program prints at the end of a walk, measured on the app the start walk left
// running against the demo server.

#include "DemoWalk.h"
#include "app/Figures.h"

#include "Model/Entity/NewsUnit.h"
#include "Model/Request/HttpNewsDetail.h"
#include "News/Detail/NewsDetailViewController.h"
#include "Paper/PaperHomeViewController.h"
#include "Special/SpecialViewController.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "support/PaperHomeViewControllerTestApi.h"

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The milliseconds on a figure's line, or -1 when it has none.
double milliseconds(const std::string& line)
{
    std::smatch match;
    return std::regex_search(line, match, std::regex(": ([0-9.]+) ms")) ? std::stod(match[1].str()) : -1;
}

// The floor a figure's line sets beside it ("floor, ...: 1.23 ms", "floor, ...: mean 1.23 ms", or
// the memory warning's "a turn that does nothing: 1.23 ms"), or -1 when it has none.
double floorOn(const std::string& line)
{
    std::smatch match;
    return std::regex_search(line, match, std::regex("(?:floor[^:]*|a turn that does nothing): (?:mean )?([0-9.]+) ms"))
        ? std::stod(match[1].str())
        : -1;
}

// Every measured figure is at least its floor, and none is negative.
void expectNoFigureBelowItsFloor(const std::vector<std::string>& lines)
{
    for (const auto& line : lines) {
        if (line.find(": skipped, ") != std::string::npos)
            continue;
        EXPECT_GE(milliseconds(line), 0) << line;
        EXPECT_GE(milliseconds(line), floorOn(line)) << line;
    }
}

}

// Each run's floor, taken at the same moment as its figure and doing a part of its work, counts at
// most as much as that figure: the floor's median is never above the figure's, even where the
// medians of the raw floors would be (a core taken away while a floor was timed).
TEST(FiguresArithmetic, AFloorIsBoundedByTheFigureOfItsOwnRun)
{
    struct Case {
        const char* what;
        std::vector<double> figures;
        std::vector<double> floors;
        double figure;
        double floor;
    };
    const Case cases[] = {
        { "floors under their figures", { 3, 1, 2 }, { 0.5, 0.4, 0.6 }, 2, 0.5 },
        { "every floor over its figure", { 2.4, 2.5, 2.3 }, { 3.5, 3.4, 3.6 }, 2.4, 2.4 },
        { "the raw floors' median over the figures'", { 1, 2, 10 }, { 3, 3, 0 }, 2, 1 },
        { "an even count", { 1, 2, 3, 4 }, { 0, 5, 5, 0 }, 2.5, 1 },
        { "fewer floors than runs", { 1, 2, 3 }, { 0.5 }, 2, 0.5 },
        { "no floors", { 1, 2, 3 }, {}, 2, 0 },
        { "no runs", {}, { 1 }, 0, 0 },
    };
    for (const auto& c : cases) {
        const auto medians = figures::pairedMedians(c.figures, c.floors);
        EXPECT_DOUBLE_EQ(medians.figure, c.figure) << c.what;
        EXPECT_DOUBLE_EQ(medians.floor, c.floor) << c.what;
        EXPECT_LE(medians.floor, medians.figure) << c.what;
    }
}

using Figures = DemoWalk;

// Before any article is stored the article figure is skipped with its reason; once the reader
// has opened one and its reply is stored, the figure is the stored copy's, taken from the screen
// on the stack; an article that is not stored gives no figure, as its page waits for the server.
// The printed paper's figures are skipped while no day of it is stored; the topic of the home
// list is opened from the server.
TEST_F(Figures, AreMeasuredOnTheStoredCopyOrSkippedWithTheReason)
{
    Walk walk({});
    ASSERT_TRUE(walk.run("start"));
    auto lines = figures::report(walk.app());
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "opening the stored article and laying it out: skipped, no article is stored");
    EXPECT_EQ(lines[1], "starting a drag-back from it: skipped, no article opened over the drag-back stack");
    EXPECT_GT(milliseconds(lines[2]), 0) << lines[2];
    EXPECT_NE(lines[2].find("one scroll step of the home list: "), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], "opening the printed paper's stored day and laying it out: skipped, no day of the printed paper is stored");
    EXPECT_GT(milliseconds(lines[4]), 0) << lines[4];
    EXPECT_NE(lines[4].find("(topic 3001, the main thread's processor time, the wait for the server's reply not counted, median of 5 "),
        std::string::npos)
        << lines[4];
    EXPECT_EQ(lines[5], "one scroll step of the printed paper's page view: skipped, no day of the printed paper is stored");
    EXPECT_EQ(lines[6].find("skipped"), std::string::npos) << lines[6];
    EXPECT_NE(lines[6].find("a memory warning: "), std::string::npos) << lines[6];
    EXPECT_NE(lines[6].find("a turn that does nothing: "), std::string::npos) << lines[6];
    expectNoFigureBelowItsFloor(lines);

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
    EXPECT_NE(lines[1].find("drawing the screen beneath in its kept picture; floor, that picture drawn with nothing in it: "),
        std::string::npos)
        << lines[1];
    expectNoFigureBelowItsFloor(lines);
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

// Once the paper screen has stored a day, the figures open that day's stored copy and scroll a
// paper's page view, which is left where it was; a day not stored gives no figure, and a topic
// the server does not have gives none with what its page showed.
TEST_F(Figures, OpenThePrintedPapersStoredDayAndTheTopic)
{
    Walk walk({});
    ASSERT_TRUE(walk.run("start"));
    auto navigation = walk.app()->homeNavigationController();
    ASSERT_TRUE(navigation);
    auto paper = std::make_shared<PaperHomeViewController>();
    navigation->pushViewController(paper, false);
    ASSERT_TRUE(base::RunLoop::main().runUntil([&paper] { return !paper->paperArray().empty() && !paper->loader()->reloading(); }, 20));
    const std::string day = paper->loader()->showTime();
    ASSERT_FALSE(day.empty());
    EXPECT_EQ(figures::storedPaperDay(walk.app().get()), day);

    auto lines = figures::report(walk.app());
    EXPECT_GT(milliseconds(lines[3]), 0) << lines[3];
    EXPECT_NE(lines[3].find("(" + day + ", the stored copy, the main thread's processor time, the wait for its reading not counted, "
                                        "median of 5; apart, the reading of the stored pages and areas, which the background queue does: "),
        std::string::npos)
        << lines[3];
    EXPECT_GT(milliseconds(lines[5]), 0) << lines[5];
    EXPECT_NE(lines[5].find("floor, as many steps that move nothing: mean "), std::string::npos) << lines[5];
    expectNoFigureBelowItsFloor(lines);
    EXPECT_EQ(navigation->topViewController(), paper) << "the measured screens are gone again";

    // The page view on its second page is scrolled through and put back there.
    testsupport::PaperHomeViewControllerTestApi inside(*paper);
    auto& pages = *inside.contentScrollView();
    const ui::Point second { 0, pages.frame().height() };
    pages.setContentOffset(second);
    EXPECT_GT(figures::paperScrollStepFigure(*paper, base::RunLoop::main()).milliseconds.value_or(0), 0);
    EXPECT_EQ(pages.contentOffset().y, second.y);

    EXPECT_FALSE(figures::openStoredPaper(*navigation, "1999-01-01"));
    EXPECT_EQ(navigation->topViewController(), paper);

    // The stored day is read on the background queue: the opening waits for it, and its figure is
    // the main thread's work, without the wait for a queue that is busy meanwhile.
    base::ProcessContext::current().service<base::BackgroundQueue>().post(
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(800)); });
    const auto behindBusyQueue = figures::openStoredPaper(*navigation, day);
    ASSERT_TRUE(behindBusyQueue);
    EXPECT_LT(*behindBusyQueue, 400);
    EXPECT_EQ(navigation->topViewController(), paper);

    // The main thread held while the queue reads the stored day and then the server's answer:
    // both are drawn in one turn, so the stored copy's opening cannot be told apart; the day is
    // opened again.
    auto loop = base::RunLoop::mainShared();
    base::ProcessContext::current().service<base::BackgroundQueue>().post([loop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        loop->post([] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); });
    });
    EXPECT_TRUE(figures::openStoredPaper(*navigation, day));
    EXPECT_EQ(navigation->topViewController(), paper);

    auto unknown = std::make_shared<NewsUnit>();
    unknown->func = "zt";
    unknown->funcstr = "3999";
    const auto figure = figures::topicFigure(*navigation, unknown, base::RunLoop::main());
    EXPECT_FALSE(figure.milliseconds);
    EXPECT_NE(figure.line("topic").find("topic: skipped, topic 3999 showed no blocks: the failure view: "), std::string::npos)
        << figure.line("topic");
    EXPECT_EQ(navigation->topViewController(), paper);

    // A topic page opened by an address holds a row naming the topic only: the figures open it as
    // a topic, and a row that opens no topic page is skipped with the reason.
    auto byAddress = std::make_shared<SpecialViewController>();
    byAddress->newsunit = std::make_shared<NewsUnit>();
    byAddress->newsunit->funcstr = "3001";
    navigation->pushViewController(byAddress, false);
    const auto listed = figures::listedTopic(walk.app().get());
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->func, "zt");
    EXPECT_EQ(listed->funcstr, "3001");
    EXPECT_TRUE(figures::openTopic(*navigation, listed, base::RunLoop::main()));
    std::string failure;
    auto article = std::make_shared<NewsUnit>();
    article->func = "";
    article->funcstr = "3001";
    EXPECT_FALSE(figures::openTopic(*navigation, article, base::RunLoop::main(), &failure));
    EXPECT_EQ(failure, "the row opens no topic page");
    EXPECT_EQ(navigation->topViewController(), byAddress);
    (void)walk.end();
}
