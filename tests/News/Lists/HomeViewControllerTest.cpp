/*
 * Checks the home screen's channel pager: first the static decisions (page rounding, reload age,
 * selection clamp, notice id) as plain tables of numbers, then the whole screen in a window. The
 * screen tests share a fixture whose fake transport holds requests until a test answers or fails
 * them, and whose clock moves when a test advances it. The usual path is to store a subscription,
 * open the home, answer the request, swipe or come back, then look at pages, tabs, stored defaults
 * and sent requests. A subscription has to be stored before the home opens, since an empty one
 * makes the home ask for channels or show its error view. Stored defaults and pages outlive a
 * relaunch, which is how the second-start and offline cases are set up.
 */
#include "News/Lists/HomeViewController.h"

#include "Account/AddInfoViewController.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/NoticeUnit.h"
#include "Model/Request/HttpUpdate.h"
#include "News/Lists/BupViewController.h"
#include "News/Lists/HomeTableViewController.h"
#include "Shell/RightDrawerViewController.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/Base/AppState.h"
#include "Shell/ChooseLocationViewController.h"
#include "Shell/Gps.h"
#include "Shell/LeftDrawerViewController.h"
#include "Shell/App/MainStoryboard.h"
#include "Shell/App/SDTabbarController.h"
#include "Shell/Base/UpdateManager.h"
#include "Views/PercentActivityView.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "Views/WaitViewCannotRoll.h"
#include "platform/base/Bundle.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/RecordingUrlOpener.h"
#include "support/TestData.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(HomePagerDecisions, ThePagerStopsOnTheNearestPage)
{
    struct Case {
        double offset;
        int page;
    } cases[] = { { 0, 0 }, { 159, 0 }, { 160, 1 }, { 320, 1 }, { 479, 1 }, { 480, 2 }, { 1280, 4 } };
    for (const auto& c : cases)
        EXPECT_EQ(HomeViewController::pageIndex(c.offset, 320), c.page) << c.offset;
}

// The second argument is the present time, 1000. A page loaded at 400 is exactly 600 s old and
// stays; one loaded at 399 is 601 s old and reloads. A page with no load time does not reload on a
// swipe.
TEST(HomePagerDecisions, APageReloadsOnASwipeOnlyWhenItLoadedMoreThanTenMinutesAgo)
{
    struct Case {
        std::optional<double> loaded;
        bool reloads;
    } cases[] = { { std::nullopt, false }, { 401, false }, { 400, false }, { 399, true } };
    // The -1 only labels the case without a load time in a failure message; the call itself
    // receives the empty optional.
    for (const auto& c : cases)
        EXPECT_EQ(HomeViewController::reloadsOnSwipe(c.loaded, 1000), c.reloads) << c.loaded.value_or(-1);
}

// Arguments are the selected index and the channel count. Index 4 of 4 channels is one past the
// end and becomes 3; index 4 of 2 becomes 1. An empty result means "leave the selection alone",
// which covers both an index in range and an empty channel list, where there is no last page to
// move to.
TEST(HomePagerDecisions, TheSelectionIsClampedOnlyWhenItFellOutOfRange)
{
    EXPECT_EQ(HomeViewController::clampedSelection(4, 4), 3);
    EXPECT_EQ(HomeViewController::clampedSelection(4, 2), 1);
    EXPECT_EQ(HomeViewController::clampedSelection(3, 4), std::nullopt);
    EXPECT_EQ(HomeViewController::clampedSelection(2, 0), std::nullopt);
}

// The first argument is the current notice's id, the second the id last stored as shown. Equal ids
// mean the reader has had it; without a notice nothing shows, whatever is stored.
TEST(HomePagerDecisions, TheNoticePopsUpOncePerNotice)
{
    EXPECT_TRUE(HomeViewController::showsNotice(7, 0));
    EXPECT_TRUE(HomeViewController::showsNotice(8, 7)) << "a new notice";
    EXPECT_FALSE(HomeViewController::showsNotice(7, 7));
    EXPECT_FALSE(HomeViewController::showsNotice(std::nullopt, 0));
}

// A list reply of `rows` news rows whose titles start with `prefix`.
std::string homePageOf(int rows, const std::string& prefix = "row")
{
    nlohmann::json list = nlohmann::json::array();
    // Ids and titles both follow the row index, so row 0 of prefix "历下区" is titled "历下区0". The
    // tests use that title to tell which area's reply a list is showing.
    for (int i = 0; i < rows; ++i)
        list.push_back({ { "funcstr", std::to_string(1000 + i) }, { "title", prefix + std::to_string(i) }, { "func", "news" } });
    return nlohmann::json { { "variable", { { "list", list }, { "ctime", 0 } } } }.dump();
}

