/*
 * Drives the reader's actions on an article (the mood remark, likes of hot comments, poll votes
 * and replies) against a fake transport and a recording screen. A test calls an action, inspects
 * the request the transport is holding, hands it a reply or a failure and lets the process run
 * until idle. It then compares the article, the polls and the screen's logs with what that reply
 * should have changed. For a logged-out reader the screen gets a login code instead of the
 * transport getting a request, and resume carries on from that code.
 */
#include "News/Detail/ArticleActions.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/MTRequest.h"
#include "platform/net/HttpTransport.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Stands in for the article page: each call from the actions is logged or counted, so a test can
// compare whole sequences, and an empty log proves that nothing was called. The article is held by
// a shared pointer, so what a reply changes in it can be read back here.
struct RecordingScreen : ArticleActions::Screen {
    std::shared_ptr<NewsDetailUnit> article = std::make_shared<NewsDetailUnit>();
    std::vector<std::string> notices;
    // The order matters: a finished remark leaves true, then false, so a busy state that never
    // ends shows up as a missing last entry.
    std::vector<bool> busy;
    int reloads = 0;
    std::vector<std::string> liked; // "liked counted"
    std::vector<std::string> counts;
    // Login codes in the order they were asked for. The tests below see 1 for a like, 2 for a
    // reply to a comment and 3 for a remark.
    std::vector<int> logins;
    std::vector<std::string> replies; // sortid:username of each reply target

    std::shared_ptr<NewsDetailUnit> shownArticle() const override { return article; }
    void showNotice(const std::string& text) override { notices.push_back(text); }
    void showBusy(bool shown) override { busy.push_back(shown); }
    void reloadTable() override { ++reloads; }
    // std::to_string turns a bool into 1 or 0, so "1 0" means liked but not counted.
    void showLiked(bool isLiked, bool counted) override { liked.push_back(std::to_string(isLiked) + " " + std::to_string(counted)); }
    void reportCounts(const std::string& id, const std::string& likes, const std::string& comments) override
    {
        counts.push_back(id + " " + likes + " " + comments);
    }
    void pushLoginFor(int code) override { logins.push_back(code); }
    // Reads through the pointer unchecked, so a reply target must not be null.
    void openReplyInput(const std::shared_ptr<NewsCommentUnit>& to) override { replies.push_back(to->sortid + ":" + to->username); }
};

// The support count is text, so a counted like turns "7" into "8".
std::shared_ptr<NewsCommentUnit> comment(std::string id, std::string content = "好", std::string support = "7")
{
    auto made = std::make_shared<NewsCommentUnit>();
    made->sortid = std::move(id);
    // Built from the stored id because the parameter has already been moved from; "c1" gives
    // "读者c1".
    made->username = "读者" + made->sortid;
    made->content = std::move(content);
    made->support = std::move(support);
    return made;
}

// Builds an open poll whose sum is the total of nums: { 3, 6 } gives options o1 and o2 and a sum
// of 9. In these tests type "0" allows one choice and "1" several, and tpl "pk" is the two-sided
// kind.
std::shared_ptr<VoteInfoUnit> poll(std::string voteid, std::string tpl, std::string type, std::vector<int32_t> nums)
{
    auto made = std::make_shared<VoteInfoUnit>();
    made->voteid = std::move(voteid);
    made->tpl = std::move(tpl);
    made->type = std::move(type);
    made->isOpen = 1;
    for (size_t i = 0; i < nums.size(); ++i) {
        auto option = std::make_shared<VoteOptionUnit>();
        // Ids count from one while the array counts from zero, so o1 is optionItemsArray[0].
        option->opid = "o" + std::to_string(i + 1);
        option->num = nums[i];
        made->sum += nums[i];
        made->optionItemsArray.push_back(option);
    }
    return made;
}

// The reply body shared by remarks, likes and votes. Only the vote tests pass a msgcode; elsewhere
// it is sent empty.
std::string action(const std::string& status, const std::string& msg, const std::string& msgcode = "")
{
    return nlohmann::json { { "status", status }, { "msg", msg }, { "msgcode", msgcode } }.dump();
}

