// The walk's steps through the printed paper, by touch: the home's right title-bar button opens
// the paper for the demo reader (who logs in first when asked), a long press highlights an area of
// the first page, a tap opens its article and its back arrow returns, a finger scrolls to the third
// edition and to the fourth, where an area that is not a rectangle is held, and a pull down past the
// top loads the issue again. Then the bottom bar's pickers: a later edition and an earlier day are
// confirmed; the right button turns the page over to the list form, a scroll there moves the edition,
// an article opens from a two-area row and comes back, the list turns back over, and the back
// button leaves the printed paper.
#include "app/PaperViews.h"
#include "app/WalkParts.h"
#include "app/WalkViews.h"

#include "Model/Entity/PaperlistEntity.h"
#include "Model/Request/LoginedController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/HomeViewController.h"
#include "Paper/CommonPickerView.h"
#include "Paper/PaperHomeViewController.h"
#include "Paper/PaperItemView.h"
#include "Paper/PaperListCells.h"
#include "Paper/PaperListViewController.h"
#include "Paper/PaperPickerPanel.h"
#include "Paper/PaperPickerRules.h"
#include "Shell/Base/MLNavigationController.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

namespace walkpart {

namespace {

using walkviews::findView;
using walkviews::homeOf;
using walkviews::topAs;

// The index request of the printed paper.
const std::vector<std::string_view> kIndexRequest { "paper.php", "m=index" };

}

// The paper screen the steps look at, the area held and where the finger holds it.
struct PaperWalk {
    // Set by openPaper and dropped by paperClosed. walkedPaper compares it with the top of the
    // stack, so a different paper screen is not taken for this one.
    std::shared_ptr<PaperHomeViewController> paper;
    // Null until holdAreaOf has held an area; each further hold replaces it.
    std::shared_ptr<PaperItemView> area;
    // In window coordinates, so areaArticle can tap the same spot again. It fits the area only as
    // long as the page view has not scrolled since.
    ui::Point at;
};

namespace {

// Waits until the black backdrop the paper puts behind its turn-over for a while has gone again.
void waitForBackdropGone(WalkReader& r, PaperHomeViewController& paper)
{
    // The cast gives null for a stack of another class, and the wait below then ends at once, as
    // there is no backdrop to look for.
    auto navigation = std::dynamic_pointer_cast<MLNavigationController>(paper.navigationController());
    r.waitFor("the turn-over's backdrop to go", [&navigation] {
        return !navigation || !navigation->blackgroundView() || !navigation->blackgroundView()->superview();
    });
    r.settle();
}

// The page picture of a built page, or null while the page is not built.
std::shared_ptr<ui::ImageView> pagePicture(PaperHomeViewController& paper, size_t page)
{
    auto container = paperviews::pageContainer(paper, page);
    // Takes the first image view found in the page's container as the page picture.
    return container ? findView<ui::ImageView>(container, [](ui::ImageView&) { return true; }) : nullptr;
}

// Waits until the issue has come from the server and page `page`'s picture shows.
bool waitForPage(WalkReader& r, PaperHomeViewController& paper, size_t page)
{
    // All three conditions are needed. During a reload the picture of the former issue may still
    // stand on the page, so the loader must be done; and a page can be built before its picture
    // has arrived, so the image itself is asked for. The page counts from 0.
    return r.waitFor([&] {
        auto picture = pagePicture(paper, page);
        return !paper.loader()->reloading() && picture && picture->image();
    });
}

// The gate in front of most steps: it gives the paper back only while that very screen is on top
// of the home stack, and otherwise writes the reason into the step. An article left open therefore
// stops the next step here. The slot is not changed.
std::shared_ptr<PaperHomeViewController> walkedPaper(WalkReader& r, Step& step)
{
    auto walked = r.slot<PaperWalk>();
    auto navigation = r.homeNavigation();
    if (!walked || !walked->paper || topAs<PaperHomeViewController>(navigation) != walked->paper) {
        step.shown = "the printed paper is not on screen";
        return nullptr;
    }
    return walked->paper;
}

// Starts from the home, goes through the login if one is asked for and leaves the paper on top,
// with its first page drawn, for the steps that follow.
Result openPaper(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    std::string failure;
    if (!backToHome(r, failure)) {
        step.shown = failure;
        return Result::Failed;
    }
    auto home = homeOf(navigation);
    if (!home || !home->rightButton) {
        step.shown = "no paper button on the home";
        return Result::Failed;
    }
    // A reader who is not logged in is shown the login screen; logged in, the button is tapped again.
    const bool wasLoggedIn = LoginedController::shareInstance().hasLogined();
    r.tap(*home->rightButton);
    if (!logInWhenAsked(r, step, wasLoggedIn, "for the printed paper"))
        return Result::Failed;
    // For a reader who had to log in, the first tap went into the login screen. The paper needs a
    // second tap, and the home must be back on top before the button can take it.
    if (!wasLoggedIn) {
        if (!r.waitFor([&] { return navigation->topViewController() == home; })) {
            step.shown = "the login did not return to the home";
            return Result::Failed;
        }
        r.tap(*home->rightButton);
    }
    if (!r.waitFor([&] { return bool(topAs<PaperHomeViewController>(navigation)); })) {
        step.shown = "the paper button opened no printed paper";
        return Result::Failed;
    }
    auto paper = topAs<PaperHomeViewController>(navigation);
    r.settleAfterPush();
    if (!waitForPage(r, *paper, 0)) {
        // When no page came, the last index request that ended is added to the text, so a server
        // failure can be told from a page that was not drawn.
        const auto ended = r.traffic().lastEnded(kIndexRequest);
        step.shown = "no first page" + (ended ? ": the issue " + ended->describe() : std::string());
        return Result::Failed;
    }
    // The slot is filled only after the first page shows; a failure above leaves it as it was.
    auto walked = std::make_shared<PaperWalk>();
    walked->paper = paper;
    r.slot<PaperWalk>() = walked;
    const auto& pages = paper->paperArray();
    step.facts.flags["logged in before"] = wasLoggedIn;
    step.facts.counts["editions"] = int64_t(pages.size());
    // Page 0 can be indexed because its picture has just been found on screen.
    step.facts.counts["areas"] = int64_t(pages[0]->areas.size());
    step.facts.texts["title"] = paper->titleLabel->text();
    step.facts.texts["date"] = paperviews::dateText(*paper);
    step.facts.texts["edition"] = paperviews::editionText(*paper);
    step.shown = base::Text::format("%s%s of %s: %zu editions, edition %s with %zu areas", wasLoggedIn ? "" : "logged in, ",
        paper->titleLabel->text().c_str(), paperviews::dateText(*paper).c_str(), pages.size(), paperviews::editionText(*paper).c_str(),
        pages[0]->areas.size());
    return Result::Passed;
}

// A finger held on the first area of the first page: the area darkens until the finger lifts.
struct HeldArea {
    // Takes the window once, so that the touch goes down and up through one dispatcher. The object
    // is shared with the release callback and so outlives the function that puts the finger down.
    explicit HeldArea(std::shared_ptr<ui::Window> window)
        : touches(std::move(window))
    {
    }
    ui::TouchDispatcher touches;
    // Where the finger went down, used again for the lift so that the gesture has no movement in
    // it.
    ui::Point at;
};

// Holds a finger on area `index` of page `page`, which must be built, for the step's picture.
Result holdAreaOf(WalkReader& r, Step& step, size_t page, size_t index)
{
    auto paper = walkedPaper(r, step);
    if (!paper)
        return Result::Failed;
    // A tag packs page and index into one number: page 3 with index 2 gives 6002, page 0 with
    // index 0 gives 0. areaArticle takes it apart again, which works as long as a page has fewer
    // than 2000 areas.
    const int tag = int(page * 2000 + index);
    auto container = paperviews::pageContainer(*paper, page);
    auto area = container ? findView<PaperItemView>(container, [tag](PaperItemView& view) { return view.tag() == tag; }) : nullptr;
    if (!area) {
        step.shown = base::Text::format("no area %zu on edition %zu", index + 1, page + 1);
        return Result::Failed;
    }
    // The middle of the polygon's first three corners: inside a convex outline, not merely its box.
    const auto& corners = area->polygon();
    // With corners (0, 0), (90, 0) and (90, 60) this gives (60, 20), which lies inside the
    // triangle, while the middle of a box may fall outside a slanted outline. An area with fewer
    // than three corners uses the middle of its bounds.
    const ui::Point inside = corners.size() >= 3
        ? ui::Point { (corners[0].x + corners[1].x + corners[2].x) / 3, (corners[0].y + corners[1].y + corners[2].y) / 3 }
        : area->bounds().center();
    // The corners are in the area's own coordinates, while touches are given in the window's.
    const ui::Point at = area->convertPointTo(inside, nullptr);
    // Checked before the finger goes down, so an area that is covered or off screen is reported as
    // such and not as one that failed to darken.
    if (!r.reaches(*area, at)) {
        step.shown = "a finger does not reach the area";
        return Result::Failed;
    }
    auto held = std::make_shared<HeldArea>(r.app()->window());
    held->at = at;
    // The began and ended calls carry the same touch id, 1, which makes them one finger to the
    // dispatcher.
    held->touches.touchesBegan({ { 1, at } });
    // The finger stays down when this function returns, so that the step's picture shows the dark
    // area. The callback holds the HeldArea alive until the reader runs it to lift the finger.
    r.holdFinger([held] { held->touches.touchesEnded({ { 1, held->at } }); });
    // Held past the long press's half second: the time is the gesture itself.
    r.waitSeconds(0.8);
    auto walked = r.slot<PaperWalk>();
    // Stored even when the area did not darken, so the article step can still try its tap.
    walked->area = area;
    walked->at = at;
    // Read while the finger is still down; the lift is expected to clear the colour again, which
    // areaArticle checks.
    const bool dark = !area->areaColor().isClear();
    step.facts.flags["highlighted"] = dark;
    step.facts.counts["corners"] = int64_t(corners.size());
    step.facts.numbers["width"] = area->frame().width();
    step.facts.numbers["height"] = area->frame().height();
    step.facts.numbers["x"] = area->frame().minX();
    step.facts.numbers["y"] = area->frame().minY();
    step.shown = dark ? base::Text::format("the area of %zu corners in %.0f × %.0f at (%.0f, %.0f) darkens while held", corners.size(),
                            area->frame().width(), area->frame().height(), area->frame().minX(), area->frame().minY())
                      : "the held area did not darken";
    return dark ? Result::Passed : Result::Failed;
}

Result holdArea(WalkReader& r, Step& step)
{
    return holdAreaOf(r, step, 0, 0);
}

// The fourth edition, whose two lower stories meet along a slanted line: the right one held.
Result fourthEditionHeld(WalkReader& r, Step& step)
{
    auto paper = walkedPaper(r, step);
    if (!paper)
        return Result::Failed;
    // The height of the page view serves as the distance between two pages, so the fourth page
    // begins at three times that height: 1800 for a view 600 high. shownEdition counts from 0 and
    // must therefore say 3.
    auto pages = paperviews::pageView(*paper);
    const double pitch = pages ? pages->frame().height() : 0;
    if (!pages || !r.scrollTo(*pages, { 0, 3 * pitch }) || !r.waitFor([&] { return paperviews::shownEdition(*paper) == 3; })
        || !waitForPage(r, *paper, 3)) {
        step.shown = base::Text::format("the scroll stopped at edition %s", paperviews::editionText(*paper).c_str());
        return Result::Failed;
    }
    // The third area of the fourth page, with tag 6002. The edition is put in front of the text
    // only when the hold passed, so that a failure keeps its own wording.
    const Result held = holdAreaOf(r, step, 3, 2);
    if (held == Result::Passed)
        step.shown = "edition " + paperviews::editionText(*paper) + ": " + step.shown;
    return held;
}

// Taps the area that was last held and compares the opened article with the area's data. It has to
// follow a hold step directly, because it uses both the stored area and the stored point.
Result areaArticle(WalkReader& r, Step& step)
{
    auto paper = walkedPaper(r, step);
    auto walked = r.slot<PaperWalk>();
    // walkedPaper succeeds only with a filled slot, so `walked` can be read once `paper` is known.
    // Without a paper, the reason it wrote is kept.
    if (!paper || !walked->area) {
        step.shown = paper ? "no area was held" : step.shown;
        return Result::Failed;
    }
    // The finger was lifted between the steps, so a colour that is still there means that the long
    // press did not end.
    if (!walked->area->areaColor().isClear()) {
        step.shown = "the area stayed dark after the finger lifted";
        return Result::Failed;
    }
    // Undoes the packing of holdAreaOf: 6002 gives page 6002 / 2000 = 3 and index 6002 % 2000 = 2.
    const auto [page, index] = std::pair { walked->area->tag() / 2000, walked->area->tag() % 2000 };
    // Only a reference into the loaded issue, good as long as the issue is not loaded again before
    // the comparison below.
    const auto& area = paper->paperArray()[size_t(page)]->areas[size_t(index)];
    auto navigation = r.homeNavigation();
    r.tap(walked->at);
    if (!r.waitFor([&] { return bool(topAs<NewsDetailViewController>(navigation)); })) {
        step.shown = "the tap on the area opened no article";
        return Result::Failed;
    }
    auto article = topAs<NewsDetailViewController>(navigation);
    const auto& inputs = article->inputs;
    // Compares what the article was opened with, before its content is looked at: the kind, the
    // paper flag, the id, the day and the edition have to match the tapped area. A wrong neighbour
    // is thus found even if it loads well.
    if (inputs.funcString != "paper" || !inputs.showPaper || inputs.strId != area->funcstr || inputs.paperTime != area->date
        || inputs.paperbanci != area->banci) {
        step.shown = base::Text::format("the article opened as %s %s of %s, edition %s", inputs.funcString.c_str(), inputs.strId.c_str(),
            inputs.paperTime.c_str(), inputs.paperbanci.c_str());
        return Result::Failed;
    }
    step.facts.texts["article"] = inputs.strId;
    step.facts.texts["edition"] = inputs.paperbanci;
    // showArticle writes its own text into the step; the prefix is added only on success and
    // leaves a failure's text alone.
    const Result shown = showArticle(r, step, article);
    if (shown == Result::Passed)
        step.shown = "printed-paper article " + inputs.strId + " of edition " + inputs.paperbanci + ": " + step.shown;
    return shown;
}

// Returns from an article through its back arrow. listBack uses it too, so it asks for the paper
// screen on top and says nothing about a list lying over it.
Result backToPaper(WalkReader& r, Step& step)
{
    auto walked = r.slot<PaperWalk>();
    auto navigation = r.homeNavigation();
    auto article = topAs<NewsDetailViewController>(navigation);
    // Null when the top screen is not an article, which ends the step before any tap.
    auto back = article ? backControl(*article) : nullptr;
    if (!walked || !back) {
        step.shown = "no article to go back from";
        return Result::Failed;
    }
    r.tap(*back);
    // The very screen in the slot has to come back, not just a screen of the same class.
    if (!r.waitFor([&] { return navigation->topViewController() == walked->paper; })) {
        step.shown = "the back arrow did not return to the printed paper";
        return Result::Failed;
    }
    r.settleAfterPush();
    step.facts.texts["edition"] = paperviews::editionText(*walked->paper);
    step.shown = base::Text::format("back on edition %s", paperviews::editionText(*walked->paper).c_str());
    return Result::Passed;
}

// Scrolls by finger to offset 2 × page height, for instance 1200 for a view 600 high, and waits
// until both the edition number and the picture have followed.
Result thirdEdition(WalkReader& r, Step& step)
{
    auto paper = walkedPaper(r, step);
    if (!paper)
        return Result::Failed;
    auto pages = paperviews::pageView(*paper);
    const double pitch = pages ? pages->frame().height() : 0;
    if (!pages || !r.scrollTo(*pages, { 0, 2 * pitch }) || !r.waitFor([&] { return paperviews::shownEdition(*paper) == 2; })
        || !waitForPage(r, *paper, 2)) {
        step.shown = base::Text::format("the scroll stopped at edition %s (offset %.0f)", paperviews::editionText(*paper).c_str(),
            pages ? pages->contentOffset().y : 0.0);
        return Result::Failed;
    }
    const auto& page = *paper->paperArray()[2];
    const std::string edition = paperviews::editionText(*paper);
    step.facts.texts["edition"] = edition;
    step.facts.counts["areas"] = int64_t(page.areas.size());
    step.shown = base::Text::format("edition %s %s with %zu areas", edition.c_str(), page.bname.c_str(), page.areas.size());
    // The edition on the bar is compared with the one in the issue's data and not with a number
    // worked out from the index, so an issue with unusual edition names can pass too.
    return page.banci == edition ? Result::Passed : Result::Failed;
}

Result pullReload(WalkReader& r, Step& step)
{
    auto paper = walkedPaper(r, step);
    if (!paper)
        return Result::Failed;
    auto pages = paperviews::pageView(*paper);
    if (!pages) {
        step.shown = "no page view";
        return Result::Failed;
    }
    auto& scroll = *pages;
    // The pull reloads only from the top: further down, the same movement would just scroll the
    // pages.
    if (!r.scrollTo(scroll, { 0, 0 })) {
        step.shown = "the scroll did not return to the first edition";
        return Result::Failed;
    }
    // Both marks are taken before the finger moves, so that index requests made earlier do not
    // count. Starts and ends are counted apart because the step first waits for the request to be
    // sent and then for it to end.
    const size_t mark = r.traffic().started();
    const size_t endedMark = r.traffic().ended();
    const ui::Rect area = scroll.convertRectTo(scroll.bounds(), nullptr);
    // The finger runs from 40 to 240 below the upper edge of the page view, a pull of 200.
    r.slide({ area.midX(), area.minY() + 40 }, { area.midX(), area.minY() + 240 }, 16);
    // The header holds the content down for a moment before it asks.
    if (!r.waitFor([&] { return r.traffic().startedSince(mark, kIndexRequest); })) {
        step.shown = "the pull asked for no issue";
        return Result::Failed;
    }
    // The end of the request is not enough, since the pages are built after it; the first picture
    // has to show again as well.
    if (!r.waitFor([&] { return bool(r.traffic().endedSince(endedMark, kIndexRequest)); }) || !waitForPage(r, *paper, 0)) {
        step.shown = "the issue did not come again";
        return Result::Failed;
    }
    // The result is not used here: a header that stays down is caught by the offset check in the
    // return below.
    r.waitFor("the header back at rest", [&scroll] { return scroll.contentOffset().y == 0; });
    r.settle();
    step.facts.counts["editions"] = int64_t(paper->paperArray().size());
    step.shown = base::Text::format("reloaded: %zu editions from edition %s, the page view at %.0f", paper->paperArray().size(),
        paperviews::editionText(*paper).c_str(), scroll.contentOffset().y);
    return scroll.contentOffset().y == 0 ? Result::Passed : Result::Failed;
}

}

namespace {

// The window point of the middle of a view.
ui::Point middleOf(const ui::View& view)
{
    return view.convertPointTo(view.bounds().center(), nullptr);
}

// Taps one half of the page view's bottom bar: the edition (left) or the date (right); false
// when a finger does not reach it.
bool tapBottomBar(WalkReader& r, PaperHomeViewController& paper, bool date, Step& step)
{
    // A button that does not exist and one that is covered get the same text, as neither can be
    // tapped.
    auto button = paperviews::barButton(paper, date);
    if (!button || !r.reaches(*button)) {
        step.shown = std::string("a finger does not reach the ") + (date ? "date" : "edition") + " button";
        return false;
    }
    r.tap(*button);
    return true;
}

// The picker lies open on the screen's view, slid up to the bottom edge of the window.
bool pickerOpen(PaperHomeViewController& paper, const std::shared_ptr<CommonPickerView>& picker)
{
    // A picker that is still sliding does not count as open: its lower edge has to be exactly at
    // the window's height. A null picker or a paper without a window gives false, so the function
    // can be polled before the picker exists.
    auto window = paper.view()->window();
    return picker && window && picker->superview() == paper.view()
        && picker->convertRectTo(picker->bounds(), nullptr).maxY() == window->bounds().height();
}

// Opens the picker and leaves it open, because laterEdition turns its wheel. It passes when the
// wheel has as many rows as the issue has editions.
Result editionPicker(WalkReader& r, Step& step)
{
    auto paper = walkedPaper(r, step);
    if (!paper)
        return Result::Failed;
    if (!tapBottomBar(r, *paper, false, step))
        return Result::Failed;
    // The picker is looked up afresh at each check, since it comes into being only after the tap.
    if (!r.waitFor([&] { return pickerOpen(*paper, paperviews::openPicker(*paper, false)); })) {
        step.shown = "the edition button opened no picker";
        return Result::Failed;
    }
    r.settle();
    auto picker = paperviews::openPicker(*paper, false);
    const auto& titles = picker->pickerView->titles();
    step.facts.counts["rows"] = int64_t(titles.size());
    // The guard keeps an empty wheel from being indexed; the count comparison at the end then
    // fails unless the issue is empty too.
    step.facts.texts["selected"] = titles.empty() ? "" : titles[size_t(picker->pickerView->selectedRow())];
    step.facts.texts["first"] = titles.empty() ? "" : titles.front();
    step.facts.numbers["height"] = picker->frame().height();
    step.shown = base::Text::format("%zu editions from %s, %s in the middle, %.0f high over the dimming", titles.size(),
        titles.empty() ? "" : titles.front().c_str(), step.facts.texts["selected"].c_str(), picker->frame().height());
    return titles.size() == paper->paperArray().size() ? Result::Passed : Result::Failed;
}

// Needs the picker that editionPicker left open. It picks a row by taps, confirms it and waits for
// the page view to follow.
Result laterEdition(WalkReader& r, Step& step)
{
    auto paper = walkedPaper(r, step);
    if (!paper)
        return Result::Failed;
    auto picker = paperviews::openPicker(*paper, false);
    if (!pickerOpen(*paper, picker)) {
        step.shown = "no edition picker open";
        return Result::Failed;
    }
    // Two rows down the wheel, one tap at a time.
    auto& wheel = *picker->pickerView;
    // Two rows further, but not beyond the last: from row 0 of 8 the target is 2, from row 6 it is
    // 7. On the last row the target is the row itself, the loop does not run and the same edition
    // is confirmed.
    const int wanted = std::min(wheel.selectedRow() + 2, wheel.numberOfRows() - 1);
    while (wheel.selectedRow() < wanted) {
        const int before = wheel.selectedRow();
        r.tap(wheel.convertPointTo(wheel.rectForRow(before + 1).center(), nullptr));
        // The selection is read right after the tap. Without this check a wheel that does not move
        // would keep the loop running for ever.
        if (wheel.selectedRow() == before) {
            step.shown = "a tap on the wheel picked no row";
            return Result::Failed;
        }
    }
    r.tap(middleOf(*picker->commitButton));
    // Wheel rows and editions both count from 0, so the row number is the edition to expect. The
    // local pointer keeps the picker alive, so its superview can still be asked for after the
    // removal.
    if (!r.waitFor([&] { return paperviews::shownEdition(*paper) == wanted && !picker->superview(); })) {
        step.shown = base::Text::format("the confirmation left the page view at edition %s", paperviews::editionText(*paper).c_str());
        return Result::Failed;
    }
    auto pages = paperviews::pageView(*paper);
    step.facts.texts["edition"] = paperviews::editionText(*paper);
    step.facts.numbers["page view"] = pages ? pages->contentOffset().y : 0.0;
    step.shown = base::Text::format("edition %s confirmed, the page view at %.0f", paperviews::editionText(*paper).c_str(),
        pages ? pages->contentOffset().y : 0.0);
    return Result::Passed;
}

// Opens the date picker and leaves it open for earlierDay. It passes when the wheel stands on the
// day the loader is showing.
Result datePicker(WalkReader& r, Step& step)
{
    auto paper = walkedPaper(r, step);
    if (!paper)
        return Result::Failed;
    if (!tapBottomBar(r, *paper, true, step))
        return Result::Failed;
    if (!r.waitFor([&] { return pickerOpen(*paper, paperviews::openPicker(*paper, true)); })) {
        step.shown = "the date button opened no picker";
        return Result::Failed;
    }
    r.settle();
    auto picker = paperviews::openPicker(*paper, true);
    // The wheel holds a moment in time; dayOfMoment turns it into the same form of day text that
    // showTime gives, so that the two can be compared as strings.
    const std::string shown = PaperPickerRules::dayOfMoment(picker->getSetDateAction());
    step.facts.texts["day"] = shown;
    step.shown = base::Text::format("the wheel at %s, from %s to %s", shown.c_str(),
        PaperPickerRules::dayOfMoment(*picker->datePicker->minimumDate()).c_str(), PaperPickerRules::dayOfMoment(*picker->datePicker->maximumDate()).c_str());
    return shown == paper->loader()->showTime() ? Result::Passed : Result::Failed;
}

// Needs the picker that datePicker left open. It moves the wheel back by a day, confirms and
// follows the new issue until its first page shows.
Result earlierDay(WalkReader& r, Step& step)
{
    auto paper = walkedPaper(r, step);
    if (!paper)
        return Result::Failed;
    auto picker = paperviews::openPicker(*paper, true);
    if (!pickerOpen(*paper, picker)) {
        step.shown = "no date picker open";
        return Result::Failed;
    }
    const std::string before = paper->loader()->showTime();
    // The day column, one row above its middle: the day before.
    auto& wheel = *picker->datePicker;
    // The day column is the one at the right edge, so 30 in from there lands on it, and one row
    // height above the middle is the row before the selected one. For a wheel 320 wide and 200
    // high the point is x 290, y 100 less one row height.
    r.tap(wheel.convertPointTo({ wheel.bounds().maxX() - 30, wheel.bounds().midY() - ui::DatePicker::rowHeight }, nullptr));
    const std::string picked = PaperPickerRules::dayOfMoment(picker->getSetDateAction());
    if (picked == before) {
        step.shown = "the tap did not move the wheel";
        return Result::Failed;
    }
    // Taken before the confirmation, so that the requests of the earlier steps are not mistaken
    // for the one it sends.
    const size_t mark = r.traffic().ended();
    r.tap(middleOf(*picker->commitButton));
    // A day loaded before shows its stored copy, read on the background queue, before the server
    // answers.
    (void)r.waitFor([&] { return !paper->loader()->readingStoredDay(); });
    // Has to be read here, between the stored read and the server's answer: pages that are there
    // while the loader is still busy can only come from the stored copy. Once the request is over,
    // the two cases look the same.
    const bool storedFirst = !paper->paperArray().empty() && paper->loader()->reloading();
    if (!r.waitFor([&] { return bool(r.traffic().endedSince(mark, kIndexRequest)); }) || !waitForPage(r, *paper, 0)) {
        step.shown = "the earlier day did not come";
        return Result::Failed;
    }
    const std::string day = paperviews::dateText(*paper);
    step.facts.texts["day"] = day;
    step.facts.flags["stored first"] = storedFirst;
    step.facts.counts["editions"] = int64_t(paper->paperArray().size());
    step.facts.texts["edition"] = paperviews::editionText(*paper);
    step.shown = base::Text::format("%s%s: %zu editions from edition %s", day.c_str(), storedFirst ? " (its stored copy first)" : "",
        paper->paperArray().size(), paperviews::editionText(*paper).c_str());
    // Compares the day on the screen with the one the wheel showed before the confirmation.
    return day == picked ? Result::Passed : Result::Failed;
}

std::shared_ptr<PaperListViewController> shownList(PaperHomeViewController& paper)
{
    return paperviews::listOver(paper);
}

// The list lying over the walked printed paper, or null with the step told why.
std::shared_ptr<PaperListViewController> walkedList(WalkReader& r, Step& step)
{
    // walkedPaper has already written its reason when the paper is missing, so the text below is
    // set only for a paper without a list.
    auto paper = walkedPaper(r, step);
    auto list = paper ? shownList(*paper) : nullptr;
    if (paper && !list)
        step.shown = "no list over the printed paper";
    return list;
}

// Turns the paper over to its list and leaves the list lying on it. The edition is noted before
// the tap, because the list has to open at the one the page view was showing.
Result listView(WalkReader& r, Step& step)
{
    auto paper = walkedPaper(r, step);
    if (!paper)
        return Result::Failed;
    const int edition = paperviews::shownEdition(*paper);
    r.tap(*paper->rightButton);
    if (!r.waitFor([&] { return bool(shownList(*paper)); })) {
        step.shown = "the right button turned over to no list";
        return Result::Failed;
    }
    // The list is already there while the turn-over still runs, so its labels are read after the
    // backdrop has gone.
    waitForBackdropGone(r, *paper);
    auto list = shownList(*paper);
    step.facts.counts["sections"] = int64_t(list->tableView->numberOfSections());
    step.facts.texts["edition"] = list->bannerNumLabel->text();
    step.shown = base::Text::format("the list of %d editions at edition %s of %s", list->tableView->numberOfSections(),
        list->bannerNumLabel->text().c_str(), list->periodLabel->text().c_str());
    // Both numbers count from 0; the label on the banner is text and goes into the facts only.
    return list->showBannerRow == edition ? Result::Passed : Result::Failed;
}

// Scrolls the list and checks that the page view underneath moves along with it.
Result listScrolled(WalkReader& r, Step& step)
{
    auto list = walkedList(r, step);
    if (!list)
        return Result::Failed;
    auto paper = r.slot<PaperWalk>()->paper;
    auto& table = *list->tableView;
    const int before = list->showBannerRow;
    // Two editions on, or back to the first when there are not that many: with 5 sections, 1 leads
    // to 3, while 3 leads to 0.
    const int target = before + 2 < table.numberOfSections() ? before + 2 : 0;
    // Brings the first row of the target section to 40 below the table's top. The wait then asks
    // for two things: the list has left its former edition, and the paper beneath stands at the
    // same one.
    if (!r.scrollTo(table, { 0, table.rectForRowAtIndexPath({ target, 0 }).minY() - 40 })
        || !r.waitFor([&] { return list->showBannerRow != before && paperviews::shownEdition(*paper) == list->showBannerRow; })) {
        step.shown = base::Text::format("the scroll left the list at edition %s and the page view at %d", list->bannerNumLabel->text().c_str(),
            paperviews::shownEdition(*paper));
        return Result::Failed;
    }
    step.facts.texts["edition"] = list->bannerNumLabel->text();
    step.shown = base::Text::format("the list at edition %s, the page view underneath at edition %s", list->bannerNumLabel->text().c_str(),
        paperviews::editionText(*paper).c_str());
    return list->bannerNumLabel->text() == paperviews::editionText(*paper) ? Result::Passed : Result::Failed;
}

Result listArticle(WalkReader& r, Step& step)
{
    auto list = walkedList(r, step);
    if (!list)
        return Result::Failed;
    // The first two-area row of the issue: its right article.
    auto& table = *list->tableView;
    std::optional<ui::IndexPath> row;
    // Looks for the first edition with at least three areas and takes its row 2. That this row
    // really is a two-area row with its right half filled is checked below on the cell.
    for (int section = 0; section < table.numberOfSections() && !row; ++section) {
        if (list->showArray[size_t(section)]->areas.size() >= 3)
            row = ui::IndexPath { section, 2 };
    }
    // The row is brought to 100 below the top before its cell is asked for, since a row off screen
    // may have none.
    if (!row || !r.scrollTo(table, { 0, table.rectForRowAtIndexPath(*row).minY() - 100 })) {
        step.shown = "no two-area row to open";
        return Result::Failed;
    }
    auto cell = std::dynamic_pointer_cast<PaperTwoAreaTableViewCell>(table.cellForRowAtIndexPath(*row));
    if (!cell || !cell->rightEntity) {
        step.shown = "the two-area row is not on screen";
        return Result::Failed;
    }
    // Kept before the tap, so that the comparison afterwards does not depend on what the cell
    // shows by then.
    const auto area = cell->rightEntity;
    auto navigation = r.homeNavigation();
    r.tap(*cell->twoButton);
    if (!r.waitFor([&] { return bool(topAs<NewsDetailViewController>(navigation)); })) {
        step.shown = "the article button opened no article";
        return Result::Failed;
    }
    auto article = topAs<NewsDetailViewController>(navigation);
    // The button tapped must lead to the right-hand entity: the id and the edition are compared
    // before the content is looked at.
    if (article->inputs.strId != area->funcstr || article->inputs.paperbanci != area->banci) {
        step.shown = "the article opened as " + article->inputs.strId + " of edition " + article->inputs.paperbanci;
        return Result::Failed;
    }
    step.facts.texts["article"] = area->funcstr;
    const Result shown = showArticle(r, step, article);
    if (shown == Result::Passed)
        step.shown = "list article " + area->funcstr + " of edition " + area->banci + ": " + step.shown;
    return shown;
}

// The list lies over the paper's view and is not a screen of the stack, so going back from its
// article first has to bring the paper on top. Then the list is checked to be still lying there.
Result listBack(WalkReader& r, Step& step)
{
    const Result back = backToPaper(r, step);
    if (back != Result::Passed)
        return back;
    auto paper = r.slot<PaperWalk>()->paper;
    auto list = shownList(*paper);
    if (!list) {
        step.shown = "the list was gone after the article";
        return Result::Failed;
    }
    step.facts.texts["edition"] = list->bannerNumLabel->text();
    step.shown = "back on the list at edition " + list->bannerNumLabel->text();
    return Result::Passed;
}

// Turns the list back over with its own right button. The local pointer keeps the list alive, so
// that the wait can see its view leave the superview.
Result flipBack(WalkReader& r, Step& step)
{
    auto list = walkedList(r, step);
    if (!list)
        return Result::Failed;
    auto paper = r.slot<PaperWalk>()->paper;
    r.tap(*list->rightButton);
    if (!r.waitFor([&] { return !list->view()->superview(); })) {
        step.shown = "the list's right button did not turn back";
        return Result::Failed;
    }
    // The page view is read after the backdrop has gone, as in listView, when the turn-over has
    // come to rest.
    waitForBackdropGone(r, *paper);
    step.facts.texts["edition"] = paperviews::editionText(*paper);
    step.shown = base::Text::format("the page view again at edition %s of %s", paperviews::editionText(*paper).c_str(),
        paperviews::dateText(*paper).c_str());
    return Result::Passed;
}

Result paperClosed(WalkReader& r, Step& step)
{
    auto paper = walkedPaper(r, step);
    if (!paper)
        return Result::Failed;
    auto navigation = r.homeNavigation();
    r.tap(*paper->leftbutton);
    // The home has to exist before it is compared: otherwise a missing home could match an empty
    // stack, null against null.
    if (!r.waitFor([&] { return bool(homeOf(navigation)) && navigation->topViewController() == homeOf(navigation); })) {
        step.shown = "the back button did not leave the printed paper";
        return Result::Failed;
    }
    r.settleAfterPush();
    // Lets go of the paper and the held area. A paper step that runs after this is stopped by
    // walkedPaper.
    r.slot<PaperWalk>().reset();
    step.shown = "back on the home";
    return Result::Passed;
}

}

// The order is part of the walk: each step starts from the screen the one before left. A hold
// comes before its article, a picker is opened before it is confirmed, and the list steps stand
// between turning the paper over and turning it back. The table is built once, so the reference
// stays valid.
const std::vector<AreaStep>& paperSteps()
{
    static const std::vector<AreaStep> steps {
        { "paper", openPaper, true },
        { "paper area held", holdArea, true },
        { "paper article", areaArticle, true },
        { "paper back", backToPaper, true },
        { "paper third edition", thirdEdition },
        { "paper fourth edition held", fourthEditionHeld },
        { "paper reload", pullReload },
        { "paper edition picker", editionPicker, true },
        { "paper later edition", laterEdition, true },
        { "paper date picker", datePicker, true },
        { "paper earlier day", earlierDay, true },
        { "paper list", listView, true },
        { "paper list scrolled", listScrolled },
        { "paper list article", listArticle },
        { "paper list back", listBack },
        { "paper flip back", flipBack, true },
        { "paper closed", paperClosed, true },
    };
    return steps;
}

// Offers the same table as a part of its own: areaSteps converts it once, when the static is first
// built, so the steps are listed in one place.
const WalkPart& paperPart()
{
    static const WalkPart part {
        .name = "paper",
        .description = "the printed paper opened from the home's right button by the demo reader, an area held and tapped into its article and back, a scroll to the third edition, a slanted area of the fourth held, a pull-down reload, a later edition and an earlier day picked, the list form with a scroll and an article, the flip back and the way out",
        .steps = areaSteps(paperSteps()),
    };
    return part;
}

}
