/*
 * Checks the table layout of polls inside an article: which rows a poll has, how tall they are,
 * and what each cell shows. A poll's template, open state and voted state decide its rows;
 * rowValue() then turns a row into a typed value whose height must agree with rowHeight(). The
 * other tests cover the texts, vote shares, bar geometry, chosen ids and button tags that feed
 * those rows.
 */
#include "News/Detail/ArticleVoteLayout.h"

#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"

#include <gtest/gtest.h>

namespace {

using ArticleVoteLayout::Row;

std::shared_ptr<VoteOptionUnit> option(std::string opid, int32_t num = 0)
{
    auto made = std::make_shared<VoteOptionUnit>();
    made->opid = std::move(opid);
    // Reads the id back from the new option, because the parameter has just been moved from.
    made->name = "选项" + made->opid;
    made->num = num;
    return made;
}

// Options get the ids "1", "2" and so on. With the default three, an open vote has its options in
// rows 2 to 4 and the commit button in row 5.
VoteInfoUnit poll(std::string tpl, int32_t isOpen, bool voted, size_t options = 3)
{
    VoteInfoUnit made;
    made.voteid = "v";
    made.tpl = std::move(tpl);
    made.isOpen = isOpen;
    made.hasVoted = voted;
    for (size_t i = 0; i < options; ++i)
        made.optionItemsArray.push_back(option(std::to_string(i + 1)));
    return made;
}

std::vector<Row> rows(const VoteInfoUnit& poll)
{
    std::vector<Row> kinds;
    // Walks exactly the rows that rowCount() promises, so a count that disagrees with rowKind()
    // shows up as a missing or surplus entry.
    for (int64_t row = 0; row < ArticleVoteLayout::rowCount(poll); ++row)
        kinds.push_back(ArticleVoteLayout::rowKind(poll, row));
    return kinds;
}

}

