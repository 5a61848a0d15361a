#pragma once

#include "Model/Request/HttpSpecialTopic.h"
#include "Model/Request/RequestSlot.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AppState;
class SpecialType;

// The special-topic page's loading, apart from its views: the topic request, its reply with the
// login and profile gates, the topic's head fields and blocks, the failure view, the empty tip,
// the pull-down state, the reload after a login and what an appearance does.
//
// The topic has one page: every reply replaces the blocks (no load-more). SpecialViewController
// owns one and applies what it hears through its Screen.
class TopicLoader : public std::enable_shared_from_this<TopicLoader> {
public:
    // What the loader asks of the page.
    class Screen {
    public:
        virtual ~Screen() = default;
        // The loading view, while there are no blocks to show.
        virtual void showWaiting(bool /*shown*/) { }
        // The failure view with the request's text and its retry, over the page.
        virtual void showError(const std::string& /*text*/) { }
        virtual void hideError() { }
        // The pull-down header lets go: the next pull loads again.
        virtual void endPullDown() { }
        virtual void pushLogin() { }
        virtual void pushProfileCompletion() { }
        // The topic's title over the page.
        virtual void showTitle(const std::string& /*title*/) { }
        // The type bar of the reply just read (Screen reads typeBarNames and showtype).
        virtual void rebuildTypeBar() { }
        // "没有相关数据，抱歉" over the list, or none.
        virtual void showEmptyTip(bool /*shown*/) { }
        // The list is drawn again from the loader's blocks.
        virtual void reloadTable() { }
    };

    // What an appearance of the page does.
    enum class Appearance {
        Show,
        Reload, // the profile was completed: the topic loads again
        Close, // the reader backed out of the profile screen: popped without animation
    };

    // The actions to resume after a login (the page's `gotoLoginType`): like the comment chosen,
    // open the panel for the reply target chosen, reload after a "need_login" reply; none.
    static constexpr int kLikeAfterLogin = 1;
    static constexpr int kReplyAfterLogin = 2;
    static constexpr int kReloadAfterLogin = 3;
    static constexpr int kNothingAfterLogin = -1;

    static std::shared_ptr<TopicLoader> create(std::string topicId, Screen& screen);

    // The topic's page address; the id is a text and travels percent-encoded.
    static std::string address(const std::string& topicId, int page);

    // Sends the topic request (the failure view goes, the loading view shows while there are no
    // blocks).
    void load();

    // An appearance of the page: takes `infoCommit` when it reloads for it.
    Appearance appearing(AppState& state);
    // The page opens the login screen to resume `action` after it.
    void awaitLogin(int action) { m_gotoLoginType = action; }
    // A login succeeded: answers the action to resume (none afterwards); a topic held back by
    // "need_login" loads again.
    int loginSucceeded();
    // The login screen reported a failure: nothing is resumed.
    void loginFailed() { m_gotoLoginType = kNothingAfterLogin; }

    const std::string& topicId() const { return m_topicId; }
    const std::string& stitle() const { return m_stitle; }
    const std::string& abstract() const { return m_abstract; }
    const std::string& bannerAddress() const { return m_banner; }
    const std::string& thumbImgUrl() const { return m_thumbImgUrl; }
    const std::vector<std::shared_ptr<SpecialType>>& sectionArray() const { return m_sectionArray; }
    // The block names and "showtype" of the last reply, which the type bar is built from.
    const std::vector<std::string>& typeBarNames() const { return m_typeBarNames; }
    int32_t showtype() const { return m_showtype; }
    int gotoLoginType() const { return m_gotoLoginType; }
    bool goCommitInfo() const { return m_goCommitInfo; }
    const std::shared_ptr<HttpSpecialTopic>& request() const { return m_request.shared(); }

private:
    TopicLoader(std::string topicId, Screen& screen);
    void finished(HttpSpecialTopic& request);
    void failed(HttpBase& request);

    std::string m_topicId;
    Screen& m_screen;
    RequestSlot<HttpSpecialTopic> m_request; // made on the first load, reused; stopped with the loader
    std::string m_stitle, m_abstract, m_banner, m_thumbImgUrl;
    std::vector<std::shared_ptr<SpecialType>> m_sectionArray;
    std::vector<std::string> m_typeBarNames;
    int32_t m_showtype = 0;
    int m_gotoLoginType = kNothingAfterLogin;
    bool m_goCommitInfo = false;
};
