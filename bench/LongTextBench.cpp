// What long texts cost the main thread, on the app as it runs (RunningApp.h: the start walk twice
// on a temporary home, text laid out by Pango) against the demo server in process, whose "long"
// fault puts one long text in place of the texts of one operation's reply
// (tools/demo-server/DemoLongTexts.h): the comment page's comments and quotes, the inbox's
// message titles, a topic's texts and the printed paper's area titles. The question composer's
// draft is given its long title directly, as a draft stored earlier.
//
// Each case is a screen and a text: letters without a break, Chinese characters or mixed Unicode
// (right-to-left text, 2,000 combining marks on one letter, an emoji chain joined by zero-width
// joiners, then the letters), of the length in its name; "letters:40" is the floor beside them.
// Measured, in one run of each case:
//   open turn ms     the main thread's longest turn from the push to the server's reply shown
//   draw ms          the window laid out and drawn then, as a frame or a picture of it is drawn
//   scroll turn ms   the longest step of the screen's list scrolled from the top to its end (at
//                    most 8,000 pt) in steps of 40 pt, each run through the main loop and drawn
//   longest turn ms  the longest of the three (goal: at most 16 ms)
//   drag start ms    a drag-back started from an article opened over the screen, which draws
//                    the screen into its picture (goal: as with the short text)
// The time column is the real time from the push to the reply shown.
// A turn is the main thread's processor time between two rests of the main loop: the work due at
// once (RunLoop::runUntil checks its condition after each such batch), apart from its waits.
// Scrolling stops after kScrollBudget seconds of real time ("scroll cut" 1, "steps" those run),
// so that a case whose steps take seconds still ends; a single turn cannot be cut.
//
//     build/run/bench/LongTextBench --benchmark_filter='letters:(40|10000)$'
#include "app/Figures.h"

#include "Community/MyMessageViewController.h"
#include "Community/PostTieDraft.h"
#include "Community/PostTieViewController.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "News/Detail/NewsCommentViewController.h"
#include "Paper/PaperHomeViewController.h"
#include "Paper/PaperListViewController.h"
#include "RunningApp.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/App/ItemRouting.h"
#include "Shell/App/MainStoryboard.h"
#include "Special/SpecialViewController.h"
#include "Special/TopicVoter.h"
#include "app/PaperViews.h"
#include "demo-server/DemoLongTexts.h"
#include "demo-server/DemoServer.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using demo::DemoLongTexts;
using Clock = std::chrono::steady_clock;

// The article opened over each screen for the drag-back, from its stored copy.
constexpr const char* kArticle = RunningApp::kArticle;
// The article whose comments have chains of quotes.
constexpr const char* kCommentedArticle = "1008";
// The demo topic with every kind of block.
constexpr const char* kTopic = "3001";
constexpr double kStride = 40;
constexpr double kScrollBudget = 120;
// Real seconds a screen may take to show the server's reply.
constexpr double kReplyLimit = 30;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The running app (RunningApp.h) against a demo server with `text` as its long text, which
// `operation` answers with from then on: the start itself met none.
class LongTextApp : public RunningApp {
public:
    LongTextApp(const DemoLongTexts::Text& text, const std::string& operation)
        : RunningApp("long-text", serverOptions(text))
    {
        if (!operation.empty())
            server().setFault(operation, demo::DemoServer::Fault::LongTexts);
    }

private:
    static demo::DemoServer::Options serverOptions(const DemoLongTexts::Text& text)
    {
        demo::DemoServer::Options options;
        options.longText = text;
        return options;
    }
};

// The main loop's turns, each the main thread's processor time between two rests.
struct Turns {
    double longest = 0;

    // `work` as one turn.
    void run(const std::function<void()>& work)
    {
        const double start = figures::threadSeconds();
        work();
        longest = std::max(longest, figures::threadSeconds() - start);
    }
    // The loop run until `done`, at most `limitSeconds` of real time; each batch of due work
    // one turn.
    bool runUntil(base::RunLoop& loop, const std::function<bool()>& done, double limitSeconds)
    {
        double mark = figures::threadSeconds();
        return loop.runUntil(
            [&] {
                // The condition may act as the reader would (a tap): that is a turn of its own.
                const double now = figures::threadSeconds();
                const double turn = now - mark;
                const bool finished = done();
                mark = figures::threadSeconds();
                longest = std::max({ longest, turn, mark - now });
                return finished;
            },
            limitSeconds);
    }
};


