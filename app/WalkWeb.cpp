// The walk's steps through the in-app web page and the article's neighbours: the demo article's
// web item tapped open in the web page, the page's action sheet opened and cancelled, a pull past
// the end of the article that brings in the next one's panel, and a swipe that opens it.
#include "app/WalkParts.h"
#include "app/WalkViews.h"
#include "app/WalkedList.h"

#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "News/Detail/ArticleLayout.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/LevelActionSheet.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Detail/PanTitleView.h"
#include "News/Detail/ToolBar.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/WebRequest.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace walkpart {

namespace {

using walkviews::topAs;

// The row of the article's web item, below its comments; none without one.
std::optional<ui::IndexPath> webItemRow(NewsDetailViewController& article)
{
    const auto inputs = article.tableInputs();
    auto& table = *article.tableview;
    for (int section = 0; section < table.numberOfSections(); ++section) {
        for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
            if (ArticleLayout::rowKind(inputs, section, row) == ArticleLayout::Row::Ad)
                return ui::IndexPath { section, row };
        }
    }
    return std::nullopt;
}

// The action sheet's cancel button, along the bottom of its panel.
std::shared_ptr<ui::Button> cancelButtonOf(const LevelActionSheet& sheet)
{
    for (const auto& view : sheet.toolsView ? sheet.toolsView->subviews() : std::vector<std::shared_ptr<ui::View>> {}) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->title() == "取消")
            return button;
    }
    return nullptr;
}

}

Result webPage(WalkReader& r, Step& step)
{
    // The demo article, as the article step opens it.
    if (openArticle(r, step, "1001", false) != Result::Passed)
        return Result::Failed;
    auto navigation = r.homeNavigation();
    auto article = topAs<NewsDetailViewController>(navigation);
    if (!article) {
        step.shown = "no article to open a web page from";
        return Result::Failed;
    }
    // The reader taps the article's web item, which opens its page with the reader's parameters.
    // The link in the body's text opens the same page, but no text view reports the link under a
    // tap yet.
    const auto& ad = article->ndUnit()->adBlockUnit;
    const auto adRow = webItemRow(*article);
    if (!ad || ad->func != "web" || !adRow) {
        step.shown = "the article has no web item";
        return Result::Failed;
    }
    if (!r.tapRow(*article->tableview, *adRow) || !r.waitFor([navigation] { return topAs<CustomWebViewController>(navigation) != nullptr; })) {
        step.shown = "the tap on the web item opened no web page";
        return Result::Failed;
    }
    auto page = topAs<CustomWebViewController>(navigation);
    const bool loaded = r.waitFor([page] { return page->webView && !page->webView->isLoading() && !page->webView->request().url.empty(); });
    r.settleAfterPush();
    if (!loaded) {
        step.shown = "the page did not load: " + page->requestAddress();
        return Result::Failed;
    }
    // The address without the server, which changes from run to run.
    const std::string& url = page->webView->request().url;
    const size_t path = url.find('/', url.find("//") + 2);
    const bool withReader = url.find("userid=") != std::string::npos;
    step.facts.texts["title"] = page->titleLabel->text();
    step.facts.texts["path"] = url.substr(path, url.find('?', path) - path);
    step.facts.flags["with the reader"] = withReader;
    step.shown = "\"" + page->titleLabel->text() + "\" at " + url.substr(path, url.find('?', path) - path)
        + (withReader ? " with the reader" : " as linked");
    return page->titleLabel->text().empty() ? Result::Failed : Result::Passed;
}

Result webActionSheet(WalkReader& r, Step& step)
{
    auto page = topAs<CustomWebViewController>(r.homeNavigation());
    if (!page || !page->rightItemButton || page->rightItemButton->isHidden()) {
        step.shown = "no web page with its more button";
        return Result::Failed;
    }
    r.tap(*page->rightItemButton);
    r.waitFor("the action sheet up", [&page] { return page->actionSheet && page->actionSheet->superview(); });
    r.settle();
    const bool shown = page->actionSheet && page->actionSheet->superview();
    step.shown = shown ? "the sheet over \"" + page->titleLabel->text() + "\"" : "no action sheet";
    return shown ? Result::Passed : Result::Failed;
}

