#pragma once

#include "Model/Request/HttpVote.h"
#include "Model/Request/RequestSlot.h"

#include "platform/base/RunLoop.h"

#include <memory>
#include <string>
#include <vector>

class HttpBase;
class SpecialType;
class VoteInfoUnit;

// Casts the votes of a topic page, one at a time: posts the chosen option ids through HttpVote
// to "news.php?m=vote&act=save" at the server's root and, on success, marks the vote cast,
// raises its counts, records it in the vote history of the current user and reloads the table.
//
// While a vote is in flight, and for 1.5 s (on the run loop's clock) after a success, further
// votes are ignored; a failure frees the page at once and shows the request's error text.
class TopicVoter : public std::enable_shared_from_this<TopicVoter> {
public:
    static constexpr double kHoldAfterSuccess = 1.5;
    static constexpr const char* kSuccessText = "投票成功!";

    // What the voter needs of its page.
    class Screen {
    public:
        virtual ~Screen() = default;
        // The topic's blocks; table section s shows block s - 1.
        virtual const std::vector<std::shared_ptr<SpecialType>>& voteBlocks() const = 0;
        virtual void showVoteNotice(const std::string& text) = 0;
        virtual void reloadVotes() = 0;
    };

    static std::shared_ptr<TopicVoter> create(Screen& screen);
    ~TopicVoter();
    TopicVoter(const TopicVoter&) = delete;
    TopicVoter& operator=(const TopicVoter&) = delete;

    // The vote's address, at the server's root (not under "/kavu/").
    static std::string address();

    // Sends the vote of the row at (section, row): "voteid" and "opid", the ids joined by ","
    // (empty when none was chosen). Ignored, answering false, while isInRequest.
    bool vote_opids(const std::string& voteid, const std::vector<std::string>& opids, int section, int row);
    // Frees the page for the next vote.
    void refreshRequestState();

    bool isInRequest() const { return m_isInRequest; }
    int voteSection() const { return m_voteSection; }
    int voteRow() const { return m_voteRow; }
    const std::vector<std::string>& voteArray() const { return m_voteArray; }

private:
    explicit TopicVoter(Screen& screen);
    void finished();
    void failed(HttpBase& request);
    // The vote that was sent: at its row when that still holds it, else by its id anywhere in
    // the topic (the topic may have been reloaded meanwhile); none when it is gone.
    std::shared_ptr<VoteInfoUnit> sentVote() const;

    Screen& m_screen;
    RequestSlot<HttpVote> m_httpvote;
    std::string m_voteid;
    std::vector<std::string> m_voteArray;
    int m_voteSection { 0 };
    int m_voteRow { 0 };
    bool m_isInRequest { false };
    base::TaskHandle m_refresh;
};
