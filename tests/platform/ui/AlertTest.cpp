/*
 * Covers what lies over a window's content: alert views, action sheets, notices and alert
 * controllers. Alerts and sheets are shown, then answered by a tap, an index or an escape, and the
 * tests compare the delegate's log, the application's lists of visible ones and the view tree,
 * which have to agree. Notices take no answer and go away as the process's clock is advanced. An
 * alert controller shows the same alerts and sheets over a presenting screen, but runs the tapped
 * action's handler instead of calling a test's delegate.
 */
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "platform/ui/GeometryPrinting.h"
#include "support/CountingTextMeasurer.h"
#include "support/LaidOutCharacters.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui;

namespace {

// The process is declared ahead of the window so that the window is created within it, and the
// constructor makes that window key, as alerts attach themselves to the key window.
struct AlertFixture : ::testing::Test {
    testsupport::TestProcess process;
    std::shared_ptr<Window> window = std::make_shared<Window>();

    AlertFixture() { window->makeKeyAndVisible(); }

    // A tap on a button, as the user's finger gives it.
    static void tap(Control& control)
    {
        // Calls the control's touch handlers directly, without a hit test, so it works even where
        // another view would take the touch. Tests that care about the way through the window use
        // TouchDriver.
        control.touchBegan({ 1, 1 });
        control.touchEnded({ 1, 1 });
    }
};

// Writes all callbacks into one list, so a test checks their order as well as their number.
struct AlertDelegate : AlertViewDelegate {
    std::vector<std::string> calls;
    void willPresentAlertView(AlertView& alert) override
    {
        calls.push_back("will present");
        // As a delegate may restyle the alert's labels before it shows.
        alert.titleLabel()->setTextAlignment(TextAlignment::Left);
        // Moves the label to x = 15 and keeps its height on the screen and its size, which lets
        // the test see later whether layout has put it back.
        Rect frame = alert.titleLabel()->frame();
        alert.titleLabel()->setFrame({ 15, frame.minY(), frame.width(), frame.height() });
    }
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override
    {
        // The tag shows that the delegate was handed the very alert that was clicked.
        calls.push_back("clicked " + std::to_string(index) + " tag " + std::to_string(alert.tag()));
    }
    void alertViewDidDismissWithButtonIndex(AlertView&, int index) override { calls.push_back("dismissed " + std::to_string(index)); }
};

}

TEST_F(AlertFixture, AnAlertsButtonReachesItsDelegate)
{
    auto delegate = std::make_shared<AlertDelegate>();
    auto alert = std::make_shared<AlertView>("确定要清除缓存?", "", delegate, "取消", std::vector<std::string> { "确定" });
    alert->setTag(1000);
    // The cancel title takes index 0 and the other titles follow from 1. An index past the last
    // button gives an empty title.
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    EXPECT_EQ(alert->buttonTitleAtIndex(2), "");
    alert->clickButtonAtIndex(1); // not shown: nothing
    EXPECT_TRUE(delegate->calls.empty());

    alert->show();
    // Showing a shown alert changes nothing: it is listed once, and the log below holds a single
    // "will present".
    alert->show();
    auto& app = Application::shared();
    ASSERT_EQ(app.visibleAlerts().size(), 1u);
    EXPECT_EQ(app.visibleAlerts()[0], alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->superview(), window); // on the key window, in front
    EXPECT_EQ(window->subviews().back(), alert);
    process.runUntilIdle(); // a layout pass keeps what the delegate changed
    EXPECT_EQ(alert->titleLabel()->textAlignment(), TextAlignment::Left);
    EXPECT_EQ(alert->titleLabel()->frame().minX(), 15);

    // Cancel sits left of the other button; the user taps the other one.
    auto cancel = alert->buttons()[0];
    auto confirm = alert->buttons()[1];
    // An empty point is a button's own origin, so in window coordinates this compares the left
    // edges.
    EXPECT_LT(cancel->convertPointTo({}, nullptr).x, confirm->convertPointTo({}, nullptr).x);
    // Watches the alert's lifetime without prolonging it, so that the test can see the last owner
    // let go after the dismissal.
    std::weak_ptr<AlertView> weak = alert;
    alert.reset(); // the application keeps it while it is shown
    // The tap goes in through the window and has to find the button there, unlike the fixture's
    // tap.
    testsupport::TouchDriver(window).tap(confirm->convertPointTo({ 5, 5 }, nullptr));
    // The click is reported before the dismissal, and both carry the same index.
    EXPECT_EQ(delegate->calls, (std::vector<std::string> { "will present", "clicked 1 tag 1000", "dismissed 1" }));
    EXPECT_TRUE(app.visibleAlerts().empty());
    EXPECT_EQ(weak.lock(), nullptr);
    EXPECT_EQ(window->subviews().size(), 0u);
}