// An empty list and a first row that is not a news unit both give an empty string, so a comparison
// with a real title fails as an ordinary expectation instead of crashing the test.
std::string firstTitle(const HomeTableViewController& list)
{
    auto* news = list.listArray.empty() ? nullptr : std::get_if<std::shared_ptr<NewsUnit>>(&list.listArray.front());
    return news ? (*news)->title : std::string();
}

// The city button of the local channel's area head as the list's table shows it, or null.
std::shared_ptr<ui::Button> areaButton(HomeTableViewController& list)
{
    // The table is laid out first so that the subviews searched below match its present data.
    list.tableView->layoutIfNeeded();
    for (const auto& view : list.tableView->subviews()) {
        // The head carries no tag to look for, so it is found by shape: a subview 56 pt high whose
        // first child is a button. Changing the head's height or putting another view in front of
        // the button makes this return null.
        if (view->frame().height() != 56 || view->subviews().empty())
            continue;
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view->subviews().front()))
            return button;
    }
    return nullptr;
}

// Holds one simulated process with its window and home. Tests subscribe first, then open, then
// drive the transport and the clock; opening again replaces the home in the same run, while
// relaunch starts a new run over the same stored data.
class HomeScreenTest : public ::testing::Test {
protected:
    // The member initialisers have run by now, so the process and the shared app delegate exist
    // before start() uses them.
    HomeScreenTest() { start(); }

    void start()
    {
        (void)process.transport(); // installed before the first request
        // Both this and the default below are set up before a home exists, and again after every
        // relaunch because relaunch() ends in start().
        MainStoryboard::registerScenes();
        base::UserDefaults::standard().set(AppDelegate::kNumberTimeKey, HomeTableViewController::kNumberTimeLater);
        window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
        window->makeKeyAndVisible();
    }

    void relaunch()
    {
        // The old screens are released before the process restarts, so nothing of the earlier run
        // is still alive in the new one. The caller must open a home again: until then home and
        // navigation are null.
        home.reset();
        navigation.reset();
        window.reset();
        // The new run begins an hour after the default wall time. The value is fixed, not added
        // up, so a second relaunch is given the same time.
        process.relaunch(testsupport::TestProcess::kDefaultWallTime + 3600);
        start();
    }

    // Stores a subscription of n channels, "1" to "n".
    static void subscribe(int n)
    {
        std::vector<std::shared_ptr<NewsCatogoryEntity>> list;
        for (int i = 1; i <= n; ++i) {
            auto channel = std::make_shared<NewsCatogoryEntity>();
            // Ids start at 1 and pages at 0, so page 0 shows cid "1" and page 4 shows cid "5".
            channel->cid = std::to_string(i);
            channel->typeName = "频道" + std::to_string(i);
            list.push_back(channel);
        }
        BupViewController::saveSubscribeForum_forumdatatype(list, 0);
    }

    // Stores the subscription 要闻 ("1") and 本地 ("2"), the local channel.
    static void subscribeLocal()
    {
        std::vector<std::shared_ptr<NewsCatogoryEntity>> list;
        // The order matters to openLocal(): the local channel comes second and is therefore page
        // 1.
        for (auto [cid, name] : { std::pair { "1", "要闻" }, std::pair { "2", "本地" } }) {
            auto channel = std::make_shared<NewsCatogoryEntity>();
            channel->cid = cid;
            channel->typeName = name;
            list.push_back(channel);
        }
        BupViewController::saveSubscribeForum_forumdatatype(list, 0);
    }

    // The reader stands in 济南市, 历下区; the home shows the local channel with its rows.
    std::shared_ptr<HomeTableViewController> openLocal()
    {
        // The area is kept twice: the full names in the app state for this run, and the stored
        // names that survive a relaunch. The stored city lacks the final "市", and that short form
        // is what the tab shows. Both are set before the home opens so that its first requests
        // already carry the area.
        AppState::shared().city = "济南市";
        AppState::shared().county = "历下区";
        auto& defaults = base::UserDefaults::standard();
        defaults.set(LeftDrawerViewController::kSelectedCityKey, std::string("济南"));
        defaults.set(Gps::kCurrentSubLocationKey, std::string("历下区"));
        subscribeLocal();
        open();
        // This answers the first channel's list. The swipe then makes the local page, whose own
        // request becomes the latest and gets the rows titled after the county.
        fake().respondLatest(200, homePageOf(3));
        swipeTo(1);
        fake().respondLatest(200, homePageOf(3, "历下区"));
        process.runUntilIdle();
        // Null if the swipe made no page, so callers assert the result before using it.
        return home->page(1);
    }

