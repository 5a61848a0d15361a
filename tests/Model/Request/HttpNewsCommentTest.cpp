/*
 * Feeds reply bodies to HttpNewsComment and checks how a page is split into goodListArray for
 * status 2 and commentListArray for the rest, and when the raw body is kept in json. Three
 * outcomes are told apart: a page with a list, even an empty one, replaces the lists and json; a
 * readable reply without a list succeeds and empties the lists but leaves json alone; an
 * unreadable one fails and changes neither. handleResult and readLocalComments both report through
 * the delegate, whose records the tests read afterwards.
 */
#include "Model/Request/HttpNewsComment.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Util/SystemUtils.h"
#include "support/RecordingDelegate.h"
#include "support/TestData.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string commentReply(const std::string& name)
{
    return testsupport::fixtureText("comment", name);
}

// Also records the number of hot and other comments the page held when it finished.
class PageDelegate : public testsupport::RecordingDelegate {
public:
    std::vector<std::pair<size_t, size_t>> sizesSeen;

protected:
    // Reads calls.back(), so the base class has to have added the call before this runs. The cast
    // below is unchecked and holds because the fixture attaches this delegate to an
    // HttpNewsComment only.
    void recorded(const std::shared_ptr<HttpBase>& request) override
    {
        // A failed request keeps the lists of the page before, so their sizes would say nothing
        // about this reply.
        if (!calls.back().finished)
            return;
        auto* page = static_cast<HttpNewsComment*>(request.get());
        sizesSeen.emplace_back(page->goodListArray.size(), page->commentListArray.size());
    }
};

std::vector<std::string> ids(const std::vector<std::shared_ptr<NewsCommentUnit>>& comments)
{
    std::vector<std::string> list;
    for (auto& comment : comments)
        list.push_back(comment->sortid);
    return list;
}

class HttpNewsCommentTest : public ::testing::Test {
protected:
    HttpNewsCommentTest() { request->delegate = delegate; }

    testsupport::TestProcess process;
    std::shared_ptr<PageDelegate> delegate = std::make_shared<PageDelegate>();
    std::shared_ptr<HttpNewsComment> request = std::make_shared<HttpNewsComment>();
};

}

TEST_F(HttpNewsCommentTest, SplitsThePageIntoHotAndOtherCommentsWithTheirQuotes)
{
    auto body = commentReply("page_quoted.json");
    request->handleResult(body);

    EXPECT_EQ(delegate->outcomes(), std::vector<bool> { true });
    EXPECT_EQ(request->resultCode, 0);
    EXPECT_EQ(request->errorMsg, "");
    EXPECT_EQ(request->cmtnum, 57);
    EXPECT_EQ(request->json, body);
    // Status 2, 0 and 2: the first and third are hot; the element that is not an object goes.
    EXPECT_EQ(ids(request->goodListArray), (std::vector<std::string> { "501", "503" }));
    EXPECT_EQ(ids(request->commentListArray), (std::vector<std::string> { "502" }));

    const auto& hot = *request->goodListArray[0];
    EXPECT_EQ(hot.commentStatus, 2);
    EXPECT_EQ(hot.is_support, 1);
    EXPECT_EQ(hot.support, "99");
    // The expected text is built with SystemUtils' own formatter, so the check is on the moment
    // that was read and not on how a date is written.
    EXPECT_EQ(hot.addtime, SystemUtils::stringByTime(*SystemUtils::dateByHMSString("2015-12-13 17:00:00")));
    EXPECT_EQ(hot.pre_comment_uid, ""); // no quote

    const auto& answer = *request->commentListArray[0];
    EXPECT_EQ(answer.sortid, "502"); // a number as its text
    EXPECT_EQ(answer.userid, 13);
    EXPECT_EQ(answer.pre_comment_uid, "501");
    EXPECT_EQ(answer.pre_comment_uname, "热评一");
    EXPECT_EQ(answer.pre_comment_ucontent, "说得好");
    ASSERT_EQ(answer.prePosts.size(), 2u);
    EXPECT_EQ(answer.prePosts[0]->sortid, "499");
    EXPECT_EQ(answer.prePosts[0]->userid, 3);
    EXPECT_EQ(answer.prePosts[1]->sortid, "500");
    EXPECT_EQ(answer.prePosts[1]->content, "二楼");
    EXPECT_EQ(answer.prePosts[1]->username, "乙");

    // A quote that is not an object and an empty chain are ignored.
    EXPECT_EQ(request->goodListArray[1]->pre_comment_uid, "");
    EXPECT_TRUE(request->goodListArray[1]->prePosts.empty());
}

