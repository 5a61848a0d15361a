// The topic page's comments: likes, replies through the comment panel, and the login in front of
// both, which resumes the action afterwards.

#include "Special/SpecialViewController.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpSubmitComment.h"
#include "Model/Request/MTRequest.h"
#include "News/Detail/CommentPanelHost.h"
#include "platform/ui/TableView.h"

// shared_from_this() returns a pointer to a less derived type, so it is cast back. The page must
// already be held by a shared_ptr, which rules out a call from its constructor.
std::shared_ptr<SpecialViewController> SpecialViewController::self()
{
    return std::static_pointer_cast<SpecialViewController>(shared_from_this());
}

// The action is handed to the loader before the login screen is pushed, so it is already recorded
// when the login ends. Without a loader there is nothing to remember the action, and no login
// opens.
void SpecialViewController::login(int action)
{
    if (!m_loader)
        return;
    m_loader->awaitLogin(action);
    pushLogin();
}

// --- Likes ---

void SpecialViewController::zanButtonClicked(TopicComments::Place place)
{
    auto comment = TopicComments::commentAt(sectionArray(), place);
    if (!comment)
        return;
    m_deall = place;
    // A comment liked before stops here, but only for a logged-in reader. Without a login
    // is_support is not consulted and the tap leads to the login.
    if (isLogin && comment->is_support != 0)
        return;
    // The row's top and the comment's id are stored now, because the request may start only after
    // a login and the flourish waits for the reply.
    m_showZanY = tableView->rectForRowAtIndexPath({ place.section, place.row }).minY();
    m_deallIdString = comment->sortid;
    if (isLogin)
        makeZanAction();
    else
        login(TopicLoader::kLikeAfterLogin);
}

// Reached straight from the tap or once the login is done, so it relies only on m_deallIdString.
// The empty test comes first, so begin() never records an empty id; begin() itself turns away a
// second tap while the same comment's like is under way.
void SpecialViewController::makeZanAction()
{
    if (m_deallIdString.empty() || !m_likes.begin(m_deallIdString))
        return;
    m_zanRequest = std::make_shared<MTRequest>();
    m_zanRequest->method = "POST";
    m_zanRequest->replyLimit = ApiConfig::maxActionReplyBytes;
    m_zanRequest->URL = ApiConfig::operation("news.php", "comment_remark").str();
    m_zanRequest->setParam_forKey(m_deallIdString, "comment_data_id");
    m_zanRequest->setReplyHandlers<SpecialViewController>(
        self(), [](SpecialViewController& page, const std::string& body) { page.likeFinished(body); },
        [](SpecialViewController& page, int) { page.likeFailed(); });
    m_zanRequest->sendAsynchRequest();
}

void SpecialViewController::likeFinished(const std::string& body)
{
    const auto outcome = TopicComments::readLikeReply(body);
    // The id is copied before end(), which resets current().
    const std::string liked = m_likes.current().value_or("");
    m_likes.end();
    if (outcome.reply == TopicComments::LikeReply::Refused) {
        CommentPanelHost::notice(outcome.msg);
        return;
    }
    // An unreadable reply leaves the comment as it was. Its id is already released, so the reader
    // can tap again.
    if (outcome.reply == TopicComments::LikeReply::Unreadable)
        return;
    // The topic may have been loaded again meanwhile: the comment is found by its id, wherever
    // it stands now, and a comment gone changes nothing.
    auto comment = TopicComments::commentWithId(sectionArray(), liked);
    if (!comment)
        return;
    // Only a newly counted like gets the flourish; one the server already had just marks the
    // comment as liked.
    if (outcome.reply == TopicComments::LikeReply::Counted)
        showZanFlourish();
    TopicComments::applyLike(outcome.reply, *comment);
    reloadData();
}

// Releasing the id lets the same comment be liked again after a failure.
void SpecialViewController::likeFailed()
{
    m_likes.end();
    CommentPanelHost::notice("连接失败，请检查网络");
}

// Uses the position stored at the tap, not the row's present one, which a reload may have moved.
void SpecialViewController::showZanFlourish()
{
    CommentPanelHost::riseLikeMark(tableView, m_showZanY, ui::Color::fromRGB255(56, 173, 230));
}

// --- Replies ---

void SpecialViewController::precommentClicked(TopicComments::Place place)
{
    auto comment = TopicComments::commentAt(sectionArray(), place);
    // An empty pre_comment_uid means the row quotes no one, so there is nobody to reply to.
    if (!comment || comment->pre_comment_uid.empty())
        return;
    m_deall = place;
    // The quoted comment is known only by the two fields its reply carries. They are put into a
    // unit of their own so that replyTo() can treat it like any other target.
    auto quoted = std::make_shared<NewsCommentUnit>();
    quoted->sortid = comment->pre_comment_uid;
    quoted->username = comment->pre_comment_uname;
    replyTo(quoted);
}

// The target is stored before the login branch, because makePreCommentAction() takes no argument
// and reads it from m_preUnit.
void SpecialViewController::replyTo(const std::shared_ptr<NewsCommentUnit>& target)
{
    m_preUnit = target;
    if (isLogin)
        makePreCommentAction();
    else
        login(TopicLoader::kReplyAfterLogin);
}

void SpecialViewController::makePreCommentAction()
{
    CommentPanelHost::openIn(m_panel, 0.3, view(), self(), m_preUnit.get());
}

void SpecialViewController::close(WriteCommentView&)
{
    CommentPanelHost::closeIn(m_panel, 0.3);
}

bool SpecialViewController::accessibilityPerformEscape()
{
    // The order matters: an open panel takes the escape first, and the enrolment form's editing
    // ends only when the panel had no use for it.
    return CommentPanelHost::escapeIn(m_panel) || endEnrolmentEditing();
}

void SpecialViewController::writeComment_comment(WriteCommentView&, const std::string& text)
{
    // The panel closes before the outcome is known, so the draft is not cleared here but in
    // postFinished(), once the post has succeeded.
    CommentPanelHost::closeIn(m_panel, 0.5);
    sendComment(text);
}

// Without a login no user is passed, and without a target the replied-to id is empty.
void SpecialViewController::sendComment(const std::string& text)
{
    CommentPanelHost::post(m_submit, self(), &SpecialViewController::postFinished,
        CommentPanelHost::postForm(topicId(), "zt", text, isLogin ? loginunit.get() : nullptr, m_preUnit ? m_preUnit->sortid : ""));
}

void SpecialViewController::postFinished(HttpBase& request, bool succeeded)
{
    // A refusal or a failure tells the reader; the text stays for the same target.
    if (!CommentPanelHost::tellPostOutcome(request, succeeded))
        return;
    if (m_panel)
        m_panel->clearDraft();
}