    void open()
    {
        // A fresh home and stack go onto the same window, so whatever an earlier home left on the
        // window is still there. The night shade test depends on this.
        home = std::make_shared<HomeViewController>();
        navigation = std::make_shared<ui::NavigationController>(home);
        window->setRootViewController(navigation);
        process.runUntilIdle();
    }

    // One channel, and a start-up notice `aid` whose picture is asked for once the home shows.
    void openWithNotice(int aid)
    {
        subscribe(1);
        // The notice is put in the shared manager before open(), because the home decides about it
        // while it is opening: right after open() its id is already stored and the pop-up pending.
        auto manager = UpdateManager::sharedManager();
        manager->httpupdate = std::make_shared<HttpUpdate>();
        manager->httpupdate->noticeUnit = std::make_shared<NoticeUnit>();
        manager->httpupdate->noticeUnit->aid = aid;
        manager->httpupdate->noticeUnit->img = "http://img.test/notice.png";
        open();
    }

    // As the app shows the home: the root of the first tab's stack in the tab container, which
    // makes its views 1,024 pt high.
    void openInContainer()
    {
        home = std::make_shared<HomeViewController>();
        auto container = MainStoryboard::centreWithHome(home);
        window->setRootViewController(container);
        // The stack is the one the container built around the home, so pushes and pops in these
        // tests go through the real first tab.
        navigation = std::dynamic_pointer_cast<ui::NavigationController>(container->viewControllers().front());
        process.runUntilIdle();
    }

    // Another screen pushed and popped: the home appears again.
    void comeBack()
    {
        // The loop runs dry after the push as well as after the pop, so the home has fully
        // disappeared before it appears again.
        navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
        process.runUntilIdle();
        navigation->popViewControllerAnimated(false);
        process.runUntilIdle();
    }

    void swipeTo(int page)
    {
        // Setting the offset does not by itself end a swipe, so the end of deceleration is
        // reported by hand. On a pager 320 pt wide, page 4 means an offset of 1280.
        auto& pager = *home->contentScrollView;
        pager.setContentOffset({ page * pager.frame().width(), 0 });
        home->scrollViewDidEndDecelerating(pager);
        process.runUntilIdle();
    }

    bool hasPlaceholder(int slot) const
    {
        // The cast matters: some other view that happens to carry the slot's tag does not count as
        // a placeholder.
        return bool(std::dynamic_pointer_cast<WaitViewCannotRoll>(
            home->contentScrollView->viewWithTag(HomeViewController::kPlaceholderTagBase + slot)));
    }

    std::vector<bool> madePages() const
    {
        // A slot exists for each channel, but its page is made on demand; false marks a slot still
        // empty.
        std::vector<bool> made;
        for (const auto& page : home->scrollPages)
            made.push_back(bool(page));
        return made;
    }

    testsupport::FakeTransport& fake() { return process.transport(); }

    // Declared first so that it is destroyed last: the home, the window and the app delegate go
    // while the process they run in still exists.
    testsupport::TestProcess process { { .reachable = true } };
    // Registered as the shared delegate during initialisation, ahead of the constructor's start().
    // It is kept across relaunch(), which does not make a new one.
    std::shared_ptr<AppDelegate> app = [] {
        auto app = std::make_shared<AppDelegate>();
        AppDelegate::setShared(app);
        return app;
    }();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<HomeViewController> home;
    std::shared_ptr<ui::NavigationController> navigation;
};

// Pages are made lazily: opening makes page 0 and puts a placeholder in slot 1. Swiping there
// replaces that placeholder with a real page and moves the waiting mark on to slot 2, while page 0
// stays the same object.
TEST_F(HomeScreenTest, ASwipeMakesThePagesListAndAPlaceholderOnTheNextPage)
{
    subscribe(5);
    open();
    ASSERT_EQ(madePages(), (std::vector<bool> { true, false, false, false, false }));
    EXPECT_TRUE(hasPlaceholder(1));
    EXPECT_EQ(home->topscrview->topItemsArray().size(), 5u);
    auto first = home->page(0);
    EXPECT_EQ(first->topForumunit->cid, "1");
    // The page refers to its home weakly, so the two do not keep each other alive.
    EXPECT_EQ(first->par.lock(), home);
    EXPECT_TRUE(first->innerContent);

    swipeTo(1);

    EXPECT_EQ(madePages(), (std::vector<bool> { true, true, false, false, false }));
    EXPECT_EQ(home->page(0), first);
    EXPECT_FALSE(hasPlaceholder(1));
    EXPECT_TRUE(hasPlaceholder(2));
    EXPECT_EQ(home->topscrview->selectedIndex, 1);
    EXPECT_EQ(home->page(1)->view()->frame().minX(), 320);
}

