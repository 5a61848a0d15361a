/*
 * Runs the home screen: a strip of channel tabs above a paging scroll view with one news list per
 * channel. Channels are read from the local store by loadLocalData; requestChannels fetches them
 * and then has them read again. setSubscribeArray empties the pager and builds the selected page,
 * and further pages are made when a tab tap or swipe reaches them. AppState's showCategoryId
 * follows the channel in view. The lists call back here for the search slide, the progress bar and
 * login. With showOneView set, no tabs or pager are built, so much of the code tests for them
 * first.
 */
#include "News/Lists/HomeViewController.h"

#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NoticeUnit.h"
#include "Model/Request/HttpUpdate.h"
#include "Model/Util/SystemUtils.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/HomeTableViewController.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/AppState.h"
#include "Shell/Base/NightMode.h"
#include "Shell/Base/UpdateManager.h"
#include "Views/PercentActivityView.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "Views/WaitViewCannotRoll.h"
#include "platform/base/Bundle.h"
#include "platform/base/Device.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Color.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageDownloader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PushTransition.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/services/UrlOpener.h"

#include <cmath>

namespace {

const ui::Color kHomeBackground = ui::Color::fromRGB255(250, 248, 251);
constexpr double kPlaceholderWidth = 320;
constexpr double kPlaceholderHeight = 94;
constexpr double kWaitWidth = 320;
constexpr double kWaitHeight = 94;
constexpr double kPercentHeight = 2.5;
constexpr double kNoticeScale = 0.6;
constexpr double kNoticeShade = 0.7;
constexpr double kErrorBottom = 113;
constexpr double kSearchBarHeight = 80;
// Drawer gestures are set to 0 while a search is open and back to this mask when it ends;
// pagerPanned takes 0 to mean that the drawer is off.
constexpr unsigned kDrawerOpenMask = 30;
// Names the subscription that is read here and also handed to the channel editor. The two uses
// must agree, or the editor would change a different set from the one shown.
constexpr int kHomeSubscription = 0;

double screenWidth() { return ui::Screen::main().bounds().width(); }
double screenHeight() { return ui::Screen::main().bounds().height(); }

}

// --- Decisions ---

int HomeViewController::pageIndex(double offsetX, double width)
{
    // Before layout the width can be 0, and the division below would then give no usable index.
    if (width <= 0)
        return 0;
    // Rounds to the nearest page, with the halfway point going to the next one. At width 320,
    // offset 479 gives floor(0.997) + 1 = 1, offset 480 gives 1 + 1 = 2, and offset 0 gives -1 + 1
    // = 0.
    return int(std::floor((offsetX - width / 2) / width)) + 1;
}

// A list with no recorded load time is not reloaded on a swipe. An age of exactly kReloadAge is
// still fresh, as the comparison is strict.
bool HomeViewController::reloadsOnSwipe(std::optional<double> latestFreshDate, double now)
{
    return latestFreshDate && now - *latestFreshDate > kReloadAge;
}

// Gives a new index just when the old one has fallen off the end: selection 4 with 3 channels left
// becomes 2, while selection 2 gives no value because nothing has to move. With no channels there
// is no valid index, so that gives no value either.
std::optional<int> HomeViewController::clampedSelection(int selected, size_t count)
{
    if (count == 0 || selected < int(count))
        return std::nullopt;
    return int(count) - 1;
}

// Compares for difference, not for a larger id, so a notice with a lower id than the stored one is
// shown as well.
bool HomeViewController::showsNotice(std::optional<int> noticeId, int storedId)
{
    return noticeId && *noticeId != storedId;
}

std::string HomeViewController::versionAlertTitle()
{
    return "\"Ferroval\"已推出了新版,为了提升用户体验，建议您对客户端进行升级!";
}

// --- Life cycle ---

std::shared_ptr<HomeViewController> HomeViewController::self()
{
    return std::static_pointer_cast<HomeViewController>(shared_from_this());
}

std::shared_ptr<HomeTableViewController> HomeViewController::makeList()
{
    return std::make_shared<HomeTableViewController>();
}

void HomeViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    view()->setBackgroundColor(kHomeBackground);
    dayAndNightMode();
    if (!showOneView) {
        showTitleNaviAction(0);
        isFirstCentral = true;
        isInTabbarController = true;
        // topTitleView must exist by this point. The tab strip sits on its lower edge, kBarHeight
        // points up from the bottom.
        const double barHeight = topTitleView->frame().height();
        topscrview = std::make_shared<TopScrollView>(ui::Rect { 0, barHeight - kBarHeight, screenWidth(), kBarHeight });
        topscrview->topdelegate = std::static_pointer_cast<TopScrollViewDelegate>(self());
        topTitleView->addSubview(topscrview);
        // Makes the first viewWillAppear load the channels. Loading is left until then because the
        // pager is not built until the end of this branch.
        needFreshViewCauseByForumsChanged = true;
        checkVersion();
        auto manager = UpdateManager::sharedManager();
        auto notice = manager->httpupdate ? manager->httpupdate->noticeUnit : nullptr;
        auto& defaults = base::UserDefaults::standard();
        const int stored = int(defaults.integer(kNoticeShownKey));
        if (showsNotice(notice ? std::optional<int>(notice->aid) : std::nullopt, stored)) {
            // The id is stored when the pop-up is queued, not when it is seen, so the same notice
            // is not queued again the next time this screen loads.
            defaults.set(kNoticeShownKey, int64_t(notice->aid));
            (void)defaults.synchronize();
            noticePending = true;
            std::weak_ptr<HomeViewController> weak = self();
            m_tasks.push_back(base::RunLoop::main().after(kNoticeDelay, [weak] {
                if (auto home = weak.lock())
                    home->showNotice();
            }));
        }
        if (statusView)
            view()->bringSubviewToFront(statusView.get());
        buildPager();
    }
    std::weak_ptr<HomeViewController> weak = self();
    // Also registered for the single-list screen. There setSubscribeArray finds no pager and just
    // keeps the channels and the current category. The weak capture keeps the observer from
    // holding the screen.
    base::NotificationCenter::defaultCenter().addObserver(shared_from_this(), UpdateManager::kCategoryFinishedNotification,
        nullptr, [weak](const base::Notification&) {
            if (auto home = weak.lock())
                home->loadLocalData();
        });
}

void HomeViewController::buildPager()
{
    // The pager fills the space from the title bar's lower edge to the visible bottom. The search
    // slide uses the same sum to restore this frame, so a change here belongs in
    // showSearchAction_withAnimate too.
    const double top = topTitleView->frame().maxY();
    const double bottom = SearchSlide::visibleBottom(view()->bounds().height(), screenHeight());
    contentScrollView = std::make_shared<ui::ScrollView>(ui::Rect { 0, top, screenWidth(), bottom - top });
    contentScrollView->setPagingEnabled(true);
    contentScrollView->setBounces(false);
    contentScrollView->setShowsHorizontalScrollIndicator(false);
    contentScrollView->setBackgroundColor(ui::Color::clearColor());
    contentScrollView->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self()));
    contentScrollView->panGestureRecognizer()->addTarget(this, [this](ui::GestureRecognizer& recognizer) {
        if (auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer))
            pagerPanned(*pan);
    });
    view()->addSubview(contentScrollView);
}

void HomeViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (statusView) {
        statusView->setHidden(false);
        view()->bringSubviewToFront(statusView.get());
    }
    if (needFreshViewCauseByForumsChanged) {
        // Cleared before loading, so later appearances skip this block until
        // subscribedForumsDidChanged sets the flag again.
        needFreshViewCauseByForumsChanged = false;
        loadLocalData();
        // Still empty means that the local store had nothing to show. Offline, the error view
        // comes up at once; online, the wait view runs until requestChannels gets its reply.
        if (m_subscribe.empty()) {
            if (!net::Reachability::isReachable()) {
                showRequestFail();
            } else {
                showLoadViewAction();
                requestChannels(false);
            }
        }
    }
    auto& state = AppState::shared();
    // The reader chose another area: the list in view names it and reloads, and the channels are
    // fetched again for it (their reply rebuilds the pages).
    if (state.takeReloadCategory()) {
        // The local tab names the new city at once, also when the channels cannot be fetched.
        if (topscrview)
            topscrview->showSelectedCity();
        if (auto list = selectedPage())
            list->reloadAreaInfoAction();
        requestChannels(false);
    }
    // Back from profile completion: completed, the list loads again (and the mark goes, so that a
    // later return does not close the screen); backed out, the screen closes.
    if (state.takeInfoCommit()) {
        goCommitInfo = false;
        if (auto list = selectedPage())
            list->startLoadDataWithRollingWait();
    } else if (goCommitInfo) {
        // Cleared before the screen is popped, so that a later appearance does not try to leave it
        // a second time.
        goCommitInfo = false;
        hasNoRightsAction();
    }
}

