// The walk's steps through opening items and the screens around a list: a channel list paged on
// by its load-more row, a tap on each kind of item (article, topic, web page, nested channel, the
// focus picture), the news search with its results, a single list, a question channel with an
// opened text, a sub-category grid and the focus carousel.

#include "app/WalkParts.h"
#include "app/WalkViews.h"
#include "app/WalkedList.h"

#include "Community/AskAnswerTableViewCell.h"
#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/ItemlistViewController.h"
#include "News/Lists/SudokuViewController.h"
#include "News/Lists/SwitchScrollView.h"
#include "Shell/LeftDrawerViewController.h"
#include "Shell/Base/ParentController.h"
#include "Special/SpecialViewController.h"
#include "Views/WaitSingleError.h"
#include "platform/base/Text.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace walkpart {

namespace {

using walkviews::topAs;

// Sets three fields and leaves the rest of the entity at its defaults. A caller that gives no
// style gets 0; questionChannel passes 2.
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
    // The casts are tried from top to bottom and the first match wins, so a class that derives
    // from another one tested here has to stand above it.
    if (auto article = std::dynamic_pointer_cast<NewsDetailViewController>(screen))
        return { "article", article->inputs.strId };
    // A topic without its newsunit still counts as a topic, with an empty id. The two list kinds
    // below treat a missing channel the same way.
    if (auto topic = std::dynamic_pointer_cast<SpecialViewController>(screen))
        return { "special topic", topic->newsunit ? topic->newsunit->funcstr : std::string() };
    if (auto page = std::dynamic_pointer_cast<CustomWebViewController>(screen))
        return { "web page", page->showUrl };
    if (auto single = std::dynamic_pointer_cast<ItemlistViewController>(screen))
        return { "channel list", single->categoryEntity ? single->categoryEntity->cid : std::string() };
    if (auto list = std::dynamic_pointer_cast<HomeTableViewController>(screen))
        return { "channel list", list->topForumunit ? list->topForumunit->cid : std::string() };
    // tapListRow compares the kind with this exact text to leave out the id, so the two strings
    // have to change together.
    return { "another screen", {} };
}

// The walk's own screen, pushed on the home stack: the focus carousel of a list's first page
// under the common title bar, turning by itself.
class CarouselScreen : public ParentController {
public:
    // Has to be filled before the view loads, because viewDidLoad hands it to the carousel once. A
    // later change here would not reach the carousel through this class.
    std::vector<std::shared_ptr<NewsUnit>> items;
    std::shared_ptr<SwitchScrollView> carousel;

protected:
    // The order counts: the common title bar is set up first, since the title is then written on
    // it and the carousel takes its top edge from the lower edge of naviTitleView.
    void viewDidLoad() override
    {
        ParentController::viewDidLoad();
        showCommonNaiviTitleAction();
        titleLabel->setText("焦点");
        carousel = std::make_shared<SwitchScrollView>(ui::Rect { 0, naviTitleView->frame().maxY(), ui::Screen::main().bounds().width(), 160 });
        carousel->showType = 0;
        carousel->showArray = items;
        view()->addSubview(carousel);
        // Comes last, when the type, the items and the parent view are in place.
        carousel->refreshDataAction();
    }
};

}