// The window laid out and drawn as a frame of the screen is.
void drawWindow(ui::Window& window)
{
    window.layoutIfNeeded();
    (void)ui::Renderer::snapshot(window, ui::Screen::main().scale());
}

// One screen shown with its long texts, as a case measures it. `push` puts the screen on top (a
// turn); `shown` says that the server's reply is shown; `list` is then the list to scroll, or
// null; `pop` takes the screen away again.
struct Screen {
    std::function<void()> push;
    std::function<bool()> shown;
    std::function<std::shared_ptr<ui::ScrollView>()> list;
    std::function<void()> pop;
    bool dragBack = true;
};

void measure(benchmark::State& state, RunningApp& app, const Screen& screen)
{
    auto window = app.app().window();
    for (auto _ : state) {
        Turns opening;
        const auto started = Clock::now();
        opening.run(screen.push);
        const bool came = opening.runUntil(app.loop(), screen.shown, kReplyLimit);
        const double openSeconds = secondsSince(started);
        // What the reply set going: a pull-down header coming to rest, pictures arriving.
        (void)opening.runUntil(app.loop(), [] { return false; }, 1.5);
        if (!came) {
            screen.pop();
            state.SkipWithError("the screen did not show the server's reply");
            return;
        }
        Turns drawing;
        drawing.run([&] { drawWindow(*window); });

        Turns scrolling;
        auto list = screen.list ? screen.list() : nullptr;
        int64_t steps = 0;
        bool cut = false;
        if (list) {
            const auto scrollStart = Clock::now();
            const double end = figures::scrollEnd(*list);
            for (double y = 0; y <= end; y += kStride, ++steps) {
                if (secondsSince(scrollStart) > kScrollBudget) {
                    cut = true;
                    break;
                }
                scrolling.run([&] {
                    list->setContentOffset({ 0, y });
                    app.loop().runUntilIdle();
                    drawWindow(*window);
                });
            }
            list->setContentOffset({ 0, 0 });
            app.loop().runUntilIdle();
        }

        std::optional<double> dragStart;
        if (screen.dragBack) {
            auto over = figures::openStoredArticle(*app.navigation, { "news", kArticle });
            if (over)
                dragStart = over->dragStartMilliseconds;
        }
        screen.pop();
        app.loop().runUntilIdle();

        state.SetIterationTime(openSeconds);
        state.counters["open turn ms"] = opening.longest * 1000;
        state.counters["draw ms"] = drawing.longest * 1000;
        state.counters["scroll turn ms"] = scrolling.longest * 1000;
        state.counters["longest turn ms"] = std::max({ opening.longest, drawing.longest, scrolling.longest }) * 1000;
        state.counters["steps"] = double(steps);
        state.counters["scroll cut"] = cut ? 1 : 0;
        if (screen.dragBack)
            state.counters["drag start ms"] = dragStart.value_or(-1);
    }
}

// Takes a case's screen away again: back to the screen on top now (the home).
std::function<void()> popTo(RunningApp& app)
{
    auto navigation = app.navigation;
    auto below = navigation->topViewController();
    return [navigation, below] { navigation->popToViewController(below, false); };
}

// The text's start as it reaches the app, which may keep only a part of it.
std::function<bool(const std::string&)> startsLike(const DemoLongTexts::Text& text)
{
    const std::string head = DemoLongTexts::make(text).substr(0, 12);
    return [head](const std::string& shown) { return base::Text::hasPrefix(shown, head); };
}

// ---- the cases -------------------------------------------------------------------------------

// The standalone comment page of an article (as a topic opens its comments), its comments and
// the comments they quote all of the long text.
void commentPage(benchmark::State& state, DemoLongTexts::Text text)
{
    LongTextApp app(text, "news.php?m=comment");
    std::shared_ptr<NewsCommentViewController> page;
    Screen screen;
    screen.pop = popTo(app);
    screen.push = [&] {
        page = std::make_shared<NewsCommentViewController>();
        page->newsid = kCommentedArticle;
        page->func = "news";
        auto head = std::make_shared<NewsDetailUnit>();
        head->title = "岱川日报";
        page->setNdUnit(head);
        page->setHidesBottomBarWhenPushed(true);
        app.navigation->pushViewController(page, false);
        figures::layOut(*page);
    };
    screen.shown = [&] { return !page->state.isEmpty(); };
    screen.list = [&] { return page->tableView; };
    measure(state, app, screen);
}

