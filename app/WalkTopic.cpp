// The walk's steps through the special-topic page: the demo topic opened from the home list's
// topic row, its banner with the abstract and the type bar, each block brought up by its type-bar
// button, a topic of one block without the bar, the coloured tags of every count and a picture
// grid of three, a topic without blocks under its tip, and an unknown topic's failure view with
// its retry. In the vote block, by touch: options chosen and committed in the multiple-choice vote,
// a side of the PK vote supported, the single-choice and the closed vote shown. Then the comments,
// rows, links and share of the demo topic (WalkTopicComments.cpp).

#include "app/WalkParts.h"
#include "app/WalkViews.h"
#include "app/WalkedList.h"

#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "News/Lists/HomeViewController.h"
#include "News/Lists/TopScrollView.h"
#include "Special/SpecialViewController.h"
#include "Special/TopicVoter.h"
#include "Special/VoteCommonCell.h"
#include "Special/VotePKCell.h"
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

// The vote block of the rich topic: section 8.
constexpr int kVoteSection = 8;

std::shared_ptr<VoteInfoUnit> voteAt(const SpecialViewController& page, int row)
{
    const auto& blocks = page.sectionArray();
    if (blocks.size() < size_t(kVoteSection) || size_t(row) >= blocks[kVoteSection - 1]->array.size())
        return nullptr;
    auto* item = std::get_if<std::shared_ptr<NewsUnit>>(&blocks[kVoteSection - 1]->array[size_t(row)]);
    return item ? std::dynamic_pointer_cast<VoteInfoUnit>(*item) : nullptr;
}

// Brings row `row` of the vote block to the top of the page (as far as it scrolls) and answers
// its cell.
template<typename Cell>
std::shared_ptr<Cell> voteCell(WalkReader& r, SpecialViewController& page, int row)
{
    auto& table = *page.tableView;
    const double header = page.tableView_heightForHeaderInSection(table, kVoteSection);
    const double wanted = std::min(table.rectForRowAtIndexPath({ kVoteSection, row }).minY() - header - table.contentInset().top, table.maximumContentOffset().y);
    if (!r.scrollTo(table, { 0, wanted }))
        return nullptr;
    r.waitSeconds(0.3);
    return std::dynamic_pointer_cast<Cell>(table.cellForRowAtIndexPath({ kVoteSection, row }));
}

std::shared_ptr<SpecialViewController> richTopic(WalkReader& r, Step& step)
{
    auto page = r.slot<TopicWalk>() ? r.slot<TopicWalk>()->page : nullptr;
    if (!page || !backTo(r, page) || page->sectionArray().size() < size_t(kVoteSection)) {
        step.shown = "no topic with a vote block";
        return nullptr;
    }
    return page;
}

void describeCommon(Step& step, const VoteCommonCell& cell, const VoteInfoUnit& vote)
{
    int buttons = 0;
    for (size_t i = 0; i < vote.optionItemsArray.size(); ++i)
        buttons += cell.optionButton(int(i)) ? 1 : 0;
    step.facts.counts["buttons"] = buttons;
    step.facts.counts["sum"] = vote.sum;
    step.facts.flags["commit"] = cell.commitButton() != nullptr;
    step.facts.flags["voted"] = vote.hasVoted;
    step.shown = base::Text::format("\"%s\": %s, %s, %d option buttons%s", vote.title.c_str(), cell.voteSumLabel->text().c_str(),
        cell.typeLabel->text().c_str(), buttons, cell.commitButton() ? " and the commit" : ", the results");
}

// The multiple-choice vote's options, unchosen.
Result voteOptions(WalkReader& r, Step& step)
{
    auto page = richTopic(r, step);
    if (!page)
        return Result::Failed;
    auto vote = voteAt(*page, 0);
    auto cell = voteCell<VoteCommonCell>(r, *page, 0);
    if (!vote || !cell) {
        step.shown = "the vote block's first row is no vote";
        return Result::Failed;
    }
    describeCommon(step, *cell, *vote);
    return Result::Passed;
}