namespace {

// What the steps share through the reader's slot: openingList stores the list, tapListRow and
// focusCarousel read it. The shared pointer keeps the list and its items alive after its screen
// has left the stack.
struct OpeningWalk {
    std::shared_ptr<WalkedList> list;
};

// Pushes the channel list, pages it on once and leaves it on the stack for the tap steps. The list
// goes into the slot before the first answer is awaited, so a failure further down still leaves
// the later steps a list to try.
Result openingList(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    if (!navigation) {
        step.shown = "no home stack";
        return Result::Failed;
    }
    r.slot<OpeningWalk>() = std::make_shared<OpeningWalk>();
    auto list = pushChannelList(r, channel("1", "要闻"));
    r.slot<OpeningWalk>()->list = list;
    // An answer without items fails as well, since the load-more row is looked for behind the last
    // item.
    if (!waitForFirstAnswer(r, *list) || list->listArray.empty()) {
        step.shown = "no first page";
        return Result::Failed;
    }
    const size_t first = list->listArray.size();
    // The load-more row after the last item, tapped as a reader does.
    auto& table = *list->tableView;
    // Section 1 holds the items and section 0 the focus head, so the row index equal to the item
    // count is the one after the last item: with 20 items they take rows 0 to 19 and the tap goes
    // to row 20. The page number is read straight after the tap, without a wait, so it has to move
    // on within the tap itself.
    if (!r.tapRow(table, { 1, int(first) }) || list->page != 2) {
        step.shown = base::Text::format("%zu rows; the load-more row asked for no page 2", first);
        return Result::Failed;
    }
    // Replies and failures are added up, so a failed page 2 ends the wait as well as a good one.
    // The comparison with the first size then tells the two apart: only a list that has grown
    // passes.
    if (!r.waitFor([list] { return list->networkReplies + list->failures > 1; }) || list->listArray.size() <= first) {
        step.shown = base::Text::format("%zu rows, page 2 not appended", first);
        return Result::Failed;
    }
    // On down to the end of page 2 by finger.
    if (!r.scrollTo(table, { 0, table.maximumContentOffset().y })) {
        step.shown = base::Text::format("%zu rows; the list did not scroll to its end", list->listArray.size());
        return Result::Failed;
    }
    step.shown = base::Text::format("%zu rows, then %zu after the load-more row", first, list->listArray.size());
    return Result::Passed;
}

// Shared body of the five tap steps. `func` is matched against the items' own func, except
// "focus", which stands for the first row of the head section. The opened screen stays on top
// until the next step goes back. Passed means that some other screen opened; its kind is recorded
// in the facts and not judged here.
Result tapListRow(WalkReader& r, Step& step, const char* func)
{
    auto navigation = r.homeNavigation();
    // The slot is empty when openingList has not run or found no home stack, and the step then
    // ends with "no list".
    auto list = r.slot<OpeningWalk>() ? r.slot<OpeningWalk>()->list : nullptr;
    if (!navigation || !list) {
        step.shown = "no list";
        return Result::Failed;
    }
    // Back to the list from what the row before opened.
    if (!backTo(r, list)) {
        step.shown = "the screen before stayed on top of the list";
        return Result::Failed;
    }
    // Row -1 means nothing found yet. It also serves as the loop condition below, so the search
    // stops at the first match.
    int section = 1;
    int row = -1;
    if (std::string_view(func) == "focus") {
        section = 0;
        row = list->rollArray.empty() ? -1 : 0;
    } else {
        for (size_t i = 0; i < list->listArray.size() && row < 0; ++i) {
            // The array holds more than one type of item. get_if gives null for an entry of
            // another type, which is skipped, as are a null unit and one marked isNav. The index
            // still counts the skipped entries, so it can be used directly as the table row: a
            // first "news" unit at index 3 is row 3.
            auto* item = std::get_if<std::shared_ptr<NewsUnit>>(&list->listArray[i]);
            if (item && *item && (*item)->func == func && !(*item)->isNav)
                row = int(i);
        }
    }
    if (row < 0) {
        step.shown = base::Text::format("no %s row", func);
        return Result::Failed;
    }
    auto& table = *list->tableView;
    if (section == 0) {
        // A head of several focus pictures turns by itself: the reader waits for the first one.
        if (!r.scrollTo(table, { 0, table.minimumContentOffset().y })) {
            step.shown = "the list did not scroll to its head";
            return Result::Failed;
        }
        // Looked up after the scroll to the head, when its row is on screen. If the head holds no
        // carousel, there is nothing to wait for and the row is tapped as it is.
        auto carousel = walkviews::findView<SwitchScrollView>(table.cellForRowAtIndexPath({ 0, 0 }), [](const auto&) { return true; });
        if (carousel && !r.waitFor([carousel] { return carousel->currentPage == 0; })) {
            step.shown = "the focus pictures never came round to the first";
            return Result::Failed;
        }
    }
    if (!r.tapRow(table, { section, row })) {
        step.shown = base::Text::format("row %d (%s) could not be tapped", row, func);
        return Result::Failed;
    }
    r.settleAfterPush();
    auto top = navigation->topViewController();
    // The list still on top means that the tap led nowhere. Comparing the pointers also accepts
    // another list of the same class, which is what a nested channel may open.
    if (top == list) {
        step.shown = base::Text::format("the %s row opened nothing", func);
        return Result::Failed;
    }
    // Let an opened list or article draw its first answer.
    if (auto topic = std::dynamic_pointer_cast<SpecialViewController>(top))
        r.waitFor([topic] { return !topic->stitle().empty() || topic->waitesr; });
    else if (auto opened = std::dynamic_pointer_cast<HomeTableViewController>(top))
        r.waitFor([opened] { return opened->getDataFinishedDidExcuted; });
    else
        r.settle();
    // Read after the waits above, whose results are not checked: a screen that opened but got no
    // answer is still recorded as opened.
    const auto [kind, shows] = screenOf(top);
    step.facts.texts["opened"] = kind;
    step.facts.texts["opened id"] = shows;
    // Gives, for instance, "row 3 (news) opened the article 42"; for a screen of unknown kind the
    // text ends after the kind, as there is no id to add.
    step.shown = base::Text::format("row %d (%s) opened the ", row, func) + kind + (kind == "another screen" ? "" : " " + shows);
    return Result::Passed;
}

// The step table takes functions of a reader and a step, so each of these five wrappers supplies
// the third argument of tapListRow.
Result tapArticleRow(WalkReader& r, Step& step) { return tapListRow(r, step, "news"); }
Result tapTopicRow(WalkReader& r, Step& step) { return tapListRow(r, step, "zt"); }
Result tapWebRow(WalkReader& r, Step& step) { return tapListRow(r, step, "web"); }
Result tapChannelRow(WalkReader& r, Step& step) { return tapListRow(r, step, "list"); }
Result tapFocusPicture(WalkReader& r, Step& step) { return tapListRow(r, step, "focus"); }

// The drawer frame open on `side` (none: closed), standing still.
bool drawerSettled(ui::DrawerController& drawer, ui::DrawerSide side)
{
    // With the left drawer open, the centre container stands to the right by the drawer's full
    // width; for any other side its left edge is expected at 0.
    const double x = side == ui::DrawerSide::Left ? drawer.maximumLeftDrawerWidth() : 0;
    // Both halves are needed: the side tells which state the drawer is in, the frame that the
    // slide has finished. The comparison is exact, so a frame one point short still counts as
    // moving.
    return drawer.openSide() == side && drawer.centerContainerView()->frame().minX() == x;
}

// Reaches the search by touch from the home, without the list in the slot, so it does not depend
// on openingList. The results stay on top for the next step to leave.
Result newsSearch(WalkReader& r, Step& step)
{
    // The news search opens from the left drawer's menu: the home's left button, then the row.
    auto navigation = r.homeNavigation();
    auto drawer = r.app()->drawerController();
    auto left = drawer ? std::dynamic_pointer_cast<LeftDrawerViewController>(drawer->leftDrawerViewController()) : nullptr;
    // Going back is the last of the three conditions, so the stack is left alone when the drawer
    // is missing. A null target stands for the home itself.
    if (!navigation || !left || !backTo(r, nullptr)) {
        step.shown = "no home screen with a left drawer";
        return Result::Failed;
    }
    auto home = walkviews::homeOf(navigation);
    if (!home || !home->leftbutton) {
        step.shown = "no home screen";
        return Result::Failed;
    }
    // The drawer must stand still before its row is tapped, because the tap is aimed at a place on
    // screen.
    r.tap(*home->leftbutton);
    if (!r.waitFor([&] { return drawerSettled(*drawer, ui::DrawerSide::Left); })) {
        step.shown = "the left drawer did not open";
        return Result::Failed;
    }
    // Waits for two things at once: the search on top of the stack and the drawer closed again.
    // With the first alone, the next touches could meet a frame that is still sliding.
    if (!r.tapRow(*left->tableViewRoof, { 0, LeftDrawerViewController::SearchRow })
        || !r.waitFor([&] { return topAs<ItemlistViewController>(navigation) && drawerSettled(*drawer, ui::DrawerSide::None); })) {
        step.shown = "the drawer's search row opened no search";
        return Result::Failed;
    }
    auto screen = topAs<ItemlistViewController>(navigation);
    auto list = screen->contentNewsView;
    r.settleAfterPush();
    // The search opens with its field taking the keyboard; a reader taps it when it does not.
    if (!list->searchBar->isEditing())
        r.tap(*list->searchBar->searchField());
    const std::string words = "夜市";
    if (!r.type(words)) {
        step.shown = "the search field took no words";
        return Result::Failed;
    }
    // The search key searches; the field keeps the return itself, so the key reports no return.
    r.pressReturn();
    // Compared right after the key, without a wait, so the list has to take over the field's text
    // while the key is handled. Words that arrived incomplete fail here as well.
    if (list->query != words) {
        step.shown = "the search key searched for nothing";
        return Result::Failed;
    }
    if (!r.waitFor([list] { return list->getDataFinishedDidExcuted; }) || list->listArray.empty()) {
        step.shown = "no results for " + words;
        return Result::Failed;
    }
    // front() is valid because an empty list has already failed. If the first entry is not a news
    // unit, the text simply ends after the count.
    auto* first = std::get_if<std::shared_ptr<NewsUnit>>(&list->listArray.front());
    step.facts.counts["results"] = int64_t(list->listArray.size());
    step.facts.texts["words"] = words;
    step.shown = base::Text::format("%zu results for %s: ", list->listArray.size(), words.c_str()) + (first && *first ? (*first)->title : std::string());
    return Result::Passed;
}

// Opens a channel on a screen of its own and counts its rows. An answered page with no rows
// passes, since the count is reported and not judged.
Result singleList(WalkReader& r, Step& step)
{
    auto screen = pushSingleList(r, channel("7", "服务"));
    if (!screen) {
        step.shown = "no home stack";
        return Result::Failed;
    }
    auto list = screen->contentNewsView;
    // Both flags are asked for: a finished load alone is not enough, the data must also be marked
    // as coming from the network.
    if (!r.waitFor([list] { return list->getDataFinishedDidExcuted && list->getdataFromNetwork; })) {
        step.shown = "no page";
        return Result::Failed;
    }
    step.shown = base::Text::format("%s: %zu rows", screen->titleLabel->text().c_str(), list->listArray.size());
    return Result::Passed;
}

// The result hangs on the question bar: a channel without a long question passes, a missing bar
// fails even if a question was opened. A long question that cannot be opened fails earlier.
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
    // The first question whose text is folded opens in place: the reader brings its row in,
    // taps its "more" button, and scrolls the opened row to the top.
    int opened = -1;
    // Picks the first question whose text is longer than 100 by base::Text::length: 101 qualifies,
    // exactly 100 does not. Entries of another type and null entities are passed over. Whether the
    // row is really folded is checked later on its button.
    for (size_t i = 0; i < list->listArray.size() && opened < 0; ++i) {
        auto* question = std::get_if<std::shared_ptr<AskInfoDetailEntity>>(&list->listArray[i]);
        if (question && *question && base::Text::length((*question)->content) > 100)
            opened = int(i);
    }
    if (opened >= 0) {
        auto& table = *list->tableView;
        // std::get cannot throw here, because the loop above found this type at this index. The
        // copy of the pointer keeps the entity at hand for the check after the tap.
        auto question = std::get<std::shared_ptr<AskInfoDetailEntity>>(list->listArray[size_t(opened)]);
        if (!scrollRowToTop(r, *list, { 1, opened })) {
            step.shown = base::Text::format("question %d did not come to the top", opened);
            return Result::Failed;
        }
        // Fetched after the scroll, so that the row is on screen and its cell exists. A hidden
        // button means that the cell does not treat the text as folded.
        auto row = std::dynamic_pointer_cast<AskAnswerTableViewCell>(table.cellForRowAtIndexPath({ 1, opened }));
        if (!row || row->contentMoreButton->isHidden()) {
            step.shown = base::Text::format("question %d shows no \"more\" button", opened);
            return Result::Failed;
        }
        r.tap(*row->contentMoreButton);
        // The open state is read from the entity and not from the cell. The row is brought to the
        // top a second time because opening it changes the layout it was first placed in.
        if (!question->isContentOpen || !scrollRowToTop(r, *list, { 1, opened })) {
            step.shown = base::Text::format("question %d did not open", opened);
            return Result::Failed;
        }
    }
    // The bar's bounds are converted to window coordinates, and its lower edge may pass the
    // window's by half a point to allow for rounding: in a window 800 high, 800.4 counts as shown
    // and 800.6 as missing. Without a bar, a superview or a window the answer is missing.
    auto window = list->view()->window();
    const bool barOnScreen = list->questionBar && list->questionBar->superview() && window
        && list->questionBar->convertRectTo(list->questionBar->bounds(), window.get()).maxY() <= window->bounds().maxY() + 0.5;
    step.facts.counts["questions"] = int64_t(list->listArray.size());
    step.facts.flags["question opened"] = opened >= 0;
    step.shown = base::Text::format("%zu questions, the bar %s", list->listArray.size(), barOnScreen ? "shown" : "missing")
        + (opened >= 0 ? base::Text::format(", question %d opened", opened) : std::string(", no long text"));
    return barOnScreen ? Result::Passed : Result::Failed;
}

