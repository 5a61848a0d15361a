/*
 * Checks the helpers behind a topic's comment list: numeric tags for a row's controls, lookup of a
 * comment by position or id, handling of a like's reply, and the guard against sending the same
 * like twice. The like tests follow the data from reply body to outcome to changed comment, while
 * the guard is tested apart from them. Each test builds its own data, so none depends on another
 * having run.
 */
#include "Special/TopicComments.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/SpecialType.h"

#include "Special/TopicBlocks.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<NewsCommentUnit> comment(const std::string& id, const std::string& support = "3")
{
    auto made = std::make_shared<NewsCommentUnit>();
    made->sortid = id;
    made->support = support;
    return made;
}

}

TEST(TopicComments, TagsCarryTheirSectionAndRow)
{
    // A tag is the base plus section times 1000 plus row: 110000 + 3000 + 4 gives 113004.
    EXPECT_EQ(TopicComments::tag(TopicComments::kLikeTag, 3, 4), 113004);
    EXPECT_EQ(TopicComments::tag(TopicComments::kQuoteTag, 10, 0), 130000);
    // Sections start at 1 and rows stop at 999, which keeps the two ranges apart: the highest like
    // tag here is 120999 and the lowest quote tag 121000.
    const struct {
        int section, row, like, quote;
    } cases[] = { { 1, 0, 111000, 121000 }, { 3, 4, 113004, 123004 }, { 10, 999, 120999, 130999 } };
    for (const auto& c : cases) {
        EXPECT_EQ(TopicComments::tag(TopicComments::kLikeTag, c.section, c.row), c.like) << c.section;
        EXPECT_EQ(TopicComments::tag(TopicComments::kQuoteTag, c.section, c.row), c.quote) << c.section;
    }
}

TEST(TopicComments, FindsCommentsOnlyInCommentBlocks)
{
    // The news item shares the id "z1" with a comment, so a lookup that ignored the block's style
    // or the item's type would show up.
    auto news = std::make_shared<NewsUnit>();
    news->funcstr = "z1";
    const TopicComments::Blocks blocks { topictest::block(1, { news }), topictest::block(10, { comment("z1"), comment("z2") }) };
    // Sections count from 1 but rows from 0, so { 2, 1 } reads blocks[1]->array[1].
    EXPECT_EQ(TopicComments::commentAt(blocks, { 2, 1 })->sortid, "z2");
    EXPECT_FALSE(TopicComments::commentAt(blocks, { 1, 0 }));
    EXPECT_FALSE(TopicComments::commentAt(blocks, { 2, 2 }));
    EXPECT_FALSE(TopicComments::commentAt(blocks, { 0, 0 }));
    EXPECT_FALSE(TopicComments::commentAt(blocks, { 3, 0 }));
    EXPECT_EQ(TopicComments::commentWithId(blocks, "z1"), std::get<std::shared_ptr<NewsCommentUnit>>(blocks[1]->array[0]));
    EXPECT_FALSE(TopicComments::commentWithId(blocks, "z9"));
}

TEST(TopicComments, ALikeReplyLeavesTheCommentAsItSays)
{
    using R = TopicComments::LikeReply;
    struct Case {
        const char* body;
        R reply;
        const char* msg;
        int32_t isSupport;
        const char* support;
    };
    const Case cases[] = {
        { R"({"status":"success"})", R::Counted, "", 1, "4" },
        // Already liked on the server: the count the row shows stays.
        { R"({"status":"had_remark","msg":"您已经赞过了"})", R::AlreadyLiked, "", 1, "3" },
        { R"({"status":"error","msg":"操作太快"})", R::Refused, "操作太快", 0, "3" },
        { R"([1,2])", R::Unreadable, "", 0, "3" },
        { "not json", R::Unreadable, "", 0, "3" },
    };
    for (const auto& c : cases) {
        const auto outcome = TopicComments::readLikeReply(c.body);
        EXPECT_EQ(outcome.reply, c.reply) << c.body;
        EXPECT_EQ(outcome.msg, c.msg) << c.body;
        // A fresh comment per case, since applyLike changes it in place; it starts with support
        // "3", and only Counted raises that to "4".
        auto liked = comment("z1");
        TopicComments::applyLike(outcome.reply, *liked);
        EXPECT_EQ(liked->is_support, c.isSupport) << c.body;
        EXPECT_EQ(liked->support, c.support) << c.body;
    }
}

TEST(TopicComments, ALikeOnItsWayHoldsItsCommentUntilItEndsOrIsReplaced)
{
    TopicComments::PendingLikes likes;
    EXPECT_TRUE(likes.begin("z1"));
    // A second tap while the first is on its way sends nothing.
    EXPECT_FALSE(likes.begin("z1"));
    EXPECT_EQ(likes.ids(), std::vector<std::string> { "z1" });
    // A like of another comment replaces the request: the first comment is free again.
    EXPECT_TRUE(likes.begin("z2"));
    EXPECT_EQ(likes.ids(), std::vector<std::string> { "z2" });
    EXPECT_TRUE(likes.begin("z1"));
    // A reply or a failure frees the comment it named.
    likes.end();
    EXPECT_TRUE(likes.ids().empty());
    EXPECT_TRUE(likes.begin("z1"));
}
