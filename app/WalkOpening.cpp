// The walk's steps through opening items and the screens around a list: a channel list paged on
// by its load-more row, a tap on each kind of item (article, topic, web page, nested channel, the
// focus picture), the news search with its results, a single list, a question channel with an
// opened text, a sub-category grid and the focus carousel.

#include "app/WalkParts.h"
#include "app/WalkedList.h"

#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/ItemlistViewController.h"
#include "News/Lists/QuestionTags.h"
#include "News/Lists/SudokuViewController.h"
#include "News/Lists/SwitchScrollView.h"
#include "Shell/ParentController.h"
#include "Special/SpecialViewController.h"
#include "platform/base/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace walkpart {

namespace {

std::shared_ptr<NewsCatogoryEntity> channel(const char* cid, const char* name, int style = 0)
{
    auto entity = std::make_shared<NewsCatogoryEntity>();
    entity->cid = cid;
    entity->typeName = name;
    entity->style = style;
    return entity;
}

// The kind of an opened screen and what it shows: "article" and its id, "web page" and its
// address...
std::pair<std::string, std::string> screenOf(const std::shared_ptr<ui::ViewController>& screen)
{
    if (auto article = std::dynamic_pointer_cast<NewsDetailViewController>(screen))
        return { "article", article->strId };
    if (auto topic = std::dynamic_pointer_cast<SpecialViewController>(screen))
        return { "special topic", topic->newsunit ? topic->newsunit->funcstr : std::string() };
    if (auto page = std::dynamic_pointer_cast<CustomWebViewController>(screen))
        return { "web page", page->showUrl };
    if (auto list = std::dynamic_pointer_cast<HomeTableViewController>(screen))
        return { "channel list", list->topForumunit ? list->topForumunit->cid : std::string() };
    return { "another screen", {} };
}

// A screen that shows the focus carousel of a list's first page under the common title bar.
class CarouselScreen : public ParentController {
public:
    std::vector<std::shared_ptr<NewsUnit>> items;
    std::shared_ptr<SwitchScrollView> carousel;

protected:
    void viewDidLoad() override
    {
        ParentController::viewDidLoad();
        showCommonNaiviTitleAction();
        titleLabel->setText("焦点");
        carousel = std::make_shared<SwitchScrollView>(ui::Rect { 0, naviTitleView->frame().maxY(), ui::Screen::main().bounds().width(), 160 });
        carousel->showType = 0;
        carousel->showArray = items;
        view()->addSubview(carousel);
        carousel->refreshDataAction();
    }
};

}

