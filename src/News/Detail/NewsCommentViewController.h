#pragma once

#include "Account/LoginViewControllerDelegate.h"
#include "Model/Request/HttpNewsComment.h"
#include "Model/Request/RequestSlot.h"
#include "News/Detail/CommentPageState.h"
#include "News/Detail/NoteToolBar.h"
#include "News/Detail/WriteCommentView.h"
#include "Shell/Base/TablePullFreshParentVC.h"
#include "platform/base/RunLoop.h"

#include <memory>
#include <string>
#include <vector>

class CommentPanelHost;
class DetailTitleView;
class HttpBase;
class HttpNewsComment;
class HttpSubmitComment;
class LoginUnit;
class MTRequest;
class NewsCommentUnit;
class NewsDetailUnit;
class NewsDetailViewController;
class WaitSingleError;

// The comment list of an article, a printed-paper article or a special topic: the item's header,
// the hot comments under "精彩评论", the latest under "最新评论", each with the chain of comments
// it quotes (its floors), and a load-more row while the server has more. Readers like, reply to
// and post comments here.
//
// Embedded (the article's second page, `newsdetailvc` set), it hands its first-page reply, its
// logins and its replies to the article; standalone (a special topic) it stores its own copy,
// runs its own login gate and has its own tool bar. Openers set `newsid` and `func` before
// setNdUnit, which loads the view.
class NewsCommentViewController : public TablePullFreshParentVC
    , public NoteToolBarDelegate
    , public WriteCommentViewDelegate
    , public LoginViewControllerDelegate {
public:
    NewsCommentViewController();
    ~NewsCommentViewController() override;

    // --- Inputs ---
    std::string newsid;
    std::string func;
    std::weak_ptr<NewsDetailViewController> newsdetailvc;
    int collectColorIndex = 0;
    std::string latestCommentId; // a comment the article just posted: the next reply scrolls to it
    bool showPaper = false;
    std::string showTime;
    std::string banci;
    bool showGroupPics = false;

    const std::shared_ptr<NewsDetailUnit>& ndUnit() const { return m_ndUnit; }
    void setNdUnit(std::shared_ptr<NewsDetailUnit> unit);

    // --- State ---
    CommentPageState state;
    bool isLogin = false;
    std::shared_ptr<LoginUnit> loginunit;
    std::shared_ptr<DetailTitleView> titleCoverView;
    std::shared_ptr<WaitSingleError> waitesr;
    std::string localCommentJson;
    int gotoLoginType = -1; // -1 none, 0 open the panel, 1 like, 2 reply
    std::shared_ptr<NewsCommentUnit> preUnit; // the reply target; null for a new comment
    std::vector<std::string> zanArray; // comments whose like request is pending
    std::string deallIdString;
    int deallSection = -1;
    double showZanY = 0;

    const std::shared_ptr<HttpNewsComment>& listRequest() const { return m_list.shared(); }
    const std::shared_ptr<MTRequest>& zanRequest() const { return m_zanRequest.shared(); }
    const std::shared_ptr<CommentPanelHost>& panelHost() const { return m_panel; }
    // The item id the server knows: "<date>_<edition>_<id>" for a printed-paper article.
    std::string itemId() const;

    // --- Loading ---
    void getData() override;
    void getMoreData() override;
    void readLocalData(const std::string& json);
    void getDataFromNetwork();
    void failButtonClicked();
    void fixPositionAction();
    void reloadUserAction();
    // The bottom tool bar of a standalone or gallery page; a gallery page shows the article's
    // count, favourite and like on it.
    void setToolView();
    std::shared_ptr<NoteToolBar> noteToolBar() const { return std::dynamic_pointer_cast<NoteToolBar>(qoToolbar); }
    void showCommentAction();
    // The article's favourite and like changed; only a gallery page's bar shows them.
    void resetCommentState(bool collected);
    void resetGoodState(bool liked);
    // The bar's favourite and like are the embedding article's.
    void collect() override;
    void goodAction() override;
    void goback() override { ParentController::goback(); }

    // --- Liking, replying, posting ---
    void commentWithOpen(bool open) override;
    void openCommentView();
    // The like button of the comment in `section`.
    void zanButtonClicked(int section);
    void makeZanAction();
    void clickToCommentAction(const std::shared_ptr<NewsCommentUnit>& unit);
    void makePreCommentAction();
    void sendComment(const std::string& text);
    // The full-text button of floor `row` (1 ...) and the more-floors button of the comment in
    // `section`.
    void preFullButtonClicked(int section, int row);
    void floorMoreButtonClicked(int section);
    void writeComment_comment(WriteCommentView& panel, const std::string& text) override;
    void close(WriteCommentView& panel) override;
    // Escape closes an open comment panel as its close does, keeping the draft.
    bool accessibilityPerformEscape() override;
    void succesChangeAccount() override;
    void faildChangeAccount() override { gotoLoginType = -1; }

    // --- Table ---
    int numberOfSectionsInTableView(ui::TableView&) override;
    int tableView_numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // Pushed from the group gallery: the black status strip over a table below it.
    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<NewsCommentViewController> self();
    void listFinished(HttpNewsComment& request);
    void listFailed(HttpBase& request);
    // A page that did not come: the failure view over an empty first page, otherwise a notice
    // over the comments shown; a later page is asked again.
    void pageFailed(const std::string& text);
    void likeFinished(const std::string& body);
    void likeFailed();
    void showLoadViewAction();
    void hideLoadView();
    void showEmptyPlaceholder(bool shown);
    void showDataErrorView(bool shown);
    void reloadTable();
    // A logged-in reader runs `action` (0 open the panel, 1 like, 2 reply) now; otherwise the
    // embedding article or this page's own login screen resumes it after the login.
    void login(int action, bool handToArticle);
    void runAction(int action);
    void pushLogin();
    void postFinished(HttpBase& request, bool succeeded);
    void showZanFlourish();
    double headerHeight() const;

    std::shared_ptr<NewsDetailUnit> m_ndUnit;
    void ensureListRequest();
    RequestSlot<HttpNewsComment> m_list;
    // The reader's comment post, reused from post to post; kept outside a request slot so that
    // closing the screen never takes back a comment on its way.
    std::shared_ptr<HttpSubmitComment> m_submit;
    RequestSlot<MTRequest> m_zanRequest;
    std::string m_zanId; // the comment the current like request names
    std::shared_ptr<CommentPanelHost> m_panel;
    base::TaskHandle m_reload;
    base::TaskHandle m_fixPosition;
};
