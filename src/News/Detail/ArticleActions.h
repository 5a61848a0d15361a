#pragma once

#include "Model/Request/RequestSlot.h"
#include "News/Detail/ArticleLoader.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class NewsCommentUnit;
class NewsDetailUnit;
class VoteInfoUnit;
class VoteOptionUnit;
namespace net {
class UrlQuery;
}

// The article's own requests and what their replies change, apart from the views: the mood
// remark (liking the article), the like of a hot comment, the poll choices and the vote. One
// request of each kind at a time; a request that replaces another detaches it first, so the old
// one's late reply is heard by nobody.
//
// Each request is sent with the closures of its own kind. NewsDetailViewController owns one and applies what it hears through its Screen.
class ArticleActions : public std::enable_shared_from_this<ArticleActions> {
public:
    class Screen {
    public:
        virtual ~Screen() = default;
        // The article on screen; null before the first reply.
        virtual std::shared_ptr<NewsDetailUnit> shownArticle() const = 0;
        // The text notice on the top-most window.
        virtual void showNotice(const std::string& /*text*/) { }
        // The busy bezel "请稍候..." while a remark is sent.
        virtual void showBusy(bool /*shown*/) { }
        virtual void reloadTable() { }
        // The like state after a remark reply: `counted` for a new remark (the gallery in
        // picture-group mode and the comment page hear it too), else only the bar's button.
        virtual void showLiked(bool /*liked*/, bool /*counted*/) { }
        // The opener's ReloadNewsInfoDelegate, when one is set.
        virtual void reportCounts(const std::string& /*id*/, const std::string& /*likes*/, const std::string& /*comments*/) { }
        // Records `gotoLoginType` and pushes the login screen with the article as its delegate.
        virtual void pushLoginFor(int /*gotoLoginType*/) { }
        // The comment input opens, replying to `toComment`.
        virtual void openReplyInput(const std::shared_ptr<NewsCommentUnit>& /*toComment*/) { }
    };

    struct Inputs {
        std::string strId {};
        bool showPaper = false;
        std::string paperTime {};
        std::string paperbanci {};
    };

    // The notices.
    static constexpr const char* kConnectionFailed = "连接失败，请检查网络";
    static constexpr const char* kUnreadable = "数据请求失败";
    static constexpr const char* kLiked = "点赞成功";
    static constexpr const char* kChooseFirst = "请选择投票项目";
    // The login-resume codes these actions leave.
    static constexpr int kLikeCommentLogin = 1;
    static constexpr int kReplyCommentLogin = 2;
    static constexpr int kRemarkLogin = 3;
    static constexpr int kVoteLogin = 9;

    static std::shared_ptr<ArticleActions> create(Inputs inputs, Screen& screen);

    // A login succeeded: runs the action it resumes when it is one of these. False otherwise.
    bool resume(ArticleLoader::Resume action);

    // --- Mood remarks ---

    // Gives `mood` to the article, once per article and reader: nothing when a mood was given
    // already; the login first when logged out.
    void giveMood(const std::string& mood, bool loggedIn);
    // Sends `remarkString` unless a remark is in flight.
    void makeRemarkAction();
    std::string remarkString;
    bool isTou() const { return m_isTou; }
    // The article counts as liked when its remark is "good".
    bool isSetGoodOrNot() const;

    // --- Hot comments ---

    // A tap on hot comment `index`: a folded long text opens; any other becomes the reply target.
    void tapHotComment(size_t index, bool loggedIn);
    // The quote button of hot comment `index`: replies to the comment it quotes.
    void precommentClicked(size_t index, bool loggedIn);
    // The like button of hot comment `index`.
    void zanButtonClicked(size_t index, bool loggedIn);
    // Sends the like of `deallIdString`, unless one for that comment is in flight.
    void makeZanAction();
    const std::vector<std::string>& zanArray() const { return m_zanArray; }
    std::string deallIdString;
    std::shared_ptr<NewsCommentUnit> toComment;

    // --- Votes ---

    // A tap on row `row` of `poll`'s section: chooses or unchooses an option.
    void chooseOption(const VoteInfoUnit& poll, int64_t row);
    // "提交" of `poll`.
    void makeVoteAction(const VoteInfoUnit& poll, bool loggedIn);
    // A side of a two-sided poll: the choice is that side, then sent.
    void pkClicked(const VoteInfoUnit& poll, bool right, bool loggedIn);
    // Sends the choice of `voteId`.
    void sendVoteAction();
    bool isInVoteOption(const std::string& voteid, const std::string& opid) const;
    void addVoteOption(const std::string& voteid, const std::shared_ptr<VoteOptionUnit>& option);
    void removeVoteOption(const std::string& voteid, const std::shared_ptr<VoteOptionUnit>& option);
    void removeAllVoteOption(const std::string& voteid);
    // The choices of a poll in choice order; empty when none.
    const std::vector<std::shared_ptr<VoteOptionUnit>>& chosen(const std::string& voteid) const;
    // The poll being sent; empty when none.
    std::string voteId;

private:
    ArticleActions(Inputs inputs, Screen& screen);
    // Replaces the request in `slot`; its reply goes to `reply`, and `ended` (when given) clears
    // the kind's in-flight mark after a failure.
    std::shared_ptr<MTRequest> newRequest(RequestSlot<MTRequest>& slot, const net::UrlQuery& address,
        void (ArticleActions::*reply)(const nlohmann::json&), void (ArticleActions::*ended)());
    std::shared_ptr<NewsCommentUnit> hotComment(size_t index) const;
    void replyTo(std::shared_ptr<NewsCommentUnit> comment, bool loggedIn);
    void remarkEnded();
    void zanEnded();
    void remarkReply(const nlohmann::json& reply);
    void zanReply(const nlohmann::json& reply);
    void voteReply(const nlohmann::json& reply);
    void sendOrLogin(const std::string& voteid, bool loggedIn);

    Inputs m_inputs;
    Screen& m_screen;
    bool m_isTou = false;
    std::vector<std::string> m_zanArray;
    std::string m_zanSentId; // the comment of the like request in flight; empty when none
    std::map<std::string, std::vector<std::shared_ptr<VoteOptionUnit>>> m_voteDic;
    RequestSlot<MTRequest> m_remarkRequest;
    RequestSlot<MTRequest> m_zanRequest;
    RequestSlot<MTRequest> m_voteRequest;
};
