/*
 * Runs the pull-to-refresh and load-more cycle of a table. Scroll and drag events go to the header
 * and footer views, which call back rivoRefreshTableHeaderDidTriggerRefresh; that sets `reloading`
 * and `freshPos` and calls a load hook. The reply comes back through one of the doWorkAfter
 * methods, which end the load before they touch the rows. The footer depends on the content
 * height, so it has to be checked again after the rows change. While `reloading` is set, scroll
 * directions are not reported.
 */
#include "Shell/Base/TablePullFreshParentVC.h"

#include "Views/ExpectionHandleView.h"
#include "Views/RivoRefreshTableFooterView.h"
#include "Views/RivoRefreshTableHeaderView.h"
#include "Views/WaitSingleError.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {

// The rectangle (content coordinates) a refresh started by the screen scrolls into view.
const ui::Rect TopCorner { 0, 0, 1, 1 };

}

double TablePullFreshParentVC::footerTop(double contentHeight, double tableHeight)
{
    // With a table of 500, content of 1000 puts the footer at 930, while content of 520 would give
    // 450 and is held at 500.
    return std::max(contentHeight - FooterOverlap, tableHeight);
}

int TablePullFreshParentVC::senseScroll(double contentHeight, double frameHeight, double offsetY, float last)
{
    // Offsets from 1 to range - 1 count as scrolling: content 1000 in a frame of 500 gives 500, so
    // 1 to 499 count and resting at the very end does not. A range below 1 means the list has
    // nowhere to scroll.
    int range = int(contentHeight - frameHeight);
    if (range < 1)
        return 0;
    int off = int(offsetY);
    if (off < 1 || off >= range)
        return 0;
    // Both offsets are cut to whole points before comparing, so a move from 100.2 to 100.9 is no
    // movement, while 99.9 to 100.2 counts as 99 to 100 and returns 2.
    int before = int(last);
    if (before < off)
        return 2;
    if (before > off)
        return 1;
    return 0;
}

int TablePullFreshParentVC::handleSenseScroll_lastOffSet(ui::ScrollView& scrollView, float last)
{
    // The scroll view already holds the new offset here, so `last` must still be the one of the
    // previous event.
    return senseScroll(scrollView.contentSize().height, scrollView.frame().size.height, scrollView.contentOffset().y, last);
}

std::shared_ptr<TablePullFreshParentVC> TablePullFreshParentVC::self()
{
    // The controller must already be owned by a shared_ptr, so this cannot be used from a
    // constructor.
    return std::static_pointer_cast<TablePullFreshParentVC>(shared_from_this());
}

void TablePullFreshParentVC::viewDidLoad()
{
    ParentController::viewDidLoad();
    // A table set beforehand is kept as it is: its data source, delegate, parent view and look are
    // then up to whoever made it. The header is added in either case, unless `likeCircle` is set.
    if (!tableView) {
        ui::Rect bounds = view()->bounds();
        tableView = std::make_shared<ui::TableView>(ui::Rect { 0, 0, bounds.width(), bounds.height() }, style);
        tableView->setDataSource(self());
        tableView->setDelegate(self());
        view()->addSubview(tableView);
        tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        tableView->setBackgroundColor(ui::Color::clearColor());
        tableView->setBackgroundView(nullptr);
    }
    if (!likeCircle)
        addHeaderPullFresh();
}

void TablePullFreshParentVC::addHeaderPullFresh()
{
    double tableHeight = tableView->bounds().height();
    // The header is as tall as the table and ends at content position 0: for a table of 500 it
    // spans -500 to 0, out of sight until the list is pulled down.
    refreshHeaderView = std::make_shared<RivoRefreshTableHeaderView>(
        ui::Rect { 0, -tableHeight, view()->bounds().width(), tableHeight });
    refreshHeaderView->setBackgroundColor(view()->backgroundColor());
    refreshHeaderView->setDelegate(self());
    tableView->addSubview(refreshHeaderView);
    refreshHeaderView->refreshLastUpdatedDate();
}