// Options 1 and 3 tapped, then the commit; the server counts the vote and the row shows its results.
Result voteCommitted(WalkReader& r, Step& step)
{
    auto page = richTopic(r, step);
    if (!page)
        return Result::Failed;
    auto vote = voteAt(*page, 0);
    auto cell = voteCell<VoteCommonCell>(r, *page, 0);
    if (!vote || !cell || !cell->optionButton(0) || !cell->optionButton(2) || !cell->commitButton()) {
        step.shown = "the vote shows no options to choose";
        return Result::Failed;
    }
    r.tap(*cell->optionButton(0));
    r.tap(*cell->optionButton(2));
    const auto chosen = cell->votedOptionsArray;
    r.tap(*cell->commitButton());
    if (!r.waitFor([&] { return vote->hasVoted || !page->voter()->isInRequest(); }) || !vote->hasVoted) {
        step.shown = "the vote was not counted";
        return Result::Failed;
    }
    r.waitSeconds(0.3);
    cell = voteCell<VoteCommonCell>(r, *page, 0);
    if (!cell)
        return Result::Failed;
    describeCommon(step, *cell, *vote);
    step.facts.counts["chosen"] = int64_t(chosen.size());
    return Result::Passed;
}

// The PK vote's left side supported, once the page is free again.
Result pkSupported(WalkReader& r, Step& step)
{
    auto page = richTopic(r, step);
    if (!page)
        return Result::Failed;
    r.waitFor([&] { return !page->voter()->isInRequest(); });
    auto vote = voteAt(*page, 1);
    auto cell = voteCell<VotePKCell>(r, *page, 1);
    if (!vote || !cell || !cell->leftSupportButton->isEnabled()) {
        step.shown = "the vote block's second row is no open PK vote";
        return Result::Failed;
    }
    const int before = vote->sum;
    r.tap(*cell->leftSupportButton);
    if (!r.waitFor([&] { return vote->sum > before || !page->voter()->isInRequest(); }) || vote->sum == before) {
        step.shown = "the support was not counted";
        return Result::Failed;
    }
    r.waitSeconds(0.3);
    cell = voteCell<VotePKCell>(r, *page, 1);
    if (!cell)
        return Result::Failed;
    step.facts.counts["sum"] = vote->sum;
    step.facts.flags["voted"] = vote->hasVoted;
    step.facts.texts["left"] = cell->leftPercentLabel->text();
    step.facts.texts["right"] = cell->rightPercentLabel->text();
    step.facts.numbers["left bar"] = cell->leftProgressView->frame().width();
    step.shown = base::Text::format("\"%s\": %s %s against %s %s, %d votes", vote->title.c_str(), cell->leftName->text().c_str(),
        cell->leftPercentLabel->text().c_str(), cell->rightName->text().c_str(), cell->rightPercentLabel->text().c_str(), vote->sum);
    return Result::Passed;
}

// The single-choice vote (row 2) and the closed one (row 3).
Result voteRow(WalkReader& r, Step& step, int row)
{
    auto page = richTopic(r, step);
    if (!page)
        return Result::Failed;
    auto vote = voteAt(*page, row);
    auto cell = voteCell<VoteCommonCell>(r, *page, row);
    if (!vote || !cell) {
        step.shown = base::Text::format("row %d of the vote block is no vote", row);
        return Result::Failed;
    }
    describeCommon(step, *cell, *vote);
    step.facts.counts["open"] = vote->isOpen;
    return Result::Passed;
}

}

Result reopenRichTopic(WalkReader& r, Step& step) { return topicRow(r, step); }

const WalkPart& topicPart()
{
    static const WalkPart part = [] {
        WalkPart topic { .name = "topic",
            .description = "the special-topic page: its banner, type bar and every kind of block, votes cast by touch, a one-block topic, coloured tags, "
                           "a topic without blocks and an unknown topic's failure; a comment liked after the login, a reply to a quoted comment, "
                           "the comment page, a row drawn read, the rich text's link and the share with its reward" };
        topic.steps.push_back({ "topic row", topicRow });
        for (size_t index = 0; index < kRichBlocks; ++index)
            topic.steps.push_back({ base::Text::format("topic block %zu", index + 1), [index](WalkReader& r, Step& step) { return showBlock(r, step, index); } });
        topic.steps.push_back({ "vote options", voteOptions });
        topic.steps.push_back({ "vote committed", voteCommitted });
        topic.steps.push_back({ "PK side supported", pkSupported });
        topic.steps.push_back({ "single-choice vote", [](WalkReader& r, Step& step) { return voteRow(r, step, 2); } });
        topic.steps.push_back({ "closed vote", [](WalkReader& r, Step& step) { return voteRow(r, step, 3); } });
        addTopicCommentSteps(topic.steps);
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