// A channel request started here: the home re-reads the channels when it stored them, and shows
// the error view with its retry when it failed and nothing is shown yet (not over the list of the
// single-list screen, which has no pages to wait for).
void HomeViewController::requestChannels(bool)
{
    updatemanager = UpdateManager::sharedManager();
    std::weak_ptr<HomeViewController> weak = self();
    updatemanager->updateTopForumsData([weak](bool stored) {
        auto home = weak.lock();
        if (!home)
            return;
        if (stored) {
            // Stopped here as well as in loadLocalData, which returns early on an empty store and
            // would leave the wait view turning.
            home->stopLoadView();
            home->loadLocalData();
        } else if (home->m_subscribe.empty() && !home->showOneView) {
            home->stopLoadView();
            home->showRequestFail();
        }
    });
}

void HomeViewController::loadLocalData()
{
    auto channels = BupViewController::readSubscribe(kHomeSubscription);
    // An empty store leaves the present pages, and a running wait view, as they are.
    if (channels.empty())
        return;
    stopLoadView();
    setSubscribeArray(std::move(channels));
}

void HomeViewController::openPushMessage()
{
    if (auto list = page(0))
        list->openPushMessage();
}

void HomeViewController::dayAndNightMode()
{
    auto& defaults = base::UserDefaults::standard();
    // Whatever is stored other than "night", including nothing at all, is written back as "day",
    // so the key holds one of two values from here on.
    if (defaults.string(NightMode::kDayAndNightModeKey) != "night") {
        defaults.set(NightMode::kDayAndNightModeKey, std::string("day"));
        return;
    }
    defaults.set(NightMode::kDayAndNightModeKey, std::string("night"));
    auto window = NightMode::window();
    if (!window)
        return;
    // The shade is translucent and sits on the window, which outlives this screen. A second one on
    // top would darken the picture twice, so a shade already there ends the method.
    for (const auto& subview : window->subviews()) {
        if (subview->tag() == NightMode::kOverlayTag)
            return;
    }
    window->addSubview(NightMode::shade({ 0, 0, screenWidth(), screenHeight() }, kNightShadeAlpha));
}

// --- The pager ---

std::shared_ptr<HomeTableViewController> HomeViewController::page(size_t p) const
{
    return p < scrollPages.size() ? scrollPages[p] : nullptr;
}

// May be null: the tab's page may not be built yet, and page() bounds the index. A negative index
// turns into a huge size_t and fails the same test. Callers check the result.
std::shared_ptr<HomeTableViewController> HomeViewController::selectedPage() const
{
    return page(size_t(topscrview ? topscrview->selectedIndex : 0));
}

void HomeViewController::setSubscribeArray(std::vector<std::shared_ptr<NewsCatogoryEntity>> channels)
{
    m_subscribe = std::move(channels);
    auto& state = AppState::shared();
    // Without a pager, the channels are just kept and the first one becomes the current category.
    if (!contentScrollView || !topscrview) {
        if (!m_subscribe.empty())
            state.showCategoryId = m_subscribe.front()->cid;
        return;
    }
    // A page in its search mode slid the title bar away: its search ends as its cancel ends it
    // before the page goes, so that the bar comes back and the new pages get their usual place.
    for (const auto& list : scrollPages) {
        if (list && list->searching && list->searchBar)
            list->searchBarCancelButtonClicked(*list->searchBar);
    }
    for (size_t i = 0; i < scrollPages.size(); ++i) {
        // Both the pages and the waiting views in empty slots leave the scroll view here. The cast
        // makes sure that a different view which happens to carry the tag is not removed.
        if (scrollPages[i])
            scrollPages[i]->view()->removeFromSuperview();
        if (auto placeholder = std::dynamic_pointer_cast<WaitViewCannotRoll>(contentScrollView->viewWithTag(kPlaceholderTagBase + int(i))))
            placeholder->removeFromSuperview();
    }
    scrollPages.clear();

    topscrview->setTopItemsArray(m_subscribe);
    // One empty slot per tab; the slot count follows the strip's items and also sets the
    // scrollable width. Three tabs at width 320 make 960.
    scrollPages.assign(topscrview->topItemsArray().size(), nullptr);
    const auto frame = contentScrollView->frame();
    contentScrollView->setContentSize({ frame.width() * double(scrollPages.size()), frame.height() });
    if (!m_subscribe.empty())
        state.showCategoryId = m_subscribe.front()->cid;
    loadScrollViewWithPage(topscrview->selectedIndex);
}

