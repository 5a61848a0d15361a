#pragma once

#include "Account/LoginViewControllerDelegate.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Request/RequestSlot.h"
#include "News/Detail/WriteCommentView.h"
#include "News/Lists/HomeTableViewController.h"
#include "Special/TopicComments.h"
#include "Special/TopicLoader.h"
#include "Special/TopicVoter.h"
#include "platform/gfx/Size.h"
#include "platform/ui/WebViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CommentPanelHost;
class EnrollFormView;
class HttpBase;
class HttpSubmitComment;
class LoginUnit;
class MTRequest;
class NewsCommentUnit;
class SpecialType;
class VoteInfoUnit;
class WaitSingleError;

// The special-topic page: one list showing a topic as its banner with the abstract, a bar of
// buttons that jump to its blocks, and a section per block whose rows the block's style decides
// (news rows, coloured tags, rich text, navigation pictures, picture and video grids, a timeline,
// votes, an enrolment form, comments). Made plain, given `newsunit` (whose funcstr is the topic's
// id), then pushed; it is its own `par`.
//
// Its loading, gates and appearances are TopicLoader's; its sections and rows TopicLayout's.
// Its votes are cast through TopicVoter; its enrolment form is EnrollFormView. Its
// comments are liked and answered here (tags and like replies are TopicComments'), its rows and
// links open what they name (TopicOpening, TopicLinks), and the title bar's right button shares
// the topic (TopicShare).
class SpecialViewController : public HomeTableViewController,
                              public TopicLoader::Screen,
                              public TopicVoter::Screen,
                              public LoginViewControllerDelegate,
                              public WriteCommentViewDelegate,
                              public ui::WebViewDelegate {
public:
    SpecialViewController() { showSubject = true; }
    ~SpecialViewController() override;

    std::shared_ptr<NewsUnit> newsunit;

    // The topic's page address; the id is a text and travels percent-encoded.
    std::string topicAddress(int pageNumber) const { return TopicLoader::address(topicId(), pageNumber); }

    // --- What the page shows, from the last topic reply ---
    const std::string& stitle() const;
    const std::string& abstract() const;
    // The banner picture's address (the list base's `banner` is another list's head).
    const std::string& topicBanner() const;
    const std::string& thumbImgUrl() const;
    const std::vector<std::shared_ptr<SpecialType>>& sectionArray() const;
    int gotoLoginType() const;
    const std::shared_ptr<TopicLoader>& loader() const { return m_loader; }
    const std::shared_ptr<TopicVoter>& voter() const { return m_voter; }

    double bannerImageHeight = 80; // the banner picture's height in its row; 80 until it arrives
    std::shared_ptr<WaitSingleError> waitesr; // the failure view, only after a failed load
    std::shared_ptr<ui::View> typesView; // the type bar of the last reply
    std::shared_ptr<LoginUnit> loginunit;
    bool isLogin = false; // a reader is logged in; set on appearing and after a login
    // The enrolment form of the topic's first style-9 block, once its row was shown.
    const std::shared_ptr<EnrollFormView>& enrollForm() const { return m_enrollForm; }
    // An enrolment was sent from this page.
    bool hasSign() const;

    // --- Loading ---
    void startLoadDataWithRollingWait() override;
    void getData() override;
    // The topic has one page.
    void getMoreData() override { }
    void showLoadViewAction() override;
    void backButtonClicked() override;

    // --- Rows' actions ---
    // Type-bar button `index`: its block's first row comes to the top.
    void doType(size_t index);
    // An item opened from the topic: an article knows it came from this topic.
    void prepareOpening(ItemRouting::Target& target) override;
    // Counts of the article opened last from a row: that row shows them.
    void reloadNewaInfoAction_goodNum_cmtNum(const std::string& id, const std::string& goodNum, const std::string& cmtNum) override;
    // The "查看更多" row under a comments block: the topic's comment page.
    void commentMoreButttonClicked();
    // An address of the app's scheme from the rich text.
    void openUrlScheme(const std::string& url);

    // --- Comments: likes and replies, each behind the login when nobody is logged in ---
    // The like and quote buttons of the comment row at `place`.
    void zanButtonClicked(TopicComments::Place place);
    void makeZanAction();
    void precommentClicked(TopicComments::Place place);
    // Replies to `target` (null: a comment of the topic's own).
    void replyTo(const std::shared_ptr<NewsCommentUnit>& target);
    void makePreCommentAction();
    void sendComment(const std::string& text);
    void writeComment_comment(WriteCommentView& panel, const std::string& text) override;
    void close(WriteCommentView& panel) override;
    // Escape closes an open comment panel as its close does, else ends the enrolment form's
    // editing as a touch beside it does; the topic stays either way, and so does what was typed.
    bool accessibilityPerformEscape() override;
    const std::vector<std::string>& zanArray() const { return m_likes.ids(); }
    const std::shared_ptr<NewsCommentUnit>& preUnit() const { return m_preUnit; }
    const std::shared_ptr<CommentPanelHost>& panelHost() const { return m_panel; }
    const std::shared_ptr<MTRequest>& zanRequest() const { return m_zanRequest.shared(); }

    // --- Sharing: the title bar's right button ---
    void rightbuttonClicked() override;
    std::string shareImgUrl() const;
    void shareFeedbackAction(const std::string& shareType);
    const std::shared_ptr<MTRequest>& shareFeedbackRequest() const { return m_shareFeedback.shared(); }

    int selectSection = -1; // the section of the row opened last; -1 for none

    // --- The table ---
    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> tableView_viewForHeaderInSection(ui::TableView& tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // Scrolling ends the editing of the enrolment form; the pull-down header is not told of it,
    // but its release still reloads.
    void scrollViewDidScroll(ui::ScrollView&) override;
    double bannerHeight() const;
    // The banner picture arrived (the abstract shows under it).
    bool bannerShown() const { return m_bannerPicture.has_value(); }

    // --- Delegates ---
    void succesChangeAccount() override;
    void faildChangeAccount() override;
    // A link of the rich text: the app's scheme opens what it names, "http" and "https" the in-app
    // web page; any other scheme loads in the text's web view.
    bool webView_shouldStartLoadWithRequest_navigationType(ui::WebView&, const ui::WebRequest&, ui::WebViewNavigationType type) override;

    // --- TopicLoader::Screen ---
    void showWaiting(bool shown) override;
    void showError(const std::string& text) override;
    void hideError() override;
    void endPullDown() override { doneLoadingTableViewData(); }
    void pushLogin() override;
    void pushProfileCompletion() override;
    void showTitle(const std::string& title) override;
    void rebuildTypeBar() override;
    void showEmptyTip(bool shown) override;
    void reloadTable() override { reloadData(); }

    // --- TopicVoter::Screen ---
    const std::vector<std::shared_ptr<SpecialType>>& voteBlocks() const override { return sectionArray(); }
    void showVoteNotice(const std::string& text) override;
    void reloadVotes() override { reloadData(); }

protected:
    // A view whose touches that reach it end the editing of the enrolment form.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The panel closes, and with it the page's watch on the keyboard; a text of the enrolment
    // form being edited ends, so that the page is not left lifted.
    void viewWillDisappear(bool animated) override;

private:
    std::string topicId() const { return newsunit ? newsunit->funcstr : std::string(); }
    std::shared_ptr<SpecialType> block(int section) const;
    std::shared_ptr<ui::TableViewCell> newsCell(ui::TableView& table, const NewsUnit& item);
    std::shared_ptr<ui::TableViewCell> contentCell(ui::TableView& table, const std::string& identifier, ui::Color background);
    std::shared_ptr<ui::TableViewCell> colourBlockCell(ui::TableView& table, const SpecialType& block, int section);
    std::shared_ptr<ui::TableViewCell> gridCell(ui::TableView& table, const SpecialType& block, int section);
    std::shared_ptr<ui::TableViewCell> commentCell(ui::TableView& table, const SpecialType& block, int row, int section);
    void openItem(const SpecialType& block, int index);
    std::shared_ptr<ui::TableViewCell> style8CommonCell_section_row(ui::TableView& table, const std::shared_ptr<VoteInfoUnit>& vote, int section, int row);
    std::shared_ptr<ui::TableViewCell> style8pkCell_section_row(ui::TableView& table, const std::shared_ptr<VoteInfoUnit>& vote, int section, int row);

    // The enrolment row (SpecialViewControllerEnroll.cpp).
    std::shared_ptr<ui::TableViewCell> styleEnrollCell(ui::TableView& table, const std::shared_ptr<SpecialType>& block);
    double enrollRowHeight(const SpecialType& block) const;
    std::shared_ptr<SpecialViewController> self();
    // Ends the editing of the enrolment form; false when none of its texts was being edited.
    bool endEnrolmentEditing();
    void login(int action);
    void likeFinished(const std::string& body);
    void likeFailed();
    void showZanFlourish();
    void postFinished(HttpBase& request, bool succeeded);

    std::shared_ptr<TopicLoader> m_loader;
    TopicComments::PendingLikes m_likes;
    TopicComments::Place m_deall; // the comment being liked or replied to
    std::string m_deallIdString; // the id of the comment being liked
    double m_showZanY = 0;
    RequestSlot<MTRequest> m_zanRequest;
    std::shared_ptr<NewsCommentUnit> m_preUnit;
    std::shared_ptr<CommentPanelHost> m_panel;
    // Kept outside a request slot, so that leaving the page never takes back a reply on its way.
    std::shared_ptr<HttpSubmitComment> m_submit;
    RequestSlot<MTRequest> m_shareFeedback;
    std::shared_ptr<TopicVoter> m_voter;
    std::optional<ui::Size> m_bannerPicture;
    std::shared_ptr<EnrollFormView> m_enrollForm;
};