void TablePullFreshParentVC::addFooterPullFresh()
{
    ui::Rect frame { 0, footerTop(tableView->contentSize().height, tableView->frame().height()),
        tableView->frame().width(), view()->frame().height() };
    // A footer still in the table is moved rather than made anew, so it keeps its state and its
    // delegate. One that is missing or was taken out of its parent is replaced.
    if (refreshFooterView && refreshFooterView->superview()) {
        refreshFooterView->setFrame(frame);
    } else {
        refreshFooterView = std::make_shared<RivoRefreshTableFooterView>(frame);
        refreshFooterView->setDelegate(self());
        if (likeCircle)
            refreshFooterView->setRegionAction();
        tableView->addSubview(refreshFooterView);
    }
    refreshFooterView->refreshLastUpdatedDate();
}

void TablePullFreshParentVC::handleFooterPullFresh()
{
    // Content exactly as tall as the table counts as tall enough. The decision rests on the
    // current content size, so call this after the rows have been updated.
    if (showsFooter(tableView->contentSize().height, tableView->frame().height()))
        addFooterPullFresh();
    else
        removeFooterView();
}

void TablePullFreshParentVC::refreshFooterAction()
{
    // Unlike addFooterPullFresh, this does not create a footer, so it can be called whether or not
    // one is present.
    if (!refreshFooterView || !refreshFooterView->superview())
        return;
    refreshFooterView->setFrame({ 0, footerTop(tableView->contentSize().height, tableView->frame().height()),
        tableView->frame().width(), view()->frame().height() });
}

void TablePullFreshParentVC::removeFooterView()
{
    if (refreshFooterView)
        refreshFooterView->removeFromSuperview();
    // Dropping the pointer matters as much as leaving the table: doneLoadingTableViewData takes a
    // non-null footer as the sign that it should check the footer again.
    refreshFooterView = nullptr;
}

void TablePullFreshParentVC::removeHeaderView()
{
    if (refreshHeaderView)
        refreshHeaderView->removeFromSuperview();
    refreshHeaderView = nullptr;
}

void TablePullFreshParentVC::rivoRefreshTableHeaderDidTriggerRefresh(int source)
{
    // The flag is raised before the hook runs, so a hook that answers at once can clear it through
    // doneLoadingTableViewData without it being set again afterwards.
    reloadTableViewDataSource();
    if (source == 1) {
        freshPos = 1;
        getMoreData();
        return;
    }
    freshPos = 0;
    // A refresh starts the list over, so the footer goes before the load. With it gone,
    // doneLoadingTableViewData skips its footer check, and the reply handling has to bring the
    // footer back, as doWorkAfterGetAllData does.
    removeFooterView();
    getData();
}

void TablePullFreshParentVC::doneLoadingTableViewData()
{
    reloading = false;
    if (refreshHeaderView)
        refreshHeaderView->rivoRefreshScrollViewDataSourceDidFinishedLoading(*tableView);
    // Only a list that shows a footer re-checks it: a list screen adds the footer itself when
    // it knows that more rows exist.
    if (refreshFooterView) {
        // The footer is told that loading ended before handleFooterPullFresh, which may remove it
        // and clear the pointer.
        refreshFooterView->rivoRefreshScrollViewDataSourceDidFinishedLoading(*tableView);
        handleFooterPullFresh();
    }
}

void TablePullFreshParentVC::itemsNoDataTip(ui::Rect rect)
{
    // The rectangle counts only when the placeholder is made; later calls ignore it until
    // hideItemsNoDataTip has dropped the view.
    if (!expectionView) {
        expectionView = ExpectionHandleView::instanseFromNib();
        expectionView->setFrame(rect);
        expectionView->setBackgroundColor(ui::Color::clearColor());
        expectionView->errImg()->setImage(ui::Image::named("小人暂无"));
        expectionView->errLabel()->setText("没有相关数据，抱歉");
    }
    if (!expectionView->superview())
        tableView->addSubview(expectionView);
}

void TablePullFreshParentVC::hideItemsNoDataTip()
{
    if (!expectionView)
        return;
    expectionView->setHidden(true);
    expectionView->removeFromSuperview();
    // Forgetting the view makes the next itemsNoDataTip build a new one, visible and in the
    // rectangle given then.
    expectionView = nullptr;
}

void TablePullFreshParentVC::doWorkAfterGetAllData(std::vector<std::any> list)
{
    doneLoadingTableViewData();
    dataArray = std::move(list);
    if (!dataArray.empty()) {
        tableView->reloadData();
        // Runs after reloadData, since the footer's place follows from the height of the new rows.
        handleFooterPullFresh();
        hideItemsNoDataTip();
    } else {
        itemsNoDataTip(view()->bounds());
    }
}