TEST_F(AlertFixture, AnAlertCanBeShownAgainAndDismissedWithoutAClick)
{
    auto delegate = std::make_shared<AlertDelegate>();
    auto alert = std::make_shared<AlertView>("first", "", delegate);
    alert->addButtonWithTitle("取消");
    alert->addButtonWithTitle("查看");
    alert->show();
    // Dismissing by hand reports the dismissal with the index given, but no click.
    alert->dismissWithClickedButtonIndex(0);
    alert->setTitle("second");
    alert->show();
    // On a visible alert this does what a tap does: it reports the click and then dismisses. The
    // tag was never set and is 0.
    alert->clickButtonAtIndex(0);
    EXPECT_EQ(delegate->calls,
        (std::vector<std::string> { "will present", "dismissed 0", "will present", "clicked 0 tag 0", "dismissed 0" }));
    // Buttons added by title are ordinary ones, so there is no cancel index even though the first
    // one reads 取消.
    EXPECT_EQ(alert->cancelButtonIndex(), -1);
    EXPECT_EQ(alert->title(), "second");

    // Without any window (in a process of its own) the alert is still listed and answerable; a
    // gone delegate hears nothing.
    testsupport::TestProcess windowless;
    auto lonely = std::make_shared<AlertView>("no window", "", std::weak_ptr<AlertViewDelegate> {}, "确定");
    lonely->show();
    // The windowless process is now the current one, so shared() gives its application and not the
    // fixture's.
    EXPECT_EQ(Application::shared().visibleAlerts().size(), 1u);
    EXPECT_EQ(lonely->superview(), nullptr);
    lonely->clickButtonAtIndex(0);
    EXPECT_TRUE(Application::shared().visibleAlerts().empty());
}

TEST_F(AlertFixture, ActionSheetNumbersDestructiveOthersThenCancel)
{
    struct Delegate : ActionSheetDelegate {
        std::vector<int> clicked;
        void actionSheetClickedButtonAtIndex(ActionSheet&, int index) override { clicked.push_back(index); }
    };
    auto delegate = std::make_shared<Delegate>();
    // The arguments come as cancel, destructive and others, but the indexes run from top to
    // bottom: Delete Photo is 0, 拍照 1, 从相册选择 2 and 取消 3.
    auto sheet = std::make_shared<ActionSheet>("", delegate, "取消", "Delete Photo", std::vector<std::string> { "拍照", "从相册选择" });
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->buttonTitleAtIndex(3), "取消");

    auto screen = std::make_shared<View>(Rect(0, 0, 320, 568));
    window->addSubview(screen);
    sheet->showInView(screen);
    // The sheet goes on the window that holds the view, not into the view it was shown in.
    EXPECT_EQ(sheet->superview(), window);
    ASSERT_EQ(Application::shared().visibleActionSheets().size(), 1u);
    // The cancel button sits apart at the bottom of the window.
    Rect cancel = sheet->buttons()[3]->convertRectTo(sheet->buttons()[3]->bounds(), nullptr);
    // The window is 568 high, so the button ends 8 points above its lower edge, at 560.
    EXPECT_EQ(cancel.maxY(), 568 - 8);
    // Index 2 is 从相册选择, the second of the other buttons.
    tap(*sheet->buttons()[2]);
    EXPECT_EQ(delegate->clicked, (std::vector<int> { 2 }));
    EXPECT_TRUE(Application::shared().visibleActionSheets().empty());
}

TEST_F(AlertFixture, EscapeTapsASheetsCancelAndAChoiceWithoutOneKeepsIt)
{
    struct Delegate : ActionSheetDelegate {
        std::vector<int> clicked;
        void actionSheetClickedButtonAtIndex(ActionSheet&, int index) override { clicked.push_back(index); }
    };
    auto delegate = std::make_shared<Delegate>();
    auto screen = std::make_shared<View>(Rect(0, 0, 320, 568));
    window->addSubview(screen);

    auto sheet = std::make_shared<ActionSheet>("", delegate, "取消", std::nullopt, std::vector<std::string> { "拍照", "从相册选择" });
    EXPECT_FALSE(sheet->accessibilityPerformEscape()) << "a sheet not shown takes no escape";
    sheet->showInView(screen);
    // The escape counts as a click on the cancel button: the delegate hears that button's index,
    // and the sheet is taken off the window and the application's list.
    EXPECT_TRUE(sheet->accessibilityPerformEscape());
    EXPECT_EQ(delegate->clicked, (std::vector<int> { sheet->cancelButtonIndex() }));
    EXPECT_TRUE(Application::shared().visibleActionSheets().empty());
    EXPECT_FALSE(sheet->superview());

    // Without a cancel the choice stays for a button to answer, and the escape goes no further.
    auto alert = std::make_shared<AlertView>("first", "", std::weak_ptr<AlertViewDelegate> {});
    alert->show();
    ASSERT_TRUE(alert->isVisible());
    EXPECT_TRUE(alert->accessibilityPerformEscape());
    EXPECT_TRUE(alert->isVisible());
    // The escape left the alert up, so the test has to take it down itself.
    alert->dismissWithClickedButtonIndex(0, false);
}

