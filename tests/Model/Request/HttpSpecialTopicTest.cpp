/*
 * Checks how a topic reply becomes a title, a page address and a list of typed blocks. The tests
 * hand reply bodies straight to handleResult and then read the request's fields and the outcomes
 * its recording delegate collected. One request object lives through a test, so several tests give
 * it two or more replies in a row to see what a later reply replaces and what it leaves alone. The
 * item helper turns the stored variants back into the record a test expects, and the vote tests
 * log a reader in first, because the voted mark depends on who is active.
 */
#include "Model/Request/HttpSpecialTopic.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/EnrollEntity.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/Subject_textEntity.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/UserDefaults.h"
#include "support/RecordingDelegate.h"
#include "support/TestData.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

std::string topicReply(const std::string& name)
{
    return testsupport::fixtureText("topic", name);
}

using testsupport::RecordingDelegate;

// The item of a block as the record its style names; fails the test when it is another kind.
template<typename Record>
const Record& item(const SpecialType& block, size_t index)
{
    // Returned by reference when the lookup fails, so it has to outlive the call. ADD_FAILURE
    // records the failure without leaving the function, and the caller then compares against this
    // default record instead of reading past the end of the array.
    static const Record none {};
    if (index >= block.array.size()) {
        ADD_FAILURE() << "block " << block.name << " has no item " << index;
        return none;
    }
    const auto& entry = block.array[index];
    // Comments have their own alternative in the variant, while the other records are held as
    // NewsUnit pointers and need a dynamic_cast to reach the derived type. A null row gives a null
    // cast and ends in the failure below. A cast to NewsUnit itself also accepts derived records,
    // so item<NewsUnit> proves less than item<VoteInfoUnit>.
    if constexpr (std::is_same_v<Record, NewsCommentUnit>) {
        if (auto* comment = std::get_if<std::shared_ptr<NewsCommentUnit>>(&entry))
            return **comment;
    } else if (auto* row = std::get_if<std::shared_ptr<NewsUnit>>(&entry)) {
        if (auto* record = dynamic_cast<const Record*>(row->get()))
            return *record;
    }
    ADD_FAILURE() << "item " << index << " of block " << block.name << " is of another kind";
    return none;
}

// Members are built in declaration order and destroyed in reverse, so process exists before the
// delegate and the request and outlives both. Keep it first.
class HttpSpecialTopicTest : public ::testing::Test {
protected:
    HttpSpecialTopicTest()
    {
        request->delegate = delegate;
        // A topic reply overwrites url with the address of the topic's own page. Tests that check
        // the address survives a later reply therefore set it back to kAddress first.
        request->url = kAddress;
    }

    // Makes a user with this uid the active reader. It returns void because ASSERT_TRUE needs
    // that, and a failed assertion leaves just this helper: the calling test carries on.
    static void logIn(int32_t uid)
    {
        auto user = std::make_shared<LoginUnit>();
        user->uid = uid;
        ASSERT_TRUE(LoginHttp::resetActiveUser({ user }));
    }

    static constexpr const char* kAddress = "http://api.test/kavu/news.php?m=zview&cid=42&page=1";

    testsupport::TestProcess process;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<HttpSpecialTopic> request = std::make_shared<HttpSpecialTopic>();
};

}

