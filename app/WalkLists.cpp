// The walk's steps through the news lists: the demo server's channels drawn by the list screen, each
// picture scrolled to where the next kinds of row begin, so that together they show every row of
// a news list: the channel head, one-picture rows with their tags, big-picture cards, multi-picture
// rows, navigation blocks, the ad and load-more rows, the local channel's area head, timelines in
// both colours, the three row styles and the question rows.
#include "app/WalkParts.h"
#include "app/WalkedList.h"

#include "Model/Entity/NewsCatogoryEntity.h"
#include "platform/base/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"


namespace walkpart {

namespace {

struct ListShot {
    const char* name;
    const char* cid;
    int style; // the channel's style
    const char* typeName;
    int firstRow; // the row of the last section scrolled to the top; 0 shows the head, -1 the end
};

constexpr ListShot kShots[] = {
    { "news list", "1", 0, "要闻", 0 },
    { "news list rows", "1", 0, "要闻", 6 },
    { "news list more rows", "1", 0, "要闻", 12 },
    { "news list last rows", "1", 0, "要闻", -1 },
    { "local list", "2", 0, "本地", 0 },
    { "timeline list", "3", 3, "快讯", 0 },
    { "blue timeline list", "3", 4, "快讯", 0 },
    { "picture style list", "5", 0, "图说", 0 },
    { "comment style list", "8", 0, "评论", 0 },
    { "period style list", "74", 0, "回顾", 0 },
    { "question list", "4", 2, "问政", 0 },
};

}

namespace {

// The list of the shot on the home stack.
struct ListWalk {
    std::shared_ptr<WalkedList> list;
};

Result showList(WalkReader& r, Step& step, size_t shot)
{
    const ListShot& wanted = kShots[shot];
    auto navigation = r.homeNavigation();
    if (!navigation) {
        step.shown = "no home screen";
        return Result::Failed;
    }
    // The list before goes as a reader leaves it.
    if (r.slot<ListWalk>() && navigation->topViewController() == r.slot<ListWalk>()->list && !backTo(r, nullptr)) {
        step.shown = "the list before stayed on top";
        return Result::Failed;
    }

    auto channel = std::make_shared<NewsCatogoryEntity>();
    channel->cid = wanted.cid;
    channel->style = wanted.style;
    channel->typeName = wanted.typeName;
    r.slot<ListWalk>() = std::make_shared<ListWalk>();
    auto list = r.slot<ListWalk>()->list = pushChannelList(r, channel);
    if (!waitForFirstAnswer(r, *list)) {
        step.shown = base::Text::format("no page of list %s from the server", wanted.cid);
        return Result::Failed;
    }

    auto& tableView = *list->tableView;
    tableView.layoutIfNeeded();
    const int lastSection = tableView.numberOfSections() - 1;
    const int lastRows = lastSection >= 0 ? tableView.numberOfRowsInSection(lastSection) : 0;
    // The finger scrolls the row to the top, under its section's head, or to the end of the list:
    // its last rows, the ad row and the load-more row.
    bool scrolled = true;
    if (wanted.firstRow > 0 && wanted.firstRow < lastRows)
        scrolled = scrollRowToTop(r, *list, { lastSection, wanted.firstRow });
    else if (wanted.firstRow < 0)
        scrolled = r.scrollTo(tableView, { 0, tableView.maximumContentOffset().y });
    if (!scrolled) {
        step.shown = base::Text::format("list %s did not scroll", wanted.cid);
        return Result::Failed;
    }
    // The rows' pictures that came from the server are decoded and drawn.
    r.settle();

    int rows = 0;
    for (int section = 0; section <= lastSection; ++section)
        rows += tableView.numberOfRowsInSection(section);
    step.shown = base::Text::format("list %s: %d sections, %d rows", wanted.cid, lastSection + 1, rows);
    step.facts.texts["list"] = wanted.cid;
    step.facts.counts["sections"] = lastSection + 1;
    step.facts.counts["rows"] = rows;
    return rows > 0 ? Result::Passed : Result::Failed;
}

}

const WalkPart& listsPart()
{
    static const WalkPart part = [] {
        WalkPart lists { .name = "lists", .description = "news lists that together show every kind of row" };
        for (size_t shot = 0; shot < std::size(kShots); ++shot)
            lists.steps.push_back({ kShots[shot].name, [shot](WalkReader& r, Step& step) { return showList(r, step, shot); } });
        return lists;
    }();
    return part;
}

}
