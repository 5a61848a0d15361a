#pragma once

#include "News/Lists/BupViewController.h"
#include "News/Lists/NewsListOwner.h"
#include "News/Lists/TopScrollView.h"
#include "Shell/Base/HomeScreen.h"
#include "Shell/Base/ParentController.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <memory>
#include <optional>
#include <vector>

class HomeTableViewController;
class NewsCatogoryEntity;
class NoticeView;
class PercentActivityView;
class UpdateManager;
class WaitSingleError;

namespace ui {
class ScrollView;
class Window;
}

// The news home: the root of the first tab's navigation stack. Under the home title bar it shows
// the channel bar with one tab per subscribed channel and a paging scroll view with one page per
// channel; each page's list is made the first time the page is shown. It keeps bar and pager in
// step, rebuilds both when the subscription or the channel table changes, opens the subscription
// editor, offers a newer app version once, shows the start-up notice once per notice and lays
// the night shade over the window.
//
// In single-list mode (showOneView) it builds no title bar, bar, pager, notice or version alert.
class HomeViewController : public ParentController,
                           public HomeScreen,
                           public NewsListOwner,
                           public TopScrollViewDelegate,
                           public BUPOViewControllerDelegate,
                           public ui::ScrollViewDelegate,
                           public ui::AlertViewDelegate {
public:
    // A page older than this reloads when a swipe brings it back.
    static constexpr double kReloadAge = 600;
    static constexpr int kPlaceholderTagBase = 200;
    static constexpr double kNightShadeAlpha = 0.7;
    static constexpr double kBarHeight = 36;
    static constexpr double kNoticeDelay = 0.2;
    static constexpr double kNoticeDuration = 0.4;
    static constexpr double kRetryDelay = 0.2;
    static constexpr double kSearchSlide = 0.3;
    static constexpr const char* kNoticeShownKey = "KNOTICESHOWONCE";
    static constexpr int kVersionAlertTag = 11;
    static constexpr const char* kStorePage = "https://apps.ferroval.example/app";

    // --- Decisions, kept apart from the views ---
    // The page a pager of page width `width` stopped on: the nearest one.
    static int pageIndex(double offsetX, double width);
    // A revisited page reloads when its list last loaded more than kReloadAge ago.
    static bool reloadsOnSwipe(std::optional<double> latestFreshDate, double now);
    // The tab to select after the channels changed to `count`: none while the selection is in
    // range.
    static std::optional<int> clampedSelection(int selected, size_t count);
    // The notice pops up when there is one and its id is not the one stored.
    static bool showsNotice(std::optional<int> noticeId, int storedId);
    // The version alert's title.
    static std::string versionAlertTitle();

    // --- HomeScreen ---
    void loadLocalData() override;
    void openPushMessage() override;
    // Adds the night shade when the stored mode is night; stores day otherwise.
    void dayAndNightMode();

    // --- The bar and the editor ---
    void topScrollViewDidSelectedNewItem(int index) override;
    void setTopScrollContent() override;
    void subscribedForumsDidChanged() override;

    // --- The pager ---
    void setSubscribeArray(std::vector<std::shared_ptr<NewsCatogoryEntity>> channels);
    const std::vector<std::shared_ptr<NewsCatogoryEntity>>& subscribeArray() const { return m_subscribe; }
    void loadScrollViewWithPage(int page);
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    // The list of page p, or null while the page is not made.
    std::shared_ptr<HomeTableViewController> page(size_t p) const;
    // The list of the page the bar has selected, or null while it is not made (the single-list
    // screen answers its one list).
    virtual std::shared_ptr<HomeTableViewController> selectedPage() const;

    // --- What its lists ask of it ---
    void showPercentViewAction() override;
    void refreshFinishedAction() override;
    void gotoLoginVCAction() override;
    void setGoCommitInfo(bool value) override { goCommitInfo = value; }
    void hasNoRightsAction();
    void showSearchAction_withAnimate(bool begin, bool animate) override;

    // --- Notice pop-up ---
    void hideNoticeView();
    void openNoticeView();

    // --- Failure and loading ---
    void failButtonClicked();
    void showLoadViewAction();

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void navLeftAction() override;
    void navRightAction() override;

    // --- Fields ---
    bool showOneView = false; // input: single-list mode
    bool goCommitInfo = false;
    bool needFreshViewCauseByForumsChanged = false;
    bool showAlert = false;
    std::shared_ptr<TopScrollView> topscrview;
    std::shared_ptr<ui::ScrollView> contentScrollView;
    std::vector<std::shared_ptr<HomeTableViewController>> scrollPages; // null until made
    std::shared_ptr<NoticeView> noticeView;
    bool noticePending = false; // the pop-up was scheduled and has not shown yet
    std::shared_ptr<ui::View> noticeBackgroundView;
    std::shared_ptr<PercentActivityView> percentActiveView;
    std::shared_ptr<UpdateManager> updatemanager;
    std::shared_ptr<WaitSingleError> waitviewrequestfail;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Makes each page's list; the walk replaces it to watch the lists.
    virtual std::shared_ptr<HomeTableViewController> makeList();

private:
    std::shared_ptr<HomeViewController> self();
    void buildPager();
    void placeholder(int slot);
    void requestChannels(bool withLoadingView);
    void stopLoadView();
    void showNotice();
    void checkVersion();
    void showRequestFail();
    void pagerPanned(ui::PanGestureRecognizer& recognizer);
    std::vector<std::shared_ptr<NewsCatogoryEntity>> m_subscribe;
    std::vector<base::TaskHandle> m_tasks;
};

// The start-up notice pop-up: the notice picture with a close and an open control.
class NoticeView : public ui::View {
public:
    explicit NoticeView(std::weak_ptr<HomeViewController> delegate);
    // Escape closes it as its close does.
    bool accessibilityPerformEscape() override;
    std::shared_ptr<ui::ImageView> imgview;
    std::shared_ptr<ui::Button> closeButton;
    std::shared_ptr<ui::Button> openButton;
};
