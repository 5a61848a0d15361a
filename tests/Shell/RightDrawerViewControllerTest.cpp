/*
 * Drives the right drawer's settings list: row texts and icons, the action behind each row, and
 * the alerts, overlays and requests that follow. Table tests call the static functions directly.
 * The others use a fixture that starts the whole app around a window, takes the drawer out of the
 * drawer controller, and selects rows through the table's delegate method. Effects are read back
 * from user defaults, the visible alerts, and recorders that stand in for the sharing, push and
 * URL services. Settings have to be written before build() when the drawer should start from them.
 */
#include "Shell/RightDrawerViewController.h"

#include "Model/Request/HttpUpdate.h"
#include "Model/Request/LoginedController.h"
#include "Shell/AboutUsViewController.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/App/MainStoryboard.h"
#include "Shell/RightCell.h"
#include "Views/HorizonLine.h"
#include "platform/base/Bundle.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/RecordingServices.h"
#include "support/RecordingUrlOpener.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

using Look = RightDrawerViewController::RowLook;

namespace {

// Members are constructed in the order declared and destroyed in reverse, so the test process
// exists before the recorders, window and app delegate are made and outlives them.
struct RightDrawer : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::RecordingServices recording;
    std::shared_ptr<testsupport::RecordingUrlOpener> opener = testsupport::RecordingUrlOpener::install();
    base::UserDefaults& defaults = base::UserDefaults::standard();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
    // Null until build() has run; row() and tap() dereference it.
    std::shared_ptr<RightDrawerViewController> right;

