/*
 * Sends a reader's vote and carries the result into the topic's blocks. m_isInRequest admits one
 * vote at a time, and the id, options and place stored by vote_opids stay those of that vote until
 * its reply is handled. A success updates the vote in place and keeps the gate shut for
 * kHoldAfterSuccess; a failure opens it at once. Either way the votes are reloaded.
 */
#include "Special/TopicVoter.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpVote.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "platform/net/UrlQuery.h"

#include <algorithm>

namespace {

std::shared_ptr<VoteInfoUnit> voteAt(const SpecialType::Item& item)
{
    auto* unit = std::get_if<std::shared_ptr<NewsUnit>>(&item);
    return unit ? std::dynamic_pointer_cast<VoteInfoUnit>(*unit) : nullptr;
}

}

std::shared_ptr<TopicVoter> TopicVoter::create(Screen& screen)
{
    // The constructor is called here so that a shared_ptr owns the voter from the start:
    // shared_from_this and weak_from_this below depend on it.
    return std::shared_ptr<TopicVoter>(new TopicVoter(screen));
}

TopicVoter::TopicVoter(Screen& screen)
    : m_screen(screen)
{
}

TopicVoter::~TopicVoter()
{
    m_refresh.cancel();
}

std::string TopicVoter::address()
{
    return net::UrlQuery(ApiConfig::rootUrl("news.php")).add("m", "vote").add("act", "save").str();
}

bool TopicVoter::vote_opids(const std::string& voteid, const std::vector<std::string>& opids, int section, int row)
{
    // A refused call returns before touching the stored vote, which finished still needs for the
    // one under way.
    if (m_isInRequest)
        return false;
    m_isInRequest = true;
    m_voteid = voteid;
    m_voteArray = opids;
    m_voteSection = section;
    m_voteRow = row;
    if (!m_httpvote) {
        m_httpvote = std::make_shared<HttpVote>();
        m_httpvote->setReplyHandlers<TopicVoter>(shared_from_this(),
            [](TopicVoter& voter, HttpBase&) { voter.finished(); },
            [](TopicVoter& voter, HttpBase& request) { voter.failed(request); });
    }
    m_httpvote->url = address();
    auto params = SystemUtils::deviceInfo();
    for (auto& [key, value] : RequestParams::moreInfo())
        params[key] = value;
    // Set after the merged parameters, so these two keys win over any of the same name. Options
    // "4" and "7" travel as "4,7".
    params["voteid"] = voteid;
    std::string joined;
    for (size_t i = 0; i < opids.size(); ++i)
        joined += (i ? "," : "") + opids[i];
    params["opid"] = joined;
    m_httpvote->startAFAsynHttpFormData(params);
    return true;
}

void TopicVoter::refreshRequestState()
{
    // Without the cancel, a pending timer could later clear the flag of a newer vote.
    m_refresh.cancel();
    m_isInRequest = false;
}

// Tries the place the vote was sent from, then searches every block. The id is checked in both
// cases because the blocks may have changed while the request ran; null means the vote is no
// longer among them.
std::shared_ptr<VoteInfoUnit> TopicVoter::sentVote() const
{
    const auto& blocks = m_screen.voteBlocks();
    const int index = m_voteSection - 1;
    if (index >= 0 && size_t(index) < blocks.size() && blocks[size_t(index)] && m_voteRow >= 0
        && size_t(m_voteRow) < blocks[size_t(index)]->array.size()) {
        auto vote = voteAt(blocks[size_t(index)]->array[size_t(m_voteRow)]);
        if (vote && vote->voteid == m_voteid)
            return vote;
    }
    for (const auto& block : blocks) {
        if (!block)
            continue;
        for (const auto& item : block->array) {
            auto vote = voteAt(item);
            if (vote && vote->voteid == m_voteid)
                return vote;
        }
    }
    return nullptr;
}

void TopicVoter::finished()
{
    std::weak_ptr<TopicVoter> weak = weak_from_this();
    // The timer holds only a weak pointer, so a pending hold doesn't keep the voter alive.
    m_refresh = base::RunLoop::main().after(kHoldAfterSuccess, [weak] {
        if (auto voter = weak.lock())
            voter->refreshRequestState();
    });
    m_screen.showVoteNotice(kSuccessText);
    // Recorded before the lookup, so the history gets the vote even when sentVote finds nothing to
    // update.
    DataBaseOperations::shareInst().addNewVoteHistoryInfo(m_voteid);
    if (auto vote = sentVote()) {
        vote->hasVoted = true;
        // The sum grows by one per vote cast, not per option: choosing two options adds 1 to the
        // sum and 1 to each option's num. An opid without a matching option is passed over.
        ++vote->sum;
        for (const auto& opid : m_voteArray) {
            auto option = std::ranges::find_if(vote->optionItemsArray, [&opid](const auto& o) { return o && o->opid == opid; });
            if (option != vote->optionItemsArray.end())
                ++(*option)->num;
        }
    }
    m_screen.reloadVotes();
}

void TopicVoter::failed(HttpBase& request)
{
    // hasVoted and the counts stay as they were, so the reader can vote again.
    refreshRequestState();
    m_screen.reloadVotes();
    m_screen.showVoteNotice(request.errorMsg);
}