// One reply covers the block styles together, so a change in how one style is parsed shows up next
// to the others.
TEST_F(HttpSpecialTopicTest, MakesTheItemsEachBlockStyleNames)
{
    request->handleResult(topicReply("every_block.json"));

    EXPECT_EQ(delegate->outcomes(), std::vector<bool> { true });
    EXPECT_EQ(request->resultCode, 0);
    EXPECT_EQ(request->title, "两会特别报道");
    EXPECT_EQ(request->abstract, "聚焦两会");
    EXPECT_EQ(request->banner, "http://img.test/zt/banner.jpg");
    EXPECT_EQ(request->thumb, "http://img.test/zt/thumb.jpg");
    EXPECT_EQ(request->update, "1457136000");
    EXPECT_EQ(request->url, "http://m.test/zt/42.html"); // the topic's page, for sharing
    EXPECT_EQ(request->showtype, 1);
    EXPECT_TRUE(request->hasEnroll);
    EXPECT_EQ(request->errorLevel, "");

    const auto& blocks = request->specialtypeArray;
    // This must be an ASSERT: the lines below index up to blocks[6], which would be out of range
    // on a shorter list.
    ASSERT_EQ(blocks.size(), 7u); // the entry that is not an object is skipped
    std::vector<int32_t> styles;
    for (auto& block : blocks)
        styles.push_back(block->style);
    // Blocks are expected in this sequence, and the rest of the test picks them by position: 0
    // news rows, 1 text, 2 image, 3 votes, 4 enrolment fields, 5 comments, 6 a block without
    // items.
    EXPECT_EQ(styles, (std::vector<int32_t> { 2, 3, 4, 8, 9, 10, 5 }));
    EXPECT_EQ(blocks[0]->typeId, 11);
    EXPECT_EQ(blocks[0]->name, "要闻");
    EXPECT_EQ(blocks[0]->order, 1);
    EXPECT_EQ(blocks[1]->intro, "编者按");

    // News rows: "abstract", not "description"; counts only as texts; no func code.
    ASSERT_EQ(blocks[0]->array.size(), 2u);
    const auto& news = item<NewsUnit>(*blocks[0], 0);
    EXPECT_EQ(news.title, "代表建议");
    EXPECT_EQ(news.abstract, "摘要一");
    EXPECT_EQ(news.ntime, "2016-03-05 08:07:09");
    // The expected date comes from the same parser, so the check ties ndate to the text in ntime
    // without fixing a numeric time here.
    EXPECT_EQ(news.ndate, SystemUtils::dateByString("2016-03-05 08:07:09"));
    EXPECT_EQ(news.thumbImgaeUrl, "http://img.test/n/1.jpg");
    EXPECT_EQ(news.func, "web");
    EXPECT_EQ(news.funcstr, "http://web.test/1");
    EXPECT_EQ(news.intFunc, 0);
    EXPECT_EQ(news.iconStr, ""); // "news" is no tag
    EXPECT_EQ(news.good, "5");
    EXPECT_EQ(news.cmtnum, "");
    EXPECT_EQ(news.showdate, 1);
    EXPECT_EQ(news.show_cmtnum_0, 1);
    EXPECT_EQ(item<NewsUnit>(*blocks[0], 1).iconStr, "video");

    const auto& text = item<Subject_textEntity>(*blocks[1], 0);
    EXPECT_EQ(text.html, "<p>正文</p>");
    EXPECT_EQ(text.height, "120");
    EXPECT_EQ(text.title, "短评");

    // An image block's picture is "img", even beside a "thumb".
    const auto& image = item<BlockUnit>(*blocks[2], 0);
    EXPECT_EQ(image.thumbImgaeUrl, "http://img.test/block.jpg");
    EXPECT_FLOAT_EQ(image.ratio, 0.5f);
    EXPECT_EQ(image.func, "zt");
    EXPECT_EQ(image.funcstr, "43");
    EXPECT_EQ(image.title, "大图");

    ASSERT_EQ(blocks[3]->array.size(), 2u);
    const auto& vote = item<VoteInfoUnit>(*blocks[3], 0);
    EXPECT_EQ(vote.title, "你关注哪个议题");
    // The two dates of this vote come from different texts: ntime keeps 1 March, while ndate is
    // parsed from 2 March.
    EXPECT_EQ(vote.ntime, "2016-03-01 00:00:00");
    EXPECT_EQ(vote.ndate, SystemUtils::dateByString("2016-03-02")); // the vote's date wins
    EXPECT_EQ(vote.voteid, "v-open");
    EXPECT_EQ(vote.type, "1");
    EXPECT_EQ(vote.tpl, "vote");
    EXPECT_EQ(vote.sum, 40);
    EXPECT_EQ(vote.isOpen, 1);
    // The vote is open, but this test adds no vote history, so the mark stays off.
    EXPECT_FALSE(vote.hasVoted);
    ASSERT_EQ(vote.optionItemsArray.size(), 2u);
    EXPECT_EQ(*vote.optionItemsArray[1], (VoteOptionUnit { "2", "医疗", 15 }));
    // The reply's own voted mark is never read.
    EXPECT_FALSE(item<VoteInfoUnit>(*blocks[3], 1).hasVoted);
    EXPECT_EQ(item<VoteInfoUnit>(*blocks[3], 1).tpl, "pk");

    ASSERT_EQ(blocks[4]->array.size(), 3u);
    const auto& phone = item<EnrollEntity>(*blocks[4], 2);
    EXPECT_EQ(phone.type, "text");
    EXPECT_EQ(phone.name, "电话");
    EXPECT_EQ(phone.icon, "utel");
    EXPECT_EQ(item<EnrollEntity>(*blocks[4], 1).value, "男/女");

    const auto& comment = item<NewsCommentUnit>(*blocks[5], 0);
    EXPECT_EQ(comment.sortid, "c9");
    EXPECT_EQ(comment.docid, 42);
    EXPECT_EQ(comment.userid, 8);
    EXPECT_EQ(comment.username, "网友");
    // Parsing and formatting the expected text with the same helpers keeps this check independent
    // of the form stringByTime writes.
    EXPECT_EQ(comment.addtime, SystemUtils::stringByTime(*SystemUtils::dateByHMSString("2015-12-13 16:00:00")));
    EXPECT_EQ(comment.support, "4");
    EXPECT_EQ(comment.is_support, 1);
    EXPECT_EQ(comment.status, 0); // neither status is filled in a topic
    EXPECT_EQ(comment.commentStatus, 0);
    EXPECT_EQ(comment.pre_comment_uid, "c8");
    EXPECT_EQ(comment.pre_comment_uname, "前一位");
    EXPECT_EQ(comment.pre_comment_ucontent, "先说");

    // A null "data" empties the block but does not drop it: it is still one of the seven counted
    // above.
    EXPECT_TRUE(blocks[6]->array.empty()); // "data" null
}