Result nextArticlePanel(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    if (auto page = topAs<CustomWebViewController>(navigation)) {
        // The sheet's cancel button, then back to the article.
        if (auto sheet = page->actionSheet; sheet && sheet->superview()) {
            auto cancel = cancelButtonOf(*sheet);
            if (!cancel) {
                step.shown = "the action sheet has no cancel button";
                return Result::Failed;
            }
            r.tap(*cancel);
            r.waitFor("the action sheet gone", [&sheet] { return !sheet->superview(); });
            r.settle();
            if (sheet->superview()) {
                step.shown = "the action sheet stayed after its cancel button";
                return Result::Failed;
            }
        }
        const auto& stack = navigation->viewControllers();
        if (stack.size() < 2 || !backTo(r, stack[stack.size() - 2])) {
            step.shown = "the web page stayed on top";
            return Result::Failed;
        }
    }
    auto article = topAs<NewsDetailViewController>(navigation);
    if (!article || !article->ndUnit() || !article->nextDetailTextView) {
        step.shown = "no article with a next panel";
        return Result::Failed;
    }
    // To the end of the article by finger, then a finger pulls 150 pt further up.
    auto& table = *article->tableview;
    if (!r.scrollTo(table, { 0, table.maximumContentOffset().y })) {
        step.shown = "the article did not scroll to its end";
        return Result::Failed;
    }
    ui::TouchDispatcher touches(r.app()->window());
    const double x = ui::Screen::main().bounds().width() / 2;
    const double y = ui::Screen::main().bounds().height() - 100;
    touches.touchesBegan({ { 1, { x, y } } });
    for (int i = 1; i <= 6; ++i)
        touches.touchesMoved({ { 1, { x, y - 25.0 * i } } });
    touches.touchesEnded({ { 1, { x, y - 150 } } });
    r.waitFor("the next article's panel", [&article] { return article->nextPanelShown(); });
    r.settle();
    if (!article->nextPanelShown()) {
        step.shown = "the pull brought no panel";
        return Result::Failed;
    }
    step.facts.texts["next"] = article->nextDetailTextView->topBigTitleLabel->text();
    step.shown = "next: " + article->nextDetailTextView->topBigTitleLabel->text();
    return Result::Passed;
}

Result nextArticle(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto article = topAs<NewsDetailViewController>(navigation);
    if (!article || !article->nextPanelShown()) {
        step.shown = "no next panel shown";
        return Result::Failed;
    }
    const int32_t next = article->ndUnit()->dnid;
    // A swipe up on the dimmed page opens the next article.
    ui::TouchDispatcher touches(r.app()->window());
    const double x = ui::Screen::main().bounds().width() / 2;
    touches.touchesBegan({ { 1, { x, 300 } } });
    for (int i = 1; i <= 4; ++i)
        touches.touchesMoved({ { 1, { x, 300 - 30.0 * i } } });
    touches.touchesEnded({ { 1, { x, 180 } } });
    const bool opened = r.waitFor([navigation, next] {
        auto top = topAs<NewsDetailViewController>(navigation);
        return top && top->inputs.strId == std::to_string(next) && top->ndUnit() && top->tableview->numberOfSections() > 0;
    });
    r.settle();
    if (!opened) {
        step.shown = base::Text::format("article %d did not open", next);
        return Result::Failed;
    }
    auto top = topAs<NewsDetailViewController>(navigation);
    step.facts.texts["article"] = top->inputs.strId;
    step.facts.texts["title"] = top->ndUnit()->title;
    step.facts.counts["screens"] = int64_t(navigation->viewControllers().size());
    step.shown = base::Text::format("article %s \"%s\" in place of the last, %zu screens", top->inputs.strId.c_str(),
        top->ndUnit()->title.c_str(), navigation->viewControllers().size());
    return Result::Passed;
}

}