    // Stops short of starting the app, so that a test can first put its settings in place and then
    // call build().
    RightDrawer()
    {
        AppDelegate::setShared(app);
        window->makeKeyAndVisible();
        app->setWindow(window);
    }
    // Scenes are registered before initSidra() so that they are available when the drawers are
    // created. Returns void because ASSERT_TRUE needs that; a failed assert leaves only this
    // function, not the calling test. May be called again, and then right refers to the newly
    // built drawer.
    void build()
    {
        MainStoryboard::registerScenes();
        app->initSidra();
        right = std::dynamic_pointer_cast<RightDrawerViewController>(app->drawerController()->rightDrawerViewController());
        ASSERT_TRUE(right);
        right->view();
        // Forces the layout now, so that cells exist when row() asks for them.
        right->tableview->layoutIfNeeded();
    }
    // Gives null when the table has no cell for the index or the cell is of another class. The
    // cell is laid out first, so callers can check its subviews.
    std::shared_ptr<RightCell> row(int index)
    {
        auto cell = std::dynamic_pointer_cast<RightCell>(right->tableview->cellForRowAtIndexPath({ 0, index }));
        if (cell)
            cell->layoutIfNeeded();
        return cell;
    }
    // Calls the delegate method directly, with no touch or hit test, so the row need not be
    // visible.
    void tap(int index) { right->tableView_didSelectRowAtIndexPath(*right->tableview, { 0, index }); }
    // The last entry is the newest alert, so when several are up, the one just raised is returned.
    // Null means that none is showing.
    std::shared_ptr<ui::AlertView> alert()
    {
        const auto& alerts = ui::Application::shared().visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
    // Needs a visible alert, since the result of alert() is used unchecked. Running until idle
    // lets work queued by the button finish before the test looks at its effects.
    void answer(int button)
    {
        alert()->clickButtonAtIndex(button);
        process.runUntilIdle();
    }
};

// The last number of a look selects the glass: 0 for the top row, 1 for rows between and 2 for the
// bottom one, as the image names at the end show. For push only the icon follows the setting; for
// night mode both title and icon change.
TEST(RightDrawerRows, TitlesIconsAndGlassFollowTheSettings)
{
    const struct {
        int row;
        const char* push;
        const char* mode;
        Look look;
    } cases[] = {
        { 0, "yes", "day", { "清除缓存", "清除缓存", 0 } },
        { 1, "yes", "day", { "推送消息", "推送消息开", 1 } },
        { 1, "no", "day", { "推送消息", "推送消息", 1 } },
        { 2, "yes", "day", { "夜间模式", "夜间模式", 1 } },
        { 2, "yes", "night", { "白天模式", "白天模式", 1 } },
        { 4, "yes", "day", { "Solvane广场", "Solvane广场", 1 } },
        { 6, "yes", "day", { "关于产品", "关于产品", 2 } },
    };
    // Rows 1 and 2 each read their own setting: row 1 looks at push, row 2 at mode.
    for (const auto& c : cases)
        EXPECT_EQ(RightDrawerViewController::rowLook(c.row, c.push, c.mode), c.look) << c.row << c.push << c.mode;
    EXPECT_STREQ(RightCell::glassImageName(0), "黑玻璃上");
    EXPECT_STREQ(RightCell::glassImageName(1), "黑玻璃中");
    EXPECT_STREQ(RightCell::glassImageName(2), "黑玻璃下");
}

// Having already followed the account comes back as a failure, but gets a title of its own; other
// errors are appended, as in "关注失败:timeout". Cancel and Begin give no title, so no alert is shown
// for them.
TEST(RightDrawerRows, TheFollowResultNamesItsAlert)
{
    const struct {
        services::ShareState state;
        const char* error;
        std::optional<std::string> title;
    } cases[] = {
        { services::ShareState::Success, "", "关注成功" },
        { services::ShareState::Fail, "already followed", "您已经关注了" },
        { services::ShareState::Fail, "timeout", "关注失败:timeout" },
        { services::ShareState::Cancel, "", std::nullopt },
        { services::ShareState::Begin, "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RightDrawerViewController::followAlertTitle(static_cast<int>(c.state), c.error), c.title) << c.error;
}

TEST_F(RightDrawer, ShowsTheRowsOnGlassAndTheVersion)
{
    build();
    EXPECT_EQ(right->tableview->numberOfRowsInSection(0), 7);
    EXPECT_EQ(right->tableview->contentInset().top, 32);
    EXPECT_EQ(right->versionLabel->text(), "Ferroval V" + base::Bundle::shortVersion());
    auto first = row(0);
    EXPECT_EQ(first->label->text(), "清除缓存");
    EXPECT_TRUE(first->statelabel->isHidden());
    EXPECT_EQ(first->glass()->image(), ui::Image::named("黑玻璃上"));
    // The line is a divider drawn above a row, so the first row, with nothing over it, hides it.
    EXPECT_TRUE(first->topLine()->isHidden());
    auto last = row(6);
    EXPECT_EQ(last->glass()->image(), ui::Image::named("黑玻璃下"));
    EXPECT_FALSE(last->topLine()->isHidden());
}

// Only switching off asks first. Button 0 leaves the setting as it was and button 1 confirms;
// switching on takes effect at once and merely reports it.
TEST_F(RightDrawer, PushIsSwitchedOffAfterAskingAndOnAtOnce)
{
    defaults.set(AppDelegate::kPushMessageKey, "yes");
    build();
    tap(1);
    EXPECT_EQ(alert()->title(), "您确定要关闭推送消息功能吗？");
    answer(0);
    EXPECT_EQ(defaults.string(AppDelegate::kPushMessageKey), "yes");
    tap(1);
    answer(1);
    EXPECT_EQ(defaults.string(AppDelegate::kPushMessageKey), "no");
    // The visible cell must change along with the stored setting, or the icon would go on showing
    // the old state.
    EXPECT_EQ(row(1)->iconImgView->image(), ui::Image::named("推送消息"));

    // Compared as a difference, so registrations made earlier, for instance while the app started,
    // do not affect the check.
    const int registrations = recording.push->registrationCount();
    tap(1);
    EXPECT_EQ(defaults.string(AppDelegate::kPushMessageKey), "yes");
    EXPECT_EQ(recording.push->registrationCount(), registrations + 1);
    EXPECT_EQ(alert()->title(), "推送消息已开启");
    EXPECT_EQ(alert()->numberOfButtons(), 1);
    EXPECT_EQ(row(1)->iconImgView->image(), ui::Image::named("推送消息开"));
}

TEST_F(RightDrawer, NightModeDimsTheSecondWindowAndUndimsIt)
{
    defaults.set(RightDrawerViewController::kDayAndNightModeKey, "day");
    build();
    auto second = std::make_shared<ui::Window>();
    second->setHidden(false);
    // The overlay's window is chosen by its position in the application's list, so at least two
    // windows must exist before index 1 is read.
    ASSERT_EQ(RightDrawerViewController::nightWindow(), ui::Application::shared().windows()[1]);
    // Held for the whole test, so that both the adding and the removing of the overlay are checked
    // on the same window.
    auto target = RightDrawerViewController::nightWindow();

    tap(2);
    EXPECT_EQ(defaults.string(RightDrawerViewController::kDayAndNightModeKey), "night");
    auto overlay = target->viewWithTag(RightDrawerViewController::kNightOverlayTag);
    ASSERT_TRUE(overlay);
    EXPECT_DOUBLE_EQ(overlay->alpha(), 0.5);
    // The overlay covers the window, so it must not take touches, or nothing under it could be
    // used in night mode.
    EXPECT_FALSE(overlay->isUserInteractionEnabled());
    // The row names the mode that a tap would lead to, not the current one: in night mode it
    // offers day mode.
    EXPECT_EQ(row(2)->label->text(), "白天模式");

    tap(2);
    EXPECT_EQ(defaults.string(RightDrawerViewController::kDayAndNightModeKey), "day");
    EXPECT_FALSE(target->viewWithTag(RightDrawerViewController::kNightOverlayTag));
    EXPECT_EQ(row(2)->label->text(), "夜间模式");
}

TEST_F(RightDrawer, RatingOpensTheStoreOrSaysTheDeviceCannot)
{
    build();
    tap(3);
    EXPECT_EQ(opener->opened, std::vector<std::string> { RightDrawerViewController::kStoreAddress });
    // Makes the opener refuse, which leads to the notice on the drawer's own view instead of the
    // store.
    opener->canOpen = false;
    tap(3);
    auto notice = ui::Notice::noticeOn(*right->view());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), "你的设备不支持此功能");
}

// With the installed version announced there is a single button and nothing to open; with "99.0" a
// second button offers the upgrade.
TEST_F(RightDrawer, TheVersionLineComparesWithTheAnnouncedVersion)
{
    const struct {
        std::string latest;
        const char* title;
        int buttons;
    } cases[] = {
        { base::Bundle::shortVersion(), "您已经是最新版本了，谢谢!", 1 },
        { "99.0", "\"Ferroval\"已推出了新版为了提升用户体验，建议您对客户端进行升级!", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latest);
        // Set before build(), so the announced version is in place for everything the drawer
        // reads.
        defaults.set(HttpUpdate::kLatestVersionKey, c.latest);
        build();
        right->updateAlert();
        EXPECT_EQ(alert()->title(), c.title);
        EXPECT_EQ(alert()->numberOfButtons(), c.buttons);
        // Presses the last button: index 0 in the first case, which just closes the alert, and
        // index 1 in the second, which upgrades.
        answer(c.buttons - 1);
    }
    // Checked after both cases, so the single address also shows that the up-to-date alert opened
    // nothing.
    EXPECT_EQ(opener->opened, std::vector<std::string> { RightDrawerViewController::kStoreWebAddress }) << "升级";
}

TEST(RightDrawerRecommendation, EachPlatformSharesItsOwnFields)
{
    testsupport::TestProcess process;
    const std::string common = services::ShareVariant::kFromCommon;
    const std::string text = RightDrawerViewController::kRecommendation;
    const std::string link = RightDrawerViewController::kMobileSite;
    const std::string image = RightDrawerViewController::shareImgUrl();
    const std::string textAndLink = text + " " + link;
    using Fields = std::map<std::string, std::string>;
    // Fields set to common hold the marker instead of a value of their own. Platforms 22 and 23
    // differ only in kind, while 24 also leaves its text to the marker. Platforms 2, 18 and 19
    // have no url field, so the link is joined to the text.
    const std::vector<services::ShareVariant> expected = {
        { 1, Fields { { "text", common }, { "image", common } } },
        { 22, Fields { { "kind", common }, { "text", text }, { "title", text }, { "url", link }, { "image", image } } },
        { 23, Fields { { "kind", "2" }, { "text", text }, { "title", text }, { "url", link }, { "image", image } } },
        { 24, Fields { { "kind", common }, { "text", common }, { "title", text }, { "url", link }, { "image", image } } },
        { 6, Fields { { "title", text }, { "url", link }, { "comment", common }, { "summary", text }, { "kind", "4" }, { "final", "1" } } },
        { 2, Fields { { "text", textAndLink }, { "image", image } } },
        { 18, Fields { { "subject", text }, { "body", textAndLink }, { "html", "1" }, { "attachments", common } } },
        { 19, Fields { { "text", textAndLink } } },
    };
    const auto content = RightDrawerViewController::recommendation();
    EXPECT_EQ(content.text, textAndLink + " :来自Tarnwick iPhone客户端");
    EXPECT_EQ(content.defaultText, "");
    EXPECT_EQ(content.title, text);
    EXPECT_EQ(content.url, link);
    EXPECT_EQ(content.description, link);
    EXPECT_EQ(content.mediaType, services::ShareContent::MediaType::News);
    // Only the path is compared here, so the host that serves the image may change without
    // breaking the test.
    EXPECT_NE(image.find("/images/xcode.png"), std::string::npos);
    EXPECT_EQ(content.imageUrl, image);
    // Has to stop the test on a mismatch, because the loop below indexes both lists. Variants are
    // compared by position, so their order counts too.
    ASSERT_EQ(content.variants.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(content.variants[i], expected[i]) << "platform " << expected[i].platform;
}

TEST_F(RightDrawer, RecommendingOffersThePlatformsWithTheQrCodeAmongThemAndItsOverlayFadesOnATap)
{
    build();
    tap(5);
    ASSERT_EQ(recording.share->pending().size(), 1u);
    const auto& sheet = recording.share->pending()[0];
    EXPECT_EQ(sheet.kind, services::ShareClient::Request::Kind::ShareSheet);
    EXPECT_EQ(sheet.content.title, RightDrawerViewController::kRecommendation);
    // One more than the seven platforms on the sheet: platform 6 has a variant but is not offered.
    EXPECT_EQ(sheet.content.variants.size(), 8u);
    // The sheet's entries in the order shown: platform codes, and the item by its title.
    std::vector<std::string> entries;
    for (int platform : sheet.sheetPlatforms)
        entries.push_back(std::to_string(platform));
    ASSERT_EQ(sheet.sheetItems.size(), 1u);
    const auto& item = sheet.sheetItems[0];
    ASSERT_GE(item.position, 0);
    // A position equal to the number of platforms is still valid and would put the item at the
    // end.
    ASSERT_LE(size_t(item.position), entries.size());
    // Rebuilds the order the user sees. Seven platforms with the item at position 4 place it after
    // 23 and before 19.
    entries.insert(entries.begin() + item.position, item.title);
    EXPECT_EQ(entries, (std::vector<std::string> { "1", "24", "22", "23", "二维码", "19", "2", "18" }));
    EXPECT_EQ(item.icon, "二维码图标");

    item.tapped();
    auto guide = right->pinGuideView;
    ASSERT_TRUE(guide);
    // The overlay hangs on the window rather than in the drawer's view, so it covers the whole
    // screen, while the code's width still comes from the drawer: its width less a margin of 10 on
    // each side.
    EXPECT_EQ(guide->superview(), window);
    EXPECT_EQ(guide->frame(), window->bounds());
    ASSERT_FALSE(guide->subviews().empty());
    auto code = std::dynamic_pointer_cast<ui::ImageView>(guide->subviews()[0]);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->image(), ui::Image::named("二维码下载"));
    EXPECT_EQ(code->frame(), (ui::Rect { 10, 100, right->view()->frame().width() - 20, 300 }));

    // A tap anywhere on the overlay, here away from the code, fades it out.
    testsupport::TouchDriver(window).tap({ 300, 20 });
    // Directly after the tap the overlay is still attached, because it is removed when the fade
    // ends and not when it starts. Half a second is enough for that, and the drawer then drops its
    // own pointer as well.
    EXPECT_TRUE(guide->superview()) << "fading";
    process.advance(0.5);
    EXPECT_FALSE(guide->superview());
    EXPECT_FALSE(right->pinGuideView);
}

TEST_F(RightDrawer, FollowingTheNewspapersWeiboAccountReportsItsOutcome)
{
    recording.share->connectSinaWeibo("2846193057", "secret", "http://m.nuvaloqt.example");
    build();
    // The request stays pending in the recorder until the test answers it, so its account and
    // platform can be checked before any outcome exists.
    right->attentionWeibo();
    ASSERT_EQ(recording.share->pending().size(), 1u);
    const auto& follow = recording.share->pending()[0];
    EXPECT_EQ(follow.kind, services::ShareClient::Request::Kind::Follow);
    EXPECT_EQ(follow.platform, services::ShareTypeSinaWeibo);
    EXPECT_EQ(follow.account, "Tarnwick");
    recording.share->answer({ .platform = 1, .state = services::ShareState::Fail, .errorText = "already followed" });
    // The outcome reaches the alert through the run loop, so it has to be drained first.
    process.runUntilIdle();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "您已经关注了");
    EXPECT_EQ(alert()->buttonTitleAtIndex(0), "知道了");
}

