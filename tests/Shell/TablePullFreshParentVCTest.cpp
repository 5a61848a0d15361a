/*
 * Covers the base class for lists with pull to refresh, first its pure rules for footer position
 * and scroll direction, then a live table in a window. A recording subclass replaces the loading
 * and scrolling hooks, so the tests see which hook ran and in what order. Since its loading hooks
 * fetch nothing, a load stays open until a test ends it with doneLoadingTableViewData or one of
 * the reply handlers. Row counts set the content height at 40 pt a row, which decides whether the
 * 500-pt table shows a footer.
 */
#include "Shell/Base/TablePullFreshParentVC.h"

#include "Views/ExpectionHandleView.h"
#include "Views/RivoRefreshTableFooterView.h"
#include "Views/RivoRefreshTableHeaderView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A list screen that records its hooks and shows `dataArray` in 40-pt rows.
class RecordingList : public TablePullFreshParentVC {
public:
    std::vector<std::string> loads;
    std::vector<std::string> directions; // and sections
    void getData() override { loads.push_back("getData"); }
    void getMoreData() override { loads.push_back("getMoreData"); }
    void scrollDirectionIsUp() override { directions.push_back("up"); }
    void scrollDirectionIsDown() override { directions.push_back("down"); }
    void makeCurrentSectionAction(long section) override { directions.push_back("section " + std::to_string(section)); }

    void showRows(int count)
    {
        // The rows are empty values, because only their number matters for the height.
        dataArray.assign(count, std::any {});
        tableView->reloadData();
    }

protected:
    void viewDidLoad() override
    {
        // Comes first, because the next line needs the table that the base class sets up.
        TablePullFreshParentVC::viewDidLoad();
        tableView->setRowHeight(40);
    }
};

class BaseList : public ::testing::Test {
protected:
    BaseList()
    {
        window->makeKeyAndVisible();
        // Asking for the view loads it and so runs viewDidLoad, which is why the table can be used
        // two lines below.
        list->view()->setFrame({ 0, 0, 320, 500 });
        window->addSubview(list->view());
        list->tableView->setFrame({ 0, 0, 320, 500 });
    }

    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<RecordingList> list = std::make_shared<RecordingList>();
    testsupport::TouchDriver touches { window };
};

TEST(TablePullFreshParentVCRules, TheFooterLiesSeventyPointsAboveTheEndButNeverAboveTheTablesBottom)
{
    struct Case {
        double content;
        double table;
        double top;
        bool shown;
    };
    // The top is the larger of content - 70 and the table's height: 1000 - 70 = 930, but 520 - 70
    // = 450 is raised to 500. The footer shows once the content is at least as tall as the table.
    const Case cases[] = {
        { 1000, 500, 930, true },
        { 520, 500, 500, true },
        { 500, 500, 500, true }, // exactly as tall: shown
        { 499, 500, 500, false },
        { 0, 500, 500, false },
    };
    // Both rules are static and depend on the two heights alone, so no screen is needed.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TablePullFreshParentVC::footerTop(c.content, c.table), c.top) << c.content;
        EXPECT_EQ(TablePullFreshParentVC::showsFooter(c.content, c.table), c.shown) << c.content;
    }
}

TEST(TablePullFreshParentVCRules, ScrollDirectionCountsWholePointsOutsideTheBounceZones)
{
    struct Case {
        double content;
        double offset;
        float last;
        // 0 for no direction, 1 when the offset shrank and 2 when it grew.
        int direction;
    };
    // A 500-pt table; 900 pt of content leave a 400-pt range.
    const Case cases[] = {
        { 900, 140, 100, 2 },
        { 900, 100, 140, 1 },
        { 900, 100, 100, 0 },
        { 900, 100.7f, 100.2f, 0 }, // the same whole point
        { 900, 0, 40, 0 },
        { 900, 0.9, 40, 0 },
        { 900, 1, 40, 1 },
        { 900, 400, 300, 0 }, // the end of the range
        { 900, 399, 300, 2 },
        { 900, -30, 0, 0 },
        { 500.9, 0.5, 0, 0 }, // less than a point to scroll
    };
    // In the last case the range is 500.9 - 500 = 0.9 pt, which is 0 in whole points, so no offset
    // can lie inside it.
    for (const auto& c : cases) {
        EXPECT_EQ(TablePullFreshParentVC::senseScroll(c.content, 500, c.offset, c.last), c.direction)
            << c.content << " " << c.offset << " from " << c.last;
    }
}