TEST_F(AlertFixture, ANoticeIsGoneAfterTwoSeconds)
{
    auto list = std::make_shared<View>(Rect(0, 0, 320, 568));
    window->addSubview(list);
    int hidden = 0;
    auto notice = Notice::showText(window, "连接失败，请检查网络");
    // Can be set after the notice is shown, since hiding happens no earlier than the clock is
    // advanced.
    notice->onHidden = [&] { ++hidden; };
    EXPECT_EQ(Notice::noticeOn(*window), notice);
    EXPECT_EQ(notice->text(), "连接失败，请检查网络");
    // Touches pass through to the views beneath.
    EXPECT_EQ(window->hitTest(notice->box()->convertPointTo({ 5, 5 }, nullptr)), list);

    // Holds the delay from both sides: the notice still shows at 1.99 seconds and is gone at 1.99
    // + 0.01 = 2.
    process.advance(1.99);
    EXPECT_TRUE(notice->isShowing());
    process.advance(0.01);
    EXPECT_FALSE(notice->isShowing());
    EXPECT_EQ(Notice::noticeOn(*window), nullptr);
    EXPECT_EQ(notice->superview(), nullptr);
    EXPECT_EQ(hidden, 1);
}

TEST_F(AlertFixture, ANoticeShownAgainStartsItsDelayAfresh)
{
    auto list = std::make_shared<View>(Rect(0, 0, 320, 400));
    window->addSubview(list);
    auto notice = std::make_shared<Notice>();
    notice->setText("数据请求失败");
    notice->showOn(list, 1.0);
    // The notice covers the whole view and not just the area of its box.
    EXPECT_EQ(notice->frame(), list->bounds());
    process.advance(0.8);
    notice->setText("抱歉，无法与服务端连接");
    notice->showOn(list, 1.0); // the pending hide is cancelled
    // Now 1.6 seconds after the first showing, whose delay would have ended at 1.0. The second one
    // started at 0.8 and ends at 1.8, which the last step of 0.2 reaches.
    process.advance(0.8);
    EXPECT_TRUE(notice->isShowing());
    // Showing the notice again on the same view does not add it a second time.
    EXPECT_EQ(list->subviews().size(), 1u);
    process.advance(0.2);
    EXPECT_EQ(Notice::noticeOn(*list), nullptr);

    // A notice that is dropped by everyone else hides on time all the same and then goes away.
    std::weak_ptr<Notice> weak = Notice::showText(list, "x", 0.5);
    process.advance(0.5);
    EXPECT_EQ(weak.lock(), nullptr);
}

TEST_F(AlertFixture, ANoticeBoxFitsItsTextWithinThe280PointsItMayTake)
{
    auto shortNotice = Notice::showText(window, "已收藏");
    auto longNotice = Notice::showText(window, "抱歉，无法与服务端连接，请检查您的网络设置后再试一次，谢谢您的耐心");
    // The frames are read with no run of the loop in between, so showText itself has to size the
    // box.
    Rect small = shortNotice->box()->frame();
    Rect large = longNotice->box()->frame();
    EXPECT_LT(small.width(), large.width());
    EXPECT_LE(large.width(), 280);
    EXPECT_GT(large.height(), small.height()) << "the long text wraps";
    for (const Rect& box : { small, large }) {
        // The window is 320 by 568, so its middle is at 160, 284, and a box of either size is
        // centred there.
        EXPECT_DOUBLE_EQ(box.midX(), 160);
        EXPECT_DOUBLE_EQ(box.midY(), 284);
    }
    // The text lies inside its box.
    Rect text = longNotice->label()->frame();
    // The label's frame is in the box's own coordinates, so its limits are 0 and the box's width
    // and height, not the box's place on the window.
    EXPECT_GE(text.minX(), 0);
    EXPECT_LE(text.maxX(), large.width());
    EXPECT_LE(text.maxY(), large.height());
}

