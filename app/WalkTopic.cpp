// The walk's steps through the special-topic page: the demo topic opened from the home list's
// topic row, its banner with the abstract and the type bar, each block brought up by its type-bar
// button, a topic of one block without the bar, the coloured tags of every count and a picture
// grid of three, a topic without blocks under its tip, and an unknown topic's failure view with
// its retry. In the vote block, by touch: options chosen and committed in the multiple-choice vote,
// a side of the PK vote supported, the single-choice and the closed vote shown. Then the comments,
// rows, links and share of the demo topic (WalkTopicComments.cpp). Last, the demo topic's
// enrolment form: filled by touch (texts, a radio choice, two checkboxes, the text box written with
// the keyboard up, then the editing ended by a scroll), a photo
// of the album and the demo video picked, the photo in the gallery, the video full screen, and
// "提交", which leaves the signed form with "添加一条新报名信息".

#include "app/WalkParts.h"
#include "app/WalkViews.h"
#include "app/WalkedList.h"

#include "Model/Entity/EnrollEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "News/Lists/HomeViewController.h"
#include "News/Lists/TopScrollView.h"
#include "Model/Request/ApiConfig.h"
#include "Special/EnrollFormView.h"
#include "Special/SpecialViewController.h"
#include "Special/TopicVoter.h"
#include "Special/VoteCommonCell.h"
#include "Special/VotePKCell.h"
#include "Views/ExpectionHandleView.h"
#include "Views/ImageDeleteView.h"
#include "Views/MPMediaPlayerView.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "Views/WaitSingleError.h"
#include "platform/base/Paths.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"
#include "platform/net/HttpTransport.h"
#include "platform/services/FolderPhotoLibrary.h"
#include "platform/services/ImagePickerView.h"
#include "platform/services/PhotoAsset.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Notice.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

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
    std::weak_ptr<SpecialViewController> page;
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
    // The rows' pictures that came from the server are decoded and drawn.
    r.settle();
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
        if (page->waitesr)
            step.facts.texts["error"] = page->waitesr->errLabel()->text();
        step.shown = "the topic did not load" + (page->waitesr ? ": " + page->waitesr->errLabel()->text() : std::string());
        return Result::Failed;
    }
    const double bar = page->typesView ? page->typesView->frame().height() : 0;
    step.facts.counts["blocks"] = int64_t(page->sectionArray().size());
    step.facts.numbers["type bar"] = bar;
    step.facts.flags["banner"] = page->bannerShown();
    step.facts.texts["title"] = page->stitle();
    step.facts.numbers["banner height"] = page->bannerImageHeight;
    for (const auto& block : page->sectionArray())
        step.facts.texts["block names"] += (step.facts.texts["block names"].empty() ? "" : " ") + block->name;
    step.shown = describe(*page) + base::Text::format("; banner %.1f pt, type bar %.0f pt", page->bannerImageHeight, bar);
    return page->sectionArray().size() == kRichBlocks && bar > 0 ? Result::Passed : Result::Failed;
}

// Taps the type-bar button of block `index` and checks that the block's first row came to the top.
Result showBlock(WalkReader& r, Step& step, size_t index)
{
    auto page = r.slot<TopicWalk>() ? r.slot<TopicWalk>()->page.lock() : nullptr;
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
    r.settle();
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
    auto page = r.slot<TopicWalk>() ? r.slot<TopicWalk>()->page.lock() : nullptr;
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
    auto page = r.slot<TopicWalk>() ? r.slot<TopicWalk>()->page.lock() : nullptr;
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
    r.settle();
    return std::dynamic_pointer_cast<Cell>(table.cellForRowAtIndexPath({ kVoteSection, row }));
}

