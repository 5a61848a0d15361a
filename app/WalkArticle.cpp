// The walk's steps through the article screen: the first subscribed channel's list pushed on the
// home stack and its first row tapped as a reader does, which opens its article; then a
// printed-paper article with its picture rows.
#include "app/WalkParts.h"
#include "app/WalkViews.h"
#include "app/WalkedList.h"

#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/HttpNewsDetail.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/BupViewController.h"
#include "platform/base/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

namespace walkpart {

Result showArticle(WalkReader& r, Step& step, const std::shared_ptr<NewsDetailViewController>& screen)
{
    const bool shown = r.waitFor([screen] {
        return screen->ndUnit() && screen->loader()->request()->fromServer && screen->tableview->numberOfSections() > 0;
    });
    if (!shown) {
        step.shown = "no article from the server";
        return Result::Failed;
    }
    r.settleAfterPush();
    int rows = 0;
    for (int section = 0; section < screen->tableview->numberOfSections(); ++section)
        rows += screen->tableview->numberOfRowsInSection(section);
    step.shown = base::Text::format("%s, %d sections, %d rows", screen->ndUnit()->title.c_str(),
        screen->tableview->numberOfSections(), rows);
    return Result::Passed;
}

Result article(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto channels = BupViewController::readSubscribe(0);
    if (!navigation || channels.empty()) {
        step.shown = navigation ? "no subscribed channel" : "no home screen";
        return Result::Failed;
    }
    navigation->popToRootViewControllerAnimated(false);
    auto list = pushChannelList(r, channels.front());
    if (!waitForFirstAnswer(r, *list)) {
        step.shown = base::Text::format("no page of %s from the server", list->topForumunit->typeName.c_str());
        return Result::Failed;
    }
    auto& table = *list->tableView;
    table.layoutIfNeeded();
    const int section = table.numberOfRowsInSection(0) > 0 ? 0 : 1;
    if (table.numberOfSections() <= section || table.numberOfRowsInSection(section) == 0) {
        step.shown = "an empty list";
        return Result::Failed;
    }
    // A finger on the middle of the first row, as a reader taps it.
    const ui::Rect row = table.convertRectTo(table.rectForRowAtIndexPath({ section, 0 }), nullptr);
    r.tap({ row.midX(), row.midY() });
    auto screen = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    if (!screen) {
        step.shown = "the tap on the first row opened no article";
        return Result::Failed;
    }
    return showArticle(r, step, screen);
}

Result openArticle(WalkReader& r, Step& step, const char* id, bool paper)
{
    auto navigation = r.homeNavigation();
    if (!navigation) {
        step.shown = "no home screen";
        return Result::Failed;
    }
    navigation->popToRootViewControllerAnimated(false);
    auto screen = std::make_shared<NewsDetailViewController>();
    screen->strId = id;
    screen->funcString = paper ? "paper" : "news";
    if (paper) {
        screen->showPaper = true;
        screen->paperTime = "2016-03-05";
        screen->paperbanci = "A01";
    }
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, false);
    return showArticle(r, step, screen);
}

Result paperArticle(WalkReader& r, Step& step)
{
    return openArticle(r, step, "1001", true);
}

const WalkPart& articlePart()
{
    static const WalkPart part {
        .name = "article",
        .description = "an article opened from the first list row, a printed-paper article, a web page from a link with its action sheet, the next article pulled in, the body at the four font sizes",
        .steps = {
            { "article", article },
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
