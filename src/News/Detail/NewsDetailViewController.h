#pragma once

#include "Account/LoginViewControllerDelegate.h"
#include "Model/Request/RequestSlot.h"
#include "News/Detail/ArticleActions.h"
#include "News/Detail/ArticleGallery.h"
#include "News/Detail/ArticleInputs.h"
#include "News/Detail/ArticleLoader.h"
#include "News/Detail/ArticleMarkup.h"
#include "News/Detail/ArticleVoteLayout.h"
#include "News/Detail/NoteToolBar.h"
#include "News/Detail/WriteCommentView.h"
#include "Shell/Base/ParentController.h"
#include "Views/MediaChangeDelegate.h"
#include "platform/gfx/Point.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

class ArticleBodyColumn;
class CommentPanelHost;
class DetailTitleView;
class FontView;
class HttpBase;
class HttpSubmitComment;
class MPMediaPlayerView;
class MTRequest;
class NewsCommentUnit;
class NewsCommentViewController;
class NewsDetailUnit;
class PanTitleView;
class VoteInfoUnit;
class WaitSingleError;

namespace ui {
class GestureRecognizer;
class Image;
class ImageView;
struct IndexPath;
class PanGestureRecognizer;
class ScrollView;
class TableView;
class TableViewCell;
}

// The article screen: page 1 is the article table (header, abstract, body, pictures, video,
// statement, hot comments, advertisement and related articles), page 2 the comment page. It draws
// the stored copy of the article at once, then the server's reply (ArticleLoader decides; this
// class applies), and reports the counts to the list that opened it. Its helpers: the body column
// (ArticleBodyColumn), the galleries (ArticleGallery), the remarks, hot comments and polls
// (ArticleActions); the table's rows are values of ArticleLayout and ArticleVoteLayout drawn by
// cells of their own.
//
// Openers fill `inputs`, then push it.
class NewsDetailViewController : public ParentController
    , public ui::TableViewDataSource
    , public ui::TableViewDelegate
    , public NoteToolBarDelegate
    , public MediaChangeDelegate
    , public WriteCommentViewDelegate
    , public LoginViewControllerDelegate
    , private ArticleLoader::Screen
    , private ArticleActions::Screen
    , private ArticleGallery::Screen {
public:
    NewsDetailViewController();
    ~NewsDetailViewController() override;

    ArticleInputs inputs;

    // --- Views ---
    std::shared_ptr<ui::ScrollView> scrlView; // the two pages
    std::shared_ptr<ui::TableView> tableview; // page 1
    std::shared_ptr<DetailTitleView> titleCoverView;
    std::shared_ptr<ui::View> graySubjectLabelCover; // the abstract block
    std::shared_ptr<ui::View> contentCoverView; // the body column's view
    std::shared_ptr<WaitSingleError> waitesr;

    const std::shared_ptr<ArticleLoader>& loader() const { return m_loader; }
    const std::shared_ptr<NewsDetailUnit>& ndUnit() const;
    ArticleLayout::TableInputs tableInputs() const;

    // The address the article is asked at; ids travel percent-encoded.
    std::string detailAddress() const;

    // (Re)loads the article; the error view's retry.
    void getdata();
    // The embedded comment page's first-page reply and its count.
    void doSaveWorkAfterDetailCommentRequested(const std::string& json);
    void updateCommentsNumber(int64_t count);

    // The comment page (page 2), the comment panel and posting, and the login resumption
    // (NewsDetailViewControllerComments.cpp).
    std::shared_ptr<NewsCommentViewController> commentPage;
    std::shared_ptr<NewsCommentUnit> toComment; // the reply target of the panel; null for a new comment
    const std::shared_ptr<CommentPanelHost>& panelHost() const { return m_panel; }
    void openCommentView();
    void setToComment(std::shared_ptr<NewsCommentUnit> unit) { toComment = std::move(unit); }
    void sendComment(const std::string& text) override;
    // The comment page asks for a login before its action (0 panel, 1 like, 2 reply).
    void commentGologinAction(int action);
    void writeComment_comment(WriteCommentView& panel, const std::string& text) override;
    void close(WriteCommentView& panel) override;
    // Escape closes an open comment panel as its close does, keeping the draft.
    bool accessibilityPerformEscape() override;
    void succesChangeAccount() override;
    void faildChangeAccount() override;

    // A drag-back pan ended or was cancelled while this screen was on top: the article enables
    // its own page scrolling again.
    void mlnavigationPanEnded(ui::PanGestureRecognizer& recognizer) override;
    // A pan handed on towards the right drawer; the article does nothing with it.
    void passPanRecognier(ui::PanGestureRecognizer& /*recognizer*/) override { }

    void viewWillAppear(bool animated) override;
    // Going off screen stops the video, shows the status bar and takes the pinch guide away; the
    // drag-back pan and the observers stay, unlike the base screen's.
    void viewWillDisappear(bool animated) override;

    // Table.
    int numberOfSectionsInTableView(ui::TableView&) override;
    int tableView_numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableView_heightForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> tableView_viewForHeaderInSection(ui::TableView&, int section) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // Opens a related article or the advertisement by its func.
    void stretchWork(const std::shared_ptr<NewsUnit>& item);
    // The statement row's button: the newspaper's rights statement page, pushed.
    void statementClicked();
    // The statement page's address on the server the app talks to.
    static constexpr const char* kStatementPath = "/web/statement.html";

    // --- Scrolling and neighbour articles (NewsDetailViewControllerScroll.cpp) ---
    ui::Point startTouch; // where the current page drag began, in the key window
    double lastContentOffset = 0; // the table's last vertical offset
    float initialPanPointY = 0; // where the current pull began; 0 when none
    float startTouchYTableContentSizenotEnough = 0;
    std::shared_ptr<PanTitleView> lastDetailTextView; // the previous article's panel
    std::shared_ptr<PanTitleView> nextDetailTextView;
    std::shared_ptr<ui::View> gaussianBlurPannedView; // dims the page while a panel shows
    std::shared_ptr<ui::PanGestureRecognizer> shortArticlePan; // added once, for a short article
    void showCommentAction();
    void scrollPassHandlePan(ui::PanGestureRecognizer& pan);
    void tableScrollHandlePan(ui::PanGestureRecognizer& pan);
    void panTableContentSizenotEnough(ui::PanGestureRecognizer& pan);
    void preparePanningDetailTitle();
    void tableViewContentSizeNotEnoughHandle();
    void showPannedDetailTitle(bool previous);
    void hidePannedDetailTitle(bool previous);
    bool previousPanelShown() const;
    bool nextPanelShown() const;
    void seeLastDetail();
    void seeNextDetail();
    void tapGBView();
    void swipedown();
    void swipeup();
    void scrollDirectionIsUp();
    void scrollDirectionIsDown();
    void setTableViewSize(bool full);
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    // --- Bottom bar, favourites, sharing, pictures and video (NewsDetailViewControllerTools.cpp) ---
    std::shared_ptr<NoteToolBar> noteToolBar() const;
    void setToolView();
    void commentWithOpen(bool open) override;
    void login() override;
    void openRightSide() override;
    void goback() override { ParentController::goback(); }
    // The comment page or the comment input, as the bar's comment buttons ask.
    void openComments(bool open);
    bool iscollect = false;
    int collectColorIndex = -1;
    bool isCollectOrNot() override;
    void collect() override;
    void addCollect();
    void deleteCollect();
    std::string description; // of the last share
    RequestSlot<MTRequest> shareFeedbackRequest;
    void share() override;
    void copyLinkAction();
    void shareFeedbackAction(const std::string& shareType);
    std::string shareImgUrl() const;
    std::string shareQQZoneImgUrl() const;
    // The galleries: a body or paper picture's, and a picture-group article's.
    const std::shared_ptr<ArticleGallery>& gallery() const { return m_gallery; }
    // Opens the body's picture `index` in the gallery, zooming from its place.
    void weixinLargePhotoAnimation(int64_t index);
    void paperImgClicked(int row);
    // The comment page pushed over the group gallery, with its own bar.
    void pushCommentPage() override;
    std::string videoUrl;
    std::shared_ptr<ui::Image> videoPicImage;
    std::shared_ptr<MPMediaPlayerView> mPlayView;
    ui::Rect videoPlayEmbeddedRect;
    bool statusBarHidden = false;
    void makeVideoImg(const std::string& address);
    void playVideo();
    void changeViewFrameAction(bool fullScreen) override;
    void changeStatusBarAction(bool show);
    // The body picture views by their index in the body (tag 2000 + index), laid out by the body.
    std::shared_ptr<ui::ImageView> bodyPicture(int64_t index) const override;

    // --- The body, its links and font size (NewsDetailViewControllerBody.cpp) ---
    const std::shared_ptr<ArticleBodyColumn>& body() const { return m_body; }
    double fusingfont = 17; // the body's font size
    double finitialfont = 17; // the size the current pinch began at
    std::shared_ptr<FontView> fontView;
    std::shared_ptr<ui::View> pinGuideView;
    // The font changed: the column styled again.
    void refreshBaseView();
    // A link of the body opens in the in-app web page.
    void openLink(const ArticleMarkup::Link& link);
    void pin(ui::GestureRecognizer& recognizer);
    // The pinch moved to `scale`, or ended.
    void pinScaled(double scale, bool ended);
    double changeFontSizedByPinScaled(double scale);
    void showFontView();
    void refreshNoteView() { }
    // The pinch guide over the window, the first time an article opens.
    void addPinGuide();
    void hidePinGuideView();
    // At once, as the screen goes.
    void removePinGuide();
    // Mood remarks, hot comments and votes (NewsDetailViewControllerActions.cpp).
    const std::shared_ptr<ArticleActions>& actions() const { return m_actions; }
    void goodAction() override;
    bool isSetGoodOrNot() const override;
    // Hot comment `index`'s like and quote buttons.
    void zanButtonClicked(size_t index);
    void precommentClicked(size_t index);
    void commentMoreButttonClicked();
    // Poll `index` of the article (its place in the article's polls).
    void makeVoteAction(int64_t index);
    void pkLeftClicked(int64_t index);
    void pkRightClicked(int64_t index);

protected:
    void viewDidLoad() override;

private:
    ArticleLoader::Inputs loaderInputs() const;
    // ArticleLoader::Screen
    void showWaiting(bool shown) override;
    void showError(const std::string& text) override;
    void setPagingEnabled(bool enabled) override;
    void setPagesHidden(bool hidden) override;
    void showArticle(const NewsDetailUnit& article, const HttpNewsDetail& request) override;
    void pushProfileCompletion() override;
    void reportCounts(const std::string& id, const std::string& likes, const std::string& comments) override;

    void giveCommentPageArticle(const std::shared_ptr<NewsDetailUnit>& article) override;
    void startCommentPage(const std::string& newsid, const std::string& storedComments) override;
    void loadCommentPage() override;
    void makeCommentPage();
    void postFinished(HttpBase& request, bool succeeded);

    void makeAbstract(const NewsDetailUnit& article);
    void readFontSize();
    void makeBody();
    // A plain row of `identifier`; `content`, a block the screen keeps, goes into it once.
    std::shared_ptr<ui::TableViewCell> cell(const std::string& identifier, const std::shared_ptr<ui::View>& content = nullptr);
    std::shared_ptr<ui::TableViewCell> statementCell();
    // The in-app web page for `url`, without a picture to share, dated now, bottom bar hidden, pushed.
    void pushWebPage(std::string url, std::string title, int urlType, std::string func);
    std::shared_ptr<ui::TableViewCell> relationCell(const ui::IndexPath& path);

    void showGroupGallery(bool first) override;
    void applyArticleToBar(const NewsDetailUnit& article);
    std::shared_ptr<ui::TableViewCell> videoCell();
    void stopVideo();
    void pushLoginScreen(int resumeCode);
    std::string identity();
    // ArticleActions::Screen, ArticleGallery::Screen and the rows of the polls and hot comments.
    std::shared_ptr<NewsDetailUnit> shownArticle() const override { return ndUnit(); }
    void showNotice(const std::string& text) override;
    void showBusy(bool shown) override { showActivityView(shown); }
    void reloadTable() override;
    void showLiked(bool liked, bool counted) override;
    void pushLoginFor(int gotoLoginType) override;
    void openReplyInput(const std::shared_ptr<NewsCommentUnit>& toComment) override;
    std::vector<int64_t> voteRowCounts() const;
    std::shared_ptr<VoteInfoUnit> pollAt(int64_t section) const;
    ArticleVoteLayout::RowValue voteRow(const ui::IndexPath& path) const;
    std::shared_ptr<ui::TableViewCell> voteCell(const ui::IndexPath& path);
    std::shared_ptr<ui::TableViewCell> hotCommentCell(const ui::IndexPath& path);
    double hotCommentHeight(const ui::IndexPath& path) const;
    void voteRowTapped(const ui::IndexPath& path);
    void hotCommentTapped(const ui::IndexPath& path);

    std::shared_ptr<ArticleLoader> m_loader;
    std::shared_ptr<ArticleActions> m_actions;
    std::shared_ptr<ArticleGallery> m_gallery;
    std::shared_ptr<ArticleBodyColumn> m_body;
    bool m_hasVideo = false;
    std::shared_ptr<CommentPanelHost> m_panel;
    // The reader's comment post, reused from post to post; kept outside a request slot so that
    // closing the screen never takes back a comment on its way.
    std::shared_ptr<HttpSubmitComment> m_submit;
};