TEST(ArticleVoteLayout, RowsFollowTheTemplateAndTheState)
{
    // A vote that is closed or already answered shows results and loses its commit row. A pk poll
    // keeps the same three rows in either state, and a template such as "list" gets none.
    const struct {
        VoteInfoUnit poll;
        std::vector<Row> rows;
    } cases[] = {
        { poll("vote", 1, false, 2), { Row::Header, Row::Title, Row::Option, Row::Option, Row::Commit } },
        { poll("vote", 1, true, 2), { Row::Header, Row::Title, Row::Result, Row::Result } },
        { poll("vote", 0, false, 2), { Row::Header, Row::Title, Row::Result, Row::Result } },
        { poll("pk", 1, false, 2), { Row::Header, Row::Title, Row::PK } },
        { poll("pk", 0, true, 2), { Row::Header, Row::Title, Row::PK } },
        { poll("list", 1, false, 2), {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(c.poll), c.rows) << c.poll.tpl << " open " << c.poll.isOpen << " voted " << c.poll.hasVoted;
    // Two options make five rows, 0 to 4, so row 5 lies past the end and gives None.
    EXPECT_EQ(ArticleVoteLayout::rowKind(poll("vote", 1, false, 2), 5), Row::None);
}

TEST(ArticleVoteLayout, OnlyTheFirstPollsHeaderTakesRoomAndPkRowsAreTaller)
{
    const auto vote = poll("vote", 1, false);
    const auto pk = poll("pk", 1, false, 2);
    EXPECT_EQ(ArticleVoteLayout::rowHeight(vote, 0, true), 45);
    // A later poll's header has height 0 but remains row 0, so the title and options keep the same
    // row numbers in every section.
    EXPECT_EQ(ArticleVoteLayout::rowHeight(vote, 0, false), 0);
    EXPECT_EQ(ArticleVoteLayout::rowHeight(vote, 1, false), 55);
    EXPECT_EQ(ArticleVoteLayout::rowHeight(vote, 2, false), 60);
    EXPECT_EQ(ArticleVoteLayout::rowHeight(vote, 5, false), 60); // commit
    EXPECT_EQ(ArticleVoteLayout::rowHeight(pk, 1, true), 90);
    EXPECT_EQ(ArticleVoteLayout::rowHeight(pk, 2, true), 85);
}

TEST(ArticleVoteLayout, TheTitleRowTexts)
{
    auto open = poll("vote", 1, false);
    open.ntime = "2016-03-05";
    open.type = "1";
    EXPECT_EQ(ArticleVoteLayout::stateText(open), "2016-03-05 投票进行中");
    EXPECT_EQ(ArticleVoteLayout::kindText(open), "多选");
    open.type = "0";
    open.isOpen = 0;
    EXPECT_EQ(ArticleVoteLayout::stateText(open), "2016-03-05 投票已结束");
    EXPECT_EQ(ArticleVoteLayout::kindText(open), "单选");
    // The template decides here: a pk poll reads "PK" without its type being set.
    EXPECT_EQ(ArticleVoteLayout::kindText(poll("pk", 1, false)), "PK");
    EXPECT_EQ(ArticleVoteLayout::optionText(0, "满意"), "1.满意");
}

TEST(ArticleVoteLayout, TheResultRatioIsAFractionNotAWholeNumber)
{
    // Whole-number division would give 0 for 4 of 10. A total of zero gives a ratio of 0 instead
    // of dividing by it.
    EXPECT_FLOAT_EQ(ArticleVoteLayout::resultRatio(4, 10), 0.4F);
    EXPECT_FLOAT_EQ(ArticleVoteLayout::resultRatio(1, 3), 1.0F / 3);
    EXPECT_FLOAT_EQ(ArticleVoteLayout::resultRatio(3, 0), 0);
    EXPECT_EQ(ArticleVoteLayout::resultColour(0), ui::Color::fromRGB255(38, 141, 223));
    EXPECT_EQ(ArticleVoteLayout::resultColour(11), ui::Color::fromRGB255(223, 100, 42));
}

TEST(ArticleVoteLayout, TwoSidedBarsShareTheirWidthByTheVotes)
{
    // A full bar is 180 wide. With 3 and 1 of 4 votes the bars are 135 and 45; the left one starts
    // at 65, and the right one ends at 255, so it starts at 210.
    auto bars = ArticleVoteLayout::pkBars(3, 1, 4);
    EXPECT_EQ(bars.left.bar, (ui::Rect { 65, 50, 135, 5 }));
    EXPECT_EQ(bars.right.bar, (ui::Rect { 210, 50, 45, 5 }));
    EXPECT_EQ(bars.left.text, "75%");
    EXPECT_EQ(bars.right.text, "25%");

    // A side without votes is drawn as 1%, 1.8 wide, while the other still gets its full 100%. The
    // right bar then starts at 255 - 180 = 75.
    bars = ArticleVoteLayout::pkBars(0, 2, 2);
    EXPECT_DOUBLE_EQ(bars.left.bar.width(), 1.8);
    EXPECT_EQ(bars.left.text, "1%");
    EXPECT_DOUBLE_EQ(bars.right.bar.width(), 180);
    EXPECT_DOUBLE_EQ(bars.right.bar.minX(), 75);
    EXPECT_EQ(bars.right.text, "100%");

    // With no votes at all both sides take the 1% minimum, so the right bar starts at 255 - 1.8 =
    // 253.2.
    bars = ArticleVoteLayout::pkBars(0, 0, 0);
    EXPECT_DOUBLE_EQ(bars.right.bar.minX(), 253.2);
    EXPECT_EQ(bars.right.text, "1%");
}

TEST(ArticleVoteLayout, TheChosenIdsAreJoinedInChoiceOrder)
{
    EXPECT_EQ(ArticleVoteLayout::opidText({ option("3"), option("1") }), "3,1");
    EXPECT_EQ(ArticleVoteLayout::opidText({ option("2") }), "2");
    EXPECT_EQ(ArticleVoteLayout::opidText({}), "");
}

TEST(ArticleVoteLayout, ButtonTagsNameTheirSectionAndTheRowsCarryTheirPoll)
{
    using namespace ArticleVoteLayout;
    // Section 3 is the first poll, section 4 the second.
    EXPECT_EQ(commitTag(4), 210004);
    EXPECT_EQ(std::get<CommitRow>(rowValue(poll("vote", 1, false, 2), 4, 4, false, {})).poll, 1);
    // Each section has two buttons, so the tag counts in twos: 220000 + 2 * 3 is the left one and
    // one more is the right. Adding the bare section would make one section's right tag equal the
    // next one's left.
    EXPECT_EQ(pkTag(3, false), 220006);
    EXPECT_EQ(pkTag(3, true), 220007);
    EXPECT_EQ(std::get<PkRow>(rowValue(poll("pk", 1, false, 2), 3, 2, true, {})).poll, 0);
    EXPECT_EQ(std::get<PkRow>(rowValue(poll("pk", 1, false, 2), 4, 2, false, {})).poll, 1);
}

// Each row's value carries what its cell shows, and the table's height is the value's.
TEST(ArticleVoteLayout, RowValuesCarryWhatTheCellsShow)
{
    using namespace ArticleVoteLayout;
    auto vote = poll("vote", 1, false, 2);
    vote.title = "满意吗";
    vote.total = "12";
    // Holds the same option object as the poll, the second one, which is row 3 after the header
    // and title.
    const auto chosen = std::vector { vote.optionItemsArray[1] };
    const auto header = std::get<HeaderRow>(rowValue(vote, 4, 0, false, chosen));
    EXPECT_FALSE(header.badge);
    EXPECT_TRUE(std::get<HeaderRow>(rowValue(vote, 3, 0, true, chosen)).badge);
    const auto title = std::get<TitleRow>(rowValue(vote, 3, 1, true, chosen));
    EXPECT_EQ(title.title, "满意吗");
    EXPECT_EQ(title.total, "12人");
    EXPECT_FALSE(title.sides);
    EXPECT_FALSE(std::get<OptionRow>(rowValue(vote, 3, 2, true, chosen)).chosen);
    const auto second = std::get<OptionRow>(rowValue(vote, 3, 3, true, chosen));
    EXPECT_TRUE(second.chosen);
    EXPECT_EQ(second.text, "2.选项2");
    EXPECT_EQ(std::get<CommitRow>(rowValue(vote, 4, 4, false, chosen)).tag, commitTag(4));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(rowValue(vote, 3, 5, true, chosen)));
    // Runs one row past the commit button, so the empty value's height is compared as well.
    for (int64_t row = 0; row < 6; ++row)
        EXPECT_EQ(height(rowValue(vote, 3, row, true, chosen)), rowHeight(vote, row, true)) << row;

    vote.hasVoted = true;
    // The ratio is taken from sum, not from the total text: 3 of 4 gives 0.75, where 3 of 12 would
    // give 0.25.
    vote.sum = 4;
    vote.optionItemsArray[0]->num = 3;
    const auto result = std::get<ResultRow>(rowValue(vote, 3, 2, true, {}));
    EXPECT_FLOAT_EQ(result.ratio, 0.75F);
    EXPECT_EQ(result.colour, resultColour(0));
}

TEST(ArticleVoteLayout, TheTwoSidesSendOnlyWhileOpenAndNotVoted)
{
    using namespace ArticleVoteLayout;
    // A closed poll and an answered one both stop sending but use different pictures: the "unable"
    // pair for closed, the "vote2" pair for voted.
    const struct {
        int32_t open;
        bool voted;
        bool sends;
        const char* left;
        const char* right;
    } cases[] = {
        { 1, false, true, "biz_news_special_pk_button_img_normal_left", "biz_news_special_pk_button_img_normal_right" },
        { 0, false, false, "biz_news_special_pk_button_img_unable_left", "biz_news_special_pk_button_img_unable_right" },
        { 1, true, false, "vote2_leftgood", "vote2_rightbad" },
    };
    for (const auto& c : cases) {
        auto pk = poll("pk", c.open, c.voted, 2);
        EXPECT_TRUE(std::get<TitleRow>(rowValue(pk, 3, 1, true, {})).sides);
        const auto sides = std::get<PkRow>(rowValue(pk, 3, 2, true, {}));
        EXPECT_EQ(sides.sends, c.sends) << c.open << c.voted;
        EXPECT_EQ(sides.leftImage, c.left);
        EXPECT_EQ(sides.rightImage, c.right);
        EXPECT_EQ(sides.leftName, "选项1");
        EXPECT_EQ(sides.leftTag, pkTag(3, false));
        EXPECT_EQ(sides.rightTag, pkTag(3, true));
    }
    // A poll with one side only: the other is nameless.
    auto lone = poll("pk", 1, false, 1);
    EXPECT_EQ(std::get<PkRow>(rowValue(lone, 3, 2, true, {})).rightName, "");
}