// Makes page p the current one. The category is updated even when the page already exists, but the
// list itself is built once and then kept in its slot, so going back to a tab keeps its contents.
void HomeViewController::loadScrollViewWithPage(int p)
{
    if (p < 0 || size_t(p) >= scrollPages.size())
        return;
    if (size_t(p) < m_subscribe.size())
        AppState::shared().showCategoryId = m_subscribe[size_t(p)]->cid;
    if (!scrollPages[size_t(p)]) {
        if (auto placeholder = contentScrollView->viewWithTag(kPlaceholderTagBase + p))
            placeholder->removeFromSuperview();
        auto list = makeList();
        const auto frame = contentScrollView->frame();
        // Channel, owner and height are set before view() is first called, so that whatever this
        // call sets up can already read them.
        list->topForumunit = m_subscribe[size_t(p)];
        list->par = shared_from_this();
        list->innerContent = true;
        list->viewHeight = float(frame.height());
        auto listView = list->view();
        const double width = listView->frame().width();
        // Centres the list in its slot. With a pager and a list both 320 wide, page 2 starts at
        // 640; a list 300 wide would start at 650.
        listView->setFrame({ p * frame.width() + (frame.width() - width) / 2, 0, width, frame.height() });
        list->tableView->setFrame({ 0, 0, width, frame.height() });
        // A page hears no appearance of its own: a question channel's bar comes with the page.
        list->installQuestionBar();
        contentScrollView->addSubview(listView);
        scrollPages[size_t(p)] = list;
    }
    // The neighbours get a waiting view instead of a real list, so a swipe does not uncover an
    // empty slot and no list is built before it is reached.
    placeholder(p + 1);
    placeholder(p - 1);
}

void HomeViewController::placeholder(int slot)
{
    // Slots off either end are skipped, so callers can pass p - 1 and p + 1 untested. A slot with
    // a list or a waiting view needs nothing.
    if (slot < 0 || size_t(slot) >= scrollPages.size() || scrollPages[size_t(slot)])
        return;
    if (contentScrollView->viewWithTag(kPlaceholderTagBase + slot))
        return;
    const double h = ui::Screen::main().applicationFrame().height();
    const bool strip = ParentController::hasStatusStrip(base::Device::systemVersion());
    // Centres the view in the screen and lifts it by 64 + 33, since its position counts from the
    // pager's top. With a strip, h = 548 gives 237 - 97 = 140; without one, h = 460 gives 183 - 97
    // + 20 = 106.
    const double y = strip ? (h + 20 - kPlaceholderHeight) / 2 - 64 - 33 : (h - kPlaceholderHeight) / 2 - 64 - 33 + 20;
    auto wait = std::make_shared<WaitViewCannotRoll>(
        ui::Rect { slot * contentScrollView->frame().width(), y, kPlaceholderWidth, kPlaceholderHeight });
    wait->setTag(kPlaceholderTagBase + slot);
    wait->setUserInteractionEnabled(false);
    wait->setBackgroundColor(ui::Color::clearColor());
    contentScrollView->addSubview(wait);
}

void HomeViewController::topScrollViewDidSelectedNewItem(int index)
{
    if (!contentScrollView)
        return;
    // The page is loaded without waiting for the scroll, so it can be in place on arrival. When
    // the animation ends, the tab strip is lined up in scrollViewDidEndScrollingAnimation.
    contentScrollView->setContentOffset({ index * contentScrollView->frame().width(), 0 }, true);
    loadScrollViewWithPage(index);
}

void HomeViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView)
{
    if (&scrollView != contentScrollView.get())
        return;
    topscrview->adjustScrViewOffSetAfterDecelerating(pageIndex(scrollView.contentOffset().x, scrollView.frame().width()));
}

void HomeViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    if (&scrollView != contentScrollView.get())
        return;
    const int index = pageIndex(scrollView.contentOffset().x, scrollView.frame().width());
    topscrview->adjustScrViewOffSetAfterDecelerating(index);
    if (index < 0 || size_t(index) >= scrollPages.size())
        return;
    auto list = scrollPages[size_t(index)];
    // A page seen for the first time is built and loads on its own account. One that exists does
    // not go through loadScrollViewWithPage, so its category is set below, and it is refreshed if
    // its data is too old.
    if (!list) {
        loadScrollViewWithPage(index);
        return;
    }
    if (size_t(index) < m_subscribe.size())
        AppState::shared().showCategoryId = m_subscribe[size_t(index)]->cid;
    if (reloadsOnSwipe(list->latestFreshDate, base::RunLoop::main().now()))
        list->getDataWithShowingRefreshHeader();
}

// Hands the pan to the drawer at the two ends of the pager, where there is no further page. With
// three pages of 320 the last offset is 960 - 320 = 640, so offsets between 0 and 640 stay with
// the pager.
void HomeViewController::pagerPanned(ui::PanGestureRecognizer& recognizer)
{
    auto router = AppRouter::current();
    if (!router || router->drawerGestureMask() == 0)
        return;
    const double x = contentScrollView->contentOffset().x;
    const double last = contentScrollView->contentSize().width - contentScrollView->frame().width();
    if (x <= 0 || x >= last)
        router->drawerPanned(recognizer);
}

void HomeViewController::subscribedForumsDidChanged()
{
    // The pages are not rebuilt here; the flag leaves that to the next viewWillAppear. Until then,
    // a selection past the end of the shortened list is moved to the last channel.
    needFreshViewCauseByForumsChanged = true;
    const auto channels = BupViewController::readSubscribe(kHomeSubscription);
    if (!topscrview || !contentScrollView)
        return;
    if (auto index = clampedSelection(topscrview->selectedIndex, channels.size())) {
        contentScrollView->setContentOffset({ *index * contentScrollView->frame().width(), 0 });
        topscrview->adjustViewByContentViewTag(*index);
    }
}

void HomeViewController::setTopScrollContent()
{
    auto found = ui::ScreenRegistry::shared().instantiateViewController(AppRouter::kStoryboard, BupViewController::kSceneId);
    auto editor = found ? std::dynamic_pointer_cast<BupViewController>(found.object) : nullptr;
    auto navigation = navigationController();
    if (!editor || !navigation)
        return;
    editor->setHidesBottomBarWhenPushed(true);
    editor->forumdatatype = kHomeSubscription;
    editor->delegate = std::static_pointer_cast<BUPOViewControllerDelegate>(self());
    navigation->pushViewController(editor, true);
}

// --- What the lists ask ---

void HomeViewController::showPercentViewAction()
{
    // Sits under whichever title bar the screen has, or at the top edge when it has neither.
    const double top = topTitleView ? topTitleView->frame().maxY() : (naviTitleView ? naviTitleView->frame().maxY() : 0);
    PercentActivityView::show(percentActiveView, { 0, top, screenWidth(), kPercentHeight }, view());
}

void HomeViewController::refreshFinishedAction()
{
    PercentActivityView::finish(percentActiveView);
}

void HomeViewController::gotoLoginVCAction()
{
    auto router = AppRouter::current();
    if (auto navigation = navigationController(); router && navigation)
        router->openLogin(*navigation, {});
}

void HomeViewController::hasNoRightsAction()
{
    auto navigation = navigationController();
    // The first controller of a navigation stack has nothing to go back to, so the pop needs at
    // least two.
    if (navigation && navigation->viewControllers().size() > 1)
        navigation->popViewControllerAnimated(true);
}