TEST_F(HomeScreenTest, ASecondStartDrawsTheFirstChannelsStoredPageBeforeAnyReply)
{
    // The first run exists only to get a page stored: its reply of three rows is what the second
    // run draws.
    subscribe(2);
    open();
    fake().respondLatest(200, homePageOf(3));
    process.runUntilIdle();
    ASSERT_EQ(home->page(0)->listArray.size(), 3u);

    relaunch();
    open();
    EXPECT_EQ(home->page(0)->listArray.size(), 3u);
    // The stored rows do not replace the load. The request stays unanswered here, which proves
    // that the three rows came from storage.
    EXPECT_EQ(fake().pendingCount(), 1u) << "the page's request is still out";
}

TEST_F(HomeScreenTest, ASwipeBackReloadsAPageOlderThanTenMinutesAndATabTapNever)
{
    subscribe(3);
    open();
    auto first = home->page(0);
    // No reply has been given yet, so this time is set when the page asks for its list, not when
    // rows arrive. Comparing it later therefore shows whether a reload was started.
    const double loaded = first->latestFreshDate.value();
    swipeTo(1);

    // The clock adds up over the test: 599 s is under the limit, and the 2 s further on bring the
    // page's age to 601 s.
    process.advance(599);
    swipeTo(0);
    EXPECT_EQ(first->latestFreshDate, loaded) << "599 s";

    swipeTo(1);
    process.advance(2);
    // A tab tap finishes with the end of a scroll animation, a swipe with the end of deceleration.
    // Only the second path looks at the page's age, so the same 601 s old page is left alone here
    // and reloaded by the swipe below.
    home->topScrollViewDidSelectedNewItem(0);
    home->scrollViewDidEndScrollingAnimation(*home->contentScrollView);
    process.runUntilIdle();
    EXPECT_EQ(home->topscrview->selectedIndex, 0);
    EXPECT_EQ(first->latestFreshDate, loaded) << "a tab tap";

    swipeTo(1);
    swipeTo(0);
    EXPECT_EQ(first->latestFreshDate, process.loop().now()) << "601 s";
}

TEST_F(HomeScreenTest, RemovingTheSelectedLastChannelClampsThePageAndTheReturnRebuildsIt)
{
    subscribe(5);
    open();
    swipeTo(4);
    ASSERT_EQ(home->topscrview->selectedIndex, 4);

    // The stored list is changed before the home is told, because the notification carries no
    // channels of its own.
    subscribe(4);
    home->subscribedForumsDidChanged();
    process.runUntilIdle();
    // Index 4 of 4 channels is clamped to 3, which puts the pager at 3 × 320 = 960. The pages
    // themselves are not rebuilt yet; the flag checked below leaves that to the next appearance.
    EXPECT_EQ(home->contentScrollView->contentOffset().x, 3 * 320);
    EXPECT_EQ(home->topscrview->selectedIndex, 3);
    EXPECT_TRUE(home->needFreshViewCauseByForumsChanged);

    comeBack();
    // The rebuild makes only the selected page. It is the last one, so the placeholder goes to its
    // left neighbour, slot 2.
    EXPECT_EQ(madePages(), (std::vector<bool> { false, false, false, true }));
    EXPECT_TRUE(hasPlaceholder(2));
    EXPECT_TRUE(home->topscrview->tab(3)->isSelected());
}

TEST_F(HomeScreenTest, TheNoticePopsUpOnceAndItsIdIsStored)
{
    openWithNotice(7);
    // The id is stored on opening, before the pop-up is visible, so a notice counts as shown from
    // this moment.
    EXPECT_EQ(base::UserDefaults::standard().integer(HomeViewController::kNoticeShownKey), 7);
    EXPECT_TRUE(home->noticePending);
    process.advance(HomeViewController::kNoticeDelay);
    // The picture's request is the latest one out. Its failure must not hold the notice back, only
    // leave it without a picture.
    fake().failLatest(-1009);
    process.runUntilIdle();
    EXPECT_FALSE(home->noticePending);
    ASSERT_TRUE(home->noticeView) << "also without its picture";
    EXPECT_TRUE(home->noticeView->superview());

    home->noticeView->closeButton->sendActions(ui::ControlEvent::TouchUpInside);
    // Gives the closing time to finish; afterwards only the root view is left on the window.
    process.advance(1);
    EXPECT_FALSE(home->noticeView);
    EXPECT_EQ(window->subviews().size(), 1u) << "the pop-up and its shade are gone";

    // The same notice again: no pop-up, the pager as usual.
    open();
    // The manager still holds notice 7 and 7 is now the stored id, so the new home has nothing to
    // show.
    EXPECT_FALSE(home->noticePending);
    process.advance(1);
    EXPECT_FALSE(home->noticeView);
    EXPECT_EQ(madePages(), (std::vector<bool> { true }));
}

