// The walk's steps through the article screen: the home's first channel page and its first row
// tapped as a reader does, which opens its article; then a printed-paper article with its picture
// rows. The other walks open their demo articles here too, by a tap on the row of a channel page
// that lists them.
#include "app/WalkParts.h"
#include "app/WalkViews.h"

#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Request/HttpNewsDetail.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/HomeCell.h"
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/HomeViewController.h"
#include "News/Lists/TopScrollView.h"
#include "Shell/Base/ParentController.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace walkpart {

Result showArticle(WalkReader& r, Step& step, const std::shared_ptr<NewsDetailViewController>& screen)
{
    // A picture-group article is read in the group gallery instead of its table. Done when drawn
    // from the server's reply, or at once when the request failed.
    const auto request = [screen] { return screen->loader() ? screen->loader()->request() : nullptr; };
    const bool ended = r.waitFor([&] {
        const auto& sent = request();
        return sent
            && (sent->resultCode != 0
                || (screen->ndUnit() && sent->fromServer
                    && (screen->tableview->numberOfSections() > 0 || screen->gallery()->groupMode())));
    });
    if (!ended || request()->resultCode != 0) {
        step.shown = "no article from the server" + (ended ? ": " + request()->errorMsg : std::string());
        return Result::Failed;
    }
    r.settleAfterPush();
    int rows = 0;
    for (int section = 0; section < screen->tableview->numberOfSections(); ++section)
        rows += screen->tableview->numberOfRowsInSection(section);
    step.facts.texts["title"] = screen->ndUnit()->title;
    step.facts.counts["sections"] = screen->tableview->numberOfSections();
    step.facts.counts["rows"] = rows;
    step.shown = base::Text::format("%s, %d sections, %d rows", screen->ndUnit()->title.c_str(),
        screen->tableview->numberOfSections(), rows);
    return Result::Passed;
}

std::shared_ptr<ui::View> backControl(ui::ViewController& screen)
{
    if (auto* article = dynamic_cast<NewsDetailViewController*>(&screen))
        return article->noteToolBar() ? article->noteToolBar()->gobackButton : nullptr;
    if (dynamic_cast<PlexoPhotoScrollViewController*>(&screen)) {
        const auto close = ui::Image::named("关闭白_x");
        const auto back = ui::Image::named("grouppic_back");
        return walkviews::findView<ui::Button>(screen.view(), [&](ui::Button& button) {
            return button.backgroundImage() == close || button.image() == back;
        });
    }
    if (auto* titled = dynamic_cast<ParentController*>(&screen))
        return titled->leftItemButton;
    return nullptr;
}

namespace {

using walkviews::findView;
using walkviews::homeOf;

// Back on the home screen as a reader gets there: each screen above it closed by its back control,
// or dragged back from the left edge where it shows none (or its control does nothing).
bool backToHome(WalkReader& r)
{
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    if (!home)
        return false;
    r.tapAwayPinGuide();
    std::shared_ptr<ui::ViewController> tapped;
    for (int tries = 0; tries < 10 && navigation->topViewController() != home; ++tries) {
        auto top = navigation->topViewController();
        auto control = backControl(*top);
        if (top != tapped && control && r.reaches(*control)) {
            r.tap(*control);
            tapped = top;
        } else {
            // No back control in reach (a panel over the screen goes with this touch too), or its
            // tap left the screen open.
            r.slide({ 40, 300 }, { 280, 300 }, 12);
        }
        // A way back that left the screen open once what it started settled is tried another way
        // on the next round.
        r.settle();
    }
    return navigation->topViewController() == home;
}

// The row of a home list that shows the article: a news row of the list, or the focus picture
// (row 0 of section 0), which shows the first focus item.
std::optional<ui::IndexPath> rowOfArticle(const HomeTableViewController& list, const std::string& id)
{
    for (size_t i = 0; i < list.listArray.size(); ++i) {
        auto* item = std::get_if<std::shared_ptr<NewsUnit>>(&list.listArray[i]);
        if (item && *item && (*item)->func == "news" && !(*item)->isNav && (*item)->funcstr == id)
            return ui::IndexPath { 1, int(i) };
    }
    if (!list.rollArray.empty() && list.rollArray.front() && list.rollArray.front()->funcstr == id)
        return ui::IndexPath { 0, 0 };
    return std::nullopt;
}

// The home's channel page `p` in view, by a tap on its tab in the channel bar, with its rows shown.
std::shared_ptr<HomeTableViewController> showChannel(WalkReader& r, HomeViewController& home, size_t p)
{
    if (size_t(home.topscrview->selectedIndex) != p) {
        auto tab = home.topscrview->tab(int(p));
        if (!tab)
            return nullptr;
        r.tap(*tab);
        if (!r.waitFor([&home, p] { return size_t(home.topscrview->selectedIndex) == p; }))
            return nullptr;
        r.settle();
    }
    auto list = home.page(p);
    // The server's page, or its failure over the stored one.
    if (!list || !r.waitFor([list] { return list->getdataFromNetwork || list->waitviewrequestfail; }) || list->listArray.empty())
        return nullptr;
    return list;
}

}

