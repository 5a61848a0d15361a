// The article's comment page (its second page), its comment panel and posting, and the actions a
// login resumes for them.

#include "News/Detail/NewsDetailViewController.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpSubmitComment.h"
#include "Model/Request/HttpUpdate.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/NewsCommentViewController.h"
#include "Shell/Base/AccountService.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

// Places the comment page beside the article in scrlView, opens and closes the comment panel,
// posts comments and carries on with an action after a login. The page has to be made first:
// giving it an article, starting it or loading it does nothing before that. A post runs from
// sendComment through CommentPanelHost and comes back to postFinished, which reloads the page. For
// logins, m_loader holds the code of the pending action and succesChangeAccount turns it into a
// call here, on the comment page or on m_actions.
void NewsDetailViewController::makeCommentPage()
{
    commentPage = std::make_shared<NewsCommentViewController>();
    commentPage->newsdetailvc = std::static_pointer_cast<NewsDetailViewController>(shared_from_this());
    commentPage->func = inputs.funcString;
    commentPage->showPaper = inputs.showPaper;
    if (inputs.showPaper) {
        commentPage->showTime = inputs.paperTime;
        commentPage->banci = inputs.paperbanci;
        // Replaces the funcString copied above, so the comment page of a paper article uses
        // "paper" whatever the screen was opened with.
        commentPage->func = "paper";
    }
    const ui::Rect page = scrlView->bounds();
    // The page starts one page width to the right. With a width of 320, offset 0 shows the article
    // and offset 320 the comments.
    commentPage->view()->setFrame({ page.width(), 0, page.width(), page.height() });
    scrlView->addSubview(commentPage->view());
}

void NewsDetailViewController::giveCommentPageArticle(const std::shared_ptr<NewsDetailUnit>& article)
{
    if (commentPage && !commentPage->ndUnit())
        commentPage->setNdUnit(article);
}

void NewsDetailViewController::startCommentPage(const std::string& newsid, const std::string& storedComments)
{
    // A filled newsid marks the page as started, so a second call can't read the stored comments
    // in again over what it has.
    if (!commentPage || !commentPage->newsid.empty())
        return;
    commentPage->newsid = newsid;
    commentPage->readLocalData(storedComments);
}

void NewsDetailViewController::loadCommentPage()
{
    if (commentPage)
        commentPage->getData();
}

// --- The panel ---

void NewsDetailViewController::openComments(bool open)
{
    // Forgets the comment being replied to, so the next post goes out with an empty sortid, as a
    // comment on the article itself.
    toComment = nullptr;
    if (open)
        openCommentView();
    else
        scrlView->setContentOffset({ scrlView->frame().width(), 0 }, true);
}

void NewsDetailViewController::openCommentView()
{
    if (base::UserDefaults::standard().boolValue(HttpUpdate::kCommentLoginKey) && !AccountService::shared().isLoggedIn()) {
        pushLoginScreen(0);
        return;
    }
    // The gallery is asked first. When it answers true it has taken care of the panel, and none is
    // opened over the article.
    if (m_gallery && m_gallery->showCommentPanel())
        return;
    CommentPanelHost::openIn(m_panel, 0.6, view(), std::static_pointer_cast<NewsDetailViewController>(shared_from_this()), toComment.get());
}

void NewsDetailViewController::close(WriteCommentView&)
{
    CommentPanelHost::closeIn(m_panel, 0.3);
}

bool NewsDetailViewController::accessibilityPerformEscape()
{
    // The embedded comment page's panel, should it have opened its own, lies over the article too.
    return CommentPanelHost::escapeIn(m_panel) || (commentPage && CommentPanelHost::escapeIn(commentPage->panelHost()));
}

void NewsDetailViewController::writeComment_comment(WriteCommentView&, const std::string& text)
{
    // The panel closes before the outcome is known. Its draft is cleared in postFinished, and only
    // after a success.
    CommentPanelHost::closeIn(m_panel, 0.5);
    sendComment(text);
}

void NewsDetailViewController::sendComment(const std::string& text)
{
    std::shared_ptr<LoginUnit> user;
    if (AccountService::shared().isLoggedIn())
        user = AccountService::shared().loggedInUser();
    CommentPanelHost::post(m_submit, std::static_pointer_cast<NewsDetailViewController>(shared_from_this()),
        &NewsDetailViewController::postFinished,
        CommentPanelHost::postForm(inputs.itemId(), inputs.funcString, text, user.get(), toComment ? toComment->sortid : ""));
}

void NewsDetailViewController::postFinished(HttpBase& request, bool succeeded)
{
    if (!CommentPanelHost::tellPostOutcome(request, succeeded))
        return;
    const auto& reply = static_cast<HttpSubmitComment&>(request);
    if (!m_gallery->clearCommentDraft() && m_panel)
        m_panel->clearDraft();
    if (commentPage) {
        // The new comment's id is set before the delayed reload. The timer holds the page weakly,
        // so a page released within that second is not reloaded.
        commentPage->latestCommentId = reply.comment_data_id;
        std::weak_ptr<NewsCommentViewController> page = commentPage;
        base::RunLoop::main().after(1.0, [page] {
            if (auto shown = page.lock())
                shown->getData();
        });
    }
}

// --- Logins ---

void NewsDetailViewController::commentGologinAction(int action)
{
    // Moves the comment page's action numbers clear of the screen's own code 0: its action 2 is
    // stored as 6. An action of 3 would become 7, the code of the favourite.
    pushLoginScreen(action + 4);
}

void NewsDetailViewController::succesChangeAccount()
{
    using Resume = ArticleLoader::Resume;
    const Resume resume = m_loader->loginSucceeded();
    // Whatever the login was for, the comment page posts and likes as the new reader from now on.
    if (commentPage)
        commentPage->reloadUserAction();
    switch (resume) {
    case Resume::OpenCommentPanel:
        openCommentView();
        break;
    case Resume::PageCommentPanel:
    case Resume::PageLike:
    case Resume::PageReply:
        if (!commentPage)
            break;
        if (resume == Resume::PageCommentPanel)
            commentPage->openCommentView();
        else if (resume == Resume::PageLike)
            commentPage->makeZanAction();
        else
            commentPage->makePreCommentAction();
        break;
    case Resume::AddFavourite:
        // The check runs again for the account now logged in, so an article already among its
        // favourites is not added twice. It also sets the colour index that addCollect stores.
        if (!isCollectOrNot())
            addCollect();
        break;
    default:
        // The hot comments', the remark's and the vote's.
        m_actions->resume(resume);
        break;
    }
}

void NewsDetailViewController::faildChangeAccount()
{
    m_loader->loginFailed();
}