TEST_F(RightDrawer, TheCacheRowClearsLikeTheLeftDrawerAndTheAboutRowOpensTheAboutPage)
{
    build();
    tap(0);
    // With an empty cache the row does nothing, not even ask.
    EXPECT_FALSE(alert()) << "nothing to clear";
    auto& images = ui::ImageCache::shared();
    // Gives the cache something on disk; without it the next tap would again raise no alert.
    ASSERT_TRUE(images.store("http://x/1.png", ui::Image::named("left_row"), std::string(1024, 'x')));
    tap(0);
    EXPECT_EQ(alert()->title(), "确定要清除缓存?");
    answer(1);
    EXPECT_EQ(images.diskSize(), 0u);

    // Opened without animation, so the drawer is fully open when the row is tapped and its closing
    // can be observed.
    app->drawerController()->openDrawerSide(ui::DrawerSide::Right, false);
    tap(6);
    auto navigation = app->homeNavigationController();
    // The page is on the home stack right after the tap, before time moves on, so the push does
    // not wait for the drawer to close.
    EXPECT_TRUE(std::dynamic_pointer_cast<AboutUsViewController>(navigation->viewControllers().back()));
    process.advance(2);
    EXPECT_EQ(app->drawerController()->openSide(), ui::DrawerSide::None);
    EXPECT_TRUE(right->view()->isUserInteractionEnabled());
}


// The drawer keeps its own copy of the login state and refreshes it only from the shared
// controller on reload. The number of rows does not depend on it.
TEST_F(RightDrawer, ReloadingTheLoginMessageTakesTheLoginState)
{
    build();
    // Goes through both changes, in and out; ending with false leaves the shared controller logged
    // out.
    for (bool loggedIn : { true, false }) {
        LoginedController::shareInstance().setLoginedState(loggedIn);
        right->reloadLoginMessage();
        EXPECT_EQ(right->isLogin, loggedIn);
        EXPECT_EQ(right->tableview->numberOfRowsInSection(0), 7);
    }
}

}