TEST_F(HomeScreenTest, EscapeClosesTheNoticeAsItsCloseDoes)
{
    openWithNotice(8);
    process.advance(HomeViewController::kNoticeDelay);
    fake().failLatest(-1009);
    process.runUntilIdle();
    ASSERT_TRUE(home->noticeView);

    // True tells the system that the gesture was handled. The home must remain on top afterwards:
    // the escape closes the pop-up and does not go back a screen.
    EXPECT_TRUE(home->noticeView->accessibilityPerformEscape());
    process.advance(1);
    EXPECT_FALSE(home->noticeView);
    EXPECT_EQ(window->subviews().size(), 1u) << "the pop-up and its shade are gone";
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(HomeScreenTest, TheNightShadeGoesOnTheWindowOnce)
{
    subscribe(1);
    auto& defaults = base::UserDefaults::standard();
    // Counts by tag among the window's direct subviews; each comparison adds 0 or 1. Counting,
    // rather than looking the tag up, is what reveals a second shade.
    auto shades = [this] {
        int count = 0;
        for (const auto& view : window->subviews())
            count += view->tag() == RightDrawerViewController::kNightOverlayTag;
        return count;
    };
    open();
    EXPECT_EQ(defaults.string(RightDrawerViewController::kDayAndNightModeKey), "day") << "unset becomes day";
    EXPECT_EQ(shades(), 0);

    // The mode changes between openings because a home reads it when it opens. Two night openings
    // share one window, so the second must find the first one's shade and add none.
    defaults.set(RightDrawerViewController::kDayAndNightModeKey, std::string("night"));
    open();
    open();
    EXPECT_EQ(shades(), 1);
    auto shade = window->viewWithTag(RightDrawerViewController::kNightOverlayTag);
    EXPECT_DOUBLE_EQ(shade->alpha(), 0.7);
    EXPECT_FALSE(shade->isUserInteractionEnabled());
}

TEST_F(HomeScreenTest, TheVersionAlertIsOfferedOnceWhenANewerVersionIsOut)
{
    // From system version 8 the home presents an alert controller and stays on screen; its
    // "升级" opens the store page.
    auto opener = testsupport::RecordingUrlOpener::install();
    subscribe(1);
    base::UserDefaults::standard().set(HttpUpdate::kLatestVersionKey, std::string("99.0.0"));
    open();
    // The return gives the home a second chance to offer the alert, yet the count below must still
    // be one.
    comeBack();
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(home->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), HomeViewController::versionAlertTitle());
    EXPECT_EQ(alert->message(), "");
    EXPECT_TRUE(home->showAlert);
    // The application is the process's: read its list anew after a relaunch.
    auto alerts = [] { return ui::Application::shared().visibleAlerts(); };
    ASSERT_EQ(alerts().size(), 1u);
    // Button 0 cancels, so button 1 is the one that opens the store page.
    EXPECT_EQ(alerts()[0]->cancelButtonIndex(), 0);
    alerts()[0]->clickButtonAtIndex(1);
    EXPECT_EQ(opener->opened, std::vector<std::string> { HomeViewController::kStorePage });
    process.runUntilIdle();
    comeBack();
    EXPECT_EQ(home->presentedViewController(), nullptr) << "once per screen";
    EXPECT_TRUE(ui::Application::shared().visibleAlerts().empty());

    // Below 8 an alert view tagged 11, whose button 1 opens the store page.
    process.environment().systemVersion = "7.1";
    relaunch();
    // A new recorder starts empty, so the comparison below counts only what this run opened.
    opener = testsupport::RecordingUrlOpener::install();
    open();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->tag(), HomeViewController::kVersionAlertTag);
    EXPECT_EQ(home->presentedViewController(), nullptr);
    alerts()[0]->clickButtonAtIndex(1);
    EXPECT_EQ(opener->opened, std::vector<std::string> { HomeViewController::kStorePage });

    // The app's own version, or an older one, offers nothing.
    for (const std::string& latest : { base::Bundle::shortVersion(), std::string("0.1") }) {
        // Each value gets its own new home, so the once-per-screen rule cannot be what keeps the
        // alert away.
        base::UserDefaults::standard().set(HttpUpdate::kLatestVersionKey, latest);
        open();
        EXPECT_TRUE(alerts().empty()) << latest;
    }
}

