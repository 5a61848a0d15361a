/*
 * Drives the pickers, the page view and the list of the printed paper by touch and checks what the
 * screen shows afterwards. Opening the screen leaves an index request pending; a test answers it
 * with an issue built here, and only then are there editions and dates to pick. Taps go through
 * the window to whatever lies under the point, so a view that is covered or off screen cannot be
 * pressed by mistake. Checks made right after a tap see the state set at once, and those after
 * advancing the clock see what the finished animation leaves behind.
 */
#include "Model/Entity/PaperlistEntity.h"
#include "News/Detail/NewsDetailViewController.h"
#include "Paper/CommonPickerView.h"
#include "Paper/PaperListCells.h"
#include "Paper/PaperHomeViewController.h"
#include "Paper/PaperListViewController.h"
#include "Paper/PaperPickerPanel.h"
#include "Paper/PaperScreenFixture.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "support/AnimationRecorder.h"
#include "support/FakeTransport.h"
#include "support/LocalTime.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// An issue of `pages` editions of `areas` areas each (the first with a picture), for `day`; a
// latest issue names the range 2016-02-28 … 2016-03-05.
std::string pickedIssue(int pages, int areas, const std::string& day, bool latest)
{
    auto list = nlohmann::json::array();
    for (int p = 0; p < pages; ++p) {
        auto items = nlohmann::json::array();
        for (int a = 0; a < areas; ++a) {
            // Areas are stacked 100 apart and 80 high, so they never overlap: area 2 has its
            // corners at heights 220 and 300.
            const int top = 20 + a * 100;
            // The id tells page and area apart as long as a page has at most 100 areas: page 1,
            // area 2 gives "102", and the first page's ids are plain "0", "1", "2". The tests
            // compare these ids with the article that opened.
            items.push_back({ { "points", "20," + std::to_string(top) + ";100," + std::to_string(top) + ";100," + std::to_string(top + 80) },
                { "funcstr", std::to_string(100 * p + a) }, { "title", "文章" + std::to_string(100 * p + a) }, { "thumb", a == 0 ? "pic:n1001.jpg" : "" } });
        }
        // Two digits, because the number goes on screen as it stands: page index 2 is "03" in the
        // banner and page index 0 is "第01版" in the picker.
        const std::string banci = base::Text::format("%02d", p + 1);
        list.push_back({ { "banci", banci }, { "bname", "版" + std::to_string(p + 1) }, { "cover", "" }, { "areas", items } });
    }
    nlohmann::json variable { { "pdate", day }, { "list", list } };
    // Without the two range fields the reply stands for a load of one given day, as the reload and
    // day-change tests need it.
    if (latest) {
        variable["paper_max_date"] = day;
        variable["paper_min_date"] = "2016-02-28";
    }
    return nlohmann::json { { "Message", { { "messagestr", "success" } } }, { "variable", variable } }.dump();
}

// The printed paper on a 320 × 568 window in Shanghai time; its bottom bar's halves and the
// pickers are driven by touch.
class PaperPickersScreen : public PaperScreenFixture {
protected:
    // Hides the fixture's method of the same name in order to keep the controller in a member. The
    // index request is still unanswered on return, so a test can look at the empty screen first.
    std::shared_ptr<PaperHomeViewController> open()
    {
        paper = PaperScreenFixture::open();
        return paper;
    }
    void tapEdition() { touch.tap(middle(*inside(paper).bottomBar().editionButton)); }
    void tapDate() { touch.tap(middle(*inside(paper).bottomBar().dateButton)); }
    // Taps the edition wheel of the open picker until row `row` is selected.
    void pickEdition(CommonPickerView& picker, int row)
    {
        // Goes one row per tap and asks for the rectangle anew each time, since the rows move with
        // the selection: from 0 to 2 it taps row 1, then row 2. The row must exist in the wheel,
        // as the loop ends only on reaching it.
        auto& wheel = *picker.pickerView;
        while (wheel.selectedRow() != row) {
            const int next = wheel.selectedRow() + (row > wheel.selectedRow() ? 1 : -1);
            touch.tap(wheel.convertPointTo(wheel.rectForRow(next).center(), nullptr));
        }
    }
    // Taps the day column of the open date picker one row above its middle: the day before.
    void pickDayBefore(CommonPickerView& picker)
    {
        auto& wheel = *picker.datePicker;
        // An x of 290 falls in the rightmost column of the 320 wide picker, the day. One row
        // height above the middle is the row before the selected one.
        touch.tap(wheel.convertPointTo({ 290, wheel.bounds().midY() - ui::DatePicker::rowHeight }, nullptr));
    }
    // A view counts as shown while it has a parent, which is how the tests see that a closed
    // picker was really removed and not just moved out of sight. A null pointer counts as not
    // shown.
    bool onScreen(const std::shared_ptr<ui::View>& view) const { return view && view->superview(); }

