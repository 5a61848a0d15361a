// The walk's steps through the news lists: the demo server's channels drawn as news tables, each
// picture scrolled to where the next kinds of row begin, so that together they show every row of
// a news list: the channel head, one-picture rows with their tags, big-picture cards, multi-picture
// rows, navigation blocks, the ad and load-more rows, the local channel's area head, timelines in
// both colours, the three row styles and the question rows.
#include "app/Walk.h"

#include "Model/Entity/NewsUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpNewsList.h"
#include "News/Lists/NewsListTableSource.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace {

struct ListShot {
    const char* name;
    const char* script; // "news.php" or "ask.php"
    const char* cid;
    int style; // the channel's style
    const char* typeName;
    int firstRow; // the row of the last section scrolled to the top; 0 shows the head, -1 the end
};

constexpr ListShot kShots[] = {
    { "news list", "news.php", "1", 0, "要闻", 0 },
    { "news list rows", "news.php", "1", 0, "要闻", 6 },
    { "news list more rows", "news.php", "1", 0, "要闻", 12 },
    { "news list last rows", "news.php", "1", 0, "要闻", -1 },
    { "local list", "news.php", "2", 0, "本地", 0 },
    { "timeline list", "news.php", "3", 3, "快讯", 0 },
    { "blue timeline list", "news.php", "3", 4, "快讯", 0 },
    { "picture style list", "news.php", "5", 0, "图说", 0 },
    { "comment style list", "news.php", "8", 0, "评论", 0 },
    { "period style list", "news.php", "74", 0, "回顾", 0 },
    { "question list", "ask.php", "4", 2, "问政", 0 },
};

}

// One list on the home stack: its request, its table and what the table shows.
struct Walk::ListWalk {
    std::shared_ptr<HttpNewsList> request;
    bool answered = false;
    bool failed = false;
    std::shared_ptr<NewsListTableSource> source = std::make_shared<NewsListTableSource>();
    std::shared_ptr<ui::ViewController> screen;
};

void Walk::addListSteps(std::vector<std::pair<const char*, Action>>& steps)
{
    steps.emplace_back(kShots[0].name, &Walk::listShot<0>);
    steps.emplace_back(kShots[1].name, &Walk::listShot<1>);
    steps.emplace_back(kShots[2].name, &Walk::listShot<2>);
    steps.emplace_back(kShots[3].name, &Walk::listShot<3>);
    steps.emplace_back(kShots[4].name, &Walk::listShot<4>);
    steps.emplace_back(kShots[5].name, &Walk::listShot<5>);
    steps.emplace_back(kShots[6].name, &Walk::listShot<6>);
    steps.emplace_back(kShots[7].name, &Walk::listShot<7>);
    steps.emplace_back(kShots[8].name, &Walk::listShot<8>);
    steps.emplace_back(kShots[9].name, &Walk::listShot<9>);
    steps.emplace_back(kShots[10].name, &Walk::listShot<10>);
    static_assert(std::size(kShots) == 11);
}

Walk::Result Walk::showList(Step& step, size_t shot)
{
    const ListShot& wanted = kShots[shot];
    auto navigation = homeNavigation();
    if (!navigation) {
        step.shown = "no home screen";
        return Result::Failed;
    }
    if (m_listWalk && m_listWalk->screen && navigation->topViewController() == m_listWalk->screen)
        navigation->popViewControllerAnimated(false);

    auto list = std::make_shared<ListWalk>();
    m_listWalk = list;
    const bool asking = std::string_view(wanted.script) == "ask.php";
    list->request = std::make_shared<HttpNewsList>();
    list->request->page = 1;
    list->request->isAsk = asking;
    list->request->messageTree = wanted.style == 3 || wanted.style == 4;
    list->request->topKey = base::Text::format("topcid%s_", wanted.cid);
    list->request->url = ApiConfig::apiUrl(base::Text::format(asking ? "ask.php?m=index&cid=%s&page=1" : "news.php?m=list&cid=%s&page=1", wanted.cid));
    list->request->setReplyHandlers<ListWalk>(
        list, [](ListWalk& walk, HttpBase&) { walk.answered = true; },
        [](ListWalk& walk, HttpBase&) { walk.answered = walk.failed = true; });
    list->request->startAFAsynHttpFormData(requestFields());
    if (!waitFor([list] { return list->answered; }) || list->failed) {
        step.shown = base::Text::format("no page of list %s from the server", wanted.cid);
        return Result::Failed;
    }

    auto& table = list->source->table;
    const auto& reply = *list->request;
    table.style = wanted.style;
    table.typeName = wanted.typeName;
    table.newsstyle = reply.newsstyle;
    table.rollArray = reply.roolArray;
    table.listArray = reply.newsListArray;
    table.timeArray = reply.timeArray;
    table.timeDic = reply.timeDic;
    table.width = ui::Screen::main().bounds().width();
    // A full page has more behind it; as the list does with the ad switch on, it ends in an ad row.
    table.hasMore = table.listArray.size() >= 20;
    if (table.listArray.size() >= 20 && !asking) {
        auto ad = std::make_shared<NewsUnit>();
        ad->intFunc = 18;
        table.listArray.push_back(ad);
    }
    list->source->county = "历下区";
    list->source->city = "济南";

    auto tableView = std::make_shared<ui::TableView>(ui::Rect { 0, 0, table.width, ui::Screen::main().applicationFrame().height() - 44 });
    tableView->setBackgroundColor(ui::Color::fromRGB255(244, 244, 244));
    tableView->setDataSource(list->source);
    tableView->setDelegate(list->source);
    list->screen = std::make_shared<ui::ViewController>();
    list->screen->setView(tableView);
    list->screen->setTitle(wanted.typeName);
    navigation->pushViewController(list->screen, false);
    tableView->reloadData();
    const int lastSection = table.numberOfSections() - 1;
    if (wanted.firstRow > 0 && lastSection >= 0 && wanted.firstRow < table.numberOfRows(lastSection))
        tableView->scrollToRowAtIndexPath({ lastSection, wanted.firstRow }, ui::TableViewScrollPosition::Top, false);
    if (wanted.firstRow < 0 && lastSection >= 0 && table.numberOfRows(lastSection) > 0)
        tableView->scrollToRowAtIndexPath({ lastSection, table.numberOfRows(lastSection) - 1 }, ui::TableViewScrollPosition::Bottom, false);
    tableView->layoutIfNeeded();
    // The pictures of the rows come from the server; give them a moment to arrive.
    (void)base::RunLoop::main().runUntil([] { return false; }, 1.0);

    int rows = 0;
    for (int section = 0; section < table.numberOfSections(); ++section)
        rows += table.numberOfRows(section);
    step.shown = base::Text::format("list %s: %d sections, %d rows", wanted.cid, table.numberOfSections(), rows);
    return rows > 0 ? Result::Passed : Result::Failed;
}
