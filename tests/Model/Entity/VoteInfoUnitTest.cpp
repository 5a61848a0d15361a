/*
 * Checks how a vote and its options are read from JSON in two ways. fromJson() fills a whole
 * article vote, while fillVoteFields() fills only the part that a topic vote shares. Running both
 * on the same fixture shows which fields the second one leaves out.
 */
#include "Model/Entity/VoteInfoUnit.h"

#include <gtest/gtest.h>

#include "Model/Entity/EntityFixtures.h"

TEST(VoteInfoUnit, FillsAnArticleVoteAndSkipsOptionsThatAreNotObjects)
{
    auto vote = VoteInfoUnit::fromJson(recordFixture("vote"));

    EXPECT_EQ(vote->title, "你支持限行吗");
    EXPECT_EQ(vote->voteid, "77");
    EXPECT_EQ(vote->type, "0");
    EXPECT_EQ(vote->tpl, "pk");
    // total is a ready display text with a thousands separator, separate from the numeric sum,
    // which here equals the options' 20 + 10.
    EXPECT_EQ(vote->total, "1,024人参与");
    EXPECT_EQ(vote->sum, 30);
    EXPECT_EQ(vote->isOpen, 1);
    EXPECT_TRUE(vote->hasVoted);
    // An article's vote carries its date as sent, without parsing it.
    EXPECT_EQ(vote->ntime, "2016-03-01");
    EXPECT_FALSE(vote->ndate.has_value());

    ASSERT_EQ(vote->optionItemsArray.size(), 2u);
    EXPECT_EQ(*vote->optionItemsArray[0], (VoteOptionUnit { "1", "支持", 20 }));
    EXPECT_EQ(*vote->optionItemsArray[1], (VoteOptionUnit { "2", "反对", 10 }));
}

TEST(VoteInfoUnit, CountsAsVotedOnlyWhenIsVotedIsOne)
{
    struct Case {
        const char* item;
        bool hasVoted;
    };
    // The mark may come as a number or as a text, but it must be 1: the 2 shows that non-zero is
    // not enough, and a missing key counts as not voted.
    const Case cases[] = {
        { R"({"is_voted": 1})", true },
        { R"({"is_voted": "1"})", true },
        { R"({"is_voted": 2})", false },
        { R"({"is_voted": 0})", false },
        { R"({})", false },
    };
    for (auto& c : cases)
        EXPECT_EQ(VoteInfoUnit::fromJson(nlohmann::json::parse(c.item))->hasVoted, c.hasVoted) << c.item;
}

TEST(VoteInfoUnit, TakesNeitherTheVotedMarkNorTheTotalIntoATopicVote)
{
    // A topic's vote shows the vote history of this device, whatever the reply says.
    VoteInfoUnit vote;
    // fromJson() turns this same fixture into a voted vote with a total, a title and a date, so
    // the empty values below show that fillVoteFields() passes them over.
    vote.fillVoteFields(recordFixture("vote"));

    EXPECT_FALSE(vote.hasVoted);
    EXPECT_EQ(vote.total, "");
    EXPECT_EQ(vote.title, "");
    EXPECT_EQ(vote.ntime, "");
    EXPECT_EQ(vote.voteid, "77");
    EXPECT_EQ(vote.type, "0");
    EXPECT_EQ(vote.tpl, "pk");
    EXPECT_EQ(vote.sum, 30);
    EXPECT_EQ(vote.isOpen, 1);
    EXPECT_EQ(vote.optionItemsArray.size(), 2u);
}
