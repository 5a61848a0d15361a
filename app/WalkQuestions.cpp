// The "questions" walk: the question channel's "我的提问" opens the reader's own questions after a
// login; a cut description opens in place, a picture grows into the gallery and shrinks back, and
// the load-more row brings the second page.

#include "app/WalkParts.h"
#include "app/WalkViews.h"
#include "app/WalkedList.h"

#include "Community/AskAnswerTableViewCell.h"
#include "Community/MyQuestionViewController.h"
#include "Community/QuestionRowLayout.h"
#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Request/LoginedController.h"
#include "News/Lists/ItemlistViewController.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace walkpart {

namespace {

using walkviews::topAs;

// Null when the row holds another kind of entry, so callers can go through mixed rows without
// asking for the kind first.
std::shared_ptr<AskInfoDetailEntity> questionOf(const HttpNewsList::Row& row)
{
    auto* question = std::get_if<std::shared_ptr<AskInfoDetailEntity>>(&row);
    return question ? *question : nullptr;
}

// The first question that `match` accepts, with its row; -1 when none does.
template<typename Match>
std::pair<int, std::shared_ptr<AskInfoDetailEntity>> findQuestion(const MyQuestionViewController& mine, Match match)
{
    // The index counts rows of every kind, so it serves directly as the row number in the table's
    // section 1. If the list starts with another kind of row and a question follows, the question
    // is found at 1, not 0.
    for (size_t i = 0; i < mine.listArray.size(); ++i) {
        if (auto question = questionOf(mine.listArray[i]); question && match(*question))
            return { int(i), question };
    }
    return { -1, nullptr };
}

// Can be less than the size of listArray, which also counts other rows; use that size, not this
// count, to work out row positions.
size_t questionCount(const MyQuestionViewController& mine)
{
    return size_t(std::count_if(mine.listArray.begin(), mine.listArray.end(), [](const auto& row) { return bool(questionOf(row)); }));
}

// Null while another screen is on top, which lets the steps use it both to fetch the list and as
// the condition of a wait.
std::shared_ptr<MyQuestionViewController> myQuestions(WalkReader& r)
{
    return topAs<MyQuestionViewController>(r.homeNavigation());
}

// The reader's list on top with its rows on screen: the row's cell, or null with why.
std::shared_ptr<AskAnswerTableViewCell> questionCell(WalkReader& r, MyQuestionViewController& mine, int row, Step& step)
{
    if (!scrollRowToTop(r, mine, { 1, row })) {
        step.shown = base::Text::format("question %d did not come to the top", row);
        return nullptr;
    }
    // Asked for only after the scroll, when the row is on screen and has a cell to give.
    auto cell = std::dynamic_pointer_cast<AskAnswerTableViewCell>(mine.tableView->cellForRowAtIndexPath({ 1, row }));
    if (!cell)
        step.shown = base::Text::format("question %d shows no row", row);
    return cell;
}

// Taps through to the list, logging in on the way if needed, then notes whether stored rows came
// before the answer and whether the list has what the later steps work on.
Result openMyQuestions(WalkReader& r, Step& step)
{
    auto list = homeQuestionChannel(r, step);
    if (!list)
        return Result::Failed;
    std::shared_ptr<ui::Button> mineButton;
    for (const auto& view : list->questionBar->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->title() == "我的提问")
            mineButton = button;
    }
    if (!mineButton) {
        step.shown = "no \"我的提问\" on the question bar";
        return Result::Failed;
    }
    // Read before the tap, because the login that follows changes the answer, and the second tap
    // below depends on how things stood at first.
    const bool wasLoggedIn = LoginedController::shareInstance().hasLogined();
    // Marks the traffic before the tap, so that only requests ending after it count as the list's
    // answer. After a login the mark is taken again, just before the second tap.
    size_t mark = r.traffic().ended();
    r.tap(*mineButton);
    if (!logInWhenAsked(r, step, wasLoggedIn, "to see my questions"))
        return Result::Failed;
    if (!wasLoggedIn) {
        // The login closed on the channel: the reader taps "我的提问" again.
        mark = r.traffic().ended();
        r.tap(*mineButton);
    }
    if (!r.waitFor([&r] { return bool(myQuestions(r)); })) {
        step.shown = "\"我的提问\" opened no list";
        return Result::Failed;
    }
    // The list the reader saw before, stored, shows before the server answers.
    auto mine = myQuestions(r);
    // Asks the traffic log rather than the list, since the list can hold rows before the server
    // has answered.
    const auto answered = [&] { return r.traffic().endedSince(mark, { "ask.php", "m=mine" }).has_value(); };
    // Ends with the first rows or the answer, whichever comes first; a list that stays empty is
    // dealt with further down.
    r.waitFor([&] { return !mine->listArray.empty() || answered(); });
    // True only if rows are there while the request is still open. It must be worked out before
    // settling, which runs the main loop and could let the answer in.
    step.facts.flags["stored first"] = !mine->listArray.empty() && !answered();
    r.settleAfterPush();
    // Both flags have to be set, and even then an empty list fails the step, so everything below
    // can count on at least one row.
    if (!r.waitFor([mine] { return mine->getDataFinishedDidExcuted && mine->getdataFromNetwork; }) || mine->listArray.empty()) {
        step.shown = "no questions came";
        return Result::Failed;
    }
    auto [pictured, withPictures] = findQuestion(*mine, [](const AskInfoDetailEntity& q) { return !q.imgs.empty(); });
    // The open state is passed along, so the test follows how the description is shown now and not
    // just its length.
    auto [cut, withCut] = findQuestion(*mine, [](const AskInfoDetailEntity& q) { return bool(QuestionRowLayout::cutText(q.content, q.isContentOpen)); });
    step.facts.counts["questions"] = int64_t(questionCount(*mine));
    if (auto [row, first] = findQuestion(*mine, [](const AskInfoDetailEntity&) { return true; }); first)
        step.facts.texts["first question"] = first->question;
    step.facts.counts["news"] = int64_t(mine->rollArray.size());
    // A row of -1 goes into the facts as it is and means that no question fits.
    step.facts.counts["first with pictures"] = pictured;
    step.facts.counts["first cut"] = cut;
    step.shown = base::Text::format("%zu questions under %zu news items; first with pictures row %d, first cut row %d",
        questionCount(*mine), mine->rollArray.size(), pictured, cut);
    // The later steps rely on these three: a cut description to open, pictures to zoom and a
    // load-more row to tap. zoomQuestionPicture asks for more, at least two pictures on one
    // question, so passing here does not promise that it finds one.
    return pictured >= 0 && cut >= 0 && mine->refreshFooterView ? Result::Passed : Result::Failed;
}