// Reader 7 has both votes in the history, yet just the open one is marked. The mark thus needs two
// things at once: "open" 1 and a history entry of the active reader.
TEST_F(HttpSpecialTopicTest, AnOpenVoteShowsTheVoteHistoryOfTheReaderAndAClosedOneNever)
{
    logIn(7);
    // The call takes a vote id and no reader, so logIn has to come first for the entry to belong
    // to reader 7.
    DataBaseOperations::shareInst().addNewVoteHistoryInfo("v-open");
    DataBaseOperations::shareInst().addNewVoteHistoryInfo("v-closed");

    request->handleResult(topicReply("every_block.json"));
    const auto& votes = *request->specialtypeArray[3];
    EXPECT_TRUE(item<VoteInfoUnit>(votes, 0).hasVoted);
    EXPECT_FALSE(item<VoteInfoUnit>(votes, 1).hasVoted); // "open" 0

    logIn(8); // another reader has not voted
    // The same reply is handled again after the switch, and the mark is expected to follow the
    // reader active at that moment.
    request->handleResult(topicReply("every_block.json"));
    EXPECT_FALSE(item<VoteInfoUnit>(*request->specialtypeArray[3], 0).hasVoted);
}

TEST_F(HttpSpecialTopicTest, VotesOfEveryBlockShowTheVoteHistory)
{
    logIn(7);
    DataBaseOperations::shareInst().addNewVoteHistoryInfo("a2");
    DataBaseOperations::shareInst().addNewVoteHistoryInfo("b1");
    // With a2 and b1 in the history, a1 and b2 stay unmarked for want of an entry, and a2 in block
    // B stays unmarked because its "open" is 0. Block B sends its style and one "open" as texts,
    // which must count like numbers. The news row titled "b1" sits between the vote blocks to show
    // that they need not be adjacent.
    const std::string votes = R"({"variable": {"blocks": [
        {"name": "A", "style": 8, "data": [{"voteid": "a1", "open": 1}, {"voteid": "a2", "open": 1}]},
        {"name": "news", "style": 2, "data": [{"title": "b1"}]},
        {"name": "B", "style": "8", "data": [{"voteid": "b1", "open": "1"}, {"voteid": "b2", "open": 1}, {"voteid": "a2", "open": 0}]}
    ]}})";

    request->handleResult(votes);

    ASSERT_EQ(request->specialtypeArray.size(), 3u);
    const auto& a = *request->specialtypeArray[0];
    const auto& b = *request->specialtypeArray[2];
    EXPECT_EQ((std::vector<bool> { item<VoteInfoUnit>(a, 0).hasVoted, item<VoteInfoUnit>(a, 1).hasVoted }),
        (std::vector<bool> { false, true }));
    EXPECT_EQ((std::vector<bool> { item<VoteInfoUnit>(b, 0).hasVoted, item<VoteInfoUnit>(b, 1).hasVoted, item<VoteInfoUnit>(b, 2).hasVoted }),
        (std::vector<bool> { true, false, false }));
}

// The first reply sets hasEnroll, so a flag left over from it would be caught after the second. An
// enrolment block without fields is still a success and stays in the list; it just does not count
// as a form.
TEST_F(HttpSpecialTopicTest, AnEnrolmentFormNeedsAtLeastOneField)
{
    request->handleResult(topicReply("every_block.json"));
    ASSERT_TRUE(request->hasEnroll);

    request->handleResult(topicReply("enroll_empty.json"));
    EXPECT_EQ(delegate->outcomes(), (std::vector<bool> { true, true }));
    EXPECT_FALSE(request->hasEnroll);
    ASSERT_EQ(request->specialtypeArray.size(), 2u);
    EXPECT_TRUE(request->specialtypeArray[1]->array.empty());
}