std::shared_ptr<SpecialViewController> richTopic(WalkReader& r, Step& step)
{
    auto page = r.slot<TopicWalk>() ? r.slot<TopicWalk>()->page.lock() : nullptr;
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
    step.facts.texts["vote"] = vote.title;
    step.facts.texts["sum label"] = cell.voteSumLabel->text();
    step.facts.texts["kind"] = cell.typeLabel->text();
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
    r.settle();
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
    r.settle();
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

// --- The enrolment form of the rich topic (its ninth block) ---

constexpr size_t kEnrolBlock = 8;
// The album's picture and the demo video the reader picks.
constexpr const char* kEnrolPhoto = "pictures/n1004.jpg";
constexpr const char* kEnrolVideo = "media/hill.mp4";
// Their files in the album, and the date they were taken (before the album's other pictures).
constexpr const char* kEnrolAlbumPhoto = "ENROL_PHOTO.JPG";
constexpr const char* kEnrolAlbumVideo = "ENROL_CLIP.MP4";
constexpr double kEnrolAlbumDate = 1440000000;

std::shared_ptr<EnrollFormView> enrolForm(WalkReader& r, Step& step)
{
    auto page = r.slot<TopicWalk>() ? r.slot<TopicWalk>()->page.lock() : nullptr;
    auto form = page ? page->enrollForm() : nullptr;
    if (!form || !backTo(r, page))
        step.shown = "no enrolment form on the topic page";
    return form;
}

// Scrolls the topic page until a finger reaches the form's control, clear of the keyboard.
bool reachInForm(WalkReader& r, const ui::View& control)
{
    auto page = r.slot<TopicWalk>()->page.lock();
    auto& table = *page->tableView;
    if (r.reaches(control))
        return true;
    const ui::Rect inList = control.convertRectTo(control.bounds(), &table);
    if (!r.scrollTo(table, { 0, inList.minY() - 100 }))
        return false;
    r.settle();
    return r.reaches(control);
}

bool tapInForm(WalkReader& r, const ui::View& control)
{
    if (!reachInForm(r, control))
        return false;
    r.tap(control);
    return true;
}

// The field of the form with that icon.
const EnrollFormView::FieldControls* formField(const EnrollFormView& form, const std::string& icon)
{
    for (const auto& controls : form.controls()) {
        if (controls.field && controls.field->icon == icon)
            return &controls;
    }
    return nullptr;
}

std::string noticeText(WalkReader& r)
{
    auto notice = r.app() && r.app()->window() ? ui::Notice::noticeOn(*r.app()->window()) : nullptr;
    return notice ? notice->text() : std::string();
}

// The enrolment form of the topic page, brought up by the type bar.
Result showEnrolmentForm(WalkReader& r, Step& step, const std::shared_ptr<SpecialViewController>& page)
{
    if (!page || page->sectionArray().size() <= kEnrolBlock) {
        step.shown = "no topic page with an enrolment block";
        return Result::Failed;
    }
    if (showBlock(r, step, kEnrolBlock) != Result::Passed)
        return Result::Failed;
    auto form = page->enrollForm();
    if (!form || !form->submitButton()) {
        step.shown = "the enrolment block shows no form";
        return Result::Failed;
    }
    int choices = 0;
    int tiles = 0;
    for (const auto& controls : form->controls()) {
        choices += int(controls.choices.size());
        tiles += int(controls.tiles.size());
    }
    step.facts.counts["fields"] = int64_t(form->controls().size());
    step.facts.counts["choices"] = choices;
    step.facts.counts["tiles"] = tiles;
    step.facts.numbers["height"] = form->frame().height();
    step.shown = base::Text::format("%zu fields, %d choices, %d tiles, %.1f pt high", form->controls().size(), choices, tiles, form->frame().height());
    return Result::Passed;
}

// The rich topic opened again, its form brought up by the type bar.
Result enrolmentForm(WalkReader& r, Step& step)
{
    auto page = pushTopic(r, kRichTopic);
    if (!page || !waitForTopic(r, page)) {
        step.shown = "the rich topic did not load again";
        return Result::Failed;
    }
    return showEnrolmentForm(r, step, page);
}

// Where the text box's middle stands in the window as the reader taps it: low, near the foot.
constexpr double kLowBoxCentre = 540;

// The texts typed, a radio choice and two checkboxes ticked, and the reader still writing in the
// text box: the page lifted over the keyboard shows the box whole above it, its list running down
// to the keyboard.
Result enrolmentTyped(WalkReader& r, Step& step)
{
    auto form = enrolForm(r, step);
    if (!form)
        return Result::Failed;
    const auto* name = formField(*form, "uname");
    const auto* phone = formField(*form, "utel");
    const auto* age = formField(*form, "uage");
    const auto* focus = formField(*form, "ufocus");
    const auto* reason = formField(*form, "ureason");
    if (!name || !name->textField || !phone || !phone->textField || !age || age->choices.size() < 2 || !focus
        || focus->choices.size() < 3 || !reason || !reason->textView) {
        step.shown = "the form lacks a field of the demo topic";
        return Result::Failed;
    }
    const auto typeInto = [&](const ui::View& editor, const std::string& text) { return tapInForm(r, editor) && r.type(text); };
    if (!typeInto(*name->textField, "王小明") || !typeInto(*phone->textField, "13700001234")) {
        step.shown = "the text fields took no text";
        return Result::Failed;
    }
    if (!tapInForm(r, *age->choices[1]) || !tapInForm(r, *focus->choices[0]) || !tapInForm(r, *focus->choices[2])) {
        step.shown = "a choice could not be reached";
        return Result::Failed;
    }
    // The reader scrolls the form until the box peeks up at the window's foot, and taps it there:
    // the page rises the most for it.
    auto& table = *r.slot<TopicWalk>()->page.lock()->tableView;
    const auto inWindow = [](const ui::View& view) { return view.superview()->convertRectTo(view.frame(), nullptr); };
    const double boxInList = reason->textView->convertRectTo(reason->textView->bounds(), &table).midY();
    r.scrollTo(table, { 0, boxInList + inWindow(table).minY() - kLowBoxCentre });
    r.settle();
    if (!r.reaches(*reason->textView)) {
        step.shown = "the text box could not be reached at the window's foot";
        return Result::Failed;
    }
    r.tap(*reason->textView);
    if (!r.type("家住老城区，想看看街巷改造。")) {
        step.shown = "the text box took no text";
        return Result::Failed;
    }
    r.settle();
    const ui::Rect box = inWindow(*reason->textView);
    const ui::Rect list = inWindow(table);
    const auto window = r.app()->window();
    const double keyboardTop = window ? ui::Keyboard::frameIn(*window).minY() : 0;
    const bool typing = reason->textView->isEditing() && ui::Keyboard::isVisible();
    const bool whole = box.minY() >= std::max(0.0, list.minY()) && box.maxY() <= std::min(keyboardTop, list.maxY());
    step.facts.flags["typing"] = typing;
    step.facts.flags["box whole"] = whole;
    step.facts.flags["list down to the keyboard"] = list.maxY() >= keyboardTop;
    step.facts.flags["hint hidden"] = reason->hint && reason->hint->isHidden();
    step.shown = base::Text::format("typing in the text box at %.0f-%.0f above the keyboard at %.0f, the list down to %.0f",
        box.minY(), box.maxY(), keyboardTop, list.maxY());
    return typing && whole && list.maxY() >= keyboardTop ? Result::Passed : Result::Failed;
}

// Done typing, the reader scrolls the page a little: the editing ends, the keyboard goes and the
// page drops back under its title bar; the form holds the texts and choices.
Result enrolmentFilled(WalkReader& r, Step& step)
{
    auto form = enrolForm(r, step);
    if (!form)
        return Result::Failed;
    const auto* reason = formField(*form, "ureason");
    if (!reason || !reason->textView) {
        step.shown = "the form lacks a field of the demo topic";
        return Result::Failed;
    }
    auto& table = *r.slot<TopicWalk>()->page.lock()->tableView;
    r.scrollTo(table, { 0, std::max(0.0, table.contentOffset().y - 60) });
    if (!r.waitFor([&] { return !reason->textView->isEditing(); })) {
        step.shown = "scrolling the page did not end the editing";
        return Result::Failed;
    }
    const auto values = form->values().formFields();
    const auto value = [&](const char* icon) { return values.contains(icon) ? values.at(icon) : std::string("(none)"); };
    step.facts.texts["uname"] = value("uname");
    step.facts.texts["uage"] = value("uage");
    step.facts.texts["ufocus"] = value("ufocus");
    step.facts.texts["utel"] = value("utel");
    step.facts.flags["hint hidden"] = reason->hint && reason->hint->isHidden();
    step.shown = base::Text::format("name %s, phone %s, age %s, focus %s; the editing ended by a scroll", value("uname").c_str(),
        value("utel").c_str(), value("uage").c_str(), value("ufocus").c_str());
    // The text box's words are kept as the editing ends: five fields filled.
    step.facts.texts["ureason"] = value("ureason");
    return values.size() == 5 ? Result::Passed : Result::Failed;
}

// A file put in the album (the photo library's folder) as the reader's own, dated before the
// album's other pictures so that it stays out of the way of the newest ones; false when it could
// not be written.
bool putInAlbum(const std::string& bytes, const std::string& name, std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    file = services::FolderPhotoLibrary::defaultFolder() / name;
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (bytes.empty() || !(std::ofstream(file, std::ios::binary) << bytes))
        return false;
    const auto taken = std::chrono::system_clock::time_point(std::chrono::seconds(int64_t(kEnrolAlbumDate)));
    fs::last_write_time(file, std::chrono::file_clock::from_sys(taken), error);
    return true;
}

// A tile's sheet answered with the album, and the album's item of that file tapped in the picker
// once it shows.
bool pickThroughSheet(WalkReader& r, const std::shared_ptr<EnrollFormView>& form, const ImageDeleteView& tile, const std::filesystem::path& file, std::string& shown)
{
    if (!tapInForm(r, *tile.actionButton())) {
        shown = "the tile could not be reached";
        return false;
    }
    std::shared_ptr<ui::ActionSheet> sheet;
    if (!r.waitFor([&] { return bool(sheet = form->sourceSheet()) && sheet->isVisible(); })) {
        shown = "the tile offered no sources";
        return false;
    }
    std::shared_ptr<ui::Button> album;
    for (int i = 0; i < sheet->numberOfButtons(); ++i) {
        if (sheet->buttonTitleAtIndex(i) == EnrollFormView::kLibraryTitle)
            album = sheet->buttons()[size_t(i)];
    }
    if (!album) {
        shown = "the sheet has no album";
        return false;
    }
    r.settle();
    r.tap(*album);
    std::shared_ptr<services::ImagePickerController> picker;
    if (!r.waitFor([&] { return (picker = form->picker()) && picker->isViewLoaded() && picker->hasReadLibrary(); })) {
        shown = "no picker came up";
        return false;
    }
    r.settle();
    auto grid = picker->pickerView();
    const std::string url = services::FolderPhotoLibrary::assetUrl(services::FolderPhotoLibrary::defaultFolder(), file);
    const auto& items = grid->items();
    const auto item = std::find_if(items.begin(), items.end(), [&](const auto& asset) { return asset->url() == url; });
    if (item == items.end()) {
        shown = base::Text::format("the picker shows %zu items, not %s", items.size(), file.filename().string().c_str());
        return false;
    }
    const size_t index = size_t(item - items.begin());
    auto& table = *grid->gridView();
    const ui::Rect row = table.rectForRowAtIndexPath({ 0, int(index / services::ImagePickerView::kColumns) });
    if (!r.reaches(table) || !r.scrollTo(table, { 0, std::max(0.0, row.minY() - table.bounds().height() / 2) })) {
        shown = "the picker's grid could not be scrolled to the item";
        return false;
    }
    r.settle();
    auto tapped = grid->tileForItem(index);
    if (!tapped || !r.reaches(*tapped)) {
        shown = "the item's tile could not be reached";
        return false;
    }
    r.tap(*tapped);
    if (!r.waitFor([&] { return !form->picker(); })) {
        shown = "the tap on the item picked nothing";
        return false;
    }
    r.settle();
    return true;
}

std::string fetched(const std::string& path)
{
    net::HttpRequest request;
    request.url = ApiConfig::rootUrl(path);
    const auto result = net::HttpTransport::shared().sendAndWait(request);
    return result.ok() && result.status == 200 ? result.body : std::string();
}

// A photo of the album in the first picture tile.
Result enrolmentPicture(WalkReader& r, Step& step)
{
    auto form = enrolForm(r, step);
    const auto* photos = form ? formField(*form, "uppic") : nullptr;
    if (!photos || photos->tiles.empty())
        return Result::Failed;
    std::filesystem::path file;
    const std::string bytes = fetched(kEnrolPhoto);
    if (!putInAlbum(bytes, kEnrolAlbumPhoto, file)) {
        step.shown = base::Text::format("the album has no %s (%zu bytes fetched)", kEnrolPhoto, bytes.size());
        return Result::Failed;
    }
    if (!pickThroughSheet(r, form, *photos->tiles[0], file, step.shown))
        return Result::Failed;
    if (!r.waitFor([&] { return photos->tiles[0]->showType() == 1; })) {
        step.shown = "the tile did not take the photo";
        return Result::Failed;
    }
    reachInForm(r, *photos->tiles[0]);
    const auto& picked = form->values().pictures();
    step.facts.counts["pictures"] = int64_t(picked.size());
    step.facts.flags["next tile"] = photos->tiles.size() > 1 && !photos->tiles[1]->isHidden();
    step.facts.counts["width"] = picked.empty() ? 0 : picked[0]->pixelWidth();
    step.facts.counts["height"] = picked.empty() ? 0 : picked[0]->pixelHeight();
    step.shown = base::Text::format("%zu picture, %dx%d; the next tile %s", picked.size(), picked.empty() ? 0 : picked[0]->pixelWidth(),
        picked.empty() ? 0 : picked[0]->pixelHeight(), step.facts.flags["next tile"] ? "shown" : "hidden");
    return picked.size() == 1 ? Result::Passed : Result::Failed;
}

// The demo video in the video tile, shown by its first picture.
Result enrolmentVideo(WalkReader& r, Step& step)
{
    auto form = enrolForm(r, step);
    const auto* video = form ? formField(*form, "upvideo") : nullptr;
    if (!video || video->tiles.empty())
        return Result::Failed;
    std::filesystem::path file;
    if (!putInAlbum(fetched(kEnrolVideo), kEnrolAlbumVideo, file)) {
        step.shown = std::string("no ") + kEnrolVideo;
        return Result::Failed;
    }
    if (!pickThroughSheet(r, form, *video->tiles[0], file, step.shown))
        return Result::Failed;
    const auto& tile = video->tiles[0];
    if (!r.waitFor([&] { return tile->showType() == 1 && tile->imageView()->image(); })) {
        step.shown = "the tile shows no picture of the video";
        return Result::Failed;
    }
    reachInForm(r, *tile);
    const auto frame = tile->imageView()->image();
    step.facts.flags["play mark"] = !tile->iconImageView()->isHidden();
    step.facts.counts["width"] = frame->pixelWidth();
    step.facts.counts["height"] = frame->pixelHeight();
    step.shown = base::Text::format("the video's first picture, %dx%d, with its play mark", frame->pixelWidth(), frame->pixelHeight());
    return Result::Passed;
}

// The picked photo opened in the gallery, then closed.
Result enrolmentGallery(WalkReader& r, Step& step)
{
    auto form = enrolForm(r, step);
    const auto* photos = form ? formField(*form, "uppic") : nullptr;
    if (!photos || photos->tiles.empty() || !tapInForm(r, *photos->tiles[0]->actionButton()))
        return Result::Failed;
    auto navigation = r.homeNavigation();
    std::shared_ptr<PlexoPhotoScrollViewController> gallery;
    if (!r.waitFor([&] { return bool(gallery = topAs<PlexoPhotoScrollViewController>(navigation)); })) {
        step.shown = "the photo opened no gallery";
        return Result::Failed;
    }
    r.settleAfterPush();
    step.facts.counts["photos"] = gallery->photoCount();
    step.facts.texts["counter"] = gallery->numberLabel() ? gallery->numberLabel()->text() : std::string();
    step.shown = base::Text::format("the gallery on photo %lld of %lld", (long long)gallery->currentIndex() + 1, (long long)gallery->photoCount());
    return gallery->photoCount() == 1 ? Result::Passed : Result::Failed;
}

// The gallery closed by a tap on the photo; the video tile played full screen.
Result enrolmentFullScreen(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    if (auto gallery = topAs<PlexoPhotoScrollViewController>(navigation)) {
        gallery->goback();
        r.waitFor("the gallery closed", [&] { return topAs<PlexoPhotoScrollViewController>(navigation) != gallery; });
        r.settle();
    }
    auto form = enrolForm(r, step);
    const auto* video = form ? formField(*form, "upvideo") : nullptr;
    if (!video || video->tiles.empty() || !tapInForm(r, *video->tiles[0]->actionButton())) {
        step.shown = "the video tile could not be tapped";
        return Result::Failed;
    }
    std::shared_ptr<MPMediaPlayerView> player;
    if (!r.waitFor([&] { return bool(player = form->player()) && player->isFullPlay; })) {
        step.shown = "the video did not go full screen";
        return Result::Failed;
    }
    r.waitFor([&] { return player->mPlayer && player->mPlayer->currentTime() >= 1.0; });
    r.settle();
    step.facts.numbers["width"] = player->frame().width();
    step.facts.numbers["height"] = player->frame().height();
    step.facts.numbers["seconds"] = player->mPlayer ? player->mPlayer->currentTime() : 0;
    step.shown = base::Text::format("playing full screen, %.0f x %.0f pt, at %.1f s", player->frame().width(), player->frame().height(),
        step.facts.numbers["seconds"]);
    return Result::Passed;
}

// Full screen left, which ends the video; "提交" sends the form, and the server's words show
// over the signed form.
Result enrolmentSent(WalkReader& r, Step& step)
{
    auto form = enrolForm(r, step);
    if (!form)
        return Result::Failed;
    if (auto player = form->player()) {
        r.tap(*player->modelButton);
        if (!r.waitFor([&] { return !form->player(); })) {
            step.shown = "the video stayed after full screen";
            return Result::Failed;
        }
    }
    if (!form->submitButton() || !tapInForm(r, *form->submitButton())) {
        step.shown = "\"提交\" could not be reached";
        return Result::Failed;
    }
    if (!r.waitFor([&] { return form->hasSign() || (form->submitter()->stage() == EnrollSubmitter::Stage::Idle && !noticeText(r).empty()); })
        || !form->hasSign()) {
        step.facts.texts["error"] = noticeText(r);
        step.shown = "the enrolment was not taken: " + noticeText(r);
        return Result::Failed;
    }
    const std::string notice = noticeText(r);
    auto page = r.slot<TopicWalk>()->page.lock();
    auto& table = *page->tableView;
    // The signed form, now only its intro and the button, at the top of the page.
    const int section = int(kEnrolBlock) + 1;
    const double header = page->tableView_heightForHeaderInSection(table, section);
    r.scrollTo(table, { 0, table.rectForRowAtIndexPath({ section, 0 }).minY() - header - table.contentInset().top });
    r.settle();
    const auto& ids = form->submitter()->pictureIds();
    std::string joined;
    for (const auto& id : ids)
        joined += (joined.empty() ? "" : ",") + id;
    step.facts.texts["picture ids"] = joined;
    step.facts.texts["video id"] = form->submitter()->videoId().value_or("");
    step.facts.texts["notice"] = notice;
    step.facts.flags["add another"] = form->addAnotherButton() != nullptr;
    step.facts.numbers["row"] = page->tableView_heightForRowAtIndexPath(table, { int(kEnrolBlock) + 1, 0 });
    step.shown = base::Text::format("sent with pictures %s and video %s: \"%s\"; \"%s\" offered", joined.c_str(),
        step.facts.texts["video id"].c_str(), notice.c_str(), EnrollFormView::kAddAnotherTitle);
    return form->addAnotherButton() ? Result::Passed : Result::Failed;
}

}

