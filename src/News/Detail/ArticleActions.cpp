/*
 * Carries out the reader's actions on an open article (mood remarks, likes and replies on hot
 * comments, votes) and applies the server's answers to the article shown. A tap first stores its
 * subject in a member, then either acts at once or pushes the login page; resume later finishes
 * the action from that member. Requests are built by newRequest, which routes each outcome to a
 * member function. Reply handlers ask the screen for the article again, because it may be gone or
 * reloaded by then, and cope with there being none.
 */
#include "News/Detail/ArticleActions.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/MTRequest.h"
#include "News/Detail/ArticleInputs.h"
#include "News/Detail/ArticleVoteLayout.h"
#include "News/Detail/CommentRule.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

std::string textField(const nlohmann::json& reply, const char* key)
{
    return base::Json::textOr(reply, key);
}

// Removes the first match only; an id that is not in the list changes nothing.
void eraseId(std::vector<std::string>& ids, const std::string& id)
{
    if (auto found = std::ranges::find(ids, id); found != ids.end())
        ids.erase(found);
}

}

std::shared_ptr<ArticleActions> ArticleActions::create(Inputs inputs, Screen& screen)
{
    // newRequest calls shared_from_this, which needs a shared_ptr owner already in place, so
    // objects have to be made here.
    return std::shared_ptr<ArticleActions>(new ArticleActions(std::move(inputs), screen));
}

ArticleActions::ArticleActions(Inputs inputs, Screen& screen)
    : m_inputs(std::move(inputs))
    , m_screen(screen)
{
}

// Puts a fresh POST request into the slot and leaves it to the caller to add parameters and send
// it. `reply` gets the parsed object; `ended` runs only when there is no such object, so a reply
// function whose request holds an in-flight mark must clear that mark itself, as remarkReply and
// zanReply do. `ended` is null for a request without a mark.
std::shared_ptr<MTRequest> ArticleActions::newRequest(RequestSlot<MTRequest>& slot, const net::UrlQuery& address,
    void (ArticleActions::*reply)(const nlohmann::json&), void (ArticleActions::*ended)())
{
    slot = std::make_shared<MTRequest>();
    slot->method = "POST";
    slot->replyLimit = ApiConfig::maxActionReplyBytes;
    slot->URL = address.str();
    // A reply that is not a JSON object ends a request that holds an in-flight mark as a failure;
    // a transport failure always shows its notice and ends the mark.
    slot->setReplyHandlers<ArticleActions>(
        shared_from_this(),
        [reply, ended](ArticleActions& actions, const std::string& data) {
            if (auto parsed = base::Json::parseObject(data)) {
                (actions.*reply)(*parsed);
            } else if (ended) {
                (actions.*ended)();
                actions.m_screen.showNotice(kUnreadable);
            }
        },
        [ended](ArticleActions& actions, int /*error*/) {
            actions.m_screen.showNotice(kConnectionFailed);
            if (ended)
                (actions.*ended)();
        });
    return slot.shared();
}

// Finishes an action that was waiting for the login, using what the tap stored: deallIdString,
// toComment, remarkString or voteId. False tells the caller that the action is not one of these
// four.
bool ArticleActions::resume(ArticleLoader::Resume action)
{
    switch (action) {
    case ArticleLoader::Resume::LikeHotComment:
        makeZanAction();
        return true;
    case ArticleLoader::Resume::ReplyHotComment:
        m_screen.openReplyInput(toComment);
        return true;
    case ArticleLoader::Resume::SendRemark:
        makeRemarkAction();
        return true;
    case ArticleLoader::Resume::SendVote:
        sendVoteAction();
        return true;
    default:
        return false;
    }
}

// --- Mood remarks ---

bool ArticleActions::isSetGoodOrNot() const
{
    auto article = m_screen.shownArticle();
    return article && article->remark == "good";
}

void ArticleActions::giveMood(const std::string& mood, bool loggedIn)
{
    auto article = m_screen.shownArticle();
    // An article that already has a remark takes no second one. With no article shown the mood
    // still goes out, since the request needs only the ids in m_inputs.
    if (article && !article->remark.empty())
        return;
    remarkString = mood;
    if (loggedIn)
        makeRemarkAction();
    else
        m_screen.pushLoginFor(kRemarkLogin);
}