// Slides the title bar away for a page's search and brings it back afterwards. The drawer, the
// back pan and the pager's scrolling are off in between, so a sideways drag cannot leave the page
// being searched.
void HomeViewController::showSearchAction_withAnimate(bool begin, bool animate)
{
    if (!topTitleView || !contentScrollView)
        return;
    auto router = AppRouter::current();
    const double s = ParentController::hasStatusStrip(base::Device::systemVersion()) ? kStatusStripHeight : 0;
    auto list = selectedPage();
    // Fits the selected page to the pager's new height. Its x is kept, because that is the page's
    // slot in the pager; this must run after the pager's frame is set.
    auto fillPager = [this, list] {
        if (!list)
            return;
        const auto frame = contentScrollView->frame();
        auto listView = list->view();
        listView->setFrame({ listView->frame().minX(), 0, listView->frame().width(), frame.height() });
        list->tableView->setFrame({ 0, 0, listView->frame().width(), frame.height() });
    };
    if (begin) {
        if (router)
            router->setDrawerGestureMask(0);
        deallNavPanGestureAction(false);
        contentScrollView->setScrollEnabled(false);
        ui::View::animate(kSearchSlide, [this, s, fillPager] {
            auto bar = topTitleView->frame();
            // Puts the bar's lower edge at the status strip's: an 80-point bar with a strip of 20
            // goes to y = -60.
            topTitleView->setFrame({ 0, s - bar.height(), bar.width(), bar.height() });
            contentScrollView->setFrame({ 0, s, screenWidth(), screenHeight() - 20 });
            fillPager();
        });
        return;
    }
    if (router)
        router->setDrawerGestureMask(kDrawerOpenMask);
    deallNavPanGestureAction(true);
    contentScrollView->setScrollEnabled(true);
    auto restore = [this, s, fillPager] {
        topTitleView->setFrame({ 0, s, screenWidth(), kSearchBarHeight });
        const double top = topTitleView->frame().maxY();
        const double bottom = SearchSlide::visibleBottom(view()->bounds().height(), screenHeight());
        contentScrollView->setFrame({ 0, top, screenWidth(), bottom - top });
        fillPager();
    };
    // Held weakly, since the page may be replaced before the animation ends; its content is then
    // not reset.
    std::weak_ptr<HomeTableViewController> weakList = list;
    auto after = [weakList](bool) {
        if (auto shown = weakList.lock())
            shown->resetContentAction();
    };
    if (animate) {
        ui::View::animate(kSearchSlide, restore, after);
    } else {
        // The instant path calls the same two steps by hand, so the page's content is reset just
        // as after the slide.
        restore();
        after(true);
    }
}

// --- Notice pop-up ---

void HomeViewController::showNotice()
{
    // Read again, not passed in, because the update data may have changed during the delay.
    auto manager = UpdateManager::sharedManager();
    auto notice = manager->httpupdate ? manager->httpupdate->noticeUnit : nullptr;
    if (!notice) {
        noticePending = false;
        return;
    }
    std::weak_ptr<HomeViewController> weak = self();
    ui::ImageDownloader::shared().download(notice->img, [weak](std::shared_ptr<ui::Image> image, const std::string&) {
        auto home = weak.lock();
        const auto& windows = ui::Application::shared().windows();
        if (!home || windows.empty())
            return;
        home->noticePending = false;
        // The pop-up goes on the last window, not on this screen's view, so it covers the title
        // bar and whatever else is around the screen.
        auto window = windows.back();
        const auto bounds = window->bounds();
        // The shade is added first so that the notice lies above it. Views left from an earlier
        // call are used again.
        if (!home->noticeBackgroundView) {
            home->noticeBackgroundView = std::make_shared<ui::View>(ui::Rect { 0, 0, bounds.width(), bounds.height() });
            home->noticeBackgroundView->setBackgroundColor(ui::Color::blackColor());
            home->noticeBackgroundView->setAlpha(0);
            window->addSubview(home->noticeBackgroundView);
        }
        if (!home->noticeView) {
            home->noticeView = std::make_shared<NoticeView>(weak);
            home->noticeView->setCenter({ bounds.width() / 2, bounds.height() / 2 });
            home->noticeView->setAlpha(0);
            // The 280 by 360 notice starts out invisible at 168 by 216 and grows to full size
            // while the shade fades in.
            home->noticeView->setTransform(ui::AffineTransform::makeScale(kNoticeScale, kNoticeScale));
            window->addSubview(home->noticeView);
        }
        home->noticeView->imgview->setImage(image);
        ui::View::animate(kNoticeDuration, [home] {
            home->noticeView->setTransform(ui::AffineTransform::identity());
            home->noticeView->setAlpha(1);
            home->noticeBackgroundView->setAlpha(kNoticeShade);
        });
    });
}