Result reopenRichTopic(WalkReader& r, Step& step) { return topicRow(r, step); }

const std::vector<AreaStep>& topicSteps()
{
    static const std::vector<AreaStep> steps = [] {
        std::vector<AreaStep> list;
        // The road comes back to the home, whose first channel's list holds the demo topic's row.
        list.push_back({ "topic row", topicRow, true, [](WalkReader& r, Step& step) {
                            std::string failure;
                            if (!backToHome(r, failure)) {
                                step.shown = failure;
                                return Result::Failed;
                            }
                            return showChannel(r, step, "要闻") ? topicRow(r, step) : Result::Failed;
                        } });
        for (size_t index = 0; index < kRichBlocks; ++index)
            list.push_back({ base::Text::format("topic block %zu", index + 1), [index](WalkReader& r, Step& step) { return showBlock(r, step, index); } });
        list.push_back({ "vote options", voteOptions });
        // A reader on the road who voted on an earlier day finds the results in place of the options.
        list.push_back({ "vote committed", voteCommitted, true, [](WalkReader& r, Step& step) {
                            auto page = richTopic(r, step);
                            auto vote = page ? voteAt(*page, 0) : nullptr;
                            if (!vote || !vote->hasVoted)
                                return voteCommitted(r, step);
                            const Result shown = voteRow(r, step, 0);
                            step.facts.flags["voted before"] = true;
                            step.shown = "voted before: " + step.shown;
                            return shown;
                        } });
        list.push_back({ "PK side supported", pkSupported });
        list.push_back({ "single-choice vote", [](WalkReader& r, Step& step) { return voteRow(r, step, 2); } });
        list.push_back({ "closed vote", [](WalkReader& r, Step& step) { return voteRow(r, step, 3); } });
        addTopicCommentSteps(list);
        list.push_back({ "one-block topic", oneBlockTopic });
        list.push_back({ "colour tags", colourTopic });
        // The colour topic's blocks: tags of 2, 3 and 5 items, then a grid of three pictures.
        const char* colourSteps[] = { "colour tags of 2", "colour tags of 3", "colour tags of 5", "picture grid of three" };
        for (size_t index = 0; index < std::size(colourSteps); ++index)
            list.push_back({ colourSteps[index], [index](WalkReader& r, Step& step) { return colourBlock(r, step, index + 1); } });
        list.push_back({ "topic without blocks", emptyTopic });
        list.push_back({ "unknown topic", unknownTopic });
        list.push_back({ "unknown topic retried", retryUnknownTopic });
        list.push_back({ "enrolment form", enrolmentForm, true, [](WalkReader& r, Step& step) {
                            return showEnrolmentForm(r, step, r.slot<TopicWalk>() ? r.slot<TopicWalk>()->page.lock() : nullptr);
                        } });
        list.push_back({ "enrolment typed", enrolmentTyped, true });
        list.push_back({ "enrolment filled", enrolmentFilled, true });
        list.push_back({ "enrolment picture", enrolmentPicture, true });
        // The form asks for a video too.
        list.push_back({ "enrolment video", enrolmentVideo, true });
        list.push_back({ "enrolment gallery", enrolmentGallery });
        list.push_back({ "enrolment video full screen", enrolmentFullScreen });
        list.push_back({ "enrolment sent", enrolmentSent, true });
        return list;
    }();
    return steps;
}

const WalkPart& topicPart()
{
    static const WalkPart part {
        .name = "topic",
        .description = "the special-topic page: its banner, type bar and every kind of block, votes cast by touch, a one-block topic, coloured tags, "
                       "a topic without blocks and an unknown topic's failure; a comment liked after the login, a reply to a quoted comment, "
                       "the comment page, a row drawn read, the rich text's link and the share with its reward; the enrolment form filled and sent",
        .steps = areaSteps(topicSteps()),
    };
    return part;
}

}