void ArticleActions::makeRemarkAction()
{
    // m_isTou marks a remark in flight, and another send is ignored until remarkEnded clears it.
    if (m_isTou)
        return;
    m_isTou = true;
    m_screen.showBusy(true);
    auto request = newRequest(m_remarkRequest, ApiConfig::operation("news.php", "remark"), &ArticleActions::remarkReply, &ArticleActions::remarkEnded);
    request->setParam_forKey(m_inputs.showPaper ? "paper" : "news", "func");
    // The id's form must match the `func` value set above: a paper article is named by an id
    // composed of three inputs, a news article by strId alone.
    const std::string itemId = m_inputs.showPaper ? ArticleInputs::paperItemId(m_inputs.paperTime, m_inputs.paperbanci, m_inputs.strId) : m_inputs.strId;
    request->setParam_forKey(itemId, "newsid");
    request->setParam_forKey(remarkString, "remark");
    request->sendAsynchRequest();
}

void ArticleActions::remarkEnded()
{
    m_isTou = false;
    m_screen.showBusy(false);
}

void ArticleActions::remarkReply(const nlohmann::json& reply)
{
    // Comes first so that each branch below, the refusal included, leaves the busy sign off and
    // allows another try.
    remarkEnded();
    const std::string status = textField(reply, "status");
    auto article = m_screen.shownArticle();
    if (status == "success" && article) {
        if (remarkString == "good")
            ++article->remark_good;
        else if (remarkString == "speechless")
            ++article->remark_speechless;
        else if (remarkString == "bad")
            ++article->remark_bad;
        else if (remarkString == "sympathy")
            ++article->remark_sympathy;
        article->remark = remarkString;
        // Reported after the counters changed, so a "good" remark is already included; for the
        // other moods the good count goes out unchanged.
        m_screen.reportCounts(m_inputs.strId, base::Text::format("%d", article->remark_good),
            base::Text::format("%ld", static_cast<long>(article->cmtnum)));
        m_screen.showLiked(article->remark == "good", true);
        m_screen.showNotice(kLiked);
    } else if (status == "had_remark" && article) {
        // No new remark was made, so no counter is raised and no counts are reported.
        article->remark = remarkString;
        m_screen.showLiked(article->remark == "good", false);
        m_screen.showNotice(kLiked);
    } else {
        // A success also ends here when no article is shown any more.
        m_screen.showNotice(textField(reply, "msg"));
    }
}

// --- Hot comments ---

std::shared_ptr<NewsCommentUnit> ArticleActions::hotComment(size_t index) const
{
    // The article may be gone or its list shorter than when the row was drawn; the tap handlers
    // take nullptr as nothing to do.
    auto article = m_screen.shownArticle();
    if (!article || index >= article->cmts.size())
        return nullptr;
    return article->cmts[index];
}

void ArticleActions::replyTo(std::shared_ptr<NewsCommentUnit> comment, bool loggedIn)
{
    // Stored before the login branch because resume opens the reply input with it.
    toComment = std::move(comment);
    if (loggedIn)
        m_screen.openReplyInput(toComment);
    else
        m_screen.pushLoginFor(kReplyCommentLogin);
}

void ArticleActions::tapHotComment(size_t index, bool loggedIn)
{
    auto comment = hotComment(index);
    if (!comment)
        return;
    // The first tap on a folded comment only opens it; the next tap starts a reply.
    if (CommentRule::isFolded(comment->content, comment->isOpen)) {
        comment->isOpen = true;
        m_screen.reloadTable();
        return;
    }
    replyTo(comment, loggedIn);
}

void ArticleActions::precommentClicked(size_t index, bool loggedIn)
{
    auto comment = hotComment(index);
    if (!comment)
        return;
    // Only the quoted comment's id and author name are known here, so a new unit with just these
    // two fields serves as the target of the reply.
    auto quoted = std::make_shared<NewsCommentUnit>();
    quoted->sortid = comment->pre_comment_uid;
    quoted->username = comment->pre_comment_uname;
    replyTo(std::move(quoted), loggedIn);
}