void HomeViewController::hideNoticeView()
{
    // Local copies keep both views alive until the animation ends. The fields are cleared then,
    // and just if they still hold these views, so a second call while fading does no harm to a
    // newer pop-up.
    auto pop = noticeView;
    auto shade = noticeBackgroundView;
    if (!pop)
        return;
    std::weak_ptr<HomeViewController> weak = self();
    ui::View::animate(kNoticeDuration, [pop, shade] {
        pop->setTransform(ui::AffineTransform::makeScale(kNoticeScale, kNoticeScale));
        pop->setAlpha(0);
        if (shade)
            shade->setAlpha(0);
    }, [weak, pop, shade](bool) {
        pop->removeFromSuperview();
        if (shade)
            shade->removeFromSuperview();
        if (auto home = weak.lock()) {
            if (home->noticeView == pop)
                home->noticeView = nullptr;
            if (home->noticeBackgroundView == shade)
                home->noticeBackgroundView = nullptr;
        }
    });
}

void HomeViewController::openNoticeView()
{
    auto manager = UpdateManager::sharedManager();
    auto notice = manager->httpupdate ? manager->httpupdate->noticeUnit : nullptr;
    hideNoticeView();
    if (!notice)
        return;
    // The id is copied, since the update data may be replaced before the delayed push. The pop-up
    // is dismissed first, even when there is no notice left to open.
    const int aid = notice->aid;
    std::weak_ptr<HomeViewController> weak = self();
    m_tasks.push_back(base::RunLoop::main().after(kNoticeDelay, [weak, aid] {
        auto home = weak.lock();
        auto navigation = home ? home->navigationController() : nullptr;
        if (!navigation)
            return;
        auto article = std::make_shared<NewsDetailViewController>();
        article->inputs = { .strId = std::to_string(aid), .funcString = "news", .openedFromSystemMsg = true };
        article->setHidesBottomBarWhenPushed(true);
        ui::PushTransition::push(*navigation, article);
    }));
}

// --- Version alert ---

void HomeViewController::checkVersion()
{
    // Limits the alert to one for the life of this screen. The flag is set when an update is
    // found, so a check that finds none can be repeated.
    if (showAlert)
        return;
    const std::string latest = base::UserDefaults::standard().string(HttpUpdate::kLatestVersionKey);
    if (!SystemUtils::needUpdated_OldVersion(latest, base::Bundle::shortVersion()))
        return;
    showAlert = true;
    // From system version 8 the screen presents an alert controller; before, an alert view.
    if (base::Text::doubleValue(base::Device::systemVersion()) >= 8.0) {
        auto alert = std::make_shared<ui::AlertController>(versionAlertTitle());
        alert->addAction({ "取消", ui::AlertActionStyle::Cancel });
        alert->addAction({ "升级", ui::AlertActionStyle::Default, [] { services::UrlOpener::shared().openURL(kStorePage); } });
        presentViewController(alert, true);
        return;
    }
    auto alert = std::make_shared<ui::AlertView>(versionAlertTitle(), "", std::static_pointer_cast<ui::AlertViewDelegate>(self()),
        std::string("取消"), std::vector<std::string> { "升级" });
    alert->setTag(kVersionAlertTag);
    alert->show();
}

void HomeViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index)
{
    // Index 1 is the upgrade button, which follows the cancel button. The tag keeps other alerts
    // with this delegate from opening the store page.
    if (alert.tag() == kVersionAlertTag && index == 1)
        services::UrlOpener::shared().openURL(kStorePage);
}

// --- Failure and loading ---

void HomeViewController::showRequestFail()
{
    // Built on first use and then kept, so the retry button gets one target however often loading
    // fails. The superview test below keeps it from being added twice.
    if (!waitviewrequestfail) {
        waitviewrequestfail = std::make_shared<WaitSingleError>(ui::Rect { 0, 0, screenWidth(), screenHeight() - kErrorBottom });
        waitviewrequestfail->setBackgroundColor(ui::Color::whiteColor());
        std::weak_ptr<HomeViewController> weak = self();
        waitviewrequestfail->btn()->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
            if (auto home = weak.lock())
                home->failButtonClicked();
        });
    }
    if (!waitviewrequestfail->superview())
        view()->addSubview(waitviewrequestfail);
}

