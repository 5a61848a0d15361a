// The news list's table: the row source answers from the list's fields, and what the rows report
// (taps, the navigation blocks, the area head and the question rows' buttons) comes back here.
#include "News/Lists/HomeTableViewController.h"

#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Util/ReadHandler.h"
#include "News/Lists/ItemTarget.h"
#include "News/Lists/NewsListRules.h"
#include "News/Lists/TopScrollView.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/AppState.h"
#include "Shell/Base/AreaSettings.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>

// The table's questions go to one NewsListTableSource, made on first use, which works on copies of
// the list's fields. The copies are taken when the sections are counted, and rows, heights, cells
// and taps then read that same state; a field changed in between shows after the next reload. Taps
// and buttons come back to the list's virtual hooks, so derived lists can answer them differently.
// The callbacks hold the list weakly, because the list owns the source and a strong pointer would
// keep both alive.
NewsListTableSource& HomeTableViewController::rowSource()
{
    if (m_rowSource)
        return *m_rowSource;
    m_rowSource = std::make_shared<NewsListTableSource>();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto list = [weak] { return std::static_pointer_cast<HomeTableViewController>(weak.lock()); };
    m_rowSource->hasRead = [list](int id) {
        auto self = list();
        return self && self->hasRead(id);
    };
    m_rowSource->areaChooseAction = [list] {
        if (auto self = list())
            self->areaChooseAction();
    };
    m_rowSource->contentMoreButtonClicked = [list](int row) {
        if (auto self = list())
            self->contentMoreButtonClicked(row);
    };
    m_rowSource->answerMoreButtonClicked = [list](int row) {
        if (auto self = list())
            self->answerMoreButtonClicked(row);
    };
    m_rowSource->picButtonClicked = [list](int row, int picture) {
        if (auto self = list())
            self->picButtonClicked(row, picture);
    };
    m_rowSource->navsDelegate = std::static_pointer_cast<NavsViewDelegate>(list());
    return *m_rowSource;
}

void HomeTableViewController::refreshRowSource()
{
    auto& source = rowSource();
    auto& table = source.table;
    table.style = channelStyle();
    table.typeName = topForumunit ? topForumunit->typeName : std::string();
    table.fromSearch = fromSearch;
    table.newsstyle = newsstyle;
    // The vectors are copied but their items stay shared, so new counts or an opened question show
    // without another load. Rows added to the list's own vectors wait for the next count of the
    // sections.
    table.rollArray = rollArray;
    table.listArray = listArray;
    // Before the first request there is no request object, and the times are left empty instead of
    // being read through null.
    table.timeArray = httpnewslist ? httpnewslist->timeArray : std::vector<std::string>();
    table.timeDic = httpnewslist ? httpnewslist->timeDic : decltype(table.timeDic)();
    // The load-more row goes with the pull-up footer: while the footer view exists the table is
    // told that more pages follow.
    table.hasMore = refreshFooterView != nullptr;
    table.width = ui::Screen::main().bounds().width();
    source.query = query;
    const auto& state = AppState::shared();
    const auto& defaults = base::UserDefaults::standard();
    // Both pairs given to areaName have the same order, the sub-location or county first and the
    // city second; keep them alike when changing either.
    const NewsListRules::Area stored { defaults.string(AreaSettings::kCurrentSubLocationKey),
        defaults.string(AreaSettings::kSelectedCityKey) };
    source.area = NewsListRules::areaName({ state.county, state.city }, stored, AreaSettings::kDefaultCity);
}

int HomeTableViewController::numberOfSectionsInTableView(ui::TableView&)
{
    // Every reload of the table starts by counting the sections: the moment to take the fields.
    // Scrolling asks only for cells, so it costs nothing more on a long list.
    refreshRowSource();
    return rowSource().table.numberOfSections();
}

int HomeTableViewController::tableView_numberOfRowsInSection(ui::TableView& tableView, int section)
{
    return rowSource().tableView_numberOfRowsInSection(tableView, section);
}

std::shared_ptr<ui::TableViewCell> HomeTableViewController::tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    return rowSource().tableView_cellForRowAtIndexPath(tableView, indexPath);
}

double HomeTableViewController::tableView_heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    return rowSource().tableView_heightForRowAtIndexPath(tableView, indexPath);
}

double HomeTableViewController::tableView_heightForHeaderInSection(ui::TableView& tableView, int section)
{
    return rowSource().tableView_heightForHeaderInSection(tableView, section);
}

std::shared_ptr<ui::View> HomeTableViewController::tableView_viewForHeaderInSection(ui::TableView& tableView, int section)
{
    return rowSource().tableView_viewForHeaderInSection(tableView, section);
}

void HomeTableViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    // A load under way may replace the rows, and a tap on the load-more row would start another
    // page on the one request object.
    if (reloading)
        return;
    // Looked up in the copied table, not in the list's fields, so the index means the row that was
    // drawn.
    auto tap = rowSource().table.tapAt(indexPath.section, indexPath.row);
    switch (tap.action) {
    case NewsListTable::TapAction::None:
        return;
    case NewsListTable::TapAction::LoadMore:
        // As the pull-up footer does: the next page is appended.
        freshPos = 1;
        getMoreData();
        return;
    case NewsListTable::TapAction::MarkReadAndOpen:
        // An item that names no article (a web address) is not recorded as read.
        if (auto id = ItemRouting::readId(tap.item->funcstr)) {
            // Recorded before the row is redrawn, since the new cell asks hasRead for its look;
            // the other way round it would still be drawn as unread. Redrawing this one row spares
            // a full reload.
            ReadHandler::getInstance().addReadNews(*id);
            tableView.reloadRowsAtIndexPaths({ indexPath }, ui::TableViewRowAnimation::Automatic);
        }
        break;
    case NewsListTable::TapAction::Open:
        break;
    }
    // Both opening cases meet here, also when the item had no id to record; the other two have
    // returned.
    stretchWork(tap.item);
}

bool HomeTableViewController::hasRead(int id)
{
    return ReadHandler::getInstance().hasRead(id);
}

// A block is passed on as a NewsUnit and opens like a row, but without the read mark, which is set
// only for taps on rows.
void HomeTableViewController::navsDidClicked(const std::shared_ptr<BlockUnit>& block)
{
    stretchWork(block);
}

void HomeTableViewController::areaChooseAction()
{
    if (!par.lock())
        par = weak_from_this();
    // Without a stack to push on, the tap on the area head does nothing.
    auto navigation = ownerScreen()->navigationController();
    if (!navigation)
        return;
    if (auto router = AppRouter::current())
        router->openAreaPicker(*navigation);
}

void HomeTableViewController::reloadAreaInfoAction()
{
    // The reload counts the sections and so runs refreshRowSource, which reads the new area before
    // any reply has come. A search list stops there and keeps its results.
    reloadData();
    // Every list request names the area; the stored first page is that of the area before.
    if (!NewsListRules::isSearchList(channelId()))
        getDataWithShowingRefreshHeader();
}