TEST_F(BaseList, TheFooterFollowsTheContentHeight)
{
    list->showRows(25); // 1000 pt
    list->handleFooterPullFresh();
    ASSERT_NE(list->refreshFooterView, nullptr);
    EXPECT_EQ(list->refreshFooterView->frame(), (ui::Rect { 0, 930, 320, 500 }));
    // A second owner keeps the view alive after the list lets go of it, so its identity and its
    // superview can still be checked.
    auto footer = list->refreshFooterView;

    list->showRows(13); // 520 pt
    list->handleFooterPullFresh();
    // The existing footer is moved, not replaced by a new one.
    EXPECT_EQ(list->refreshFooterView, footer);
    EXPECT_DOUBLE_EQ(footer->frame().origin.y, 500);

    list->showRows(12); // 480 pt
    list->handleFooterPullFresh();
    EXPECT_EQ(list->refreshFooterView, nullptr);
    // Clearing the list's pointer alone would leave the footer visible in the table, so its
    // removal from there is checked too.
    EXPECT_EQ(footer->superview(), nullptr);
}

TEST_F(BaseList, TriggersRouteToTheFirstOrTheNextPage)
{
    list->showRows(25);
    list->handleFooterPullFresh();

    // The argument selects the load and is kept in freshPos: 1 asks for the next page, 0 for the
    // first.
    list->rivoRefreshTableHeaderDidTriggerRefresh(1);
    EXPECT_TRUE(list->reloading);
    EXPECT_EQ(list->freshPos, 1);
    EXPECT_NE(list->refreshFooterView, nullptr);
    list->doneLoadingTableViewData();
    EXPECT_FALSE(list->reloading);
    // The content is still 1000 pt tall, so the end of the load keeps the footer.
    EXPECT_NE(list->refreshFooterView, nullptr);

    // A header refresh drops the footer before loading.
    list->rivoRefreshTableHeaderDidTriggerRefresh(0);
    EXPECT_EQ(list->freshPos, 0);
    EXPECT_EQ(list->refreshFooterView, nullptr);
    EXPECT_EQ(list->loads, (std::vector<std::string> { "getMoreData", "getData" }));
}

TEST_F(BaseList, APullWhileAPageLoadsTriggersNothingUntilTheLoadEnds)
{
    list->showRows(25);
    auto pullDown = [&] {
        list->loads.clear();
        // Each pull starts from the top, wherever the pull before left the table.
        list->tableView->setContentOffset({ 0, 0 });
        touches.dragScrollView(*list->tableView, { 0, 80 });
        process.advance(1);
    };
    pullDown();
    EXPECT_EQ(list->loads, std::vector<std::string> { "getData" });
    EXPECT_EQ(list->refreshHeaderView->getCurrentState(), RivoRefreshLoading);
    // The first load is still open, because the recording getData only notes the call. The lambda
    // has cleared loads, so an empty list means that nothing new was triggered.
    pullDown();
    EXPECT_TRUE(list->loads.empty());

    list->doneLoadingTableViewData();
    EXPECT_EQ(list->refreshHeaderView->getCurrentState(), RivoRefreshNormal);
    EXPECT_EQ(list->tableView->contentInset(), ui::EdgeInsets {});
    pullDown();
    EXPECT_EQ(list->loads, std::vector<std::string> { "getData" });
}

TEST_F(BaseList, FinishingALoadChecksTheFooterOnlyWhenTheListShowsOne)
{
    // The list screen decides that no more rows exist; the end of a load does not add a footer.
    list->showRows(25);
    list->rivoRefreshTableHeaderDidTriggerRefresh(0);
    // 25 rows make 1000 pt, tall enough for a footer, and still none appears.
    list->doneLoadingTableViewData();
    EXPECT_EQ(list->refreshFooterView, nullptr);

    list->addFooterPullFresh();
    list->rivoRefreshTableHeaderDidTriggerRefresh(1);
    // 5 rows make 200 pt, less than the table's 500, so the check at the end of the load removes
    // the footer.
    list->showRows(5);
    list->doneLoadingTableViewData();
    EXPECT_EQ(list->refreshFooterView, nullptr);
}

