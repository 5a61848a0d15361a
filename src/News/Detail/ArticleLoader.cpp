#include "News/Detail/ArticleLoader.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/ReadHandler.h"
#include "Model/Util/SystemUtils.h"
#include "Shell/Base/AppState.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/Json.h"
#include "platform/base/ProcessContext.h"

#include <functional>

namespace {

constexpr double kCommentPageDelay = 1.0;

// Runs `job` with the database on the background queue, after the work queued before it, and
// `then` with its result on the main loop; the main loop counts on that post (runUntilIdle waits
// for it). The job holds the database, so that it outlives a context ending meanwhile.
template <class T>
void withDatabaseAside(std::function<T(DataBaseOperations&)> job, std::function<void(T)> then)
{
    auto& context = base::ProcessContext::current();
    DataBaseOperations::shareInst();
    auto database = context.existingService<DataBaseOperations>();
    auto loop = base::RunLoop::mainShared();
    auto expected = std::make_shared<base::ExpectedPost>(loop->expectPost());
    context.service<base::BackgroundQueue>().post([database, loop, expected, job = std::move(job), then = std::move(then)]() mutable {
        auto result = std::make_shared<T>(job(*database));
        loop->post([then = std::move(then), result] { then(std::move(*result)); });
        expected->release();
    });
}

// The article's offline copy as read from its row, the article's text read as JSON too.
struct StoredCopy {
    std::optional<std::string> content;
    std::string comments;
    std::optional<nlohmann::json> parsed;
};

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

    // The stored copy is read and parsed on the background queue, then handled here before the
    // server is asked, so that the server's reply always comes after it. A later load, or the
    // loader's end, drops a copy still on its way.
    const uint64_t load = ++m_load;
    m_readingStoredCopy = true;
    std::weak_ptr<ArticleLoader> weak = weak_from_this();
    withDatabaseAside<StoredCopy>(
        [func = m_inputs.funcString, id = m_inputs.strId](DataBaseOperations& database) {
            StoredCopy copy;
            auto stored = database.getDetailAction_aid(func, id);
            if (auto content = stored.find("contentjson"); content != stored.end()) {
                copy.content = std::move(content->second);
                if (!copy.content->empty())
                    copy.parsed = base::Json::parseObject(*copy.content);
            }
            if (auto comments = stored.find("commentjson"); comments != stored.end())
                copy.comments = std::move(comments->second);
            return copy;
        },
        [weak, load](StoredCopy copy) {
            if (auto loader = weak.lock(); loader && loader->m_load == load)
                loader->storedCopyRead(std::move(copy.content), std::move(copy.comments), std::move(copy.parsed));
        });
}

void ArticleLoader::storedCopyRead(std::optional<std::string> content, std::string comments, std::optional<nlohmann::json> parsed)
{
    m_readingStoredCopy = false;
    m_localDetailJson = std::move(content);
    m_localCommentsJson = std::move(comments);

    m_request->fromServer = false;
    if (m_localDetailJson && !m_localDetailJson->empty())
        m_request->handleReply(*m_localDetailJson, std::move(parsed));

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
        if (request.fromServer)
            store(request.json, std::nullopt);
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
    store(std::move(content), json);
}

void ArticleLoader::store(std::optional<std::string> content, std::optional<std::string> comments)
{
    // On the background queue, in order with the reads: a long article is a long write. A failed
    // statement is ignored, as a cache's is.
    withDatabaseAside<bool>(
        [func = m_inputs.funcString, id = m_inputs.strId, content = std::move(content), comments = std::move(comments)](
            DataBaseOperations& database) { return database.storeDetailInfoAction_aid(func, id, content, comments); },
        [](bool) { });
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