void HomeViewController::failButtonClicked()
{
    if (waitviewrequestfail)
        waitviewrequestfail->removeFromSuperview();
    showLoadViewAction();
    // Offline, no request is sent. The wait view turns for kRetryDelay and the error view returns,
    // so that the tap still has a visible answer.
    if (!net::Reachability::isReachable()) {
        std::weak_ptr<HomeViewController> weak = self();
        m_tasks.push_back(base::RunLoop::main().after(kRetryDelay, [weak] {
            if (auto home = weak.lock()) {
                home->stopLoadView();
                home->showRequestFail();
            }
        }));
        return;
    }
    requestChannels(true);
}

void HomeViewController::showLoadViewAction()
{
    if (!waitview) {
        const double top = topTitleView ? topTitleView->frame().maxY() : 0;
        // Centres the view in the space below the title bar: with a top of 80 on a 568-point
        // screen, y = 80 + (568 - 80 - 94) / 2 = 277.
        const double y = top + (screenHeight() - top - kWaitHeight) / 2;
        waitview = std::make_shared<WaitView>(ui::Rect { 0, y, kWaitWidth, kWaitHeight });
        waitview->setBackgroundColor(ui::Color::clearColor());
        waitview->setUserInteractionEnabled(false);
    }
    if (!waitview->superview())
        view()->addSubview(waitview);
    if (!waitview->isRolling())
        waitview->startRoll();
}

void HomeViewController::stopLoadView()
{
    // Does nothing when no wait view is running, so callers need not know whether one was shown.
    // The view itself is kept for the next load.
    if (!waitview || !waitview->isRolling())
        return;
    waitview->stopRoll();
    waitview->removeFromSuperview();
}

// --- Title bar ---

void HomeViewController::navLeftAction()
{
    slideToLeftDrawer();
}

void HomeViewController::navRightAction()
{
    auto navigation = navigationController();
    if (!navigation)
        return;
    // Logged in, the button opens the paper; otherwise it leads to the login screen. Both need the
    // navigation controller and a current router.
    if (AccountService::shared().isLoggedIn()) {
        if (auto router = AppRouter::current())
            router->openPaper(*navigation);
        return;
    }
    if (auto router = AppRouter::current())
        router->openLogin(*navigation, {});
}

// --- Notice pop-up view ---

NoticeView::NoticeView(std::weak_ptr<HomeViewController> delegate)
    : ui::View(ui::Rect { 0, 0, 280, 360 })
{
    setBackgroundColor(ui::Color::whiteColor());
    imgview = std::make_shared<ui::ImageView>(ui::Rect { 0, 0, 280, 320 });
    addSubview(imgview);
    // Covers the picture exactly and is added after it, so a tap on the image lands on this
    // button. The close button takes the remaining 40 of the 360 points.
    openButton = std::make_shared<ui::Button>(ui::Rect { 0, 0, 280, 320 });
    // Both buttons hold the home weakly. The home owns this view, so a strong capture would keep
    // the two alive through each other.
    openButton->addTarget(this, ui::ControlEvent::TouchUpInside, [delegate] {
        if (auto home = delegate.lock())
            home->openNoticeView();
    });
    addSubview(openButton);
    closeButton = std::make_shared<ui::Button>(ui::Rect { 0, 320, 280, 40 });
    closeButton->setTitle("关闭");
    closeButton->setTitleColor(ui::Color::fromRGB255(72, 72, 72));
    closeButton->addTarget(this, ui::ControlEvent::TouchUpInside, [delegate] {
        if (auto home = delegate.lock())
            home->hideNoticeView();
    });
    addSubview(closeButton);
}

bool NoticeView::accessibilityPerformEscape()
{
    // Goes through the close button's own action, so the escape gesture and a tap dismiss the
    // pop-up in the same way. Returning true reports the gesture as handled.
    closeButton->sendActions(ui::ControlEvent::TouchUpInside);
    return true;
}