void ArticleActions::zanButtonClicked(size_t index, bool loggedIn)
{
    auto comment = hotComment(index);
    // is_support stops the tap only for a logged-in reader; anyone else goes on to the login page
    // even when it is set.
    if (!comment || (loggedIn && comment->is_support))
        return;
    deallIdString = comment->sortid;
    if (loggedIn)
        makeZanAction();
    else
        m_screen.pushLoginFor(kLikeCommentLogin);
}

void ArticleActions::makeZanAction()
{
    // m_zanArray holds the ids of likes in flight, so a repeated tap on the same comment sends
    // nothing.
    if (std::ranges::find(m_zanArray, deallIdString) != m_zanArray.end())
        return;
    m_zanArray.push_back(deallIdString);
    // The request replaced here is never heard again: its comment may be liked anew.
    if (!m_zanSentId.empty())
        eraseId(m_zanArray, m_zanSentId);
    // The slot holds one request, so the array ends up with just this id. If a like for "7" is in
    // flight and "9" is tapped, "9" is added, "7" is removed, and "7" can be sent again.
    m_zanSentId = deallIdString;
    auto request = newRequest(m_zanRequest, ApiConfig::operation("news.php", "comment_remark"), &ArticleActions::zanReply, &ArticleActions::zanEnded);
    request->setParam_forKey(deallIdString, "comment_data_id");
    request->sendAsynchRequest();
}

void ArticleActions::zanEnded()
{
    // Uses m_zanSentId and not deallIdString, which a later tap may have changed while the request
    // was under way.
    eraseId(m_zanArray, m_zanSentId);
    m_zanSentId.clear();
}

void ArticleActions::zanReply(const nlohmann::json& reply)
{
    const std::string status = textField(reply, "status");
    std::shared_ptr<NewsCommentUnit> liked;
    if (auto article = m_screen.shownArticle()) {
        auto found = std::ranges::find_if(article->cmts, [this](const auto& comment) { return comment->sortid == m_zanSentId; });
        if (found != article->cmts.end())
            liked = *found;
    }
    // Clears m_zanSentId, so it must come after the search above, which finds the comment by that
    // id.
    zanEnded();
    if (status == "success" || status == "had_remark") {
        if (liked) {
            // Both answers mark the comment as liked, but only "success" raises its count, since
            // "had_remark" means no new like was made.
            liked->is_support = 1;
            if (status == "success")
                CommentRule::countLike(*liked);
        }
        m_screen.reloadTable();
    } else {
        m_screen.showNotice(textField(reply, "msg"));
    }
}

// --- Votes ---

const std::vector<std::shared_ptr<VoteOptionUnit>>& ArticleActions::chosen(const std::string& voteid) const
{
    // A shared empty list lets a poll without choices return a reference without adding an entry
    // to m_voteDic.
    static const std::vector<std::shared_ptr<VoteOptionUnit>> none;
    auto found = m_voteDic.find(voteid);
    return found == m_voteDic.end() ? none : found->second;
}

bool ArticleActions::isInVoteOption(const std::string& voteid, const std::string& opid) const
{
    return std::ranges::any_of(chosen(voteid), [&opid](const auto& option) { return option->opid == opid; });
}

void ArticleActions::addVoteOption(const std::string& voteid, const std::shared_ptr<VoteOptionUnit>& option)
{
    m_voteDic[voteid].push_back(option);
}

void ArticleActions::removeVoteOption(const std::string& voteid, const std::shared_ptr<VoteOptionUnit>& option)
{
    auto found = m_voteDic.find(voteid);
    if (found == m_voteDic.end())
        return;
    // The option of a reloaded article is another object with the same id.
    std::erase_if(found->second, [&option](const auto& kept) { return kept == option || kept->opid == option->opid; });
}

