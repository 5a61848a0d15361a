/*
 * Checks how one JSON comment item turns into a NewsCommentUnit through the page, article and
 * topic parsers. commentItem() supplies the same item to all three, so a difference between the
 * results comes from the parser and not from the input. A second test feeds values of the wrong
 * kind and expects a unit equal to a default one.
 */
#include "Model/Entity/NewsCommentUnit.h"

#include "Model/Util/DataTime.h"
#include "platform/base/Date.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// A comment item with every key the three replies use, posted `secondsAgo` before now.
nlohmann::json commentItem(double secondsAgo)
{
    // Kinds are mixed on purpose: docid is a text that must become the number 81234, while support
    // is a number that must become the text "99". pre_posts is wrapped in an explicit array() so
    // that it is a list holding one object.
    return {
        { "id", "501" },
        { "docid", "81234" },
        { "userid", 12 },
        { "username", "热评一" },
        { "addtime", DataTime::getFullStringFromDate(base::Date::now().addingSeconds(-secondsAgo)) },
        { "area", "青岛" },
        { "content", "说得好" },
        { "support", 99 },
        { "is_support", "1" },
        { "reply", "3" },
        { "avatar", "http://img.test/u/12.jpg" },
        { "status", 2 },
        { "pre_comment", { { "id", "499" }, { "username", "甲" }, { "content", "一楼" } } },
        { "pre_posts", nlohmann::json::array({ { { "id", 499 }, { "userid", "3" }, { "content", "一楼" }, { "username", "甲" }, { "area", "x" } } }) },
    };
}

}

TEST(NewsCommentUnit, EachReplyKindTakesItsOwnFieldsBesideTheCommonOnes)
{
    testsupport::TestProcess process;
    // 300 seconds is five minutes, which gives the "5分钟前" expected below. The time is taken
    // relative to now, so the test does not age.
    auto item = commentItem(300);

    auto page = NewsCommentUnit::fromPageJson(item);
    auto article = NewsCommentUnit::fromArticleJson(item);
    auto topic = NewsCommentUnit::fromTopicJson(item);

    for (const auto* comment : { page.get(), article.get(), topic.get() }) {
        EXPECT_EQ(comment->sortid, "501");
        EXPECT_EQ(comment->docid, 81234);
        EXPECT_EQ(comment->userid, 12);
        EXPECT_EQ(comment->username, "热评一");
        EXPECT_EQ(comment->addtime, "5分钟前");
        EXPECT_EQ(comment->area, "青岛");
        EXPECT_EQ(comment->content, "说得好");
        EXPECT_EQ(comment->support, "99");
        EXPECT_EQ(comment->reply, 3);
        EXPECT_EQ(comment->avatar, "http://img.test/u/12.jpg");
        EXPECT_FALSE(comment->isOpen);
    }

    // A page's comment: hot mark, like mark, quoted comment and the quoted chain.
    EXPECT_EQ(page->commentStatus, 2);
    // The same "status" key lands in commentStatus for a page but in status for an article, so
    // each check is paired with one that the other field stayed 0.
    EXPECT_EQ(page->status, 0);
    EXPECT_EQ(page->is_support, 1);
    EXPECT_EQ(page->pre_comment_uid, "499");
    EXPECT_EQ(page->pre_comment_uname, "甲");
    EXPECT_EQ(page->pre_comment_ucontent, "一楼");
    ASSERT_EQ(page->prePosts.size(), 1u);
    // area is left empty although the entry sends "x", so the equality below also proves that area
    // is not taken. The numeric id 499 becomes "499" and the text userid "3" becomes 3.
    NewsCommentUnit post;
    post.sortid = "499";
    post.userid = 3;
    post.content = "一楼";
    post.username = "甲";
    EXPECT_EQ(*page->prePosts[0], post); // nothing else of the entry

    // An article's hot comment: status only.
    EXPECT_EQ(article->status, 2);
    EXPECT_EQ(article->commentStatus, 0);
    EXPECT_EQ(article->is_support, 0);
    EXPECT_EQ(article->pre_comment_uid, "");
    EXPECT_TRUE(article->prePosts.empty());

    // A topic's comment: like mark and quoted comment, neither status nor chain.
    EXPECT_EQ(topic->status, 0);
    EXPECT_EQ(topic->commentStatus, 0);
    EXPECT_EQ(topic->is_support, 1);
    EXPECT_EQ(topic->pre_comment_uid, "499");
    EXPECT_TRUE(topic->prePosts.empty());
}

TEST(NewsCommentUnit, LeavesFieldsOfTheWrongKindEmpty)
{
    testsupport::TestProcess process;
    // Most keys hold an object or an array where a text or number belongs. pre_comment and
    // pre_posts have their shapes swapped, a list for an object and an object for a list.
    auto item = nlohmann::json::parse(R"({
        "id": {}, "docid": [], "userid": {}, "username": [], "addtime": "yesterday", "area": {},
        "content": [], "support": {}, "is_support": [], "reply": {}, "avatar": [], "status": {},
        "pre_comment": ["499"], "pre_posts": {"id": "1"}
    })");
    // Comparing with a default unit checks the compared fields in one go, so a value that slipped
    // through shows up without being named.
    EXPECT_EQ(*NewsCommentUnit::fromPageJson(item), NewsCommentUnit {});
    EXPECT_EQ(*NewsCommentUnit::fromTopicJson(item), NewsCommentUnit {});
    // A time without seconds is not the server's comment time.
    EXPECT_EQ(NewsCommentUnit::relativeTime("2015-12-13 08:00"), "");
}
