#pragma once

#include "Model/Request/HttpNewsDetail.h"
#include "Model/Request/RequestSlot.h"
#include "News/Detail/ArticleLayout.h"
#include "platform/base/RunLoop.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class AppState;
class NewsDetailUnit;

// The article screen's loading, apart from its views: the stored copy first, then the server's
// reply; the login and profile gates; picture-group mode; the embedded comment page started once,
// 1.0 s after the first reply or failure; the counts reported to the opener; the offline copy kept
// as one DetailInfo row per article; the action to resume after a login; what an appearance does.
//
// NewsDetailViewController owns one and applies what it hears through its Screen.
class ArticleLoader : public std::enable_shared_from_this<ArticleLoader> {
public:
    // What the loader asks of the screen.
    class Screen {
    public:
        virtual ~Screen() = default;
        virtual void showWaiting(bool /*shown*/) { }
        // The error view with its retry; an empty text removes it.
        virtual void showError(const std::string& /*text*/) { }
        virtual void setPagingEnabled(bool /*enabled*/) { }
        // The two pages and the tool bar.
        virtual void setPagesHidden(bool /*hidden*/) { }
        virtual void pushLogin() { }
        virtual void pushProfileCompletion() { }
        // Picture-group mode: the gallery opens (first) or reloads.
        virtual void showGroupGallery(bool /*first*/) { }
        // The article page is filled from the article on screen.
        virtual void showArticle(const NewsDetailUnit& /*article*/, const HttpNewsDetail& /*request*/) { }
        // The comment page gets the article (it has none yet).
        virtual void giveCommentPageArticle(const std::shared_ptr<NewsDetailUnit>& /*article*/) { }
        // The comment page starts: its id and stored comments now, its load 1.0 s later.
        virtual void startCommentPage(const std::string& /*newsid*/, const std::string& /*storedComments*/) { }
        virtual void loadCommentPage() { }
        // The opener's ReloadNewsInfoDelegate.
        virtual void reportCounts(const std::string& /*id*/, const std::string& /*likes*/, const std::string& /*comments*/) { }
        virtual void articleRead(int32_t /*aid*/) { }
    };

    struct Inputs {
        std::string funcString = "news";
        std::string strId {};
        bool showPaper = false;
        std::string paperTime {};
        std::string paperbanci {};
        std::string collecturl {};
        bool fromSubject = false;
        std::string subid {};
        bool hasOpener = false; // a ReloadNewsInfoDelegate is set
    };

    // The actions a login resumes (gotoLoginType 0 ... 9).
    enum class Resume {
        None,
        OpenCommentPanel, // 0
        LikeHotComment, // 1
        ReplyHotComment, // 2
        SendRemark, // 3
        PageCommentPanel, // 4: the embedded comment page's own, codes 0, 1, 2 + 4
        PageLike, // 5
        PageReply, // 6
        AddFavourite, // 7: unless it is one already
        ReloadArticle, // 8: after a "need_login" reply
        SendVote, // 9: the choice recorded by a vote button
    };
    static Resume resumeFor(int gotoLoginType);

    // What an appearance does.
    enum class Appearance {
        Show,
        Reload, // the profile was completed: load the article again
        Close, // popped without animation
    };

    static std::shared_ptr<ArticleLoader> create(Inputs inputs, Screen& screen);

    const Inputs& inputs() const { return m_inputs; }
    // The address the article is asked at.
    std::string address() const { return address(m_inputs); }
    static std::string address(const Inputs& inputs);

    // (Re)loads: the stored copy, read aside and handled in a later turn, then the server.
    void getdata();
    // The embedded comment page's first-page reply, kept as the article's offline comments.
    void doSaveWorkAfterDetailCommentRequested(const std::string& json);
    // The comment page's count: reported to the opener with the article's likes.
    void updateCommentsNumber(int64_t count);

    // Login: the code of the action to resume, recorded before the login screen is pushed.
    void setGotoLoginType(int code) { m_gotoLoginType = code; }
    int gotoLoginType() const { return m_gotoLoginType; }
    // A login succeeded: the action to run; the code is cleared. ReloadArticle reloads here.
    Resume loginSucceeded();
    void loginFailed() { m_gotoLoginType = -1; }

    // The screen is about to appear: reads the gallery's `inGroupPic` and takes `infoCommit` when
    // it reloads for it.
    Appearance appearing(AppState& state);

    const std::shared_ptr<NewsDetailUnit>& article() const { return m_article; }
    const std::shared_ptr<HttpNewsDetail>& request() const { return m_request.shared(); }
    bool showGroupPics() const { return m_showGroupPics; }
    bool goCommitInfo() const { return m_goCommitInfo; }
    const std::optional<std::string>& localDetailJson() const { return m_localDetailJson; }
    // Whether the latest load's stored copy is still being read (the server is asked after it).
    bool readingStoredCopy() const { return m_readingStoredCopy; }

private:
    ArticleLoader(Inputs inputs, Screen& screen);
    // The stored copy has been read (its text also as JSON): handled, then the server is asked.
    void storedCopyRead(std::optional<std::string> content, std::string comments, std::optional<nlohmann::json> parsed);
    // Keeps the offline copy (the article's, the comments', or both) on the background queue.
    void store(std::optional<std::string> content, std::optional<std::string> comments);
    void finished(HttpNewsDetail& request);
    void failed(HttpBase& request);
    void startCommentPageOnce();
    void reportCountsIfShown();

    Inputs m_inputs;
    Screen& m_screen;
    RequestSlot<HttpNewsDetail> m_request; // stops a load still under way when the loader ends
    std::shared_ptr<NewsDetailUnit> m_article;
    std::optional<std::string> m_localDetailJson;
    std::string m_localCommentsJson;
    bool m_firstLoad = true;
    bool m_goCommitInfo = false;
    bool m_showGroupPics = false;
    bool m_galleryOpen = false;
    bool m_commentPageStarted = false;
    int m_gotoLoginType = 0;
    base::TaskHandle m_commentLoad;
    uint64_t m_load = 0; // the latest getdata's number
    bool m_readingStoredCopy = false;
};