void TablePullFreshParentVC::doWorkAfterGetNewData(const std::vector<std::any>& list)
{
    doneLoadingTableViewData();
    std::vector<ui::IndexPath> added;
    for (const auto& item : list) {
        // The row number is taken before the item is appended: with 20 rows held, two new items
        // get rows 20 and 21 of section 0.
        added.push_back({ 0, int(dataArray.size()) });
        dataArray.push_back(item);
    }
    // `dataArray` must already hold the new items here, because the table takes its row count from
    // the data source.
    tableView->insertRowsAtIndexPaths(added, ui::TableViewRowAnimation::None);
    // The check inside doneLoadingTableViewData still saw the height without the added rows, so
    // the footer is placed once more.
    handleFooterPullFresh();
}

void TablePullFreshParentVC::doWorkAfterGetDataFailed()
{
    int rows = tableView->numberOfRowsInSection(0);
    doneLoadingTableViewData();
    // Rows already on screen stay usable after a failed load; the placeholder appears just when
    // the table had none.
    if (rows == 0)
        itemsNoDataTip(view()->bounds());
}

void TablePullFreshParentVC::showRefreshHeader(bool animated)
{
    ui::View::animate(animated ? 0.2 : 0,
        [&] {
            // The inset of 60 at the top holds the header open during the load. A list scrolled
            // away from offset 0 keeps its position.
            tableView->setContentInset({ 60, 0, 0, 0 });
            if (tableView->contentOffset().y == 0)
                tableView->scrollRectToVisible(TopCorner, false);
        },
        [weakSelf = weak_from_this()](bool) {
            // The screen may be gone when the animation ends, so it is held weakly and the refresh
            // is dropped in that case.
            auto screen = std::static_pointer_cast<TablePullFreshParentVC>(weakSelf.lock());
            if (!screen)
                return;
            if (screen->refreshHeaderView)
                screen->refreshHeaderView->setState(RivoRefreshLoading);
            // The load starts even without a header view. Source 0 makes it a refresh, so
            // `freshPos` becomes 0 and the footer is removed.
            screen->rivoRefreshTableHeaderDidTriggerRefresh(0);
        });
}

int TablePullFreshParentVC::tableView_numberOfRowsInSection(ui::TableView&, int)
{
    // With `isHavingMore` set, 20 items give 21 rows, so a row number can be one past the end of
    // `dataArray`.
    return int(dataArray.size()) + (isHavingMore ? 1 : 0);
}

std::shared_ptr<ui::TableViewCell> TablePullFreshParentVC::tableView_cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&)
{
    static const std::string identifier = "CellActivity";
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
    cell->setBackgroundColor(ui::Color::greenColor());
    cell->textLabel()->setText("hello");
    return cell;
}

void TablePullFreshParentVC::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    if (refreshFooterView)
        refreshFooterView->rivoRefreshScrollViewDidScroll(scrollView);
    if (refreshHeaderView)
        refreshHeaderView->rivoRefreshScrollViewDidScroll(scrollView);
    if (needSection && tableView) {
        auto visible = tableView->indexPathsForVisibleRows();
        // The middle entry stands for the section in view: of 7 visible rows it is index 3, of 8
        // it is index 4.
        if (!visible.empty())
            makeCurrentSectionAction(visible[visible.size() / 2].section);
    }
    double y = scrollView.contentOffset().y;
    if (!reloading) {
        // Pulling past the top counts as upward. senseScroll returns 0 for offsets below 1, so the
        // hook is not called a second time by the switch.
        if (y < 0)
            scrollDirectionIsUp();
        switch (handleSenseScroll_lastOffSet(scrollView, float(lastContentOffset))) {
        case 1:
            scrollDirectionIsUp();
            break;
        case 2:
            scrollDirectionIsDown();
            break;
        default:
            break;
        }
    }
    // Stored during a load as well, so the first event after the load is compared with the latest
    // offset and not with one from before it.
    lastContentOffset = y;
}

void TablePullFreshParentVC::scrollViewDidEndDragging_willDecelerate(ui::ScrollView& scrollView, bool)
{
    // Either view can be absent: the header in a `likeCircle` list, the footer in a short list or
    // during a refresh.
    if (refreshHeaderView)
        refreshHeaderView->rivoRefreshScrollViewDidEndDragging(scrollView);
    if (refreshFooterView)
        refreshFooterView->rivoRefreshScrollViewDidEndDragging(scrollView);
}