// The member order matters: transport refers into process, and create needs the screen, so both
// must exist before actions. Destruction runs backwards, so the fixture lets go of the actions
// before the screen and the process end.
struct ArticleActionsTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport();
    RecordingScreen screen;
    std::shared_ptr<ArticleActions> actions = ArticleActions::create({ .strId = "1012" }, screen);

    // The body runs after the member initialisers, so the actions already exist when the article
    // gets its numbers. Later expectations count from here: 12 likes become 13, and 5 comments
    // stay 5.
    ArticleActionsTest()
    {
        screen.article->remark_good = 12;
        screen.article->cmtnum = 5;
        screen.article->cmts = { comment("c1"), comment("c2") };
    }
    // The assertion macro returns from the function it stands in, so this helper has to be void,
    // and a failure here does not stop the calling test.
    void answerLatest(const std::string& body)
    {
        ASSERT_TRUE(transport.respondLatest(200, body));
        // Lets the work set off by the reply finish before the caller reads any result.
        process.runUntilIdle();
    }
    // A field missing from the request reads as "(none)", which keeps it apart from one sent
    // empty.
    std::string lastField(std::string_view name) const { return transport.last().field(name).value_or("(none)"); }
};

}

// Three requests are open at once, and each success may move only its own count: remark_good from
// 12 to 13, the comment's support from 7 to 8, the poll's sum from 9 to 10. The checks between the
// answers show that counts still waiting have not moved.
TEST_F(ArticleActionsTest, EachReplyGoesToTheHandlerOfItsRequest)
{
    actions->zanButtonClicked(0, true);
    auto vote = poll("v1", "vote", "0", { 3, 6 });
    screen.article->voteArray = { vote };
    // Row 2 is the first option. A vote needs a choice before it is sent; without one there would
    // be two requests here and the indices below would be wrong.
    actions->chooseOption(*vote, 2);
    actions->makeVoteAction(*vote, true);
    actions->giveMood("good", true);
    // Stops the test if a request is missing, since the next lines index into the list.
    ASSERT_EQ(transport.requests().size(), 3U);
    EXPECT_NE(transport.requests()[0].url.find("m=comment_remark"), std::string::npos);
    EXPECT_NE(transport.requests()[1].url.find("m=vote&act=save"), std::string::npos);
    EXPECT_NE(transport.requests()[2].url.find("m=remark"), std::string::npos);
    for (const auto& sent : transport.requests())
        EXPECT_EQ(sent.maxBodyBytes, ApiConfig::maxActionReplyBytes) << sent.url;

    // The same "success" body means a different thing to each request; answered out of order.
    ASSERT_TRUE(transport.respondTo(2, 200, action("success", "表态成功")));
    process.runUntilIdle();
    EXPECT_EQ(screen.article->remark_good, 13);
    EXPECT_EQ(screen.article->cmts[0]->support, "7");
    ASSERT_TRUE(transport.respondTo(0, 200, action("success", "点赞成功")));
    process.runUntilIdle();
    EXPECT_EQ(screen.article->cmts[0]->support, "8");
    EXPECT_EQ(vote->sum, 9);
    ASSERT_TRUE(transport.respondTo(1, 200, action("success", "投票成功", "vote_success")));
    process.runUntilIdle();
    EXPECT_EQ(vote->sum, 10);
    EXPECT_EQ(screen.article->remark_good, 13);
}

// Follows one remark from sending to its end. While the request is out, isTou is true and the page
// is busy; the reply ends both, stores the mood and reports "1012 13 5": the article's id, the new
// like count and the unchanged comment count.
TEST_F(ArticleActionsTest, ASuccessfulRemarkCountsItAndTellsTheOpener)
{
    actions->giveMood("good", true);
    EXPECT_EQ(lastField("newsid"), "1012");
    EXPECT_EQ(lastField("func"), "news");
    EXPECT_EQ(lastField("remark"), "good");
    EXPECT_TRUE(actions->isTou());
    EXPECT_EQ(screen.busy, (std::vector<bool> { true }));

    answerLatest(action("success", "表态成功"));
    EXPECT_FALSE(actions->isTou());
    EXPECT_EQ(screen.busy, (std::vector<bool> { true, false }));
    EXPECT_EQ(screen.article->remark_good, 13);
    EXPECT_EQ(screen.article->remark, "good");
    EXPECT_TRUE(actions->isSetGoodOrNot());
    EXPECT_EQ(screen.counts, (std::vector<std::string> { "1012 13 5" }));
    EXPECT_EQ(screen.liked, (std::vector<std::string> { "1 1" }));
    // The notice differs from the reply's own msg, which was "表态成功".
    EXPECT_EQ(screen.notices, (std::vector<std::string> { "点赞成功" }));

    // One mood per article and reader.
    actions->giveMood("good", true);
    EXPECT_EQ(transport.requests().size(), 1U);
}