void ArticleActions::removeAllVoteOption(const std::string& voteid)
{
    // Creates the entry when there is none; chosen reads an empty list and a missing entry alike.
    m_voteDic[voteid].clear();
}

void ArticleActions::chooseOption(const VoteInfoUnit& poll, int64_t row)
{
    // Option taps leave alone the poll last handed to sendOrLogin, because voteReply counts the
    // options from m_voteDic once the server has accepted the vote.
    if (poll.voteid == voteId || ArticleVoteLayout::rowKind(poll, row) != ArticleVoteLayout::Row::Option)
        return;
    // Options start at row 2, so row 2 is element 0 and row 4 is element 2. The rowKind test above
    // must come first, as the index is not checked here.
    const auto& option = poll.optionItemsArray[static_cast<size_t>(row - 2)];
    const bool isChosen = isInVoteOption(poll.voteid, option->opid);
    // In a multiple-choice poll a tap toggles the option. In a single-choice poll it replaces the
    // earlier choice, and tapping the chosen option again keeps it.
    if (!ArticleVoteLayout::singleChoice(poll)) {
        if (isChosen)
            removeVoteOption(poll.voteid, option);
        else
            addVoteOption(poll.voteid, option);
    } else if (!isChosen) {
        removeAllVoteOption(poll.voteid);
        addVoteOption(poll.voteid, option);
    }
    m_screen.reloadTable();
}

void ArticleActions::sendOrLogin(const std::string& voteid, bool loggedIn)
{
    // Set before the login branch, since sendVoteAction reads the poll's id from here when resume
    // calls it.
    voteId = voteid;
    if (loggedIn)
        sendVoteAction();
    else
        m_screen.pushLoginFor(kVoteLogin);
}

void ArticleActions::makeVoteAction(const VoteInfoUnit& poll, bool loggedIn)
{
    if (chosen(poll.voteid).empty()) {
        m_screen.showNotice(kChooseFirst);
        return;
    }
    sendOrLogin(poll.voteid, loggedIn);
}

void ArticleActions::pkClicked(const VoteInfoUnit& poll, bool right, bool loggedIn)
{
    const size_t side = right ? 1 : 0;
    // Clearing first leaves just the tapped side, even if the other one was chosen before: element
    // 0 for left, element 1 for right.
    removeAllVoteOption(poll.voteid);
    if (side < poll.optionItemsArray.size())
        addVoteOption(poll.voteid, poll.optionItemsArray[side]);
    sendOrLogin(poll.voteid, loggedIn);
}

void ArticleActions::sendVoteAction()
{
    // A vote holds no in-flight mark, hence the null `ended`; sending again replaces the request
    // in the slot.
    auto request = newRequest(m_voteRequest, ApiConfig::operation("news.php", "vote").add("act", "save"), &ArticleActions::voteReply, nullptr);
    request->setParam_forKey(voteId, "voteid");
    request->setParam_forKey(ArticleVoteLayout::opidText(chosen(voteId)), "opid");
    request->sendAsynchRequest();
}

void ArticleActions::voteReply(const nlohmann::json& reply)
{
    m_screen.showNotice(textField(reply, "msg"));
    // The server's message is shown either way, but the poll changes only when both fields report
    // success.
    if (textField(reply, "status") != "success" || textField(reply, "msgcode") != "vote_success")
        return;
    if (auto article = m_screen.shownArticle()) {
        auto poll = std::ranges::find_if(article->voteArray, [this](const auto& vote) { return vote->voteid == voteId; });
        if (poll != article->voteArray.end()) {
            // The sum grows by one per vote sent, not per option: choosing two options takes a sum
            // of 10 to 11 and raises two `num` values by 1 each.
            ++(*poll)->sum;
            (*poll)->hasVoted = true;
            for (auto& option : (*poll)->optionItemsArray) {
                // Options are matched by id because a reloaded article holds new option objects.
                if (isInVoteOption(voteId, option->opid))
                    ++option->num;
            }
        }
    }
    // Cleared only after the poll and its options have been looked up by it; from then on
    // chooseOption accepts taps on this poll again.
    voteId.clear();
    m_screen.reloadTable();
}