// A server's message may be as long as its reply allows: its notice measures and draws only the
// first part of it that fills the window, and its box stays on the window.
TEST_F(AlertFixture, ANoticeOfAnyLengthMeasuresAndDrawsOnlyWhatTheWindowShows)
{
    auto measurer = std::make_shared<testsupport::CountingTextMeasurer>();
    // Has to be in place before the notice is made, because the text is measured while showText
    // runs.
    TextMeasurer::setCurrent(measurer);
    std::string message;
    // Each round adds 11 characters, so the loop ends after 5455 rounds with 60,005 of them, six
    // times the limit checked below.
    while (message.size() < 60'000)
        message += "abcdefghij ";
    auto notice = Notice::showText(window, message);
    const Rect box = notice->box()->frame();
    // Removed ahead of the ASSERT below, which leaves the test when it fails and would otherwise
    // keep this measurer in place for the tests that follow.
    TextMeasurer::setCurrent(nullptr);
    ASSERT_LT(measurer->longest, 10'000u);
    EXPECT_GT(box.height(), 500) << "a box as tall as the window";
    EXPECT_TRUE(window->bounds().containsRect(box)) << ::testing::PrintToString(box);

    testsupport::LaidOutCharacters laid;
    Renderer::snapshot(*window);
    // Proves that the snapshot did lay out text; drawing nothing would meet the upper limit as
    // well.
    EXPECT_GT(laid.count(), 0u);
    EXPECT_LT(laid.count(), 10'000u);
}

namespace {
// Serves as the screen beneath an alert controller. Its log stays empty as long as the
// presentation neither takes it off the screen nor brings it back.
struct AppearanceLog : ViewController {
    std::vector<std::string> calls;
    void viewWillAppear(bool) override { calls.push_back("will appear"); }
    void viewWillDisappear(bool) override { calls.push_back("will disappear"); }
};
}

TEST_F(AlertFixture, AnAlertControllerLiesOverItsScreenAndATapRunsItsActionAfterDismissing)
{
    auto screen = std::make_shared<AppearanceLog>();
    window->setRootViewController(screen);
    process.runUntilIdle();
    // Drops the calls from the screen's own first appearance, so that later entries could come
    // only from the presentation.
    screen->calls.clear();

    std::vector<std::string> ran;
    auto alert = std::make_shared<AlertController>("\"Ferroval\"有新版", "");
    alert->addAction({ "取消", AlertActionStyle::Cancel, [&] { ran.push_back("cancel"); } });
    // Records whether the screen still presents something as the handler runs. The expected
    // "upgrade 0" means it no longer did, so the dismissal came first.
    alert->addAction({ "升级", AlertActionStyle::Default, [&] { ran.push_back("upgrade " + std::to_string(bool(screen->presentedViewController()))); } });
    screen->presentViewController(alert, true);

    // Shown at once as an alert whose buttons are the actions, the cancel one on the left.
    auto& app = Application::shared();
    ASSERT_EQ(app.visibleAlerts().size(), 1u);
    auto shown = app.visibleAlerts()[0];
    // The controller's choice is the very alert the application lists, not a copy.
    EXPECT_EQ(alert->choice(), shown);
    EXPECT_EQ(shown->title(), "\"Ferroval\"有新版");
    EXPECT_EQ(shown->cancelButtonIndex(), 0);
    EXPECT_EQ(shown->buttonTitleAtIndex(1), "升级");
    // Presented with animation, yet the view already has its final frame before the loop has run.
    EXPECT_EQ(alert->view()->frame(), window->bounds()) << "laid over, not sliding in";
    process.runUntilIdle();
    EXPECT_TRUE(screen->calls.empty()) << "the screen beneath stays on screen";

    testsupport::TouchDriver(window).tap(shown->buttons()[1]->convertPointTo({ 5, 5 }, nullptr));
    EXPECT_EQ(ran, std::vector<std::string> { "upgrade 0" });
    EXPECT_TRUE(app.visibleAlerts().empty());
    // Lets the time of the presentation pass before looking for the view, as the dismissal may
    // still be running until then.
    process.advance(ViewController::presentationDuration);
    EXPECT_EQ(alert->view()->superview(), nullptr);
    EXPECT_TRUE(screen->calls.empty());

    // Presented again, as an action sheet, and dismissed by the screen: no action runs.
    auto sheet = std::make_shared<AlertController>("", "", AlertControllerStyle::ActionSheet);
    sheet->addAction({ "取消", AlertActionStyle::Cancel, [&] { ran.push_back("sheet cancel"); } });
    sheet->addAction({ "拍照" });
    screen->presentViewController(sheet, false);
    ASSERT_EQ(app.visibleActionSheets().size(), 1u);
    // Cancel was added first and keeps index 0, whereas the ActionSheet built from titles above
    // numbers its cancel last.
    EXPECT_EQ(app.visibleActionSheets()[0]->cancelButtonIndex(), 0);
    // Dismissed by the presenter and not by a button, so the sheet goes without the cancel
    // handler: ran still holds just the earlier entry.
    screen->dismissViewControllerAnimated(false);
    EXPECT_TRUE(app.visibleActionSheets().empty());
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // The screen beneath heard nothing through either presentation or either dismissal.
    EXPECT_TRUE(screen->calls.empty());
}