TEST_F(HomeScreenTest, NoChannelsAndNoNetworkShowTheErrorViewAndItsRetryShowsItAgain)
{
    // No subscription is stored and the network is off before the relaunch, so the home has
    // neither channels to show nor a way to ask for them.
    process.environment().reachable = false;
    relaunch();
    open();
    auto error = home->waitviewrequestfail;
    ASSERT_TRUE(error && error->superview());

    error->btn()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(error->superview());
    EXPECT_TRUE(home->waitview->isRolling());
    // The retry waits about 0.2 s before giving up again: at 0.19 s the error is still hidden, at
    // 0.21 s it is back. The same error view is reused, which is why the pointer taken above can
    // be checked throughout.
    process.advance(0.19);
    EXPECT_FALSE(error->superview());
    process.advance(0.02);
    EXPECT_TRUE(error->superview());
    EXPECT_FALSE(home->waitview->superview());
}

TEST_F(HomeScreenTest, AFailedChannelRequestShowsTheErrorViewAndTheRetryBuildsThePages)
{
    // Nothing is subscribed but the network is up, so the home asks for the channels and shows its
    // wait view meanwhile.
    open();
    ASSERT_TRUE(home->waitview && home->waitview->isRolling()) << "the channels are asked for";
    fake().failLatest(-1001);
    process.runUntilIdle();
    ASSERT_TRUE(home->waitviewrequestfail && home->waitviewrequestfail->superview());
    EXPECT_FALSE(home->waitview->superview());

    home->waitviewrequestfail->btn()->sendActions(ui::ControlEvent::TouchUpInside);
    // The retry has sent a new request, so the latest one is no longer the request that failed.
    fake().respondLatest(200, testsupport::fixtureText("channels", "class_full.json"));
    process.runUntilIdle();
    EXPECT_FALSE(home->waitviewrequestfail->superview());
    EXPECT_FALSE(home->waitview->superview());
    ASSERT_FALSE(home->scrollPages.empty());
    EXPECT_EQ(home->page(0)->topForumunit->cid, "1");
}

// The home answers what its pages ask of their owner: the progress strip over a stored page, and
// the mark that a "no_rights" reply sent the reader to profile completion.
TEST_F(HomeScreenTest, APagesProgressStripAndProfileGateAreTheHomes)
{
    // A first run stores the page. After the relaunch the page has rows to show while its request
    // is out, which is when the strip appears.
    subscribe(2);
    open();
    fake().respondLatest(200, homePageOf(3));
    process.runUntilIdle();
    relaunch();
    open();
    auto first = home->page(0);
    ASSERT_EQ(first->listArray.size(), 3u) << "the stored page";
    ASSERT_TRUE(home->percentActiveView);
    EXPECT_EQ(home->percentActiveView->superview(), home->view());
    EXPECT_EQ(home->percentActiveView->frame().minY(), home->topTitleView->frame().maxY());
    EXPECT_FALSE(first->percentActiveView) << "the page has no strip of its own";

    fake().respondLatest(200, nlohmann::json { { "level", "no_rights" }, { "error", "error" } }.dump());
    process.advance(1.0);
    EXPECT_FALSE(home->percentActiveView->superview());
    ASSERT_TRUE(std::dynamic_pointer_cast<AddInfoViewController>(navigation->topViewController()));
    EXPECT_TRUE(home->goCommitInfo);
    // The mark belongs to the home, because it is the home that appears again when the profile
    // screen is popped.
    EXPECT_FALSE(first->goCommitInfo);

    // Completed: back on the home the page loads again, and the mark is cleared.
    AppState::shared().setInfoCommit(true);
    // Counted before the pop, so that the one added request can only come from the return.
    const size_t sent = fake().requests().size();
    navigation->popViewControllerAnimated(false);
    process.advance(1.0);
    EXPECT_EQ(navigation->topViewController(), home);
    ASSERT_EQ(fake().requests().size(), sent + 1);
    EXPECT_NE(fake().last().url.find("cid=1&page=1"), std::string::npos) << fake().last().url;
    EXPECT_FALSE(home->goCommitInfo);
}

TEST_F(HomeScreenTest, APagesSearchSlidesTheHomesTitleBarAwayAndBackWithinTheScreen)
{
    subscribe(2);
    openInContainer();
    // The views are 1,024 pt high but the window is 568, and the frames must end at the screen:
    // 100 + 468 = 568. During the search the pager starts at 20 and grows to 548, again ending at
    // 568.
    EXPECT_EQ(home->contentScrollView->frame(), ui::Rect(0, 100, 320, 468));
    auto first = home->page(0);
    first->beginSearchAction(false);
    process.advance(1.0);
    EXPECT_LE(home->topTitleView->frame().maxY(), 20);
    EXPECT_EQ(home->contentScrollView->frame(), ui::Rect(0, 20, 320, 548));
    EXPECT_EQ(first->view()->frame().height(), 548);
    // The pager is locked during the search, so a swipe cannot leave the page that is being
    // searched.
    EXPECT_FALSE(home->contentScrollView->isScrollEnabled());

    first->searchBarCancelButtonClicked(*first->searchBar);
    process.advance(1.0);
    EXPECT_EQ(home->topTitleView->frame(), ui::Rect(0, 20, 320, 80));
    EXPECT_EQ(home->contentScrollView->frame(), ui::Rect(0, 100, 320, 468));
    EXPECT_EQ(first->view()->frame().height(), 468);
    EXPECT_TRUE(home->contentScrollView->isScrollEnabled());
}

