// The walk's steps through the special-topic page: the demo topic opened from the home list's
// topic row, its banner with the abstract and the type bar, each block brought up by its type-bar
// button, a topic of one block without the bar, the coloured tags of every count and a picture
// grid of three, a topic without blocks under its tip, and an unknown topic's failure view with
// its retry.

#include "app/WalkParts.h"
#include "app/WalkViews.h"
#include "app/WalkedList.h"

#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/SpecialType.h"
#include "News/Lists/HomeViewController.h"
#include "News/Lists/TopScrollView.h"
#include "Special/SpecialViewController.h"
#include "Views/ExpectionHandleView.h"
#include "Views/WaitSingleError.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

namespace walkpart {

namespace {

using walkviews::homeOf;
using walkviews::topAs;

// The demo topics: every block kind; one block shown without the bar; no blocks; the coloured
// tags of each count with a grid of three; and one the server does not have.
constexpr const char* kRichTopic = "3001";
constexpr const char* kOneBlockTopic = "3002";
constexpr const char* kEmptyTopic = "3003";
constexpr const char* kColourTopic = "3004";
constexpr const char* kUnknownTopic = "3999";
// How many blocks of the rich topic the walk brings up, one step each.
constexpr size_t kRichBlocks = 10;

struct TopicWalk {
    std::shared_ptr<SpecialViewController> page;
};

// Whether the page's topic request came back: the topic shown, or its failure view.
bool answered(const SpecialViewController& page)
{
    return !page.stitle().empty() || page.waitesr || (page.loader() && page.loader()->request() && !page.loader()->request()->errorLevel.empty());
}

// Waits for the page's reply and then for the banner picture; false when no reply came.
bool waitForTopic(WalkReader& r, const std::shared_ptr<SpecialViewController>& page)
{
    if (!r.waitFor([&] { return answered(*page); }))
        return false;
    if (!page->stitle().empty())
        r.waitFor([&] { return page->bannerShown(); });
    // The pictures of the rows come from the server too.
    r.waitSeconds(0.5);
    return true;
}

// Pushes the topic `id` on the home stack as an opener does, and waits for its reply.
std::shared_ptr<SpecialViewController> pushTopic(WalkReader& r, const char* id)
{
    auto navigation = r.homeNavigation();
    if (!navigation || !backTo(r, nullptr))
        return nullptr;
    auto page = std::make_shared<SpecialViewController>();
    page->newsunit = std::make_shared<NewsUnit>();
    page->newsunit->func = "zt";
    page->newsunit->funcstr = id;
    navigation->pushViewController(page, true);
    r.settleAfterPush();
    r.slot<TopicWalk>() = std::make_shared<TopicWalk>(TopicWalk { page });
    return page;
}

std::string describe(const SpecialViewController& page)
{
    const auto& blocks = page.sectionArray();
    std::string names;
    for (const auto& block : blocks)
        names += (names.empty() ? "" : " ") + block->name;
    return base::Text::format("%s: %zu blocks", page.stitle().c_str(), blocks.size()) + (names.empty() ? "" : " (" + names + ")");
}

Result topicRow(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    auto list = home ? home->page(size_t(home->topscrview->selectedIndex)) : nullptr;
    if (!list) {
        step.shown = "no home list";
        return Result::Failed;
    }
    int row = -1;
    for (size_t i = 0; i < list->listArray.size() && row < 0; ++i) {
        auto* item = std::get_if<std::shared_ptr<NewsUnit>>(&list->listArray[i]);
        if (item && *item && (*item)->func == "zt" && (*item)->funcstr == kRichTopic && !(*item)->isNav)
            row = int(i);
    }
    if (row < 0 || !r.tapRow(*list->tableView, { 1, row })) {
        step.shown = "the home list shows no topic row to tap";
        return Result::Failed;
    }
    std::shared_ptr<SpecialViewController> page;
    if (!r.waitFor([&] { return bool(page = topAs<SpecialViewController>(navigation)); })) {
        step.shown = "the topic row opened no topic";
        return Result::Failed;
    }
    r.settleAfterPush();
    r.slot<TopicWalk>() = std::make_shared<TopicWalk>(TopicWalk { page });
    if (!waitForTopic(r, page) || page->stitle().empty()) {
        step.shown = "the topic did not load" + (page->waitesr ? ": " + page->waitesr->errLabel()->text() : std::string());
        return Result::Failed;
    }
    const double bar = page->typesView ? page->typesView->frame().height() : 0;
    step.facts.counts["blocks"] = int64_t(page->sectionArray().size());
    step.facts.numbers["type bar"] = bar;
    step.facts.flags["banner"] = page->bannerShown();
    step.facts.texts["title"] = page->stitle();
    step.shown = describe(*page) + base::Text::format("; banner %.1f pt, type bar %.0f pt", page->bannerImageHeight, bar);
    return page->sectionArray().size() == kRichBlocks && bar > 0 ? Result::Passed : Result::Failed;
}

// Taps the type-bar button of block `index` and checks that the block's first row came to the top.
Result showBlock(WalkReader& r, Step& step, size_t index)
{
    auto page = r.slot<TopicWalk>() ? r.slot<TopicWalk>()->page : nullptr;
    if (!page || !backTo(r, page) || index >= page->sectionArray().size() || !page->typesView) {
        step.shown = "no topic with that block";
        return Result::Failed;
    }
    auto& table = *page->tableView;
    // The bar is at the top of the page.
    if (!r.scrollTo(table, { 0, table.minimumContentOffset().y })) {
        step.shown = "the page did not scroll to its top";
        return Result::Failed;
    }
    auto button = std::dynamic_pointer_cast<ui::Button>(page->typesView->viewWithTag(100 + int(index)));
    if (!button || !r.reaches(*button)) {
        step.shown = base::Text::format("no reachable button for block %zu", index);
        return Result::Failed;
    }
    r.tap(*button);
    const int section = int(index) + 1;
    const double header = page->tableView_heightForHeaderInSection(table, section);
    const auto atTop = [&] {
        const double wanted = std::min(table.rectForRowAtIndexPath({ section, 0 }).minY() - header - table.contentInset().top, table.maximumContentOffset().y);
        return std::abs(table.contentOffset().y - wanted) < 1;
    };
    if (!r.waitFor(atTop)) {
        step.shown = base::Text::format("\"%s\" left the block off the top", button->titleLabel()->text().c_str());
        return Result::Failed;
    }
    r.waitSeconds(0.5);
    const auto& block = page->sectionArray()[index];
    step.facts.counts["style"] = block->style;
    step.facts.counts["rows"] = table.numberOfRowsInSection(section);
    step.shown = base::Text::format("\"%s\": style %d, %d rows, first row %.1f pt", block->name.c_str(), block->style,
        table.numberOfRowsInSection(section), page->tableView_heightForRowAtIndexPath(table, { section, 0 }));
    return Result::Passed;
}

Result otherTopic(WalkReader& r, Step& step, const char* id)
{
    auto page = pushTopic(r, id);
    if (!page || !waitForTopic(r, page)) {
        step.shown = base::Text::format("topic %s did not answer", id);
        return Result::Failed;
    }
    auto& table = *page->tableView;
    const double bar = page->typesView ? page->typesView->frame().height() : 0;
    const double header = table.numberOfSections() > 1 ? page->tableView_heightForHeaderInSection(table, 1) : 0;
    const bool tip = page->expectionView && page->expectionView->superview();
    step.facts.counts["blocks"] = int64_t(page->sectionArray().size());
    step.facts.numbers["type bar"] = bar;
    step.facts.numbers["header"] = header;
    step.facts.flags["tip"] = tip;
    step.shown = describe(*page) + base::Text::format("; type bar %.0f pt, block header %.0f pt", bar, header) + (tip ? "; tip shown" : "");
    return page->stitle().empty() ? Result::Failed : Result::Passed;
}

Result oneBlockTopic(WalkReader& r, Step& step) { return otherTopic(r, step, kOneBlockTopic); }
Result colourTopic(WalkReader& r, Step& step) { return otherTopic(r, step, kColourTopic); }
Result emptyTopic(WalkReader& r, Step& step) { return otherTopic(r, step, kEmptyTopic); }

// A block of the colour topic, brought up by its type-bar button.
Result colourBlock(WalkReader& r, Step& step, size_t index)
{
    auto page = r.slot<TopicWalk>() ? r.slot<TopicWalk>()->page : nullptr;
    if (!page || !page->newsunit || page->newsunit->funcstr != kColourTopic) {
        step.shown = "no colour topic";
        return Result::Failed;
    }
    return showBlock(r, step, index);
}

Result unknownTopic(WalkReader& r, Step& step)
{
    auto page = pushTopic(r, kUnknownTopic);
    if (!page || !r.waitFor([&] { return bool(page->waitesr); })) {
        step.shown = "no failure view for an unknown topic";
        return Result::Failed;
    }
    step.facts.texts["error"] = page->waitesr->errLabel()->text();
    step.shown = "failure view: " + page->waitesr->errLabel()->text();
    return Result::Passed;
}

// A tap on the failure view asks again; the unknown topic fails again.
Result retryUnknownTopic(WalkReader& r, Step& step)
{
    auto page = r.slot<TopicWalk>() ? r.slot<TopicWalk>()->page : nullptr;
    if (!page || !page->waitesr) {
        step.shown = "no failure view";
        return Result::Failed;
    }
    const size_t mark = r.traffic().started();
    const size_t ended = r.traffic().ended();
    r.tap(*page->waitesr);
    if (!r.traffic().startedSince(mark, { "m=zview", std::string("cid=") + kUnknownTopic })) {
        step.shown = "the tap asked for nothing";
        return Result::Failed;
    }
    if (!r.waitFor([&] { return r.traffic().endedSince(ended, { "m=zview" }) && page->waitesr; })) {
        step.shown = "the retry brought no answer";
        return Result::Failed;
    }
    step.facts.texts["error"] = page->waitesr->errLabel()->text();
    step.shown = "asked again; failure view: " + page->waitesr->errLabel()->text();
    return Result::Passed;
}

}

const WalkPart& topicPart()
{
    static const WalkPart part = [] {
        WalkPart topic { .name = "topic",
            .description = "the special-topic page: its banner, type bar and every kind of block, a one-block topic, coloured tags, "
                           "a topic without blocks and an unknown topic's failure" };
        topic.steps.push_back({ "topic row", topicRow });
        for (size_t index = 0; index < kRichBlocks; ++index)
            topic.steps.push_back({ base::Text::format("topic block %zu", index + 1), [index](WalkReader& r, Step& step) { return showBlock(r, step, index); } });
        topic.steps.push_back({ "one-block topic", oneBlockTopic });
        topic.steps.push_back({ "colour tags", colourTopic });
        // The colour topic's blocks: tags of 2, 3 and 5 items, then a grid of three pictures.
        const char* colourSteps[] = { "colour tags of 2", "colour tags of 3", "colour tags of 5", "picture grid of three" };
        for (size_t index = 0; index < std::size(colourSteps); ++index)
            topic.steps.push_back({ colourSteps[index], [index](WalkReader& r, Step& step) { return colourBlock(r, step, index + 1); } });
        topic.steps.push_back({ "topic without blocks", emptyTopic });
        topic.steps.push_back({ "unknown topic", unknownTopic });
        topic.steps.push_back({ "unknown topic retried", retryUnknownTopic });
        return topic;
    }();
    return part;
}

}