TEST_F(HttpNewsCommentTest, AReplyWithoutCommentDataIsAnEmptyPageWhoseBodyIsNotKeptForStoring)
{
    auto good = commentReply("page_quoted.json");
    const std::vector<std::string> replies {
        commentReply("no_variable.json"),
        commentReply("gate_need_login.json"),
        "{}",
        R"({"Message": {"messageval": "busy", "messagestr": "服务器繁忙，请稍后再试"}})",
        R"({"variable": "busy"})",
        R"({"variable": [{"id": "9"}]})",
        R"({"variable": {"cmtnum": 3}})",
        R"({"variable": {"cmtnum": 3, "data": {"id": "9"}}})",
        // A gate is no page even when it carries an empty list.
        R"({"level": "no_rights", "error": "无权限", "variable": {"data": []}})",
    };
    for (const auto& body : replies) {
        // Loading the good page on each pass fills the lists and json first; without it the empty
        // lists could be left over from the pass before.
        request->handleResult(good);
        request->handleResult(body);

        EXPECT_TRUE(delegate->calls.back().finished) << body;
        EXPECT_EQ(request->resultCode, 0) << body;
        EXPECT_TRUE(request->goodListArray.empty()) << body;
        EXPECT_TRUE(request->commentListArray.empty()) << body;
        // The screens store json after a first page: it must still be the page that had comments.
        EXPECT_EQ(request->json, good) << body;
    }
}

TEST_F(HttpNewsCommentTest, APageWithAnEmptyListReplacesTheStoredPage)
{
    request->handleResult(commentReply("page_quoted.json"));
    // Only the empty data array sets this apart from the replies that leave json alone, such as
    // one with cmtnum and no data.
    const std::string emptied = R"({"variable": {"cmtnum": 0, "data": []}})";
    request->handleResult(emptied);

    EXPECT_EQ(delegate->outcomes(), (std::vector<bool> { true, true }));
    EXPECT_EQ(request->cmtnum, 0);
    EXPECT_TRUE(request->goodListArray.empty());
    EXPECT_TRUE(request->commentListArray.empty());
    EXPECT_EQ(request->json, emptied);
}

TEST_F(HttpNewsCommentTest, AnUnreadableReplyFailsAndKeepsThePreviousPage)
{
    auto good = commentReply("page_quoted.json");
    request->handleResult(good);

    // The good page is loaded once, outside the loop, so each of the four failures must leave it
    // whole for the next. The last two bodies are valid JSON, but with an array and a number at
    // the top instead of an object.
    for (const std::string& body : { commentReply("not_json.html"), std::string(), std::string("[]"), std::string("42") }) {
        request->handleResult(body);
        EXPECT_FALSE(delegate->calls.back().finished) << body;
        EXPECT_EQ(request->resultCode, -1) << body;
        EXPECT_EQ(request->errorMsg, "数据请求失败") << body;
        EXPECT_EQ(request->goodListArray.size(), 2u) << body;
        EXPECT_EQ(request->commentListArray.size(), 1u) << body;
        EXPECT_EQ(request->cmtnum, 57) << body;
        EXPECT_EQ(request->json, good) << body;
    }
}

TEST_F(HttpNewsCommentTest, CommentsOfTheWrongKindStillCountWithEmptyFields)
{
    request->handleResult(commentReply("wrong_kinds.json"));

    EXPECT_EQ(delegate->outcomes(), std::vector<bool> { true });
    EXPECT_EQ(request->cmtnum, 0);
    EXPECT_TRUE(request->goodListArray.empty());
    ASSERT_EQ(request->commentListArray.size(), 1u);
    // Equal to a default-built unit: fields of the wrong kind stay at their defaults, and as the
    // default status is not the hot one, the comment lands among the others.
    EXPECT_EQ(*request->commentListArray[0], NewsCommentUnit {});
}

TEST_F(HttpNewsCommentTest, ReplaysAStoredFirstPageBeforeReturning)
{
    // Empty text means there is no page to replay: the call returns false and the delegate hears
    // nothing, so a caller can tell it from a replayed page.
    EXPECT_FALSE(request->readLocalComments(""));
    EXPECT_TRUE(delegate->calls.empty());

    EXPECT_TRUE(request->readLocalComments(commentReply("page_quoted.json")));
    EXPECT_EQ(delegate->outcomes(), std::vector<bool> { true });
    // The lists were filled before the delegate heard.
    EXPECT_EQ(delegate->sizesSeen, (std::vector<std::pair<size_t, size_t>> { { 2u, 1u } }));
}