TEST_F(HomeScreenTest, ChannelsRebuiltDuringAPagesSearchBringTheTitleBarBack)
{
    subscribe(2);
    openInContainer();
    home->page(0)->beginSearchAction(false);
    process.advance(1.0);
    ASSERT_LE(home->topTitleView->frame().maxY(), 20);

    // The channels change under the search (a reply, the subscription editor): the pages are made anew.
    subscribe(3);
    // The searching page is replaced without its cancel button being tapped, so the home has to
    // restore the bar, the frames and scrolling itself. No field of the old page may keep the
    // keyboard either.
    home->loadLocalData();
    process.advance(1.0);

    EXPECT_EQ(home->topTitleView->frame(), ui::Rect(0, 20, 320, 80));
    EXPECT_EQ(home->contentScrollView->frame(), ui::Rect(0, 100, 320, 468));
    EXPECT_TRUE(home->contentScrollView->isScrollEnabled());
    ASSERT_EQ(madePages().size(), 3u);
    EXPECT_EQ(home->page(0)->view()->frame().height(), 468);
    EXPECT_FALSE(home->page(0)->searching);
    EXPECT_FALSE(ui::Application::shared().firstResponder());
}

// Offline, with no channel reply in this run, the local channel's head names the area stored
// when it was chosen, as its tab does.
TEST_F(HomeScreenTest, OfflineTheLocalHeadNamesTheStoredArea)
{
    ASSERT_TRUE(openLocal());
    relaunch();
    // The app state starts empty after the relaunch, so the names checked below can come only from
    // the stored defaults.
    ASSERT_TRUE(AppState::shared().city.empty());
    open();
    fake().failLatest(net::UrlError::NotConnectedToInternet);
    swipeTo(1);
    fake().failLatest(net::UrlError::NotConnectedToInternet);
    process.runUntilIdle();
    auto local = home->page(1);
    ASSERT_TRUE(local);
    EXPECT_EQ(home->topscrview->tab(1)->title(), "济南");
    auto head = areaButton(*local);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->title(), "历下区");

    // Another area chosen offline (as the picker commits it, leaving its failure notice on the
    // window): head and tab name it, and the list's failed reload shows the one notice.
    auto& state = AppState::shared();
    state.city = "青岛市";
    state.county = "市南区";
    // This flag makes the next appearance reload; without it the return would send nothing.
    state.setReloadCategory(true);
    base::UserDefaults::standard().set(LeftDrawerViewController::kSelectedCityKey, std::string("青岛"));
    base::UserDefaults::standard().set(Gps::kCurrentSubLocationKey, std::string("市南区"));
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    process.runUntilIdle();
    // Shown while the other screen is on top, so it is still up when the home returns and the
    // list's own failure notice has to replace it.
    auto left = ui::Notice::showText(window, ChooseLocationViewController::kFailureText, 2.0);
    navigation->popViewControllerAnimated(false);
    process.runUntilIdle();
    // The return sends more than one request, so they are failed until none is left.
    while (fake().pendingCount() > 0)
        fake().failLatest(net::UrlError::NotConnectedToInternet);
    process.runUntilIdle();
    EXPECT_EQ(home->topscrview->tab(1)->title(), "青岛");
    EXPECT_EQ(areaButton(*local)->title(), "市南区");
    ASSERT_TRUE(local->hud && local->hud->isShowing());
    EXPECT_FALSE(left->isShowing()) << "one notice at a time";
}

