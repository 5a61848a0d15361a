// The walk's steps through the printed paper, by touch: the home's right title-bar button opens
// the paper for the demo reader (who logs in first when asked), a long press highlights an area of
// the first page, a tap opens its article and its back arrow returns, a finger scrolls to the third
// edition and to the fourth, where an area that is not a rectangle is held, and a pull down past the
// top loads the issue again.
#include "app/WalkParts.h"
#include "app/WalkViews.h"

#include "Model/Entity/PaperlistEntity.h"
#include "Model/Request/LoginedController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/HomeViewController.h"
#include "Paper/PaperHomeViewController.h"
#include "Paper/PaperItemView.h"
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
    std::shared_ptr<PaperHomeViewController> paper;
    std::shared_ptr<PaperItemView> area;
    ui::Point at;
};

namespace {

// The page picture of a built page, or null while the page is not built.
std::shared_ptr<ui::ImageView> pagePicture(PaperHomeViewController& paper, size_t page)
{
    if (page >= paper.scrollPages.size() || !paper.scrollPages[page])
        return nullptr;
    return findView<ui::ImageView>(paper.scrollPages[page], [](ui::ImageView&) { return true; });
}

// Waits until the issue has come from the server and page `page`'s picture shows.
bool waitForPage(WalkReader& r, PaperHomeViewController& paper, size_t page)
{
    return r.waitFor([&] {
        auto picture = pagePicture(paper, page);
        return !paper.loader()->reloading() && picture && picture->image();
    });
}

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
        const auto ended = r.traffic().lastEnded(kIndexRequest);
        step.shown = "no first page" + (ended ? ": the issue " + ended->describe() : std::string());
        return Result::Failed;
    }
    auto walked = std::make_shared<PaperWalk>();
    walked->paper = paper;
    r.slot<PaperWalk>() = walked;
    const auto& pages = paper->paperArray();
    step.facts.flags["logged in before"] = wasLoggedIn;
    step.facts.counts["editions"] = int64_t(pages.size());
    step.facts.counts["areas"] = int64_t(pages[0]->areas.size());
    step.facts.texts["title"] = paper->titleLabel->text();
    step.facts.texts["date"] = paper->periodLabel->text();
    step.shown = base::Text::format("%s%s of %s: %zu editions, edition %s with %zu areas", wasLoggedIn ? "" : "logged in, ",
        paper->titleLabel->text().c_str(), paper->periodLabel->text().c_str(), pages.size(), paper->bannerNumLabel->text().c_str(),
        pages[0]->areas.size());
    return Result::Passed;
}

// A finger held on the first area of the first page: the area darkens until the finger lifts.
struct HeldArea {
    explicit HeldArea(std::shared_ptr<ui::Window> window)
        : touches(std::move(window))
    {
    }
    ui::TouchDispatcher touches;
    ui::Point at;
};

// Holds a finger on area `index` of page `page`, which must be built, for the step's picture.
Result holdAreaOf(WalkReader& r, Step& step, size_t page, size_t index)
{
    auto paper = walkedPaper(r, step);
    if (!paper)
        return Result::Failed;
    const int tag = int(page * 2000 + index);
    auto area = page < paper->scrollPages.size()
        ? findView<PaperItemView>(paper->scrollPages[page], [tag](PaperItemView& view) { return view.tag() == tag; })
        : nullptr;
    if (!area) {
        step.shown = base::Text::format("no area %zu on edition %zu", index + 1, page + 1);
        return Result::Failed;
    }
    // The middle of the polygon's first three corners: inside a convex outline, not merely its box.
    const auto& corners = area->polygon();
    const ui::Point inside = corners.size() >= 3
        ? ui::Point { (corners[0].x + corners[1].x + corners[2].x) / 3, (corners[0].y + corners[1].y + corners[2].y) / 3 }
        : area->bounds().center();
    const ui::Point at = area->convertPointTo(inside, nullptr);
    if (!r.reaches(*area, at)) {
        step.shown = "a finger does not reach the area";
        return Result::Failed;
    }
    auto held = std::make_shared<HeldArea>(r.app()->window);
    held->at = at;
    held->touches.touchesBegan({ { 1, at } });
    r.holdFinger([held] { held->touches.touchesEnded({ { 1, held->at } }); });
    // Held past the long press's half second.
    r.waitSeconds(0.8);
    auto walked = r.slot<PaperWalk>();
    walked->area = area;
    walked->at = at;
    const bool dark = !area->areaColor().isClear();
    step.facts.flags["highlighted"] = dark;
    step.facts.counts["corners"] = int64_t(corners.size());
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
    const double pitch = paper->contentScrollView->frame().height();
    if (!r.scrollTo(*paper->contentScrollView, { 0, 3 * pitch }) || !r.waitFor([&] { return paper->showRow == 3; })
        || !waitForPage(r, *paper, 3)) {
        step.shown = base::Text::format("the scroll stopped at edition %s", paper->bannerNumLabel->text().c_str());
        return Result::Failed;
    }
    const Result held = holdAreaOf(r, step, 3, 2);
    if (held == Result::Passed)
        step.shown = "edition " + paper->bannerNumLabel->text() + ": " + step.shown;
    return held;
}