// With had_remark the article ends up liked but not counted: remark_good stays 12, showLiked gets
// "1 0" and no counts are reported. With error the mood stays unset and the reply's msg is shown
// as it came, trailing space included.
TEST_F(ArticleActionsTest, RemarkRepliesByStatus)
{
    const struct {
        std::string status;
        int good;
        std::string remark;
        std::vector<std::string> liked;
        std::string notice;
    } cases[] = {
        { "had_remark", 12, "good", { "1 0" }, "点赞成功" },
        { "error", 12, "", {}, "不认识的表态 " },
    };
    for (const auto& c : cases) {
        // Each case needs an article without a mood, because a mood already set would keep
        // giveMood from sending.
        RecordingScreen fresh;
        fresh.article->remark_good = 12;
        auto own = ArticleActions::create({ .strId = "1012" }, fresh);
        own->giveMood("good", true);
        ASSERT_TRUE(transport.respondLatest(200, action(c.status, "不认识的表态 ")));
        process.runUntilIdle();
        EXPECT_EQ(fresh.article->remark_good, c.good) << c.status;
        EXPECT_EQ(fresh.article->remark, c.remark) << c.status;
        EXPECT_EQ(fresh.liked, c.liked) << c.status;
        EXPECT_EQ(fresh.notices, std::vector<std::string> { c.notice }) << c.status;
        EXPECT_TRUE(fresh.counts.empty()) << c.status;
        EXPECT_FALSE(own->isTou()) << c.status;
    }
}

// Covers two guards. A remark under way blocks another, whether it comes through giveMood or
// makeRemarkAction; an article with a different mood sends nothing and, even for a logged-out
// reader, asks for no login.
TEST_F(ArticleActionsTest, OneRemarkAtATimeAndNoneOverAnotherMood)
{
    actions->giveMood("good", true);
    actions->giveMood("good", true);
    actions->makeRemarkAction();
    EXPECT_EQ(transport.requests().size(), 1U);

    RecordingScreen bad;
    bad.article->remark = "bad";
    auto own = ArticleActions::create({ .strId = "1012" }, bad);
    own->giveMood("good", true);
    own->giveMood("good", false);
    // The transport is shared with the first article, so the single request is still that one's
    // and this article added none.
    EXPECT_EQ(transport.requests().size(), 1U);
    EXPECT_TRUE(bad.logins.empty());
}

// The mood outlives the login: resume sends "good" without a second giveMood.
TEST_F(ArticleActionsTest, ALoggedOutRemarkWaitsForTheLogin)
{
    actions->giveMood("good", false);
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_EQ(screen.logins, (std::vector<int> { 3 }));
    EXPECT_TRUE(actions->resume(ArticleLoader::resumeFor(3)));
    EXPECT_EQ(lastField("remark"), "good");
}

// For a paper article the id alone is not sent: date, paperbanci and id are joined by underscores,
// and func changes from "news" to "paper".
TEST_F(ArticleActionsTest, APaperArticleNamesItsDatePageAndId)
{
    auto paper = ArticleActions::create({ .strId = "9", .showPaper = true, .paperTime = "2016-03-05", .paperbanci = "A01" }, screen);
    paper->giveMood("good", true);
    EXPECT_EQ(lastField("func"), "paper");
    EXPECT_EQ(lastField("newsid"), "2016-03-05_A01_9");
}

// The remark and the like fail while both are open. Each gives its own notice, so the same text is
// logged twice.
TEST_F(ArticleActionsTest, ATransportFailureEndsTheRemarkAndTheLike)
{
    actions->giveMood("good", true);
    actions->zanButtonClicked(1, true);
    ASSERT_TRUE(transport.failAt(0, net::UrlError::NotConnectedToInternet));
    ASSERT_TRUE(transport.failAt(1, net::UrlError::NotConnectedToInternet));
    process.runUntilIdle();
    EXPECT_EQ(screen.notices, (std::vector<std::string> { "连接失败，请检查网络", "连接失败，请检查网络" }));
    EXPECT_FALSE(actions->isTou());
    // One pair for two requests: only the remark turns the busy state on and off.
    EXPECT_EQ(screen.busy, (std::vector<bool> { true, false }));
    EXPECT_TRUE(actions->zanArray().empty());

    // A failure has to release both guards, or these calls would be ignored. Two failed requests
    // and two new ones make 4; the remark needs no new choice of mood.
    actions->makeRemarkAction();
    actions->zanButtonClicked(1, true);
    EXPECT_EQ(transport.requests().size(), 4U);
}

