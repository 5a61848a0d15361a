// The walk's steps through the in-app web page and the article's neighbours: a link of the demo
// article (or its web item) opened in the web page, the page's action sheet, a pull past the end
// of the article that brings in the next one's panel, and a swipe that opens it.
#include "app/WalkParts.h"
#include "app/WalkViews.h"

#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/LevelActionSheet.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Detail/PanTitleView.h"
#include "platform/base/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PushTransition.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/WebRequest.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace walkpart {

namespace {

using walkviews::firstLink;
using walkviews::topAs;

}

Result webPage(WalkReader& r, Step& step)
{
    // The demo article, as the article step opens it.
    if (openArticle(r, step, "1001", false) != Result::Passed)
        return Result::Failed;
    auto navigation = r.homeNavigation();
    auto article = topAs<NewsDetailViewController>(navigation);
    if (!article) {
        step.shown = "no article to open a link from";
        return Result::Failed;
    }
    auto page = std::make_shared<CustomWebViewController>();
    page->ndate = base::Date::now();
    if (auto link = firstLink(article->ndUnit()->text)) {
        // As a tapped link opens it: the address as it is.
        page->showUrl = link->second;
        page->shareTitle = link->first;
        page->urlType = 2;
    } else if (const auto& ad = article->ndUnit()->adBlockUnit; ad && ad->func == "web") {
        // As the article's web item opens it: with the reader's parameters.
        page->showUrl = ad->funcstr;
        page->shareTitle = ad->title;
        page->func = ad->func;
        page->urlType = 0;
    } else {
        step.shown = "the article has neither a link nor a web item";
        return Result::Failed;
    }
    page->setHidesBottomBarWhenPushed(true);
    ui::PushTransition::push(*navigation, page);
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
    step.shown = "\"" + page->titleLabel->text() + "\" at " + url.substr(path, url.find('?', path) - path)
        + (withReader ? " with the reader" : " as linked");
    return page->titleLabel->text().empty() ? Result::Failed : Result::Passed;
}

Result webActionSheet(WalkReader& r, Step& step)
{
    auto page = topAs<CustomWebViewController>(r.homeNavigation());
    if (!page) {
        step.shown = "no web page";
        return Result::Failed;
    }
    page->rightItemButton->sendActions(ui::ControlEvent::TouchUpInside);
    r.waitSeconds(LevelActionSheet::kSlideDuration + 0.05);
    const bool shown = page->actionSheet && page->actionSheet->superview();
    step.shown = shown ? "the sheet over \"" + page->titleLabel->text() + "\"" : "no action sheet";
    return shown ? Result::Passed : Result::Failed;
}

Result nextArticlePanel(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    if (auto page = topAs<CustomWebViewController>(navigation); page && page->actionSheet) {
        page->actionSheet->cancelButtonClicked();
        r.waitSeconds(LevelActionSheet::kSlideDuration + 0.05);
    }
    if (navigation)
        navigation->popViewControllerAnimated(false);
    auto article = topAs<NewsDetailViewController>(navigation);
    if (!article || !article->ndUnit() || !article->nextDetailTextView) {
        step.shown = "no article with a next panel";
        return Result::Failed;
    }
    // To the end of the article, then a finger pulls 150 pt further up.
    auto& table = *article->tableview;
    const double end = std::max(0.0, table.contentSize().height - table.frame().height());
    table.setContentOffset({ 0, end });
    ui::TouchDispatcher touches(r.app()->window);
    const double x = ui::Screen::main().bounds().width() / 2;
    const double y = ui::Screen::main().bounds().height() - 100;
    touches.touchesBegan({ { 1, { x, y } } });
    for (int i = 1; i <= 6; ++i)
        touches.touchesMoved({ { 1, { x, y - 25.0 * i } } });
    touches.touchesEnded({ { 1, { x, y - 150 } } });
    r.waitSeconds(0.55);
    if (!article->nextPanelShown()) {
        step.shown = "the pull brought no panel";
        return Result::Failed;
    }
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
    ui::TouchDispatcher touches(r.app()->window);
    const double x = ui::Screen::main().bounds().width() / 2;
    touches.touchesBegan({ { 1, { x, 300 } } });
    for (int i = 1; i <= 4; ++i)
        touches.touchesMoved({ { 1, { x, 300 - 30.0 * i } } });
    touches.touchesEnded({ { 1, { x, 180 } } });
    const bool opened = r.waitFor([navigation, next] {
        auto top = topAs<NewsDetailViewController>(navigation);
        return top && top->strId == std::to_string(next) && top->ndUnit() && top->tableview->numberOfSections() > 0;
    });
    r.waitSeconds(0.55);
    if (!opened) {
        step.shown = base::Text::format("article %d did not open", next);
        return Result::Failed;
    }
    auto top = topAs<NewsDetailViewController>(navigation);
    step.shown = base::Text::format("article %s \"%s\" in place of the last, %zu screens", top->strId.c_str(),
        top->ndUnit()->title.c_str(), navigation->viewControllers().size());
    return Result::Passed;
}

}