// The reader's road: the local channel's area head opens the picker, another city and county are
// chosen and committed, and back home the head names the new county and the list shows its rows.
TEST_F(HomeScreenTest, AnAreaChosenFromTheLocalHeadRelabelsTheHeadAndReloadsTheListForIt)
{
    auto local = openLocal();
    ASSERT_TRUE(local);
    // The request names the city by id but the county by name; "531" is the id that the area reply
    // below gives for 济南市.
    EXPECT_EQ(fake().last().field("city"), "531");
    EXPECT_EQ(fake().last().field("county"), "历下区");
    EXPECT_EQ(firstTitle(*local), "历下区0");
    auto head = areaButton(*local);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->title(), "历下区");

    head->sendActions(ui::ControlEvent::TouchUpInside);
    process.advance(1);
    auto picker = std::dynamic_pointer_cast<ChooseLocationViewController>(navigation->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->choosePersonArea);
    EXPECT_TRUE(picker->hidesBottomBarWhenPushed());
    EXPECT_EQ(fake().last().field("pid"), "17");
    fake().respondLatest(200, R"({"status":"success","data":[
        {"id":"531","name":"济南市","is_open":1,"county":[{"id":"53101","name":"历下区","is_open":1}]},
        {"id":"532","name":"青岛市","is_open":1,"county":[{"id":"53201","name":"市南区","is_open":1},
                                                       {"id":"53202","name":"市北区","is_open":1}]}]})");
    process.runUntilIdle();
    // The city is chosen first because it decides what the right table lists. Row 1 on the left is
    // 青岛市, and row 0 on the right is then its first county, 市南区.
    picker->tableView_didSelectRowAtIndexPath(*picker->leftTable, { 0, 1 });
    picker->tableView_didSelectRowAtIndexPath(*picker->rightTable, { 0, 0 });
    const size_t sent = fake().requests().size();
    picker->rightbuttonClicked();
    process.advance(1);

    ASSERT_EQ(navigation->topViewController(), home);
    EXPECT_FALSE(AppState::shared().reloadCategory()) << "cleared by the appearance";
    EXPECT_EQ(AppState::shared().county, "市南区");
    EXPECT_EQ(base::UserDefaults::standard().string(LeftDrawerViewController::kSelectedCityKey), "青岛");
    EXPECT_EQ(base::UserDefaults::standard().string(Gps::kCurrentSubLocationKey), "市南区");
    // The visible page is kept and reloaded in place. It is replaced only when the channel reply
    // arrives further down.
    ASSERT_EQ(home->page(1), local);
    EXPECT_EQ(areaButton(*local)->title(), "市南区");
    // Page 1 of the list in view, then the channels, both for the new area.
    ASSERT_EQ(fake().requests().size(), sent + 2);
    const auto& page = fake().requests()[sent];
    const auto& channels = fake().requests()[sent + 1];
    EXPECT_NE(page.url.find("m=list&cid=2&page=1"), std::string::npos) << page.url;
    EXPECT_NE(channels.url.find("m=class"), std::string::npos) << channels.url;
    for (const auto* request : { &page, &channels }) {
        EXPECT_EQ(request->field("city"), "532");
        EXPECT_EQ(request->field("county"), "市南区");
    }

    // The page comes: the rows are those of the new area even before the channels are in.
    fake().respondTo(sent, 200, homePageOf(3, "市南区"));
    process.runUntilIdle();
    EXPECT_EQ(firstTitle(*local), "市南区0");
    // The channels come: the pages are rebuilt, and the local channel's new list asks for the
    // new area too.
    fake().respondTo(sent + 1, 200, R"({"variable":{"class_news":[{"id":"1","typename":"要闻","style":"0"},
        {"id":"2","typename":"本地","style":"0","area":"532"}],"city":"青岛市","county":"市南区"}})");
    process.runUntilIdle();
    auto rebuilt = home->page(1);
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, local);
    // The reply given to the old page was stored, so the rebuilt page shows those rows while its
    // own request is still unanswered.
    EXPECT_EQ(firstTitle(*rebuilt), "市南区0") << "the stored first page of the new area";
    EXPECT_EQ(fake().last().field("county"), "市南区");
    EXPECT_EQ(AppState::shared().city, "青岛市");
    EXPECT_EQ(areaButton(*rebuilt)->title(), "市南区");
    EXPECT_EQ(home->topscrview->tab(1)->title(), "青岛") << "the local tab names the city";
}

TEST_F(HomeScreenTest, ComingBackWithoutACityChangeReloadsNothing)
{
    auto local = openLocal();
    ASSERT_TRUE(local);
    const size_t sent = fake().requests().size();
    comeBack();
    // The flag decides, not the appearance itself: without it no request goes out and the page
    // object stays.
    EXPECT_EQ(fake().requests().size(), sent);
    EXPECT_EQ(home->page(1), local);
    EXPECT_EQ(areaButton(*local)->title(), "历下区");

    // With the flag set (as "完成" leaves it, also without a change) the same return reloads.
    AppState::shared().setReloadCategory(true);
    comeBack();
    EXPECT_FALSE(AppState::shared().reloadCategory());
    // Two requests although the area is the same: page 1 of the visible list and the channels, as
    // after a real change.
    EXPECT_EQ(fake().requests().size(), sent + 2);
}

}