// Status 200 is not enough: a body that is no JSON object counts as a failure. The cases are an
// array, text that is not JSON, an empty body and a bare JSON string.
TEST_F(ArticleActionsTest, AnUnreadableRemarkOrLikeReplyEndsAsAFailure)
{
    for (const char* body : { "[1,2]", "not json", "", "\"text\"" }) {
        RecordingScreen fresh;
        fresh.article->cmts = { comment("c1") };
        auto own = ArticleActions::create({ .strId = "1" }, fresh);
        own->giveMood("good", true);
        own->zanButtonClicked(0, true);
        // The remark and the like are both open, so two answers are needed before either result is
        // checked.
        ASSERT_TRUE(transport.respondLatest(200, body));
        ASSERT_TRUE(transport.respondLatest(200, body));
        process.runUntilIdle();
        EXPECT_FALSE(own->isTou()) << body;
        EXPECT_EQ(fresh.busy, (std::vector<bool> { true, false })) << body;
        EXPECT_TRUE(own->zanArray().empty()) << body;
        EXPECT_EQ(fresh.notices, (std::vector<std::string> { "数据请求失败", "数据请求失败" })) << body;
        // Zero rather than 12, because only the fixture's own article is given a starting count.
        EXPECT_EQ(fresh.article->remark_good, 0) << body;
    }
}

// Unlike a remark or a like, a vote with an unreadable reply ends without a notice. The word
// success inside an array must not count as a status, so the sum stays 1 + 1 = 2.
TEST_F(ArticleActionsTest, AnUnreadableVoteReplyChangesNothing)
{
    auto vote = poll("v1", "pk", "0", { 1, 1 });
    screen.article->voteArray = { vote };
    actions->pkClicked(*vote, false, true);
    answerLatest("[\"success\"]");
    EXPECT_TRUE(screen.notices.empty());
    EXPECT_EQ(screen.reloads, 0);
    EXPECT_EQ(vote->sum, 2);
}

// Only success raises the support from 7 to 8. With had_remark the comment is marked as liked at
// the same count, and error changes neither but shows the msg. In all three cases the id leaves
// zanArray, which ends the request's hold on the comment.
TEST_F(ArticleActionsTest, HotCommentLikesByStatus)
{
    const struct {
        std::string status;
        std::string support;
        int32_t isSupport;
        std::vector<std::string> notices;
    } cases[] = {
        { "success", "8", 1, {} },
        { "had_remark", "7", 1, {} },
        { "error", "7", 0, { "这条评论不存在" } },
    };
    for (const auto& c : cases) {
        RecordingScreen fresh;
        fresh.article->cmts = { comment("c1") };
        auto own = ArticleActions::create({ .strId = "1" }, fresh);
        own->zanButtonClicked(0, true);
        EXPECT_EQ(lastField("comment_data_id"), "c1");
        ASSERT_TRUE(transport.respondLatest(200, action(c.status, "这条评论不存在")));
        process.runUntilIdle();
        EXPECT_EQ(fresh.article->cmts[0]->support, c.support) << c.status;
        EXPECT_EQ(fresh.article->cmts[0]->is_support, c.isSupport) << c.status;
        EXPECT_EQ(fresh.notices, c.notices) << c.status;
        EXPECT_TRUE(own->zanArray().empty()) << c.status;
    }
}

// zanArray holds the id of a like under way, so the second tap on c1 sends nothing.
TEST_F(ArticleActionsTest, OneLikeRequestPerCommentAndNoneForALikedOne)
{
    actions->zanButtonClicked(0, true);
    actions->zanButtonClicked(0, true);
    EXPECT_EQ(transport.requests().size(), 1U);
    EXPECT_EQ(actions->zanArray(), (std::vector<std::string> { "c1" }));

    // This mark stops a logged-in like of c2. It does not stop the logged-out path below, where
    // the login is asked for and resume sends the like.
    screen.article->cmts[1]->is_support = 1;
    actions->zanButtonClicked(1, true);
    EXPECT_EQ(transport.requests().size(), 1U);
    // Logged out, the like button leads to the login, which then sends the like.
    actions->zanButtonClicked(1, false);
    EXPECT_EQ(screen.logins, (std::vector<int> { 1 }));
    EXPECT_EQ(transport.requests().size(), 1U);
    EXPECT_TRUE(actions->resume(ArticleLoader::resumeFor(1)));
    EXPECT_EQ(lastField("comment_data_id"), "c2");
}

