#include "News/Detail/ArticleLoader.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/ReadHandler.h"
#include "Model/Util/SystemUtils.h"
#include "Shell/Base/AppState.h"

namespace {

constexpr double kCommentPageDelay = 1.0;

}

std::shared_ptr<ArticleLoader> ArticleLoader::create(Inputs inputs, Screen& screen)
{
    return std::shared_ptr<ArticleLoader>(new ArticleLoader(std::move(inputs), screen));
}

ArticleLoader::ArticleLoader(Inputs inputs, Screen& screen)
    : m_inputs(std::move(inputs))
    , m_screen(screen)
{
}

ArticleLoader::Resume ArticleLoader::resumeFor(int gotoLoginType)
{
    switch (gotoLoginType) {
    case 0: return Resume::OpenCommentPanel;
    case 1: return Resume::LikeHotComment;
    case 2: return Resume::ReplyHotComment;
    case 3: return Resume::SendRemark;
    case 4: return Resume::PageCommentPanel;
    case 5: return Resume::PageLike;
    case 6: return Resume::PageReply;
    case 7: return Resume::AddFavourite;
    case 8: return Resume::ReloadArticle;
    case 9: return Resume::SendVote;
    default: return Resume::None;
    }
}

std::string ArticleLoader::address(const Inputs& inputs)
{
    return ArticleLayout::articleAddress({
        .server = ApiConfig::server(),
        .strId = inputs.strId,
        .showPaper = inputs.showPaper,
        .paperTime = inputs.paperTime,
        .paperbanci = inputs.paperbanci,
        .collecturl = inputs.collecturl,
        .fromSubject = inputs.fromSubject,
        .subid = inputs.subid,
    });
}

void ArticleLoader::getdata()
{
    m_screen.showError({});
    m_screen.showWaiting(true);
    if (!m_request) {
        m_request = std::make_shared<HttpNewsDetail>();
        m_request->setReplyHandlers<ArticleLoader>(shared_from_this(),
            [](ArticleLoader& loader, HttpBase& request) { loader.finished(static_cast<HttpNewsDetail&>(request)); },
            [](ArticleLoader& loader, HttpBase& request) { loader.failed(request); });
    }
    m_request->showPaper = m_inputs.showPaper;

    auto stored = DataBaseOperations::shareInst().getDetailAction_aid(m_inputs.funcString, m_inputs.strId);
    m_localDetailJson.reset();
    m_localCommentsJson.clear();
    if (auto content = stored.find("contentjson"); content != stored.end())
        m_localDetailJson = content->second;
    if (auto comments = stored.find("commentjson"); comments != stored.end())
        m_localCommentsJson = comments->second;

    // The stored copy is handled before this returns; the server's reply comes later.
    m_request->fromServer = false;
    m_request->readLocalDetail(m_localDetailJson.value_or(""));

    m_request->url = address();
    m_request->fromServer = true;
    auto params = SystemUtils::deviceInfo();
    for (auto& [key, value] : RequestParams::moreInfo())
        params[key] = value;
    m_request->startAFAsynHttpFormData(params);
}

void ArticleLoader::finished(HttpNewsDetail& request)
{
    m_screen.setPagingEnabled(true);
    m_screen.showWaiting(false);
    m_screen.showError({});

    if (request.errorLevel == "need_login") {
        m_gotoLoginType = 8;
        m_screen.pushLogin();
        m_screen.setPagesHidden(true);
    } else if (request.errorLevel == "no_rights") {
        m_goCommitInfo = true;
        m_screen.pushProfileCompletion();
    } else {
        if (request.fromServer) {
            // Stores the article, creating the row when this is the first copy of it.
            DataBaseOperations::shareInst().storeDetailInfoAction_aid(
                m_inputs.funcString, m_inputs.strId, request.json, std::nullopt);
        }
        m_article = request.newsdetailunit;
        if (m_article && !m_article->picsgroup.empty()) {
            m_showGroupPics = true;
            m_screen.showGroupGallery(!m_galleryOpen);
            m_galleryOpen = true;
        } else if (m_article) {
            m_screen.setPagesHidden(false);
            m_screen.showArticle(*m_article, request);
        }
        if (m_article)
            m_screen.giveCommentPageArticle(m_article);
        startCommentPageOnce();
        if (m_article) {
            ReadHandler::getInstance().addReadNews(m_article->aid);
            m_screen.articleRead(m_article->aid);
        }
    }

    if (request.fromServer)
        reportCountsIfShown();
}

void ArticleLoader::failed(HttpBase& request)
{
    m_screen.setPagingEnabled(true);
    if (!m_localDetailJson)
        m_screen.showError(request.errorMsg);
    m_screen.showWaiting(false);
    startCommentPageOnce();
}

void ArticleLoader::startCommentPageOnce()
{
    if (m_commentPageStarted)
        return;
    m_commentPageStarted = true;
    m_screen.startCommentPage(m_inputs.strId, m_localCommentsJson);
    std::weak_ptr<ArticleLoader> weak = weak_from_this();
    m_commentLoad = base::RunLoop::main().after(kCommentPageDelay, [weak] {
        if (auto loader = weak.lock())
            loader->m_screen.loadCommentPage();
    });
}

void ArticleLoader::reportCountsIfShown()
{
    // Counts come only from an article on screen: a gate before any article must not overwrite
    // the opener's row with zeros.
    if (!m_inputs.hasOpener || !m_article)
        return;
    m_screen.reportCounts(m_inputs.strId, std::to_string(m_article->remark_good), std::to_string(m_article->cmtnum));
}

void ArticleLoader::doSaveWorkAfterDetailCommentRequested(const std::string& json)
{
    // One row per article: created with the article on screen when missing, updated otherwise.
    std::optional<std::string> content;
    if (m_request && !m_request->json.empty())
        content = m_request->json;
    DataBaseOperations::shareInst().storeDetailInfoAction_aid(m_inputs.funcString, m_inputs.strId, content, json);
}

void ArticleLoader::updateCommentsNumber(int64_t count)
{
    if (m_inputs.hasOpener && m_article)
        m_screen.reportCounts(m_inputs.strId, std::to_string(m_article->remark_good), std::to_string(count));
}

ArticleLoader::Resume ArticleLoader::loginSucceeded()
{
    Resume resume = resumeFor(m_gotoLoginType);
    m_gotoLoginType = -1;
    if (resume == Resume::ReloadArticle) {
        if (m_request)
            m_request->errorLevel.clear();
        m_screen.setPagesHidden(false);
        getdata();
    }
    return resume;
}

ArticleLoader::Appearance ArticleLoader::appearing(AppState& state)
{
    const bool first = m_firstLoad;
    m_firstLoad = false;
    // Back from the login screen without a login.
    if (!first && m_request && m_request->errorLevel == "need_login")
        return Appearance::Close;
    // The gallery stands for this screen.
    if (state.inGroupPic)
        return Appearance::Close;
    if (state.takeInfoCommit()) {
        m_goCommitInfo = false;
        getdata();
        return Appearance::Reload;
    }
    // Back from the profile completion without completing it.
    if (m_goCommitInfo)
        return Appearance::Close;
    return Appearance::Show;
}
