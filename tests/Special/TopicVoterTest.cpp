/*
 * Runs TopicVoter against a fake transport and a fake page, from sending a vote to the state left
 * after the reply. vote_opids() sends the request, and answer() or failLatest() supplies the
 * outcome. After a success the voter updates the poll record it finds on the page and the voting
 * history; after either outcome it shows a notice and reloads the page. The fixture and the page's
 * blocks share the same poll records, so the tests read the counts from first and second.
 */
#include "Special/TopicVoter.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "Model/Request/LoginHttp.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kSuccess = R"({"status":"success","msgcode":"vote_success","msg":"ok"})";

// The option ids are built from made->voteid because the parameter has been moved from by then.
// The sum is the total of nums, so { 3, 6, 0 } gives 9.
std::shared_ptr<VoteInfoUnit> poll(std::string voteid, std::vector<int32_t> nums)
{
    auto made = std::make_shared<VoteInfoUnit>();
    made->voteid = std::move(voteid);
    made->tpl = "vote";
    made->type = "1";
    made->isOpen = 1;
    for (size_t i = 0; i < nums.size(); ++i) {
        auto option = std::make_shared<VoteOptionUnit>();
        option->opid = made->voteid + "-" + std::to_string(i);
        option->num = nums[i];
        made->optionItemsArray.push_back(option);
        made->sum += nums[i];
    }
    return made;
}

std::shared_ptr<SpecialType> voteBlock(std::vector<std::shared_ptr<VoteInfoUnit>> votes)
{
    auto block = std::make_shared<SpecialType>();
    block->style = 8;
    // The conversion shares the record instead of copying it, so a count raised through the block
    // shows in the test's own pointer.
    for (auto& vote : votes)
        block->array.emplace_back(std::shared_ptr<NewsUnit>(vote));
    return block;
}

// Records what the voter asks of the screen. Replacing blocks while a request is in flight plays
// the part of a page reload.
struct Page : TopicVoter::Screen {
    std::vector<std::shared_ptr<SpecialType>> blocks;
    std::vector<std::string> notices;
    int reloads = 0;
    const std::vector<std::shared_ptr<SpecialType>>& voteBlocks() const override { return blocks; }
    void showVoteNotice(const std::string& text) override { notices.push_back(text); }
    void reloadVotes() override { ++reloads; }
};

struct TopicVoterTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport();
    Page page;
    // The page is declared before the voter, so it exists when create() receives it and is
    // destroyed after the fixture's pointer to the voter.
    std::shared_ptr<TopicVoter> voter = TopicVoter::create(page);
    std::shared_ptr<VoteInfoUnit> first = poll("v1", { 3, 6, 0 });
    std::shared_ptr<VoteInfoUnit> second = poll("v2", { 1, 1 });

    void SetUp() override { page.blocks = { voteBlock({ first, second }) }; }

    // The run loop is drained after the reply, so work queued by it is done before the caller
    // checks anything.
    void answer(const std::string& body)
    {
        ASSERT_TRUE(transport.respondLatest(200, body));
        process.runUntilIdle();
    }
    static void logIn(int32_t uid)
    {
        auto user = std::make_shared<LoginUnit>();
        user->uid = uid;
        ASSERT_TRUE(LoginHttp::resetActiveUser({ user }));
    }
};

}

TEST_F(TopicVoterTest, PostsTheChosenIdsToTheRootScript)
{
    EXPECT_TRUE(voter->vote_opids("v1", { "v1-0", "v1-2" }, 1, 0));
    const auto& sent = transport.last();
    EXPECT_EQ(sent.url, TopicVoter::address());
    EXPECT_NE(sent.url.find("/news.php?m=vote&act=save"), std::string::npos);
    EXPECT_EQ(sent.url.find("/kavu/"), std::string::npos);
    EXPECT_EQ(sent.field("voteid"), "v1");
    EXPECT_EQ(sent.field("opid"), "v1-0,v1-2");
    // The test logs nobody in, and the request then carries "0" as its user.
    EXPECT_EQ(sent.field("userid"), "0");
    EXPECT_TRUE(sent.field("sign").has_value());
}

TEST_F(TopicVoterTest, AnEmptyCommitSendsAnEmptyOpid)
{
    voter->vote_opids("v1", {}, 1, 0);
    // The comparison fails for an absent field, so opid must be sent even when nothing is chosen.
    EXPECT_EQ(transport.last().field("opid"), "");
}

TEST_F(TopicVoterTest, ASuccessMarksTheVoteCastAndRaisesItsCounts)
{
    voter->vote_opids("v1", { "v1-0", "v1-2" }, 1, 0);
    answer(kSuccess);
    EXPECT_EQ(page.notices, std::vector<std::string> { "投票成功!" });
    EXPECT_TRUE(first->hasVoted);
    // The sum counts voters, not choices: two chosen options raise it by 1, from 9 to 10, while
    // each of them gains a vote of its own.
    EXPECT_EQ(first->sum, 10);
    EXPECT_EQ(first->optionItemsArray[0]->num, 4);
    EXPECT_EQ(first->optionItemsArray[1]->num, 6);
    EXPECT_EQ(first->optionItemsArray[2]->num, 1);
    EXPECT_FALSE(second->hasVoted);
    EXPECT_EQ(page.reloads, 1);
    EXPECT_TRUE(DataBaseOperations::shareInst().isInfoHasBeenVote("v1"));
}

