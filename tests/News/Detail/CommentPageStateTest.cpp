/*
 * Walks CommentPageState through the replies and failures of a comment list without a screen or a
 * server. Replies are made up from counts and go in through applyReply; the tests then read back
 * the order of sections, the comment behind a section and the paging numbers. The begin calls and
 * the reply or failure that follows work on one page number, so their order matters.
 */
#include "News/Detail/CommentPageState.h"

#include "Model/Entity/NewsCommentUnit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Section = CommentPageState::Section;

// Ids are the prefix and an index from 0, so comments(2, "a") makes a0 and a1, and a checked id
// tells which reply and place it came from.
std::vector<std::shared_ptr<NewsCommentUnit>> comments(size_t count, const std::string& prefix)
{
    std::vector<std::shared_ptr<NewsCommentUnit>> made;
    for (size_t i = 0; i < count; ++i) {
        made.push_back(std::make_shared<NewsCommentUnit>());
        made.back()->sortid = prefix + std::to_string(i);
    }
    return made;
}

CommentPageState stateWith(size_t hot, size_t latest, int64_t total)
{
    CommentPageState state;
    state.applyReply(comments(hot, "h"), comments(latest, "n"), total);
    return state;
}

}

TEST(CommentPageStateTest, SectionsFollowTheHotAndLatestCountsAndTheTotal)
{
    struct Case {
        size_t hot, latest;
        int64_t total;
        std::vector<Section> sections;
    };
    // The load-more row goes by hot and latest together: in the last case 2 + 1 reach the total of
    // 3, so there is none, while 2 shown of 10 has one.
    const Case cases[] = {
        { 0, 0, 0, { Section::Header } },
        // More on the server than shown: the load-more row even with nothing shown.
        { 0, 0, 5, { Section::Header, Section::LoadMore } },
        // One hot comment and no latest ones: no "最新评论".
        { 1, 0, 1, { Section::Header, Section::HotTitle, Section::Hot } },
        { 0, 2, 10, { Section::Header, Section::LatestTitle, Section::Latest, Section::Latest, Section::LoadMore } },
        { 2, 1, 3, { Section::Header, Section::HotTitle, Section::Hot, Section::Hot, Section::LatestTitle, Section::Latest } },
    };
    for (const auto& c : cases) {
        auto state = stateWith(c.hot, c.latest, c.total);
        ASSERT_EQ(state.numberOfSections(), c.sections.size()) << c.hot << " " << c.latest << " " << c.total;
        for (size_t s = 0; s < c.sections.size(); ++s)
            EXPECT_EQ(state.kindOf(static_cast<int>(s)), c.sections[s]) << "section " << s;
        // The first index past the end has to read as None, not as the last section again.
        EXPECT_EQ(state.kindOf(static_cast<int>(c.sections.size())), Section::None);
    }
}

TEST(CommentPageStateTest, ASectionFindsItsCommentAndNothingElseDoes)
{
    // Sections run header 0, hot title 1, hot 2 and 3, latest title 4, latest 5 and 6; 7 is past
    // the end.
    auto withHot = stateWith(2, 2, 4);
    struct Case {
        int section;
        const char* sortid; // null: none
    };
    const Case cases[] = { { 0, nullptr }, { 1, nullptr }, { 2, "h0" }, { 3, "h1" }, { 4, nullptr }, { 5, "n0" }, { 6, "n1" }, { 7, nullptr }, { -1, nullptr } };
    for (const auto& c : cases) {
        auto found = withHot.commentAt(c.section);
        if (c.sortid) {
            ASSERT_TRUE(found) << c.section;
            EXPECT_EQ(found->sortid, c.sortid);
        } else
            EXPECT_FALSE(found) << c.section;
    }
    // Without hot comments their title goes too, so the first latest comment moves up to 2, after
    // the header and its own title.
    auto latestOnly = stateWith(0, 2, 2);
    EXPECT_EQ(latestOnly.commentAt(2)->sortid, "n0");
    EXPECT_EQ(latestOnly.firstLatestSection(), 2);
}

TEST(CommentPageStateTest, LaterPagesAppendAndAFailedOneIsAskedAgain)
{
    CommentPageState state;
    state.beginFirstPage();
    state.applyReply(comments(1, "h"), comments(2, "a"), 30);
    EXPECT_EQ(state.cmtnum, 30);
    EXPECT_TRUE(state.hasMore());

    state.beginNextPage();
    ASSERT_EQ(state.page, 2);
    // failed() does more than answer: it takes the page back from 2 to 1, so the next
    // beginNextPage asks for 2 again and no page is skipped.
    EXPECT_FALSE(state.failed()) << "comments are shown: a notice, not the failure view";
    EXPECT_EQ(state.page, 1);
    state.beginNextPage();
    EXPECT_EQ(state.page, 2);
    // The two new ones go after the two already shown, which makes 4 with b0 at index 2.
    state.applyReply({}, comments(2, "b"), 31);
    EXPECT_EQ(state.latest.size(), 4u);
    EXPECT_EQ(state.latest[2]->sortid, "b0");
    EXPECT_EQ(state.total, 31);
    EXPECT_EQ(state.cmtnum, 30) << "only a first page sets the count";

    // A first page replaces both lists.
    state.beginFirstPage();
    state.applyReply({}, comments(1, "c"), 1);
    EXPECT_TRUE(state.hot.empty());
    EXPECT_EQ(state.latest.size(), 1u);

    CommentPageState empty;
    empty.beginFirstPage();
    EXPECT_TRUE(empty.failed()) << "nothing shown on page 1: the failure view";
}

TEST(CommentPageStateTest, APostedCommentIsFoundAtItsLastMatch)
{
    auto state = stateWith(1, 3, 4);
    // Two latest comments share an id. The latest ones start at section 4 here, after header, hot
    // title, one hot and latest title, so the later match at index 2 gives 6 and not 4.
    state.latest[0]->sortid = "x";
    state.latest[2]->sortid = "x";
    EXPECT_EQ(state.sectionOfPosted("x"), 4 + 2);
    EXPECT_EQ(state.sectionOfPosted("h0"), std::nullopt) << "hot comments are not searched";
    EXPECT_EQ(state.sectionOfPosted("missing"), std::nullopt);
}

TEST(CommentPageStateTest, TheFirstPageIsStoredByTheArticleOrInTheRowItWasReadFrom)
{
    // A true flag wins even when a row's text is given; with false the text alone decides between
    // updating the row and adding one.
    EXPECT_EQ(CommentPageState::storeFor(true, "{}"), CommentPageState::Store::HandToArticle);
    EXPECT_EQ(CommentPageState::storeFor(false, "{}"), CommentPageState::Store::UpdateRow);
    EXPECT_EQ(CommentPageState::storeFor(false, ""), CommentPageState::Store::AddRow);
}

TEST(CommentPageStateTest, ALaterPageWithoutCommentsOrCountIsNoPage)
{
    CommentPageState state;
    EXPECT_FALSE(state.isNoPage(0, 0)) << "an empty first page is a page: it shows the placeholder";
    // The page number decides: the same zeros that made a first page are no page once it is 2.
    state.beginNextPage();
    EXPECT_TRUE(state.isNoPage(0, 0));
    EXPECT_TRUE(state.isNoPage(0, -1));
    EXPECT_FALSE(state.isNoPage(0, 40)) << "an empty page with a count is a page";
    EXPECT_FALSE(state.isNoPage(3, 0));
}