Result openQuestionText(WalkReader& r, Step& step)
{
    // No step hands the list to the next; each takes it from the top of the navigation again and
    // fails if another screen is there.
    auto mine = myQuestions(r);
    if (!mine) {
        step.shown = "the reader's questions are not on top";
        return Result::Failed;
    }
    auto [row, question] = findQuestion(*mine, [](const AskInfoDetailEntity& q) { return bool(QuestionRowLayout::cutText(q.content, q.isContentOpen)); });
    if (row < 0) {
        step.shown = "no cut description";
        return Result::Failed;
    }
    auto cell = questionCell(r, *mine, row, step);
    if (!cell)
        return Result::Failed;
    // The row was chosen from the entity's text; this checks that the cell on screen agrees before
    // its button is tapped.
    if (cell->contentMoreButton->isHidden()) {
        step.shown = base::Text::format("question %d shows no \"查看全部\"", row);
        return Result::Failed;
    }
    r.tap(*cell->contentMoreButton);
    // The entity is shared with the list, so its flag shows whether the tap took effect. The cell
    // is then fetched again, because opening the text can change the row's height and the cell
    // that shows it.
    cell = question->isContentOpen ? questionCell(r, *mine, row, step) : nullptr;
    if (!cell)
        return Result::Failed;
    // The opened description shows its pictures once they came.
    r.waitFor([cell] {
        // A hidden picture view, or one without an image, ends the wait at once; an image at most
        // 100 wide keeps it going up to the step limit. The outcome is not judged.
        auto picture = cell->pic1ImageView->isHidden() ? nullptr : cell->pic1ImageView->image();
        return !picture || picture->size().width > 100;
    });
    step.shown = base::Text::format("question %d opened: %zu characters", row, base::Text::length(question->content));
    return Result::Passed;
}

Result zoomQuestionPicture(WalkReader& r, Step& step)
{
    auto mine = myQuestions(r);
    if (!mine) {
        step.shown = "the reader's questions are not on top";
        return Result::Failed;
    }
    // Two pictures are needed because the second one is tapped, and a description that is still
    // cut rules the question out.
    auto [row, question] = findQuestion(*mine, [](const AskInfoDetailEntity& q) {
        return q.imgs.size() > 1 && !QuestionRowLayout::cutText(q.content, q.isContentOpen);
    });
    if (row < 0) {
        step.shown = "no question shows two pictures";
        return Result::Failed;
    }
    auto cell = questionCell(r, *mine, row, step);
    if (!cell)
        return Result::Failed;
    r.tap(*cell->pic2Button);
    auto navigation = r.homeNavigation();
    if (!r.waitFor([navigation] { return bool(topAs<PlexoPhotoScrollViewController>(navigation)); })) {
        step.shown = "the picture did not open the gallery";
        return Result::Failed;
    }
    // The gallery is asked for its index only after the opening animation has ended.
    r.settleAfterPush();
    auto gallery = topAs<PlexoPhotoScrollViewController>(navigation);
    // The index counts from zero: tapping the second of three pictures gives index 1, shown as
    // "picture 2 of 3". Any other index means the gallery opened on the wrong picture and fails
    // the step.
    step.shown = base::Text::format("question %d: picture %lld of %zu in the gallery", row, (long long)gallery->currentIndex() + 1, question->imgs.size());
    return gallery->currentIndex() == 1 ? Result::Passed : Result::Failed;
}