// The inbox, its message titles all of the long text.
void inbox(benchmark::State& state, DemoLongTexts::Text text)
{
    LongTextApp app(text, "news.php?m=push");
    std::shared_ptr<MyMessageViewController> screenShown;
    const auto isLong = startsLike(text);
    Screen screen;
    screen.pop = popTo(app);
    screen.push = [&] {
        screenShown = ui::ScreenRegistry::shared().instantiateViewControllerAs<MyMessageViewController>(MainStoryboard::name,
            MyMessageViewController::kSceneId).object;
        if (!screenShown)
            throw std::runtime_error("no inbox scene");
        app.navigation->pushViewController(screenShown, false);
        figures::layOut(*screenShown);
    };
    screen.list = [&] { return screenShown->tableview; };
    screen.shown = [&] {
        const auto& messages = screenShown->messageArray;
        return std::any_of(messages.begin(), messages.end(), [&](const auto& message) { return isLong(message->content); });
    };
    measure(state, app, screen);
}

// The demo topic's page, its texts all of the long text.
void topic(benchmark::State& state, DemoLongTexts::Text text)
{
    LongTextApp app(text, "news.php?m=zview");
    std::shared_ptr<SpecialViewController> page;
    Screen screen;
    screen.pop = popTo(app);
    screen.push = [&] {
        auto item = std::make_shared<NewsUnit>();
        item->func = "zt";
        item->funcstr = kTopic;
        page = std::dynamic_pointer_cast<SpecialViewController>(ItemRouting::forItem(item, {}).screen);
        if (!page)
            throw std::runtime_error("the topic row opens no topic page");
        page->setHidesBottomBarWhenPushed(true);
        app.navigation->pushViewController(page, false);
        figures::layOut(*page);
    };
    screen.shown = [&] { return !page->stitle().empty() && page->tableView && page->tableView->numberOfSections() > 0; };
    screen.list = [&] { return page->tableView; };
    measure(state, app, screen);
}

// The demo topic's page as in `topic`, scrolled to its first vote still open to the reader, who
// casts it. Measured from the vote sent to its reply shown: "vote turn ms", the main thread's
// longest turn while the page takes the reply, lays its rows out again and is drawn (goal: at most
// 16 ms); the time column is the real time of it all.
void topicVote(benchmark::State& state, DemoLongTexts::Text text)
{
    LongTextApp app(text, "news.php?m=zview");
    auto window = app.app().window();
    const auto back = popTo(app);
    for (auto _ : state) {
        auto item = std::make_shared<NewsUnit>();
        item->func = "zt";
        item->funcstr = kTopic;
        auto page = std::dynamic_pointer_cast<SpecialViewController>(ItemRouting::forItem(item, {}).screen);
        if (!page)
            throw std::runtime_error("the topic row opens no topic page");
        page->setHidesBottomBarWhenPushed(true);
        app.navigation->pushViewController(page, false);
        figures::layOut(*page);
        Turns opening;
        const bool came = opening.runUntil(app.loop(),
            [&] { return !page->stitle().empty() && page->tableView && page->tableView->numberOfSections() > 0; }, kReplyLimit);
        (void)opening.runUntil(app.loop(), [] { return false; }, 1.5);
        if (!came) {
            back();
            state.SkipWithError("the topic page did not show the server's reply");
            return;
        }
        // The first open "vote" row not cast yet, scrolled to the top of the list.
        std::shared_ptr<VoteInfoUnit> vote;
        ui::IndexPath at { 0, 0 };
        const auto& blocks = page->sectionArray();
        for (size_t b = 0; b < blocks.size() && !vote; ++b) {
            for (size_t r = 0; blocks[b] && r < blocks[b]->array.size() && !vote; ++r) {
                auto* unit = std::get_if<std::shared_ptr<NewsUnit>>(&blocks[b]->array[r]);
                auto candidate = unit ? std::dynamic_pointer_cast<VoteInfoUnit>(*unit) : nullptr;
                if (candidate && candidate->tpl == "vote" && candidate->isOpen != 0 && !candidate->hasVoted
                    && !candidate->optionItemsArray.empty()) {
                    vote = candidate;
                    at = { int(b) + 1, int(r) };
                }
            }
        }
        if (!vote) {
            back();
            state.SkipWithError("the topic has no open vote");
            return;
        }
        auto list = page->tableView;
        list->setContentOffset({ 0, std::min(list->rectForRowAtIndexPath(at).minY(), figures::scrollEnd(*list)) });
        app.loop().runUntilIdle();
        drawWindow(*window);

        Turns voting;
        const auto started = Clock::now();
        voting.run([&] { page->voter()->vote_opids(vote->voteid, { vote->optionItemsArray.front()->opid }, at.section, at.row); });
        const bool voted = voting.runUntil(app.loop(), [&] { return vote->hasVoted; }, kReplyLimit);
        voting.run([&] {
            app.loop().runUntilIdle();
            drawWindow(*window);
        });
        state.SetIterationTime(secondsSince(started));
        back();
        app.loop().runUntilIdle();
        if (!voted) {
            state.SkipWithError("the vote was not taken");
            return;
        }
        state.counters["vote turn ms"] = voting.longest * 1000;
    }
}