// Shows the sub-categories of the channel that singleList opens as a list. An empty grid fails,
// although the step text is still written.
Result subCategoryGrid(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    if (!navigation) {
        step.shown = "no home stack";
        return Result::Failed;
    }
    if (!backTo(r, nullptr)) {
        step.shown = "the screen before stayed on top";
        return Result::Failed;
    }
    // Pushed as the walk's own: no screen of the app opens the grid yet.
    auto grid = std::make_shared<SudokuViewController>();
    // Set before the push, so that the grid knows its channel when its view loads.
    grid->categoryEntity = channel("7", "服务");
    navigation->pushViewController(grid, true);
    r.settleAfterPush();
    // The wait depends on the grid having started its request by the time the push has settled; a
    // flag not yet raised would end it at once.
    if (!r.waitFor([grid] { return !grid->reloading; })) {
        step.shown = "no answer";
        return Result::Failed;
    }
    std::string names;
    // The separator goes in front of each name but the first, so the text has no space at either
    // end.
    for (const auto& item : grid->itemArray)
        names += (names.empty() ? "" : " ") + item->typeName;
    step.shown = base::Text::format("%zu sub-categories: ", grid->itemArray.size()) + names;
    return grid->itemArray.empty() ? Result::Failed : Result::Passed;
}

