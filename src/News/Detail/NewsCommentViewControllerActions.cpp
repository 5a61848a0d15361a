// The comment page's actions: liking a comment, replying to it, posting, and the login gates in
// front of them.

#include "News/Detail/NewsCommentViewController.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpSubmitComment.h"
#include "Model/Request/HttpUpdate.h"
#include "Model/Request/MTRequest.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/CommentRule.h"
#include "News/Detail/NewsDetailViewController.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/AppRouter.h"
#include "platform/base/Json.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"

#include <algorithm>

// Needs both a navigation controller and a current router. Without either, no login screen opens
// and an action stored in gotoLoginType just stays there. The page hands itself over as the login
// delegate, and succesChangeAccount picks the stored action up again.
void NewsCommentViewController::pushLogin()
{
    auto router = AppRouter::current();
    if (auto navigation = navigationController(); navigation && router)
        router->openLogin(*navigation, std::static_pointer_cast<LoginViewControllerDelegate>(self()));
}

// The gate in front of opening the panel, liking and replying. A logged-in reader's action runs at
// once. Otherwise a live article page takes it over if handToArticle allows that, and only failing
// both does this page remember the action and open its own login.
void NewsCommentViewController::login(int action, bool handToArticle)
{
    if (isLogin) {
        runAction(action);
        return;
    }
    if (auto article = newsdetailvc.lock(); article && handToArticle) {
        article->commentGologinAction(action);
        return;
    }
    // Stored before the login screen is pushed, because succesChangeAccount has nothing else to
    // tell it what the reader wanted.
    gotoLoginType = action;
    pushLogin();
}

void NewsCommentViewController::runAction(int action)
{
    // Codes come from the login() callers: 0 opens the panel, 1 likes, 2 replies. The idle value
    // -1 left in gotoLoginType falls to the default and does nothing.
    switch (action) {
    case 0:
        openCommentView();
        break;
    case 1:
        makeZanAction();
        break;
    case 2:
        makePreCommentAction();
        break;
    default:
        break;
    }
}

void NewsCommentViewController::succesChangeAccount()
{
    loginunit = AccountService::shared().loggedInUser();
    isLogin = true;
    // The exchange empties the slot before the action runs, so a stored 1 likes once and a later
    // account change finds -1. The login state above has to be set first, since openCommentView
    // checks isLogin again.
    runAction(std::exchange(gotoLoginType, -1));
}

// --- The panel ---

void NewsCommentViewController::commentWithOpen(bool open)
{
    // Drops any earlier reply target, so the post goes out with an empty parent id. An article
    // whose cmtlogin is nonzero goes through the gate even when open is false.
    preUnit = nullptr;
    if (m_ndUnit && m_ndUnit->cmtlogin != 0)
        login(0, true);
    else if (open)
        openCommentView();
}

void NewsCommentViewController::openCommentView()
{
    // The stored setting can demand a login on its own, apart from the article's cmtlogin. Coming
    // back here through runAction(0) does not loop, because isLogin is true by then.
    if (base::UserDefaults::standard().boolValue(HttpUpdate::kCommentLoginKey) && !isLogin) {
        login(0, true);
        return;
    }
    CommentPanelHost::openIn(m_panel, 0.3, view(), self(), preUnit.get());
}

void NewsCommentViewController::close(WriteCommentView&)
{
    CommentPanelHost::closeIn(m_panel, 0.3);
}

bool NewsCommentViewController::accessibilityPerformEscape()
{
    return CommentPanelHost::escapeIn(m_panel);
}

void NewsCommentViewController::writeComment_comment(WriteCommentView&, const std::string& text)
{
    CommentPanelHost::closeIn(m_panel, 0.5);
    sendComment(text);
}

// preUnit decides what is posted: its sortid for a reply, an empty string for a plain comment. The
// user is passed only while logged in, otherwise null.
void NewsCommentViewController::sendComment(const std::string& text)
{
    CommentPanelHost::post(m_submit, self(), &NewsCommentViewController::postFinished,
        CommentPanelHost::postForm(itemId(), func, text, isLogin ? loginunit.get() : nullptr, preUnit ? preUnit->sortid : ""));
}