// A second like takes the place of the first, so zanArray holds c2 alone.
TEST_F(ArticleActionsTest, ALikeThatReplacesAnotherFreesTheEarlierComment)
{
    actions->zanButtonClicked(0, true);
    actions->zanButtonClicked(1, true);
    EXPECT_EQ(actions->zanArray(), (std::vector<std::string> { "c2" }));
    // The replaced request is not cancelled, so its reply can still arrive and has to be ignored.
    EXPECT_TRUE(transport.requests()[0].isPending());

    // The first comment's reply is heard by nobody, and the comment can be liked again.
    ASSERT_TRUE(transport.respondTo(0, 200, action("success", "点赞成功")));
    process.runUntilIdle();
    EXPECT_EQ(screen.article->cmts[0]->support, "7");
    actions->zanButtonClicked(0, true);
    // The requests were for c1, c2 and c1 again.
    EXPECT_EQ(transport.requests().size(), 3U);
    EXPECT_EQ(lastField("comment_data_id"), "c1");
}

// Fifty characters are still short: the tap opens the reply input at once. With 51 the first tap
// only opens the comment and reloads the table. The limit counts characters, not bytes; fifty of
// these take 150 bytes in UTF-8.
TEST_F(ArticleActionsTest, ALongHotCommentOpensBeforeItIsRepliedTo)
{
    std::string fiftyChinese;
    for (int i = 0; i < 50; ++i)
        fiftyChinese += "字";
    screen.article->cmts = { comment("c1", fiftyChinese), comment("c2", fiftyChinese + "多") };

    actions->tapHotComment(0, true);
    EXPECT_EQ(screen.replies, (std::vector<std::string> { "c1:读者c1" }));

    actions->tapHotComment(1, true);
    EXPECT_TRUE(screen.article->cmts[1]->isOpen);
    EXPECT_EQ(screen.reloads, 1);
    EXPECT_EQ(screen.replies.size(), 1U);
    // The comment is open now, so this tap means a reply. Logged out, it asks for the login with
    // code 2 and keeps c2 in toComment.
    actions->tapHotComment(1, false);
    EXPECT_EQ(screen.logins, (std::vector<int> { 2 }));
    EXPECT_EQ(actions->toComment->sortid, "c2");
}

// The reply target is built from the pre_comment fields, so it names c0 and not c1, the comment
// whose button was tapped.
TEST_F(ArticleActionsTest, TheQuoteButtonRepliesToTheQuotedComment)
{
    screen.article->cmts[0]->pre_comment_uid = "c0";
    screen.article->cmts[0]->pre_comment_uname = "前一位";
    actions->precommentClicked(0, true);
    EXPECT_EQ(screen.replies, (std::vector<std::string> { "c0:前一位" }));
}

// A single-choice poll replaces its choice, while a multiple one toggles it and keeps the order of
// the taps: rows 4 and 2 give o3, o1. With three options, rows 2 to 4 are options and row 5 is the
// commit row.
TEST_F(ArticleActionsTest, ChoosingOptions)
{
    auto single = poll("s", "vote", "0", { 0, 0, 0 });
    auto multiple = poll("m", "vote", "1", { 0, 0, 0 });
    auto chosenIds = [this](const std::string& voteid) {
        std::vector<std::string> ids;
        for (const auto& option : actions->chosen(voteid))
            ids.push_back(option->opid);
        return ids;
    };
    const struct {
        std::shared_ptr<VoteInfoUnit> poll;
        std::vector<int64_t> taps; // table rows: options start at row 2
        std::vector<std::string> chosen;
    } cases[] = {
        { single, { 2, 3 }, { "o2" } },
        { single, { 3, 3 }, { "o2" } }, // a re-tap keeps the choice
        { multiple, { 2, 2 }, {} },
        { multiple, { 4, 2 }, { "o3", "o1" } },
        { multiple, { 0, 1, 5 }, {} }, // header, title and commit rows choose nothing
    };
    for (const auto& c : cases) {
        // Several cases share a poll, so the choices left by the case before have to go first.
        actions->removeAllVoteOption(c.poll->voteid);
        for (int64_t row : c.taps)
            actions->chooseOption(*c.poll, row);
        EXPECT_EQ(chosenIds(c.poll->voteid), c.chosen) << c.poll->voteid << " " << c.taps.size();
    }
}