TEST_F(HttpSpecialTopicTest, AGateAnswersOnlyTheReplyThatCarriedIt)
{
    request->handleResult(topicReply("every_block.json"));
    // This copies the list of pointers, so comparing with it later asks whether the very same
    // block objects are still there, not whether their contents match.
    auto shown = request->specialtypeArray;
    request->url = kAddress;

    request->handleResult(topicReply("gate_need_login.json"));
    // A gate is reported as finished with resultCode 0, so a page has to look at errorLevel to
    // tell it from a topic.
    EXPECT_TRUE(delegate->calls.back().finished);
    EXPECT_EQ(request->resultCode, 0);
    EXPECT_EQ(request->errorLevel, "need_login");
    EXPECT_EQ(request->errorString, "请先登录");
    EXPECT_FALSE(request->hasEnroll);
    EXPECT_EQ(request->specialtypeArray, shown);
    EXPECT_EQ(request->title, "两会特别报道");
    EXPECT_EQ(request->url, kAddress);

    // The reader logs in (or completes the profile) and the page asks again: the topic comes,
    // though nobody emptied errorLevel.
    request->handleResult(topicReply("every_block.json"));
    EXPECT_EQ(request->errorLevel, "");
    EXPECT_TRUE(request->hasEnroll);
    // The same fixture gives the same content, so the lists differ because the blocks were built
    // anew.
    EXPECT_NE(request->specialtypeArray, shown);
}

TEST_F(HttpSpecialTopicTest, RepliesWithoutATopicFailAndKeepTheTopicShown)
{
    request->handleResult(topicReply("every_block.json"));
    auto shown = request->specialtypeArray;
    request->url = kAddress;
    // Leaves errorLevel at "need_login" before the loop. The first body has to clear it; the later
    // ones show that it stays empty.
    request->handleResult(topicReply("gate_need_login.json"));

    // The bodies fail at different depths: text that is not JSON, an object without "variable", a
    // "variable" that is a text, a top-level list, and an empty body.
    for (const std::string& body : { topicReply("not_json.html"), topicReply("no_variable.json"),
             std::string(R"({"variable": "x"})"), std::string("[]"), std::string() }) {
        request->handleResult(body);
        EXPECT_FALSE(delegate->calls.back().finished) << body;
        EXPECT_EQ(request->resultCode, -1) << body;
        EXPECT_EQ(request->errorMsg, "数据请求失败") << body;
        EXPECT_EQ(request->errorLevel, "") << body; // the gate before is gone too
        EXPECT_FALSE(request->hasEnroll) << body;
        EXPECT_EQ(request->specialtypeArray, shown) << body;
        EXPECT_EQ(request->title, "两会特别报道") << body;
        EXPECT_EQ(request->url, kAddress) << body;
    }
}

// A field of the wrong kind costs that field alone: the reply still succeeds and its blocks are
// kept. Comparing whole records with default ones catches a field that was filled by mistake.
TEST_F(HttpSpecialTopicTest, FieldsOfTheWrongKindLeaveDefaultsAndEveryBlockStays)
{
    request->handleResult(topicReply("wrong_kinds.json"));

    EXPECT_EQ(delegate->outcomes(), std::vector<bool> { true });
    EXPECT_EQ(request->title, "");
    EXPECT_EQ(request->update, "");
    // The fixture had set url to kAddress, so a topic without a usable address empties it, whereas
    // a failed reply leaves it untouched.
    EXPECT_EQ(request->url, "");
    EXPECT_EQ(request->showtype, 0);
    const auto& blocks = request->specialtypeArray;
    ASSERT_EQ(blocks.size(), 4u);

    // With its style read as 0, the block's row still comes out as a NewsUnit, as the item check
    // below shows.
    EXPECT_EQ(blocks[0]->style, 0);
    EXPECT_EQ(blocks[0]->name, "");
    EXPECT_EQ(item<NewsUnit>(*blocks[0], 0), NewsUnit {}); // counts sent as numbers are skipped
    EXPECT_EQ(item<VoteInfoUnit>(*blocks[1], 0), VoteInfoUnit {});
    EXPECT_EQ(item<NewsCommentUnit>(*blocks[2], 0), NewsCommentUnit {});
    EXPECT_TRUE(blocks[3]->array.empty());
}