// The printed paper's latest issue turned over to its list form, its area titles all of the
// long text. The turn is part of the opening.
void paperListForm(benchmark::State& state, DemoLongTexts::Text text)
{
    LongTextApp app(text, "paper.php?m=index");
    std::shared_ptr<PaperHomeViewController> paper;
    bool turned = false;
    Screen screen;
    screen.pop = popTo(app);
    screen.push = [&] {
        paper = std::make_shared<PaperHomeViewController>();
        app.navigation->pushViewController(paper, false);
        figures::layOut(*paper);
    };
    // The issue shown, then turned over to the list form at once, as the reader's tap would.
    screen.shown = [&] {
        if (turned)
            return bool(paperviews::listOver(*paper));
        if (paper->loader()->reloading() || paper->paperArray().empty())
            return false;
        paper->navRightAction();
        turned = true;
        return false;
    };
    screen.list = [&]() -> std::shared_ptr<ui::ScrollView> {
        auto list = paperviews::listOver(*paper);
        return list ? list->tableView : nullptr;
    };
    measure(state, app, screen);
}

// The question composer opened on a stored draft whose title is of the long text (a draft's
// title is not bounded by a reply); presented, so without a drag-back.
void draftTitle(benchmark::State& state, DemoLongTexts::Text text)
{
    LongTextApp app(text, "");
    PostTieDraft::Contents draft;
    draft.title = DemoLongTexts::make(text);
    draft.content = "岱川日报";
    if (!PostTieDraft::save(draft)) {
        state.SkipWithError("the draft was not stored");
        return;
    }
    auto tabs = app.app().tabController();
    std::shared_ptr<PostTieViewController> composer;
    Screen screen;
    screen.dragBack = false;
    screen.push = [&] {
        composer = std::make_shared<PostTieViewController>();
        composer->postType = 0;
        tabs->presentViewController(composer, false);
        figures::layOut(*composer);
    };
    screen.shown = [&] { return composer->isViewLoaded(); };
    screen.pop = [&] { tabs->dismissViewControllerAnimated(false); };
    measure(state, app, screen);
}

// Each screen with the floor's short text and its long texts, named "Screen/kind:length".
void registerCases()
{
    using Kind = DemoLongTexts::Kind;
    using Case = void (*)(benchmark::State&, DemoLongTexts::Text);
    struct Row {
        const char* screen;
        Case run;
        std::vector<DemoLongTexts::Text> texts;
    };
    const DemoLongTexts::Text floor { Kind::Letters, 40 };
    const Row rows[] = {
        // Longer texts make a comment page or an inbox reply longer than its kind's limit
        // (ApiConfig), which is refused before it is read. The demo topic has 108 texts, so its
        // reply stays under the topic's 512 KB only with at most about 4,700 letters each; a mixed
        // text is 7.6 KB before its letters.
        { "CommentPage", commentPage, { floor, { Kind::Letters, 10'000 } } },
        { "Inbox", inbox, { floor, { Kind::Letters, 10'000 }, { Kind::Mixed, 20'000 } } },
        { "Topic", topic, { floor, { Kind::Letters, 4'000 } } },
        { "TopicVote", topicVote, { floor, { Kind::Letters, 4'000 } } },
        { "PaperListForm", paperListForm, { floor, { Kind::Letters, 10'000 }, { Kind::Mixed, 20'000 } } },
        { "DraftTitle", draftTitle, { floor, { Kind::Letters, 4'000'000 } } },
    };
    for (const auto& row : rows) {
        for (const auto& text : row.texts) {
            const char* kind = text.kind == Kind::Letters ? "letters" : text.kind == Kind::Chinese ? "chinese" : "mixed";
            const std::string name = base::Text::format("%s/%s:%zu", row.screen, kind, text.length);
            benchmark::RegisterBenchmark(name.c_str(), row.run, text)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}

int main(int argc, char** argv)
{
    registerCases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
