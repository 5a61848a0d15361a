#pragma once

#include "Shell/Base/ParentController.h"
#include "Views/RivoRefreshTableHeaderDelegate.h"
#include "platform/ui/TableView.h"

#include <any>
#include <memory>
#include <vector>

class ExpectionHandleView;
class RivoRefreshTableFooterView;
class RivoRefreshTableHeaderView;
class WaitSingleError;

// The base of the list screens: one table with the pull-down header and, while more rows can be
// loaded, the load-more footer; the empty-list placeholder; and hooks for the direction of
// scrolling. A list screen loads through `getData` (the first page) and `getMoreData` (the next)
// and calls `doneLoadingTableViewData` after every reply, good or bad. `freshPos` tells the
// reply whether the last trigger came from the header (0: replace the rows) or the footer (1:
// append them).
class TablePullFreshParentVC : public ParentController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public RivoRefreshTableHeaderDelegate {
public:
    // --- Decisions, kept apart from the views ---
    // The footer's top: 70 pt above the content's end (the list's last row lies under its box),
    // never above the table's bottom.
    static double footerTop(double contentHeight, double tableHeight);
    // A list at least as tall as its table shows the footer.
    static bool showsFooter(double contentHeight, double tableHeight) { return contentHeight >= tableHeight; }
    // The direction of a scroll from `last` to the offset: 2 on towards the end, 1 back towards
    // the start, 0 none, at rest, in the bounce zones or in a list that cannot scroll. All values
    // count in whole points.
    static int senseScroll(double contentHeight, double frameHeight, double offsetY, float last);
    static int handleSenseScroll_lastOffSet(ui::ScrollView& scrollView, float last);

    static constexpr double FooterOverlap = 70;

    // --- Hooks, empty here ---
    virtual void getData() { }
    virtual void getMoreData() { }
    virtual void scrollDirectionIsUp() { }
    virtual void scrollDirectionIsDown() { }
    // The section in the middle of the visible rows, when `needSection`.
    virtual void makeCurrentSectionAction(long) { }

    // --- Header and footer ---
    void addHeaderPullFresh();
    // Adds the footer at footerTop, or moves the one there.
    void addFooterPullFresh();
    // Adds the footer to a list at least as tall as the table, removes it from a shorter one.
    void handleFooterPullFresh();
    // Moves the footer, when it is in the table, after the content changed.
    void refreshFooterAction();
    void removeFooterView();
    void removeHeaderView();
    void reloadTableViewDataSource() { reloading = true; }
    // The load has ended: the header and footer let go of the content, and the footer is added
    // or removed for the new content height.
    void doneLoadingTableViewData();

    // --- Empty list ---
    // Shows "没有相关数据，抱歉" in the rectangle; a placeholder already made stays where it is.
    void itemsNoDataTip(ui::Rect rect);
    void hideItemsNoDataTip();

    // --- Ready-made reply handling ---
    void doWorkAfterGetAllData(std::vector<std::any> list);
    void doWorkAfterGetNewData(const std::vector<std::any>& list);
    void doWorkAfterGetDataFailed();
    void doWorkAfterGetDataFailedWithoutTipLabel() { doneLoadingTableViewData(); }
    // A refresh that looks as if the user had pulled the list down.
    void showRefreshHeader(bool animated);

    // --- The header's and footer's delegate ---
    void rivoRefreshTableHeaderDidTriggerRefresh(int source) override;
    bool rivoRefreshTableHeaderDataSourceIsLoading(ui::View&) override { return reloading; }
    std::optional<base::Date> rivoRefreshTableHeaderDataSourceLastUpdated(ui::View&) override { return base::Date::now(); }

    // --- The table: the base's own rows, which list screens replace ---
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging_willDecelerate(ui::ScrollView& scrollView, bool decelerate) override;

    // --- Fields ---
    bool reloading = false; // a load started by the header or the footer runs
    bool isHavingMore = false; // one more row in the base's own count
    bool isMoreLoading = false;
    double lastContentOffset = 0; // the table's offset at the last scroll event
    int freshPos = 0; // 0 the header asked (replace), 1 the footer (append)
    int page = 0; // kept by the list screens
    bool likeCircle = false; // no header and no footer inset
    bool navBartoolBarHidden = false;
    bool needSection = false; // report the section in view
    bool innerContent = false; // a page of the channel pager
    bool isOneItem = false; // a list standing alone for one category
    bool firstLoad = false;
    float viewHeight = 0; // the page height the pager gives
    std::vector<std::any> dataArray; // the rows of the base's own data source
    std::shared_ptr<ui::TableView> tableView; // made in viewDidLoad unless a subclass set one
    ui::TableViewStyle style = ui::TableViewStyle::Plain;
    std::shared_ptr<ExpectionHandleView> expectionView;
    std::weak_ptr<ui::ViewController> par; // the screen holding this list as a page
    std::shared_ptr<RivoRefreshTableHeaderView> refreshHeaderView;
    std::shared_ptr<RivoRefreshTableFooterView> refreshFooterView; // only while more rows can load
    std::shared_ptr<WaitSingleError> waitviewrequestfail;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<TablePullFreshParentVC> self();
};