    // The base fixture's members are built before these, so the process and the window already
    // exist when the recorder is installed and the touch driver takes the window.
    testsupport::ScopedTimeZone zone { "Asia/Shanghai" };
    std::shared_ptr<testsupport::AnimationRecorder> animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    testsupport::TouchDriver touch { window };
    std::shared_ptr<PaperHomeViewController> paper;
};

}

TEST_F(PaperPickersScreen, TheBottomBarWaitsForAnIssueBeforeItsPickersOpen)
{
    // No reply is given yet, so the labels still hold their placeholders and both taps find
    // nothing to offer.
    open();
    EXPECT_EQ(inside(paper).bottomBar().caption->text(), "版面");
    EXPECT_EQ(inside(paper).bannerNumLabel()->text(), "01");
    EXPECT_EQ(inside(paper).periodLabel()->text(), "期次");
    tapEdition();
    tapDate();
    EXPECT_TRUE(inside(paper).pickers()->bannerDic.empty()) << "no pages: no edition picker";
    EXPECT_FALSE(inside(paper).pickers()->datePicker) << "no date yet: no date picker";

    // The same tap on the edition half now finds three pages, and the picker is filed under the
    // day of the issue.
    answer(pickedIssue(3, 1, "2016-03-05", true));
    EXPECT_EQ(inside(paper).periodLabel()->text(), "2016-03-05");
    tapEdition();
    EXPECT_TRUE(inside(paper).pickers()->editionPicker("2016-03-05"));
}

TEST_F(PaperPickersScreen, AnEditionPickerSlidesUpOverTheDimmingAndATapOnTheDimmingClosesIt)
{
    open();
    answer(pickedIssue(5, 1, "2016-03-05", true));
    tapEdition();
    auto picker = inside(paper).pickers()->editionPicker("2016-03-05");
    ASSERT_TRUE(picker);
    auto dimming = inside(paper).pickers()->backgroundView;
    // The picker ends flush with the bottom of the window: 568 − 225 = 343. The frame is read
    // without advancing the clock, so it is already the final one while the 0.3 s slide is only
    // recorded.
    EXPECT_EQ(picker->frame(), (ui::Rect { 0, 343, 320, 225 }));
    EXPECT_EQ(picker->pickerView->titles().front(), "第01版");
    EXPECT_DOUBLE_EQ(dimming->alpha(), 0.6);
    EXPECT_DOUBLE_EQ(animations->lastChange(picker.get(), "frame")->duration, 0.3);
    EXPECT_DOUBLE_EQ(animations->lastChange(dimming.get(), "alpha")->duration, 0.3);

    // The point is above the picker's top edge at 343, so the tap lands on the dimming.
    touch.tap({ 160, 100 });
    EXPECT_EQ(picker->frame().minY(), 568);
    EXPECT_DOUBLE_EQ(dimming->alpha(), 0);
    // The views go only when the closing animation is over, hence a wait a little longer than 0.3
    // s. Before it the picker lies just below the window at 568, still attached.
    process.advance(0.4);
    EXPECT_FALSE(onScreen(picker));
    EXPECT_FALSE(onScreen(dimming));
    EXPECT_EQ(inside(paper).showRow(), 0) << "closing changes nothing";
}

TEST_F(PaperPickersScreen, ConfirmingAnEditionJumpsToIt)
{
    open();
    answer(pickedIssue(5, 1, "2016-03-05", true));
    tapEdition();
    auto picker = inside(paper).pickers()->editionPicker("2016-03-05");
    // Turning the wheel alone does not move the page view; the jump is checked after the commit
    // button is pressed.
    pickEdition(*picker, 2);
    touch.tap(middle(*picker->commitButton));
    EXPECT_EQ(inside(paper).showRow(), 2);
    EXPECT_EQ(inside(paper).bannerNumLabel()->text(), "03");
    // An edition takes 454 points of the scroll view, so row 2 begins at 908.
    EXPECT_EQ(inside(paper).contentScrollView()->contentOffset().y, 454 * 2);
}