void NewsCommentViewController::postFinished(HttpBase& request, bool succeeded)
{
    // A failed post stops here, so the draft stays in the panel and the list is not reloaded.
    if (!CommentPanelHost::tellPostOutcome(request, succeeded))
        return;
    if (m_panel)
        m_panel->clearDraft();
    state.freshPos = 0;
    freshPos = 0;
    std::weak_ptr<NewsCommentViewController> weak = self();
    // The reload waits one second and holds the page weakly, so a page closed in the meantime is
    // neither kept alive nor called.
    m_reload = base::RunLoop::main().after(1.0, [weak] {
        if (auto page = weak.lock())
            page->getData();
    });
}

// --- Replies ---

void NewsCommentViewController::clickToCommentAction(const std::shared_ptr<NewsCommentUnit>& unit)
{
    // Set before the gate, because login() may run the reply at once.
    preUnit = unit;
    // A page the group gallery pushed lies over the article: it answers with its own panel.
    login(2, !showGroupPics);
}

void NewsCommentViewController::makePreCommentAction()
{
    if (auto article = newsdetailvc.lock(); article && !showGroupPics) {
        // The target goes in before the article's panel is opened, so that the panel can open as a
        // reply to it.
        article->setToComment(preUnit);
        article->openCommentView();
        return;
    }
    openCommentView();
}

// --- Likes ---

void NewsCommentViewController::zanButtonClicked(int section)
{
    auto comment = state.commentAt(section);
    if (!comment)
        return;
    // is_support is only consulted for a logged-in reader; anyone else goes on to the gate.
    if (isLogin && comment->is_support != 0)
        return;
    // Position, id and section are kept in fields because a login may come between the tap and
    // makeZanAction.
    showZanY = tableView->rectForRowAtIndexPath({ section, 0 }).minY();
    deallIdString = comment->sortid;
    deallSection = section;
    login(1, true);
}

void NewsCommentViewController::makeZanAction()
{
    // zanArray holds the ids of likes still awaiting a reply, so a second tap on the same comment
    // sends nothing.
    if (std::ranges::find(zanArray, deallIdString) != zanArray.end())
        return;
    // The replaced request's reply is never heard, so its comment is no longer pending.
    if (m_zanRequest)
        std::erase(zanArray, m_zanId);
    zanArray.push_back(deallIdString);
    m_zanId = deallIdString;
    m_zanRequest = std::make_shared<MTRequest>();
    m_zanRequest->method = "POST";
    m_zanRequest->replyLimit = ApiConfig::maxActionReplyBytes;
    m_zanRequest->URL = ApiConfig::operation("news.php", "comment_remark").str();
    m_zanRequest->setParam_forKey(deallIdString, "comment_data_id");
    m_zanRequest->setReplyHandlers<NewsCommentViewController>(
        self(), [](NewsCommentViewController& page, const std::string& body) { page.likeFinished(body); },
        [](NewsCommentViewController& page, int) { page.likeFailed(); });
    m_zanRequest->sendAsynchRequest();
}

void NewsCommentViewController::likeFinished(const std::string& body)
{
    // A body that is not a JSON object changes no comment and shows no notice, but the pending id
    // is still released below.
    auto reply = base::Json::parseObject(body);
    if (reply) {
        const std::string status = base::Json::textOr(*reply, "status");
        auto comment = state.commentAt(deallSection);
        if (status == "success") {
            showZanFlourish();
            if (comment)
                CommentRule::countLike(*comment);
            reloadTable();
            refreshFooterAction();
        } else if (status == "had_remark") {
            if (comment) {
                // The server already had this like, so nothing is added locally; its own total
                // replaces the shown one, and only when it arrives as a string.
                comment->is_support = 1;
                if (auto support = reply->find("support"); support != reply->end() && support->is_string())
                    comment->support = support->get<std::string>();
            }
            reloadTable();
            refreshFooterAction();
        } else {
            CommentPanelHost::notice(base::Json::textOr(*reply, "msg"));
        }
    }
    std::erase(zanArray, m_zanId);
    deallSection = -1;
}

void NewsCommentViewController::likeFailed()
{
    // Releasing the id lets the reader tap the same comment again after a failure.
    std::erase(zanArray, m_zanId);
    CommentPanelHost::notice("连接失败，请检查网络");
}

void NewsCommentViewController::showZanFlourish()
{
    CommentPanelHost::riseLikeMark(tableView, showZanY, ui::Color::fromRGB255(212, 44, 44));
}