Result areaArticle(WalkReader& r, Step& step)
{
    auto paper = walkedPaper(r, step);
    auto walked = r.slot<PaperWalk>();
    if (!paper || !walked->area) {
        step.shown = paper ? "no area was held" : step.shown;
        return Result::Failed;
    }
    if (!walked->area->areaColor().isClear()) {
        step.shown = "the area stayed dark after the finger lifted";
        return Result::Failed;
    }
    const auto [page, index] = std::pair { walked->area->tag() / 2000, walked->area->tag() % 2000 };
    const auto& area = paper->paperArray()[size_t(page)]->areas[size_t(index)];
    auto navigation = r.homeNavigation();
    r.tap(walked->at);
    if (!r.waitFor([&] { return bool(topAs<NewsDetailViewController>(navigation)); })) {
        step.shown = "the tap on the area opened no article";
        return Result::Failed;
    }
    auto article = topAs<NewsDetailViewController>(navigation);
    const auto& inputs = article->inputs;
    if (inputs.funcString != "paper" || !inputs.showPaper || inputs.strId != area->funcstr || inputs.paperTime != area->date
        || inputs.paperbanci != area->banci) {
        step.shown = base::Text::format("the article opened as %s %s of %s, edition %s", inputs.funcString.c_str(), inputs.strId.c_str(),
            inputs.paperTime.c_str(), inputs.paperbanci.c_str());
        return Result::Failed;
    }
    step.facts.texts["article"] = inputs.strId;
    step.facts.texts["edition"] = inputs.paperbanci;
    const Result shown = showArticle(r, step, article);
    if (shown == Result::Passed)
        step.shown = "printed-paper article " + inputs.strId + " of edition " + inputs.paperbanci + ": " + step.shown;
    return shown;
}

Result backToPaper(WalkReader& r, Step& step)
{
    auto walked = r.slot<PaperWalk>();
    auto navigation = r.homeNavigation();
    auto article = topAs<NewsDetailViewController>(navigation);
    auto back = article ? backControl(*article) : nullptr;
    if (!walked || !back) {
        step.shown = "no article to go back from";
        return Result::Failed;
    }
    r.tap(*back);
    if (!r.waitFor([&] { return navigation->topViewController() == walked->paper; })) {
        step.shown = "the back arrow did not return to the printed paper";
        return Result::Failed;
    }
    r.settleAfterPush();
    step.shown = base::Text::format("back on edition %s", walked->paper->bannerNumLabel->text().c_str());
    return Result::Passed;
}

Result thirdEdition(WalkReader& r, Step& step)
{
    auto paper = walkedPaper(r, step);
    if (!paper)
        return Result::Failed;
    const double pitch = paper->contentScrollView->frame().height();
    if (!r.scrollTo(*paper->contentScrollView, { 0, 2 * pitch }) || !r.waitFor([&] { return paper->showRow == 2; })
        || !waitForPage(r, *paper, 2)) {
        step.shown = base::Text::format("the scroll stopped at edition %s (offset %.0f)", paper->bannerNumLabel->text().c_str(),
            paper->contentScrollView->contentOffset().y);
        return Result::Failed;
    }
    const auto& page = *paper->paperArray()[2];
    step.facts.texts["edition"] = paper->bannerNumLabel->text();
    step.facts.counts["areas"] = int64_t(page.areas.size());
    step.shown = base::Text::format("edition %s %s with %zu areas", paper->bannerNumLabel->text().c_str(), page.bname.c_str(), page.areas.size());
    return page.banci == paper->bannerNumLabel->text() ? Result::Passed : Result::Failed;
}

Result pullReload(WalkReader& r, Step& step)
{
    auto paper = walkedPaper(r, step);
    if (!paper)
        return Result::Failed;
    auto& scroll = *paper->contentScrollView;
    if (!r.scrollTo(scroll, { 0, 0 })) {
        step.shown = "the scroll did not return to the first edition";
        return Result::Failed;
    }
    const size_t mark = r.traffic().started();
    const size_t endedMark = r.traffic().ended();
    const ui::Rect area = scroll.convertRectTo(scroll.bounds(), nullptr);
    r.slide({ area.midX(), area.minY() + 40 }, { area.midX(), area.minY() + 240 }, 16);
    // The header holds the content down for a moment before it asks.
    if (!r.waitFor([&] { return r.traffic().startedSince(mark, kIndexRequest); })) {
        step.shown = "the pull asked for no issue";
        return Result::Failed;
    }
    if (!r.waitFor([&] { return bool(r.traffic().endedSince(endedMark, kIndexRequest)); }) || !waitForPage(r, *paper, 0)) {
        step.shown = "the issue did not come again";
        return Result::Failed;
    }
    r.waitSeconds(0.5); // the header slides back to rest
    step.facts.counts["editions"] = int64_t(paper->paperArray().size());
    step.shown = base::Text::format("reloaded: %zu editions from edition %s, the page view at %.0f", paper->paperArray().size(),
        paper->bannerNumLabel->text().c_str(), scroll.contentOffset().y);
    return scroll.contentOffset().y == 0 ? Result::Passed : Result::Failed;
}

}

const WalkPart& paperPart()
{
    static const WalkPart part {
        .name = "paper",
        .description = "the printed paper opened from the home's right button by the demo reader, an area held and tapped into its article and back, a scroll to the third edition, a slanted area of the fourth held, a pull-down reload",
        .steps = {
            { "paper", openPaper },
            { "paper area held", holdArea },
            { "paper article", areaArticle },
            { "paper back", backToPaper },
            { "paper third edition", thirdEdition },
            { "paper fourth edition held", fourthEditionHeld },
            { "paper reload", pullReload },
        },
    };
    return part;
}

}