TEST_F(BaseList, ScrollingReportsItsDirectionExceptWhileReloading)
{
    list->showRows(25); // a 500-pt range
    list->directions.clear();
    list->tableView->setContentOffset({ 0, 100 });
    list->tableView->setContentOffset({ 0, 140 });
    list->tableView->setContentOffset({ 0, 120 });
    EXPECT_EQ(list->directions, (std::vector<std::string> { "down", "down", "up" }));

    list->directions.clear();
    // Set by hand to stand for a running load, without a header or footer being involved.
    list->reloading = true;
    list->tableView->setContentOffset({ 0, 160 });
    list->tableView->setContentOffset({ 0, -20 });
    EXPECT_TRUE(list->directions.empty());
    // The offset is still followed, so the first scroll after the load compares with it.
    list->reloading = false;
    list->tableView->setContentOffset({ 0, -10 });
    EXPECT_EQ(list->directions, std::vector<std::string> { "up" });

    list->directions.clear();
    list->needSection = true;
    list->tableView->setContentOffset({ 0, 200 });
    // Only the first record is checked: the section is reported ahead of anything else the scroll
    // reports.
    EXPECT_EQ(list->directions.front(), "section 0");
}

TEST_F(BaseList, TheEmptyListTipIsMadeOnceAndShowsOnlyItsText)
{
    list->itemsNoDataTip({ 0, 0, 320, 300 });
    auto tip = list->expectionView;
    ASSERT_NE(tip, nullptr);
    list->itemsNoDataTip({ 0, 100, 320, 200 });
    EXPECT_EQ(list->expectionView, tip);
    // The second call, with its different rectangle, neither makes a new tip nor moves the first
    // one.
    EXPECT_EQ(tip->frame(), (ui::Rect { 0, 0, 320, 300 }));
    EXPECT_EQ(tip->superview(), list->tableView);
    EXPECT_EQ(tip->errLabel()->text(), "没有相关数据，抱歉");
    EXPECT_NE(tip->errImg()->image(), nullptr);
    // The picture is set, but its empty frame leaves only the text to be seen.
    EXPECT_TRUE(tip->errImg()->frame().isEmpty());

    list->hideItemsNoDataTip();
    EXPECT_EQ(list->expectionView, nullptr);
    EXPECT_EQ(tip->superview(), nullptr);

    // The ready-made reply handling shows it for an empty first page and hides it for rows.
    list->doWorkAfterGetAllData({});
    ASSERT_NE(list->expectionView, nullptr);
    list->doWorkAfterGetAllData(std::vector<std::any>(3));
    EXPECT_EQ(list->expectionView, nullptr);
    // The reply handler also reloads the table, so the new rows count at once.
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 3);
}


TEST_F(BaseList, ANextPageAppendsItsRowsAndAFailureTellsOnlyAnEmptyList)
{
    list->showRows(2);
    // The new page is added behind the 2 rows already there, giving 5.
    list->doWorkAfterGetNewData(std::vector<std::any>(3));
    EXPECT_EQ(list->dataArray.size(), 5u);
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 5);

    list->reloading = true;
    list->doWorkAfterGetDataFailed();
    // A failure also ends the load; otherwise the next pull would be ignored.
    EXPECT_FALSE(list->reloading);
    EXPECT_EQ(list->expectionView, nullptr) << "a list with rows shows no tip";

    list->showRows(0);
    list->doWorkAfterGetDataFailedWithoutTipLabel();
    EXPECT_EQ(list->expectionView, nullptr);
    // The same empty list as two lines above, so the tip depends only on which of the two handlers
    // is called.
    list->doWorkAfterGetDataFailed();
    ASSERT_NE(list->expectionView, nullptr);
    EXPECT_EQ(list->expectionView->frame(), list->view()->bounds());
}

TEST_F(BaseList, AShownRefreshHeaderLoadsAsIfTheListWerePulled)
{
    list->showRows(25);
    for (bool animated : { false, true }) {
        list->loads.clear();
        // Ends the load that the round before left open, which would otherwise block the second
        // one. In the first round there is nothing to end.
        list->doneLoadingTableViewData();
        list->tableView->setContentOffset({ 0, 0 });
        list->showRefreshHeader(animated);
        process.advance(1);
        // The inset of 60 pt keeps the header in view while the page loads.
        EXPECT_EQ(list->tableView->contentInset().top, 60) << animated;
        EXPECT_EQ(list->refreshHeaderView->getCurrentState(), RivoRefreshLoading) << animated;
        EXPECT_EQ(list->loads, std::vector<std::string> { "getData" }) << animated;
        EXPECT_EQ(list->freshPos, 0) << animated;
    }
}

}
