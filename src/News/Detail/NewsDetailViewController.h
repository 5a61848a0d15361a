#pragma once

#include "Account/LoginViewController.h"
#include "News/Detail/ArticleActions.h"
#include "News/Detail/ArticleLoader.h"
#include "News/Detail/WriteCommentView.h"
#include "Shell/ParentController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

class CommentPanelHost;
class DetailTitleView;
class HttpBase;
class HttpSubmitComment;
class NewsCommentUnit;
class NewsCommentViewController;
class NewsDetailUnit;
class NewsUnit;
class ReloadNewsInfoDelegate;
class VoteInfoUnit;
class WaitSingleError;

namespace ui {
struct IndexPath;
class PanGestureRecognizer;
class ScrollView;
class TableView;
class TableViewCell;
}

// The article screen: page 1 is the article table (header, abstract, body, pictures, video,
// statement, hot comments, advertisement and related articles), page 2 the comment page. It draws
// the stored copy of the article at once, then the server's reply (ArticleLoader decides; this
// class applies), and reports the counts to the list that opened it.
//
// Openers set the inputs below, then push it.
class NewsDetailViewController : public ParentController
    , public ui::TableViewDataSource
    , public ui::TableViewDelegate
    , private ArticleLoader::Screen
    , public WriteCommentViewDelegate
    , public LoginViewControllerDelegate
    , private ArticleActions::Screen {
public:
    NewsDetailViewController();
    ~NewsDetailViewController() override;

    // --- Inputs ---
    std::string strId; // see ArticleLayout::idText for an id that may be null
    std::string funcString = "news";
    std::shared_ptr<NewsUnit> newsunit;
    int newsStyle = 0;
    bool showPaper = false;
    std::string paperTime;
    std::string paperbanci;
    std::string collecturl;
    bool fromSubject = false;
    std::string subid;
    bool openedFromMyMsg = false;
    bool openedFromSystemMsg = false;
    std::weak_ptr<ReloadNewsInfoDelegate> delegate;

    // --- Views ---
    std::shared_ptr<ui::ScrollView> scrlView; // the two pages
    std::shared_ptr<ui::TableView> tableview; // page 1
    std::shared_ptr<DetailTitleView> titleCoverView;
    std::shared_ptr<ui::View> graySubjectLabelCover; // the abstract block
    std::shared_ptr<ui::View> contentCoverView; // the body block (laid out by the body's code)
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
    void openComments(bool open);
    void openCommentView();
    void setToComment(std::shared_ptr<NewsCommentUnit> unit) { toComment = std::move(unit); }
    void sendComment(const std::string& text);
    // The comment page asks for a login before its action (0 panel, 1 like, 2 reply).
    void commentGologinAction(int action);
    void writeComment_comment(WriteCommentView& panel, const std::string& text) override;
    void close(WriteCommentView& panel) override;
    void succesChangeAccount() override;
    void faildChangeAccount() override;

    // A drag-back pan ended or was cancelled while this screen was on top: the article enables
    // its own page scrolling again.
    virtual void mlnavigationPanEnded(ui::PanGestureRecognizer& /*recognizer*/) { }
    // A pan handed on towards the right drawer; the article does nothing with it.
    virtual void passPanRecognier(ui::PanGestureRecognizer& /*recognizer*/) { }

    void viewWillAppear(bool animated) override;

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

    // Mood remarks, hot comments and votes (NewsDetailViewControllerActions.cpp).
    const std::shared_ptr<ArticleActions>& actions() const { return m_actions; }
    void goodAction();
    bool isSetGoodOrNot() const;
    void zanButtonClicked(int tag);
    void precommentClicked(int tag);
    void commentMoreButttonClicked();
    void makeVoteAction(int tag);
    void pkLeftClicked(int tag);
    void pkRightClicked(int tag);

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
    void showLoginScreen();
    void postFinished(HttpBase& request, bool succeeded);

    void makeTitle(const NewsDetailUnit& article);
    void makeAbstract(const NewsDetailUnit& article);
    std::shared_ptr<ui::TableViewCell> cell(const std::string& identifier);

    // ArticleActions::Screen and the rows of the polls and hot comments.
    std::shared_ptr<NewsDetailUnit> shownArticle() const override { return ndUnit(); }
    void showNotice(const std::string& text) override;
    void showBusy(bool shown) override { showActivityView(shown); }
    void reloadTable() override;
    void showLiked(bool liked, bool counted) override;
    void pushLoginFor(int gotoLoginType) override;
    void openReplyInput(const std::shared_ptr<NewsCommentUnit>& toComment) override;
    std::vector<int64_t> voteRowCounts() const;
    std::shared_ptr<VoteInfoUnit> pollAt(int64_t section) const;
    double voteRowHeight(const ui::IndexPath& path) const;
    std::shared_ptr<ui::TableViewCell> voteCell(const ui::IndexPath& path);
    std::shared_ptr<ui::TableViewCell> hotCommentCell(const ui::IndexPath& path);
    double hotCommentHeight(const ui::IndexPath& path) const;
    void voteRowTapped(const ui::IndexPath& path);
    void hotCommentTapped(const ui::IndexPath& path);

    std::shared_ptr<ArticleLoader> m_loader;
    std::shared_ptr<ArticleActions> m_actions;
    bool m_hasVideo = false;
    std::shared_ptr<CommentPanelHost> m_panel;
    std::shared_ptr<HttpSubmitComment> m_submit;
};