namespace {

struct OpeningWalk {
    std::shared_ptr<WalkedList> list;
};

Result openingList(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    if (!navigation) {
        step.shown = "no home stack";
        return Result::Failed;
    }
    r.slot<OpeningWalk>() = std::make_shared<OpeningWalk>();
    auto list = std::make_shared<WalkedList>();
    r.slot<OpeningWalk>()->list = list;
    list->topForumunit = channel("1", "要闻");
    navigation->pushViewController(list, false);
    list->view();
    if (!r.waitFor([list] { return list->networkReplies + list->failures > 0; }) || list->listArray.empty()) {
        step.shown = "no first page";
        return Result::Failed;
    }
    const size_t first = list->listArray.size();
    // The load-more row after the last item, tapped as a reader does.
    list->tableView_didSelectRowAtIndexPath(*list->tableView, { 1, int(first) });
    if (!r.waitFor([list] { return list->networkReplies + list->failures > 1; }) || list->listArray.size() <= first) {
        step.shown = base::Text::format("%zu rows, page 2 not appended", first);
        return Result::Failed;
    }
    auto& table = *list->tableView;
    table.setContentOffset({ 0, std::max(0.0, table.contentSize().height - table.frame().height()) });
    step.shown = base::Text::format("%zu rows, then %zu after the load-more row", first, list->listArray.size());
    return Result::Passed;
}

Result tapListRow(WalkReader& r, Step& step, const char* func)
{
    auto navigation = r.homeNavigation();
    auto list = r.slot<OpeningWalk>() ? r.slot<OpeningWalk>()->list : nullptr;
    if (!navigation || !list) {
        step.shown = "no list";
        return Result::Failed;
    }
    navigation->popToViewController(list, false);
    int section = 1;
    int row = -1;
    if (std::string_view(func) == "focus") {
        section = 0;
        row = list->rollArray.empty() ? -1 : 0;
    } else {
        for (size_t i = 0; i < list->listArray.size() && row < 0; ++i) {
            auto* item = std::get_if<std::shared_ptr<NewsUnit>>(&list->listArray[i]);
            if (item && *item && (*item)->func == func && !(*item)->isNav)
                row = int(i);
        }
    }
    if (row < 0) {
        step.shown = base::Text::format("no %s row", func);
        return Result::Failed;
    }
    list->tableView_didSelectRowAtIndexPath(*list->tableView, { section, row });
    r.settleAfterPush();
    auto top = navigation->topViewController();
    if (top == list) {
        step.shown = base::Text::format("the %s row opened nothing", func);
        return Result::Failed;
    }
    // Let an opened list or article draw its first answer.
    if (auto opened = std::dynamic_pointer_cast<HomeTableViewController>(top); opened && !std::dynamic_pointer_cast<SpecialViewController>(top))
        r.waitFor([opened] { return opened->getDataFinishedDidExcuted; });
    else
        r.waitSeconds(1.0);
    const auto [kind, shows] = screenOf(top);
    step.facts.texts["opened"] = kind;
    step.facts.texts["opened id"] = shows;
    step.shown = base::Text::format("row %d (%s) opened the ", row, func) + kind + (kind == "another screen" ? "" : " " + shows);
    return Result::Passed;
}

Result tapArticleRow(WalkReader& r, Step& step) { return tapListRow(r, step, "news"); }
Result tapTopicRow(WalkReader& r, Step& step) { return tapListRow(r, step, "zt"); }
Result tapWebRow(WalkReader& r, Step& step) { return tapListRow(r, step, "web"); }
Result tapChannelRow(WalkReader& r, Step& step) { return tapListRow(r, step, "list"); }
Result tapFocusPicture(WalkReader& r, Step& step) { return tapListRow(r, step, "focus"); }

std::shared_ptr<ItemlistViewController> pushSingleList(WalkReader& r, const std::shared_ptr<NewsCatogoryEntity>& category)
{
    auto navigation = r.homeNavigation();
    if (!navigation)
        return nullptr;
    navigation->popToRootViewControllerAnimated(false);
    auto screen = std::make_shared<ItemlistViewController>();
    screen->showOneView = true;
    screen->categoryEntity = category;
    navigation->pushViewController(screen, true);
    r.settleAfterPush();
    return screen;
}

Result newsSearch(WalkReader& r, Step& step)
{
    auto screen = pushSingleList(r, channel("-1", "新闻搜索"));
    if (!screen) {
        step.shown = "no home stack";
        return Result::Failed;
    }
    auto list = screen->contentNewsView;
    const std::string words = "夜市";
    list->searchBar->setText(words);
    list->searchBarSearchButtonClicked(*list->searchBar);
    if (!r.waitFor([list] { return list->getDataFinishedDidExcuted; }) || list->listArray.empty()) {
        step.shown = "no results for " + words;
        return Result::Failed;
    }
    auto* first = std::get_if<std::shared_ptr<NewsUnit>>(&list->listArray.front());
    step.facts.counts["results"] = int64_t(list->listArray.size());
    step.facts.texts["words"] = words;
    step.shown = base::Text::format("%zu results for %s: ", list->listArray.size(), words.c_str()) + (first && *first ? (*first)->title : std::string());
    return Result::Passed;
}

Result singleList(WalkReader& r, Step& step)
{
    auto screen = pushSingleList(r, channel("7", "服务"));
    if (!screen) {
        step.shown = "no home stack";
        return Result::Failed;
    }
    auto list = screen->contentNewsView;
    if (!r.waitFor([list] { return list->getDataFinishedDidExcuted && list->getdataFromNetwork; })) {
        step.shown = "no page";
        return Result::Failed;
    }
    step.shown = base::Text::format("%s: %zu rows", screen->titleLabel->text().c_str(), list->listArray.size());
    return Result::Passed;
}

Result questionChannel(WalkReader& r, Step& step)
{
    auto screen = pushSingleList(r, channel("4", "问政", 2));
    if (!screen) {
        step.shown = "no home stack";
        return Result::Failed;
    }
    auto list = screen->contentNewsView;
    if (!r.waitFor([list] { return list->getDataFinishedDidExcuted && list->getdataFromNetwork; }) || list->listArray.empty()) {
        step.shown = "no questions";
        return Result::Failed;
    }
    // The first question whose text is folded opens in place.
    int opened = -1;
    for (size_t i = 0; i < list->listArray.size() && opened < 0; ++i) {
        auto* question = std::get_if<std::shared_ptr<AskInfoDetailEntity>>(&list->listArray[i]);
        if (question && *question && base::Text::length((*question)->content) > 100)
            opened = int(i);
    }
    if (opened >= 0) {
        list->contentMoreButtonClicked(QuestionTags::kContentMoreBase + opened);
        list->tableView->scrollToRowAtIndexPath({ 1, opened }, ui::TableViewScrollPosition::Top, false);
    }
    auto window = list->view()->window();
    const bool barOnScreen = list->questionBar && list->questionBar->superview() && window
        && list->questionBar->convertRectTo(list->questionBar->bounds(), window.get()).maxY() <= window->bounds().maxY() + 0.5;
    step.facts.counts["questions"] = int64_t(list->listArray.size());
    step.facts.flags["question opened"] = opened >= 0;
    step.shown = base::Text::format("%zu questions, the bar %s", list->listArray.size(), barOnScreen ? "shown" : "missing")
        + (opened >= 0 ? base::Text::format(", question %d opened", opened) : std::string(", no long text"));
    return barOnScreen ? Result::Passed : Result::Failed;
}

Result subCategoryGrid(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    if (!navigation) {
        step.shown = "no home stack";
        return Result::Failed;
    }
    navigation->popToRootViewControllerAnimated(false);
    auto grid = std::make_shared<SudokuViewController>();
    grid->categoryEntity = channel("7", "服务");
    navigation->pushViewController(grid, true);
    r.settleAfterPush();
    if (!r.waitFor([grid] { return !grid->reloading; })) {
        step.shown = "no answer";
        return Result::Failed;
    }
    std::string names;
    for (const auto& item : grid->itemArray)
        names += (names.empty() ? "" : " ") + item->typeName;
    step.shown = base::Text::format("%zu sub-categories: ", grid->itemArray.size()) + names;
    return grid->itemArray.empty() ? Result::Failed : Result::Passed;
}

Result focusCarousel(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto list = r.slot<OpeningWalk>() ? r.slot<OpeningWalk>()->list : nullptr;
    if (!navigation || !list || list->rollArray.empty()) {
        step.shown = "no focus items";
        return Result::Failed;
    }
    navigation->popToRootViewControllerAnimated(false);
    auto screen = std::make_shared<CarouselScreen>();
    screen->items = list->rollArray;
    navigation->pushViewController(screen, false);
    screen->view();
    r.waitSeconds(SwitchScrollView::kStepInterval + 0.1);
    step.facts.texts["page"] = screen->carousel->pageLabel->text();
    step.shown = "after 3 s: " + screen->carousel->pageLabel->text() + " " + screen->carousel->tipLabel->text();
    return Result::Passed;
}

}

const WalkPart& openingPart()
{
    static const WalkPart part {
        .name = "opening",
        .description = "a tap on each kind of list item, the news search, a single list, the question channel, a sub-category grid and the focus carousel",
        .steps = {
            { "list paged on by its row", openingList },
            { "tap article row", tapArticleRow },
            { "tap topic row", tapTopicRow },
            { "tap web row", tapWebRow },
            { "tap channel row", tapChannelRow },
            { "tap focus picture", tapFocusPicture },
            { "news search", newsSearch },
            { "single list", singleList },
            { "question channel", questionChannel },
            { "sub-category grid", subCategoryGrid },
            { "focus carousel", focusCarousel },
        },
    };
    return part;
}

}