// The edition picker of a day was kept with the editions it was made with: after a reload of
// the day with fewer pages it offered rows beyond them, and confirming one jumped nowhere.
TEST_F(PaperPickersScreen, AnEditionPickerOffersTheEditionsOfTheLatestLoadOfItsDay)
{
    open();
    answer(pickedIssue(5, 1, "2016-03-05", true));
    tapEdition();
    auto picker = inside(paper).pickers()->editionPicker("2016-03-05");
    // Leaves the wheel on the last of five rows and closes without confirming, so that a stale row
    // beyond the coming two pages is there to be dropped.
    pickEdition(*picker, 4);
    touch.tap(middle(*picker->closeButton));
    process.advance(0.4);

    // Loads the same day again. The reply has two pages, and the picker kept for that day must
    // take over its titles and go back to the page view's row.
    paper->loader()->getData();
    answer(pickedIssue(2, 1, "2016-03-05", false));
    tapEdition();
    EXPECT_EQ(inside(paper).pickers()->editionPicker("2016-03-05"), picker) << "kept per day";
    EXPECT_EQ(picker->pickerView->titles(), (std::vector<std::string> { "第01版", "第02版" }));
    EXPECT_EQ(picker->showRow, 0) << "at the page view's edition";
    // The forced row 4 is cut to the last page when confirmed: with two pages that is row 1, shown
    // as "02".
    picker->showRow = 4; // a row left from before must not reach past the pages
    touch.tap(middle(*picker->commitButton));
    EXPECT_EQ(inside(paper).showRow(), 1);
    EXPECT_EQ(inside(paper).bannerNumLabel()->text(), "02");
}

TEST_F(PaperPickersScreen, ConfirmingTheShownDateOnlyClosesAndAnotherDayLoadsItsStoredCopyFirst)
{
    open();
    answer(pickedIssue(3, 1, "2016-03-05", true));
    tapDate();
    auto picker = inside(paper).pickers()->datePicker;
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->frame(), (ui::Rect { 0, 318, 320, 250 }));
    // The limits are the range of the latest issue, taken at 08:00 in Shanghai, which is midnight
    // UTC.
    EXPECT_EQ(picker->datePicker->minimumDate(), testsupport::localDate(2016, 2, 28, 8));
    EXPECT_EQ(picker->datePicker->maximumDate(), testsupport::localDate(2016, 3, 5, 8));
    // Nothing was turned, so the picker still stands on the shown day; the one request counted is
    // the one made on opening.
    touch.tap(middle(*picker->commitButton));
    EXPECT_EQ(paperRequests(), 1u) << "the same day only closes";
    EXPECT_EQ(paper->paperArray().size(), 3u);

    process.advance(0.4);
    tapDate();
    // One day back from 2016-03-05. The request carries the day without dashes, while the label
    // takes the dashed form at once, before any reply.
    pickDayBefore(*picker);
    touch.tap(middle(*picker->commitButton));
    EXPECT_EQ(paperRequests(), 2u);
    EXPECT_EQ(process.transport().last().field("date"), "20160304");
    EXPECT_TRUE(paper->paperArray().empty()) << "the page view is emptied for a day never loaded";
    EXPECT_EQ(inside(paper).periodLabel()->text(), "2016-03-04");
    answer(pickedIssue(2, 1, "2016-03-04", false));
    EXPECT_EQ(paper->paperArray().size(), 2u);

    process.advance(0.4);
    tapDate();
    auto& wheel = *picker->datePicker;
    // One row below the middle is the next day, which brings the wheel from 03-04 back to 03-05.
    touch.tap(wheel.convertPointTo({ 290, wheel.bounds().midY() + ui::DatePicker::rowHeight }, nullptr));
    touch.tap(middle(*picker->commitButton));
    EXPECT_EQ(paperRequests(), 3u);
    // The third request is left unanswered on purpose: the three editions can then only come from
    // the copy stored by the first load, as the day just left has two.
    process.runUntilIdle();
    EXPECT_EQ(paper->paperArray().size(), 3u) << "the day loaded before shows its stored copy before the server answers";
    EXPECT_EQ(inside(paper).periodLabel()->text(), "2016-03-05");
}