Result closeQuestionGallery(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto gallery = topAs<PlexoPhotoScrollViewController>(navigation);
    // Null both when the gallery is not on top and when its view is in no window, so one test
    // covers the two.
    auto window = gallery ? gallery->view()->window() : nullptr;
    if (!window) {
        step.shown = "no gallery on top";
        return Result::Failed;
    }
    // A single tap on the picture shrinks it back into its row.
    r.tap(ui::Point { window->bounds().midX(), window->bounds().midY() });
    // The list being back on top is the proof that the gallery closed; the tap itself reports
    // nothing.
    if (!r.waitFor([&r] { return bool(myQuestions(r)); })) {
        step.shown = "the gallery stayed";
        return Result::Failed;
    }
    // Lets the shrinking end before the next step scrolls and taps the list.
    r.settle();
    step.shown = "back on the reader's questions";
    return Result::Passed;
}

Result secondQuestionPage(WalkReader& r, Step& step)
{
    auto mine = myQuestions(r);
    if (!mine || !mine->refreshFooterView) {
        step.shown = "no load-more row";
        return Result::Failed;
    }
    // Taken before the tap, as both the place of the load-more row and the measure for new rows.
    // With 20 entries in rows 0 to 19, the load-more row is row 20 of section 1.
    const size_t before = mine->listArray.size();
    const ui::IndexPath more { 1, int(before) };
    if (!scrollRowToTop(r, *mine, more) || !r.tapRow(*mine->tableView, more)) {
        step.shown = "the load-more row could not be tapped";
        return Result::Failed;
    }
    // Growth of the list is what counts as the page's arrival, so a page that adds no rows runs
    // into the step limit and fails.
    if (!r.waitFor([mine, before] { return mine->listArray.size() > before; })) {
        step.shown = "the second page did not come";
        return Result::Failed;
    }
    r.settle();
    // Uses the same fact names as openMyQuestions, so the count and the first question can be
    // compared before and after the second page.
    step.facts.counts["questions"] = int64_t(questionCount(*mine));
    if (auto [row, first] = findQuestion(*mine, [](const AskInfoDetailEntity&) { return true; }); first)
        step.facts.texts["first question"] = first->question;
    step.shown = base::Text::format("%zu questions after page %d, load-more row %s", questionCount(*mine), mine->page,
        mine->refreshFooterView ? "still there" : "gone");
    // Only the page number decides; whether the load-more row stays depends on what the server has
    // left, and is just reported.
    return mine->page == 2 ? Result::Passed : Result::Failed;
}

}

// Can start from any screen backToHome can leave, and gives the loaded channel, or null with the
// step failed by its caller.
std::shared_ptr<HomeTableViewController> homeQuestionChannel(WalkReader& r, Step& step)
{
    std::string failure;
    if (!backToHome(r, failure)) {
        step.shown = "not back on the home: " + failure;
        return nullptr;
    }
    auto list = showChannel(r, step, "问政");
    if (!list)
        return nullptr;
    // The bar is waited for as well as the data, because openMyQuestions goes through its subviews
    // without testing it for null.
    if (!r.waitFor([list] { return list->getDataFinishedDidExcuted && list->questionBar; })) {
        step.shown = "the question channel did not load";
        return nullptr;
    }
    return list;
}

// Gives code outside this file a way to the first step, which has internal linkage here.
Result roadMyQuestions(WalkReader& r, Step& step)
{
    return openMyQuestions(r, step);
}

const WalkPart& questionsPart()
{
    // The order matters, as each step starts on the screen the one before it left: the list is
    // opened first, and the gallery has to be closed before the second page can be asked for.
    static const WalkPart part {
        .name = "questions",
        .description = "the reader's own questions from the question channel: a cut text opened, a picture zoomed into the gallery and back, the second page",
        .steps = {
            { "my questions", openMyQuestions },
            { "question text opened", openQuestionText },
            { "question picture zoomed", zoomQuestionPicture },
            { "question gallery closed", closeQuestionGallery },
            { "second question page", secondQuestionPage },
        },
    };
    return part;
}

}