Result article(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    if (!home || !backToHome(r) || home->subscribeArray().empty()) {
        step.shown = home ? "not back on the home screen" : "no home screen";
        return Result::Failed;
    }
    // The first channel's page, and a finger on the middle of its first row.
    auto list = showChannel(r, *home, 0);
    if (!list || !list->getdataFromNetwork) {
        step.shown = base::Text::format("no page of %s from the server", home->subscribeArray().front()->typeName.c_str());
        return Result::Failed;
    }
    auto& table = *list->tableView;
    const int section = table.numberOfRowsInSection(0) > 0 ? 0 : 1;
    const bool tapped = r.tapRow(table, { section, 0 });
    auto screen = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    if (!tapped || !screen) {
        step.shown = "the tap on the first row opened no article";
        return Result::Failed;
    }
    return showArticle(r, step, screen);
}

Result relatedNews(WalkReader& r, Step& step)
{
    auto screen = walkviews::topAs<NewsDetailViewController>(r.homeNavigation());
    if (!screen || !screen->ndUnit())
        return Result::Failed;
    // The article's last section, scrolled into view by finger: the related articles under their
    // band, drawn as the lists' one-picture rows.
    auto& table = *screen->tableview;
    const int section = table.numberOfSections() - 1;
    const int rows = section >= 0 ? table.numberOfRowsInSection(section) : 0;
    if (rows < 2) {
        step.shown = "no related articles";
        return Result::Failed;
    }
    r.scrollTo(table, { 0, table.rectForRowAtIndexPath({ section, 0 }).minY() });
    r.settle();
    auto first = std::dynamic_pointer_cast<HomeCell>(table.cellForRowAtIndexPath({ section, 1 }));
    const bool dated = first && !first->dateLabel->text().empty() && first->dateLabel->text().find(':') == std::string::npos;
    step.facts.counts["rows"] = rows - 1;
    if (first)
        step.facts.texts["first"] = first->titleView->text();
    step.shown = first ? base::Text::format("%d one-picture rows, the first %s, %s", rows - 1, first->titleView->text().c_str(),
                             dated ? "dated as the lists date" : "without the lists' date")
                       : "the related rows are no one-picture rows";
    return dated ? Result::Passed : Result::Failed;
}

Result openArticle(WalkReader& r, Step& step, const char* id, bool paper)
{
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    if (!home) {
        step.shown = "no home screen";
        return Result::Failed;
    }
    if (!backToHome(r)) {
        step.shown = base::Text::format("not back on the home screen: %zu screens", navigation->viewControllers().size());
        return Result::Failed;
    }
    if (paper) {
        // The printed-paper screens that open a page's articles are stand-ins: the article screen
        // is pushed with the page's date and edition as they would hand them on.
        auto screen = std::make_shared<NewsDetailViewController>();
        screen->inputs = { .strId = id, .funcString = "paper", .showPaper = true, .paperTime = "2016-03-05", .paperbanci = "A01" };
        screen->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(screen, false);
        return showArticle(r, step, screen);
    }
    // The first channel, in the bar's order, whose page lists the article; its row tapped.
    for (size_t p = 0; p < home->subscribeArray().size(); ++p) {
        auto list = showChannel(r, *home, p);
        auto row = list ? rowOfArticle(*list, id) : std::nullopt;
        if (!row)
            continue;
        if (!r.tapRow(*list->tableView, *row)) {
            step.shown = base::Text::format("the row of article %s did not come into view", id);
            return Result::Failed;
        }
        auto screen = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
        if (!screen || screen->inputs.strId != id) {
            step.shown = base::Text::format("the tap on the row of article %s opened %s", id, screen ? screen->inputs.strId.c_str() : "no article");
            return Result::Failed;
        }
        return showArticle(r, step, screen);
    }
    step.shown = base::Text::format("article %s on no channel page", id);
    return Result::Failed;
}

Result paperArticle(WalkReader& r, Step& step)
{
    return openArticle(r, step, "1001", true);
}

const WalkPart& articlePart()
{
    static const WalkPart part {
        .name = "article",
        .description = "an article opened from the first list row with its related articles, a printed-paper article, a web page from its web item with its action sheet, the next article pulled in, the body at the four font sizes",
        .steps = {
            { "article", article },
            { "related news", relatedNews },
            { "paper article", paperArticle },
            { "web page", webPage },
            { "web action sheet", webActionSheet },
            { "next article panel", nextArticlePanel },
            { "next article", nextArticle },
            { "article body", articleBody },
            { "article font 14", articleFont14 },
            { "article font 20", articleFont20 },
            { "article font 23", articleFont23 },
        },
    };
    return part;
}
}