TEST_F(PaperPickersScreen, TheListTurnsOverAtThePageViewsEditionAndBack)
{
    open();
    // Four editions of five areas make the table long enough to scroll the header of section 2 up
    // to the top edge; a shorter one could stop before it.
    answer(pickedIssue(4, 5, "2016-03-05", true));
    // Moves the page view off the first edition, so that the list's start at row 2 can't be
    // mistaken for its default.
    paper->reSetBannerRowAction(2);
    touch.tap(middle(*paper->rightButton));
    auto list = inside(paper).paperListVC();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->view()->superview(), paper->view()) << "laid over the page view, not pushed";
    EXPECT_EQ(navigation->topViewController(), paper);
    EXPECT_EQ(inside(paper).currentType(), 1);
    EXPECT_EQ(list->showBannerRow, 2);
    EXPECT_EQ(list->bannerNumLabel->text(), "03");
    EXPECT_EQ(list->periodLabel->text(), "2016-03-05");
    // Row 0 of a section is its header, and the list starts with that of the current edition at
    // its top edge.
    EXPECT_EQ(list->tableView->contentOffset().y, list->tableView->rectForRowAtIndexPath({ 2, 0 }).minY());
    const auto* turn = animations->lastLayerAnimation(paper->view().get(), "animation");
    ASSERT_TRUE(turn);
    EXPECT_EQ((std::tuple { turn->type, turn->subtype, turn->duration }), (std::tuple { std::string("flip"), std::string("fromLeft"), 1.0 }));

    touch.tap(middle(*list->rightButton));
    EXPECT_FALSE(list->view()->superview());
    EXPECT_EQ(inside(paper).currentType(), 0);
    EXPECT_EQ(animations->lastLayerAnimation(paper->view().get(), "animation")->subtype, "fromRight");

    // A second turn at another edition shows that the kept list is positioned again each time it
    // appears and doesn't stay where it was left.
    paper->reSetBannerRowAction(1);
    touch.tap(middle(*paper->rightButton));
    EXPECT_EQ(inside(paper).paperListVC(), list) << "kept for the next turn";
    EXPECT_EQ(list->tableView->contentOffset().y, list->tableView->rectForRowAtIndexPath({ 1, 0 }).minY()) << "the appearance steps run again";

    paper->backAction(7);
    EXPECT_EQ(list->view()->superview(), paper->view()) << "another value does nothing";
    touch.tap(middle(*list->leftbutton));
    process.advance(1);
    EXPECT_NE(navigation->topViewController(), paper) << "the back button leaves the printed paper";
}

TEST_F(PaperPickersScreen, TheListsRowsOpenTheirAreasAndItsScrollMovesThePageView)
{
    open();
    answer(pickedIssue(4, 5, "2016-03-05", true));
    touch.tap(middle(*paper->rightButton));
    auto list = inside(paper).paperListVC();
    auto& table = *list->tableView;
    auto header = table.cellForRowAtIndexPath({ 0, 0 });
    ASSERT_TRUE(header);
    touch.tap(middle(*header));
    process.advance(0.5);
    EXPECT_EQ(navigation->topViewController(), paper) << "a header opens nothing";

    // Stands in for a running load of the list. It holds back the row of the first article, but
    // not the buttons of the rows with two areas.
    list->reloading = true;
    touch.tap(middle(*table.cellForRowAtIndexPath({ 0, 1 })));
    process.advance(0.5);
    EXPECT_EQ(navigation->topViewController(), paper) << "the first article waits for the list's load";
    auto two = std::dynamic_pointer_cast<PaperTwoAreaTableViewCell>(table.cellForRowAtIndexPath({ 0, 2 }));
    ASSERT_TRUE(two);
    touch.tap(middle(*two->twoButton));
    process.advance(0.5);
    auto article = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(article) << "the buttons open their areas while the list loads";
    // Row 1 holds area 0 alone and row 2 holds areas 1 and 2, so its second button leads to id
    // "2".
    EXPECT_EQ(article->inputs.strId, "2");
    navigation->popViewControllerAnimated(false);
    list->reloading = false;
    touch.tap(middle(*table.cellForRowAtIndexPath({ 0, 1 })));
    process.advance(0.5);
    article = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->inputs.strId, "0");
    navigation->popViewControllerAnimated(false);
    process.runUntilIdle();

    // Stops 60 points short of the last header, so that rows of two editions can be visible
    // together and the choice between them matters.
    table.setContentOffset({ 0, table.rectForRowAtIndexPath({ 3, 0 }).minY() - 60 });
    const auto visible = table.indexPathsForVisibleRows();
    // The list's current edition is that of the middle visible row: of seven rows it is the one at
    // index 3. From here on the local name hides the fixture's function for the middle of a view.
    const int middle = visible[visible.size() / 2].section;
    EXPECT_EQ(list->showBannerRow, middle);
    EXPECT_EQ(inside(paper).showRow(), middle) << "the page view moves with the list";
    EXPECT_EQ(inside(paper).contentScrollView()->contentOffset().y, 454.0 * middle);

    // The list lies over the page view while the day is reloaded, so one reply has to refill both;
    // the list drops its scrolled edition and starts at the first.
    paper->loader()->getData();
    answer(pickedIssue(3, 2, "2016-03-05", false));
    EXPECT_EQ(list->showBannerRow, 0) << "a reload refills the list at the first edition";
    EXPECT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(list->bannerNumLabel->text(), "01");
}