// Takes the focus items from the list openingList stored, so it asks the server for nothing
// itself, and it fails when that list has no head. The list need not be on the stack any more.
Result focusCarousel(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto list = r.slot<OpeningWalk>() ? r.slot<OpeningWalk>()->list : nullptr;
    if (!navigation || !list || list->rollArray.empty()) {
        step.shown = "no focus items";
        return Result::Failed;
    }
    if (!backTo(r, nullptr)) {
        step.shown = "the screen before stayed on top";
        return Result::Failed;
    }
    auto screen = std::make_shared<CarouselScreen>();
    screen->items = list->rollArray;
    navigation->pushViewController(screen, false);
    // Asks for the view to make sure it is loaded: the carousel is created in viewDidLoad, and the
    // next line already reads its label.
    screen->view();
    const std::string first = screen->carousel->pageLabel->text();
    // The result is not checked, so a carousel that stays on its page still passes; the page in
    // the facts shows whether it turned.
    r.waitFor("the carousel to turn a page", [&] { return screen->carousel->pageLabel->text() != first; });
    r.settle();
    step.facts.texts["page"] = screen->carousel->pageLabel->text();
    step.shown = "after 3 s: " + screen->carousel->pageLabel->text() + " " + screen->carousel->tipLabel->text();
    return Result::Passed;
}

}

// Built once, at the first call, so the returned reference stays valid. The step order matters:
// the first step stores the list that the five taps and the carousel at the end read.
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

// Puts a channel on a screen of its own above the home and returns that screen. Null means that
// there is no home stack or that the way back to the home failed; the callers here report both
// with one text.
std::shared_ptr<ItemlistViewController> pushSingleList(WalkReader& r, const std::shared_ptr<NewsCatogoryEntity>& category)
{
    auto navigation = r.homeNavigation();
    if (!navigation || !backTo(r, nullptr))
        return nullptr;
    // Pushed as the walk's own: no screen of the app opens a menu channel or a question channel
    // on a screen of its own yet.
    auto screen = std::make_shared<ItemlistViewController>();
    // Both fields are set before the push, so that they are there when the view loads.
    screen->showOneView = true;
    screen->categoryEntity = category;
    navigation->pushViewController(screen, true);
    r.settleAfterPush();
    // The push has settled but the content may still be loading, so a caller waits on the screen's
    // contentNewsView itself.
    return screen;
}

}
