#include "Special/TopicLoader.h"

#include "Model/Entity/SpecialType.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "Shell/Base/AppState.h"

#include <utility>

std::shared_ptr<TopicLoader> TopicLoader::create(std::string topicId, Screen& screen)
{
    return std::shared_ptr<TopicLoader>(new TopicLoader(std::move(topicId), screen));
}

TopicLoader::TopicLoader(std::string topicId, Screen& screen)
    : m_topicId(std::move(topicId))
    , m_screen(screen)
{
}

std::string TopicLoader::address(const std::string& topicId, int page)
{
    return ApiConfig::operation("news.php", "zview").add("cid", topicId).add("page", page).str();
}

void TopicLoader::load()
{
    m_screen.hideError();
    if (m_sectionArray.empty())
        m_screen.showWaiting(true);
    if (!m_request) {
        m_request = std::make_shared<HttpSpecialTopic>();
        m_request->setReplyHandlers<TopicLoader>(shared_from_this(),
            [](TopicLoader& loader, HttpBase& request) { loader.finished(static_cast<HttpSpecialTopic&>(request)); },
            [](TopicLoader& loader, HttpBase& request) { loader.failed(request); });
    }
    // One page: the topic sends every block with it.
    m_request->url = address(m_topicId, 1);
    auto params = SystemUtils::deviceInfo();
    for (auto& [key, value] : RequestParams::moreInfo())
        params[key] = value;
    m_request->startAFAsynHttpFormData(params);
}

void TopicLoader::finished(HttpSpecialTopic& request)
{
    m_screen.hideError();
    m_screen.showWaiting(false);

    // A gate ends the pull-down too: a reader who backs out of the login or profile screen can
    // pull the page again.
    if (request.errorLevel == "need_login") {
        m_gotoLoginType = kReloadAfterLogin;
        m_screen.endPullDown();
        m_screen.pushLogin();
        return;
    }
    if (request.errorLevel == "no_rights") {
        m_goCommitInfo = true;
        m_screen.endPullDown();
        m_screen.pushProfileCompletion();
        return;
    }

    // Any other reply (also one whose other "level" left the topic as it was) shows the request's
    // topic.
    m_typeBarNames.clear();
    for (const auto& block : request.specialtypeArray)
        m_typeBarNames.push_back(block ? block->name : std::string());
    m_showtype = request.showtype;
    m_screen.rebuildTypeBar();
    m_screen.endPullDown();

    m_abstract = request.abstract;
    m_banner = request.banner;
    m_thumbImgUrl = request.thumb;
    m_stitle = request.title;
    m_screen.showTitle(m_stitle);
    m_sectionArray.clear();
    for (const auto& block : request.specialtypeArray) {
        if (block)
            m_sectionArray.push_back(block);
    }
    // Without blocks the tip shows over an empty list: rows of blocks that are gone must not stay.
    m_screen.showEmptyTip(m_sectionArray.empty());
    m_screen.reloadTable();
}

void TopicLoader::failed(HttpBase& request)
{
    m_screen.endPullDown();
    m_screen.showWaiting(false);
    m_screen.showError(request.errorMsg);
}

TopicLoader::Appearance TopicLoader::appearing(AppState& state)
{
    if (state.takeInfoCommit()) {
        m_goCommitInfo = false;
        return Appearance::Reload;
    }
    if (m_goCommitInfo) {
        m_goCommitInfo = false;
        return Appearance::Close;
    }
    return Appearance::Show;
}

int TopicLoader::loginSucceeded()
{
    const int action = std::exchange(m_gotoLoginType, kNothingAfterLogin);
    if (action == kReloadAfterLogin) {
        if (m_request)
            m_request->errorLevel.clear();
        load();
    }
    return action;
}