TEST_F(TopicVoterTest, OneVoteAtATime)
{
    EXPECT_TRUE(voter->vote_opids("v1", { "v1-1" }, 1, 0));
    // A second vote while the first is in flight sends nothing and keeps the first's place.
    EXPECT_FALSE(voter->vote_opids("v2", { "v2-0" }, 1, 1));
    EXPECT_EQ(transport.requests().size(), 1u);
    // The row is the last argument of vote_opids(); the refused call passed 1 and must not
    // overwrite the 0 of the vote in flight.
    EXPECT_EQ(voter->voteRow(), 0);
    answer(kSuccess);
    EXPECT_EQ(first->optionItemsArray[1]->num, 7);
    EXPECT_FALSE(second->hasVoted);

    // Held 1.5 s after a success, on the run loop's clock.
    process.advance(1.49);
    EXPECT_FALSE(voter->vote_opids("v2", { "v2-0" }, 1, 1));
    EXPECT_EQ(transport.requests().size(), 1u);
    // This brings the clock to 1.51 s after the success, just past the hold.
    process.advance(0.02);
    EXPECT_TRUE(voter->vote_opids("v2", { "v2-0" }, 1, 1));
    EXPECT_EQ(transport.requests().size(), 2u);
}

TEST_F(TopicVoterTest, AFailureFreesAtOnceAndShowsItsText)
{
    struct Case {
        const char* name;
        std::optional<std::string> body; // none: the transfer fails
        std::string notice;
    };
    const Case cases[] = {
        { "refused", std::string(R"({"status":"error","msgcode":"voted","msg":"已投过"})"), "已投过" },
        { "without msg", std::string(R"({"status":"error"})"), "数据请求失败" },
        { "unreadable", std::string("<html>"), "数据请求失败" },
        { "offline", std::nullopt, "抱歉，无法与服务端连接" },
    };
    for (const auto& c : cases) {
        page.notices.clear();
        page.reloads = 0;
        // The clock is not advanced between the cases, so from the second case on this call also
        // proves that the failure before it released the voter without a delay.
        ASSERT_TRUE(voter->vote_opids("v1", { "v1-0" }, 1, 0)) << c.name;
        if (c.body)
            ASSERT_TRUE(transport.respondLatest(200, *c.body));
        else
            ASSERT_TRUE(transport.failLatest(-1009));
        process.runUntilIdle();
        EXPECT_FALSE(voter->isInRequest()) << c.name;
        EXPECT_EQ(page.notices, std::vector<std::string> { c.notice }) << c.name;
        // The page is reloaded after a failure too, although the poll's counts stay as they were.
        EXPECT_EQ(page.reloads, 1) << c.name;
        EXPECT_FALSE(first->hasVoted) << c.name;
        EXPECT_EQ(first->sum, 9) << c.name;
    }
    EXPECT_FALSE(DataBaseOperations::shareInst().isInfoHasBeenVote("v1"));
}

TEST_F(TopicVoterTest, AReplyAfterAReloadFindsItsVoteByIdOrOnlyRecordsIt)
{
    voter->vote_opids("v2", { "v2-1" }, 1, 1);
    // Reloaded: the vote moved to another block and row, as a new record.
    auto moved = poll("v2", { 1, 1 });
    // The vote was sent from row 1 and now sits in row 0 of the second block, so its old place no
    // longer leads to it and the id has to.
    page.blocks = { voteBlock({ poll("v9", { 0 }) }), voteBlock({ moved }) };
    answer(kSuccess);
    EXPECT_TRUE(moved->hasVoted);
    EXPECT_EQ(moved->optionItemsArray[1]->num, 2);
    EXPECT_FALSE(second->hasVoted);

    // Outlasts the 1.5 s hold of the first success; without this the next vote would be refused.
    process.advance(2);
    voter->vote_opids("v9", { "v9-0" }, 1, 0);
    page.blocks.clear();
    answer(kSuccess);
    // No record is left on the page to update, yet the history must still be written.
    EXPECT_TRUE(DataBaseOperations::shareInst().isInfoHasBeenVote("v9"));
}

TEST_F(TopicVoterTest, TheHistoryIsPerUser)
{
    ActiveUser::clear();
    voter->vote_opids("v1", { "v1-0" }, 1, 0);
    answer(kSuccess);
    EXPECT_TRUE(DataBaseOperations::shareInst().isInfoHasBeenVote("v1")); // under "0"
    logIn(7);
    EXPECT_FALSE(DataBaseOperations::shareInst().isInfoHasBeenVote("v1"));
    ActiveUser::clear();
    // Switching users hides a record without erasing it: the vote stored under "0" is back once
    // user 7 is gone.
    EXPECT_TRUE(DataBaseOperations::shareInst().isInfoHasBeenVote("v1"));
}