// A commit without a choice shows a notice and sends nothing. With two options chosen, the ids go
// out in the order of the taps, and the success raises each chosen option by one but the sum only
// once: 3 to 4, 0 to 1, and 9 to 10.
TEST_F(ArticleActionsTest, CommittingAVote)
{
    auto vote = poll("m", "vote", "1", { 3, 6, 0 });
    // The other poll stands first, so the reply must find its poll by voteid and not by position;
    // the last check shows that poll still at 1.
    screen.article->voteArray = { poll("other", "vote", "0", { 1 }), vote };
    actions->makeVoteAction(*vote, true);
    EXPECT_EQ(screen.notices, (std::vector<std::string> { "请选择投票项目" }));
    EXPECT_TRUE(transport.requests().empty());

    actions->chooseOption(*vote, 4);
    actions->chooseOption(*vote, 2);
    actions->makeVoteAction(*vote, true);
    EXPECT_EQ(lastField("voteid"), "m");
    EXPECT_EQ(lastField("opid"), "o3,o1");

    answerLatest(action("success", "投票成功", "vote_success"));
    EXPECT_EQ(screen.notices.back(), "投票成功");
    EXPECT_EQ(vote->sum, 10);
    EXPECT_TRUE(vote->hasVoted);
    EXPECT_EQ(vote->optionItemsArray[0]->num, 4);
    EXPECT_EQ(vote->optionItemsArray[1]->num, 6);
    EXPECT_EQ(vote->optionItemsArray[2]->num, 1);
    EXPECT_EQ(actions->voteId, "");
    EXPECT_EQ(screen.article->voteArray[0]->sum, 1);
}

// The status is success, but the msgcode is vote_had: the message is shown, the sum stays 9 and
// hasVoted stays false.
TEST_F(ArticleActionsTest, AVoteCountsOnlyWithItsSuccessCode)
{
    auto vote = poll("s", "vote", "0", { 3, 6 });
    screen.article->voteArray = { vote };
    actions->chooseOption(*vote, 2);
    actions->makeVoteAction(*vote, true);
    answerLatest(action("success", "您已经投过票了", "vote_had"));
    EXPECT_EQ(screen.notices, (std::vector<std::string> { "您已经投过票了" }));
    EXPECT_EQ(vote->sum, 9);
    EXPECT_FALSE(vote->hasVoted);
    // The poll stays locked against new choices; "提交" sends again.
    actions->chooseOption(*vote, 3);
    // Row 3 would have chosen o2; o1 shows that the tap was ignored.
    EXPECT_EQ(actions->chosen("s").front()->opid, "o1");
    actions->makeVoteAction(*vote, true);
    EXPECT_EQ(transport.requests().size(), 2U);
}

// The first bool picks the side: true sends o2. Both sides are tapped before any answer, and only
// the side named in the last request grows, from 1 to 2.
TEST_F(ArticleActionsTest, ATwoSidedVoteSendsItsSide)
{
    auto pk = poll("p", "pk", "0", { 3, 1 });
    screen.article->voteArray = { pk };
    actions->pkClicked(*pk, false, true);
    actions->pkClicked(*pk, true, true);
    EXPECT_EQ(lastField("opid"), "o2");
    answerLatest(action("success", "投票成功", "vote_success"));
    EXPECT_EQ(pk->optionItemsArray[1]->num, 2);
    EXPECT_EQ(pk->optionItemsArray[0]->num, 3);
}

// The login must not lose the poll or its choice: row 3 is o2, and resume sends it under voteid s.
TEST_F(ArticleActionsTest, ALoggedOutVoteResumesAsAVoteAfterTheLogin)
{
    auto vote = poll("s", "vote", "0", { 3, 6 });
    screen.article->voteArray = { vote };
    actions->chooseOption(*vote, 3);
    actions->makeVoteAction(*vote, false);
    EXPECT_TRUE(transport.requests().empty());
    ASSERT_EQ(screen.logins.size(), 1U);
    // Taken from the log and not written as a number, so the test fixes what the code leads to and
    // not its value.
    const int code = screen.logins[0];
    // Its own code, which no other action answers to.
    EXPECT_EQ(ArticleLoader::resumeFor(code), ArticleLoader::Resume::SendVote);

    EXPECT_TRUE(actions->resume(ArticleLoader::resumeFor(code)));
    EXPECT_EQ(lastField("voteid"), "s");
    EXPECT_EQ(lastField("opid"), "o2");
    // The resumed vote must not open the reply input as well.
    EXPECT_TRUE(screen.replies.empty());
}
