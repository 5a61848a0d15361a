#pragma once

#include "Community/PostTieDelegate.h"
#include "Model/Request/HttpGetDataDelegate.h"
#include "Model/Request/HttpNewsList.h"
#include "Model/Request/RequestSlot.h"
#include "News/Detail/ReloadNewsInfoDelegate.h"
#include "News/Lists/NavsView.h"
#include "News/Lists/NewsListOwner.h"
#include "News/Lists/NewsListTableSource.h"
#include "News/Lists/SearchContentView.h"
#include "News/Lists/SwitchScrollView.h"
#include "Shell/Base/TablePullFreshParentVC.h"
#include "Views/PlexoPhotoBrowserDataSource.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "platform/ui/SearchBar.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ItemRouting {
struct Target;
}

class BlockUnit;
class MyMessageUnit;
class NewsCatogoryEntity;
class NewsUnit;
class PercentActivityView;

namespace ui {
class Notice;
}

// One news list: a channel's page in the home pager, the list of the single-list screen, a
// nested channel list and a pushed search result. It draws the stored first page of its channel
// at once, then asks the server for page 1 and pages on by 20; it obeys the server's login and
// profile gates and shows the loading view, the progress strip, the empty tip and the failure
// view or notice.
//
// The special-topic page and the reader's question list derive from it and override its
// template operations, which run in this order: viewDidLoad, startLoadDataWithRollingWait,
// getDataFromLocal, showPercentViewAction or showLoadViewAction, getData then
// getDataFromNetwork, getdataDidFinished or getdataDidFailed; getMoreData, failButtonClicked,
// refreshFinishedAction and reloadData are called by both.
class HomeTableViewController : public TablePullFreshParentVC,
                                public HttpGetDataDelegate,
                                public NavsViewDelegate,
                                public ReloadNewsInfoDelegate,
                                public PostTieDelegate,
                                public SwitchScrollViewDelegate,
                                public ui::SearchBarDelegate,
                                public SearchContentDelegate,
                                public NewsListOwner,
                                public PlexoPhotoBrowserDataSource,
                                public PlexoPhotoScrollViewControllerDelegate {
public:
    HomeTableViewController();
    ~HomeTableViewController() override;

    static constexpr const char* kNumberTimeFirst = "firsttime";
    static constexpr const char* kNumberTimeLater = "notfirsttime";
    // The waiting push message is opened this long after the first page of a run.
    static constexpr double kOpenPushDelay = 0.5;
    // The notice of a failed load hides after this long.
    static constexpr double kNoticeDelay = 1.0;
    static constexpr double kPercentHeight = 2.5;
    static constexpr double kWaitViewWidth = 320;
    static constexpr double kWaitViewHeight = 94;
    // The thin line under the search bar.
    static constexpr int kSearchLineTag = 170000;

    // --- Inputs, set before the view loads ---
    std::shared_ptr<NewsCatogoryEntity> topForumunit; // the channel listed
    std::string query; // the search text; empty outside search
    bool fromSearch = false; // a search result pushed on its own
    bool showSubject = false; // the special-topic page: no search header

    // --- Loading, in calling order ---
    // The stored page first, with the progress strip; without one the loading view. Then page 1.
    virtual void startLoadDataWithRollingWait();
    // Replays the stored first page through getdataDidFinished; true when one was drawn.
    virtual bool getDataFromLocal();
    void showPercentViewAction() override;
    virtual void showLoadViewAction();
    // Page 1 from the network.
    void getData() override;
    virtual void getDataFromNetwork();
    void getdataDidFinished(const std::shared_ptr<HttpBase>& request) override;
    void getdataDidFailed(const std::shared_ptr<HttpBase>& request) override;
    // The next page; the caller set freshPos to 1.
    void getMoreData() override;
    virtual void failButtonClicked();
    void refreshFinishedAction() override;
    virtual void reloadData();
    // The progress strip, then page 1: a revisited page that has grown old.
    void getDataWithShowingRefreshHeader();

    // --- Gates and follow-on screens ---
    // Pushes the login scene on the owner's navigation stack.
    void gotoLoginVCAction() override;
    void setGoCommitInfo(bool value) override { goCommitInfo = value; }
    // Closes a list that is not the root of its navigation stack.
    void hasNoRightsAction();
    // Opening items and push messages: HomeTableViewControllerOpening.cpp (stretchWork below).
    void showAddsInfo(const std::shared_ptr<NewsUnit>& item) override;
    // The push message that launched the app, once the first page is in: opened, marked read and
    // filed in the inbox unless it is there already.
    virtual void openPushMessage();
    void openPushMessageDetail(const std::shared_ptr<MyMessageUnit>& message);
    std::shared_ptr<ui::ViewController> detailViewContorller();
    void pushViewControllerAction(const std::shared_ptr<ui::ViewController>& controller);
    // New counts of the article opened last.
    void reloadNewaInfoAction_goodNum_cmtNum(const std::string& id, const std::string& goodNum, const std::string& cmtNum) override;

    // Search: HomeTableViewControllerSearch.cpp.
    void buildSearchBar();
    // Opens the search mode: the history, the Cancel button, the owner's slide, the keyboard.
    void beginSearchAction(bool animate);
    void searchBarTextDidBeginEditing(ui::SearchBar& bar) override;
    void searchBarCancelButtonClicked(ui::SearchBar& bar) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;
    void doSelectQuery(const std::string& picked) override;
    // Stores the query and shows its results: in place in a result list, otherwise in a new
    // result list pushed by the owner.
    void doSearchAction();
    void setEditeAction(bool editing);
    void doTableScrollAction() override;
    // The list's own title bar slide, when it is its own owner.
    void showSearchAction_withAnimate(bool show, bool animate) override;
    // After the owner's slide back: a question channel's table leaves room for its bar again.
    void resetContentAction();

    // Question channels: HomeTableViewControllerQuestions.cpp.
    // The bar along the bottom with "我来提问" and "我的提问"; the table leaves room for it.
    virtual void installQuestionBar();
    virtual void askButtonClicked();
    // The composer it opened sent the question: page 1 again under the progress strip, so that
    // the list shows it.
    void postTieSuccessAction_integral(const std::shared_ptr<void>&, int) override;
    virtual void questionButtonClicked();
    // The buttons of row r carry 190000 + r (question text), 200000 + r (answer) and
    // 180000 + 3r + i (picture i).
    void weixinLargePhotoAnimation(const std::shared_ptr<ui::View>& picture);
    int64_t numberOfPhotos() override;
    void imageAtIndex_photoView(int64_t index, PlexoPhotoView& page) override;
    void photoDidClicked_photoIndex_fakeImgView(PlexoPhotoScrollViewController& gallery, int32_t index,
        const std::shared_ptr<ui::ImageView>& fakeImgView) override;
    std::shared_ptr<AskInfoDetailEntity> lookEntity; // the question whose pictures are shown
    int showImgIndex = 0;
    int showImgRow = 0;
    std::shared_ptr<ui::View> questionBar;
    // The ad row appended to a full page when ads are on; otherwise the page as it came.
    static std::vector<HttpNewsList::Row> addAD(std::vector<HttpNewsList::Row> rows);
    // A short text over the list, hidden after noticeDelay. It takes the place of a notice left
    // over the list; while the notice of a sent question shows, it is left out.
    void alert(const std::string& text);
    double noticeDelay = kNoticeDelay;

    // --- The table: sections, rows, heights and cells of NewsListTableSource, whose table is
    // refreshed from the list's fields each time the table view counts its sections (on every
    // reload); taps and the rows' buttons come back to the list's hooks below ---
    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> tableView_viewForHeaderInSection(ui::TableView& tableView, int section) override;
    // Ignored while reloading; a news row is marked read and redrawn, the load-more row loads the
    // next page, and the item goes to stretchWork.
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // The row source, refreshed from the list's fields.
    NewsListTableSource& rowSource();
    // True when the shared read list holds the id.
    virtual bool hasRead(int id);
    // Opens a tapped item: remembers it as the item opened last, makes a list pushed on its own
    // its own owner, and pushes what ItemRouting opens for the item on the owner's stack
    // (HomeTableViewControllerOpening.cpp).
    virtual void stretchWork(const std::shared_ptr<NewsUnit>& item);
    // Told what an item opens, before it is pushed: a list that passes something of its own to the
    // opened screen does it here.
    virtual void prepareOpening(ItemRouting::Target&) { }
    void navsDidClicked(const std::shared_ptr<BlockUnit>& block) override;
    // The area head's buttons: the city and county picker in home mode, pushed on the owner's
    // stack; a list pushed on its own becomes its own owner first.
    virtual void areaChooseAction();
    // After the reader chose another area: the table reloads, so that the area head names it, and
    // page 1 is asked for again under the progress strip, so that the rows are those of that area
    // also when the channels cannot be fetched to rebuild the pages.
    void reloadAreaInfoAction();
    // The question rows' buttons, for the row they show (HomeTableViewControllerQuestions.cpp).
    virtual void contentMoreButtonClicked(int row);
    virtual void answerMoreButtonClicked(int row);
    virtual void picButtonClicked(int row, int picture);

    // --- Working state ---
    RequestSlot<HttpNewsList> httpnewslist; // the one request object, reused from page to page
    std::vector<std::shared_ptr<NewsUnit>> rollArray;
    std::vector<HttpNewsList::Row> listArray;
    std::vector<std::shared_ptr<BlockUnit>> navsArray;
    std::string banner;
    int newsstyle = 0;
    std::optional<double> latestFreshDate; // clock time of the last network request
    std::string selectNewsId;
    bool getdataFromNetwork = false;
    bool getDataFinishedDidExcuted = false;
    bool goCommitInfo = false;
    std::shared_ptr<PercentActivityView> percentActiveView;
    std::shared_ptr<ui::Notice> hud;
    std::shared_ptr<ui::SearchBar> searchBar; // the table's head; none on the special-topic page
    std::shared_ptr<SearchContentView> searchContentView; // the search history panel
    bool searching = false; // the search mode is open

    // The screen that shows the list's strip and takes its follow-on screens: `par`, or the list.
    std::shared_ptr<ui::ViewController> ownerScreen();
    // The screen that shows the strip, takes the gates and slides for the search: `par`, or the
    // list.
    NewsListOwner& listOwner();

    // The address of a page of this list; empty for a channel style that has no list.
    std::string listAddress(int pageNumber) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Disappearing keeps the list's observers: the base's handling does not run.
    void viewWillDisappear(bool) override { }
    // The tip "没有相关数据，抱歉" over an empty list.
    virtual void showEmptyTip();
    // Posts the request, set up for `page` at its address, with the common fields and "key" =
    // query; page 1's reply is stored.
    void postPageRequest();

private:
    std::shared_ptr<HomeTableViewController> self();
    int channelStyle() const;
    std::string channelId() const;
    void ensureRequest();
    void endWaits();
    void emptyRows();
    void refreshRowSource();
    // The notices up over the list (on the views above it and on the windows), not its own.
    std::vector<std::shared_ptr<ui::Notice>> noticesOver();
    // Marks the notices up now as those of a sent question, which alert leaves alone.
    void keepNoticesOfASend();
    std::shared_ptr<NewsListTableSource> m_rowSource;
    std::vector<std::weak_ptr<ui::Notice>> m_sendNotices;
};