TEST_F(PaperPickersScreen, TheListComesBackFromAnArticleWithItsCurrentEditionsHeaderAtTheTop)
{
    open();
    answer(pickedIssue(4, 5, "2016-03-05", true));
    touch.tap(middle(*paper->rightButton));
    auto list = inside(paper).paperListVC();
    auto& table = *list->tableView;
    // Into the second edition, its header scrolled out of view and a two-area row in it.
    table.setContentOffset({ 0, table.rectForRowAtIndexPath({ 1, 2 }).minY() - 100 });
    // Makes sure that the scroll really chose the second edition; otherwise the checks after the
    // return would hold for the wrong reason.
    ASSERT_EQ(list->showBannerRow, 1);
    auto two = std::dynamic_pointer_cast<PaperTwoAreaTableViewCell>(table.cellForRowAtIndexPath({ 1, 2 }));
    ASSERT_TRUE(two);
    touch.tap(middle(*two->oneButton));
    process.advance(0.5);
    ASSERT_TRUE(std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController()));

    navigation->popViewControllerAnimated(true);
    process.advance(1);
    EXPECT_EQ(navigation->topViewController(), paper);
    EXPECT_EQ(list->view()->superview(), paper->view()) << "still lying over the page view";
    // The offset is not the one left behind: the list comes back at the header of section 1, which
    // had been scrolled out of view.
    EXPECT_EQ(table.contentOffset().y, table.rectForRowAtIndexPath({ 1, 0 }).minY());
    EXPECT_EQ(list->showBannerRow, 1);
    EXPECT_EQ(inside(paper).showRow(), 1);
}

TEST_F(PaperPickersScreen, AFailedDayChangeFromTheListStopsItsLoadingViewAndSaysSo)
{
    open();
    answer(pickedIssue(3, 1, "2016-03-05", true));
    touch.tap(middle(*paper->rightButton));
    auto list = inside(paper).paperListVC();
    // The list has its own bottom bar and pickers, so the day is changed here without turning back
    // to the page view.
    touch.tap(middle(*list->bottomBar.dateButton));
    auto picker = list->pickers->datePicker;
    ASSERT_TRUE(picker);
    pickDayBefore(*picker);
    touch.tap(middle(*picker->commitButton));
    EXPECT_EQ(list->showTime, "2016-03-04");
    // The day was never loaded, so there is no stored copy to show: the table is emptied and the
    // waiting view turns until the request ends.
    EXPECT_EQ(list->tableView->numberOfSections(), 0);
    ASSERT_TRUE(list->waitview);
    EXPECT_TRUE(list->waitview->isRolling());
    EXPECT_EQ(process.transport().last().field("date"), "20160304");
    // Fails the day's request instead of answering it; the stop of the waiting view and the notice
    // are both looked for on the list, which is what the reader sees.
    ASSERT_TRUE(process.transport().failLatest(-1));
    settle();
    EXPECT_FALSE(list->waitview->isRolling());
    auto notice = ui::Notice::noticeOn(*list->view());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), "连接失败，请检查网络");
    EXPECT_TRUE(inside(paper).waitviewrequestfail() && inside(paper).waitviewrequestfail()->superview()) << "the retry view lies under the list";
}
