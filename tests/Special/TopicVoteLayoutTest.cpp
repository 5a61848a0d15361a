/*
 * Checks the frames, texts and flags that TopicVoteLayout works out for a poll, and how two
 * article vote cells are set up. vote() builds a poll in memory, commonRow() or pkRow() turns it
 * into plain values, and the tests compare those with literal figures. An ordinary poll with
 * options takes one of two forms: buttons with a commit while it is open and not cast, result bars
 * otherwise.
 */
#include "Special/TopicVoteLayout.h"

#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "News/Lists/PinnedTextMeasurer.h"
#include "Special/VoteOptionTableViewCell.h"
#include "Special/VoteResultTableViewCell.h"
#include "platform/ui/Label.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

// The sum is passed in and not added up from nums, so a test can make the two disagree, as the pk
// case { 2, 2 } with sum 0 does.
std::shared_ptr<VoteInfoUnit> vote(std::string tpl, std::string type, int32_t isOpen, bool voted, int32_t sum, std::vector<int32_t> nums)
{
    auto made = std::make_shared<VoteInfoUnit>();
    made->title = "投票";
    made->tpl = std::move(tpl);
    made->type = std::move(type);
    made->isOpen = isOpen;
    made->hasVoted = voted;
    made->sum = sum;
    for (size_t i = 0; i < nums.size(); ++i) {
        auto option = std::make_shared<VoteOptionUnit>();
        option->opid = "o" + std::to_string(i);
        option->name = "选项" + std::to_string(i);
        option->num = nums[i];
        made->optionItemsArray.push_back(option);
    }
    return made;
}

struct TopicVoteLayoutTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::PinnedHeights pinned;
    // The expected positions hang on this height: a title of 20 gives a frame 21 tall, a date at
    // 13 + 21 + 2 = 36 and an option area at 20 + 40 = 60.
    void SetUp() override { pinned.pin("投票", 20); }
};

}

TEST_F(TopicVoteLayoutTest, LaysOpenOptionsOutAsButtonsAboveTheCommit)
{
    auto row = TopicVoteLayout::commonRow(*vote("vote", "1", 1, false, 9, { 3, 6, 0 }));
    EXPECT_EQ(row.title, (ui::Rect { 13, 13, 213, 21 }));
    EXPECT_EQ(row.date, (ui::Rect { 13, 36, 144, 21 }));
    EXPECT_EQ(row.sumText, "9票");
    EXPECT_EQ(row.typeText, "多选");
    ASSERT_TRUE(row.showsOptions);
    ASSERT_EQ(row.options.size(), 3u);
    // Buttons of 35 repeat every 41, so index 2 starts at 6 + 2 * 41 = 88 and ends at 123. The
    // commit follows 15 lower, at 138, and its 44 plus another 15 make the option area 197 tall.
    EXPECT_EQ(row.options[0].frame, (ui::Rect { 0, 6, 294, 35 }));
    EXPECT_EQ(row.options[2].frame, (ui::Rect { 0, 88, 294, 35 }));
    EXPECT_EQ(row.options[2].title, " 3.选项2");
    // Tags count from 100 and the index from 0, while the number in the title counts from 1.
    EXPECT_EQ(row.options[2].tag, 102);
    EXPECT_TRUE(row.showsCommit);
    EXPECT_EQ(row.commit, (ui::Rect { 0, 138, 294, 44 }));
    EXPECT_EQ(row.optionView, (ui::Rect { 13, 60, 294, 197 }));
    EXPECT_TRUE(row.results.empty());
    // The option area ends inside the row: title, 40 pt, then the options.
    EXPECT_EQ(row.height, 20 + 156 + 2 * 41);
}

TEST_F(TopicVoteLayoutTest, ShowsResultsOnceCastOrClosed)
{
    struct Case {
        const char* name;
        std::shared_ptr<VoteInfoUnit> poll;
        std::vector<double> bars;
        std::vector<std::string> percents;
    };
    const Case cases[] = {
        { "cast", vote("vote", "0", 1, true, 4, { 1, 3 }), { 50, 150 }, { "25%", "75%" } },
        { "closed", vote("vote", "0", 0, false, 4, { 4, 0 }), { 200, 0 }, { "100%", "0%" } },
        // A sum of 0 counts as 1: empty bars and 0%.
        { "closed without votes", vote("vote", "0", 0, false, 0, { 0, 0, 0 }), { 0, 0, 0 }, { "0%", "0%", "0%" } },
    };
    for (const auto& c : cases) {
        auto row = TopicVoteLayout::commonRow(*c.poll);
        EXPECT_FALSE(row.showsOptions) << c.name;
        EXPECT_FALSE(row.showsCommit) << c.name;
        ASSERT_EQ(row.results.size(), c.bars.size()) << c.name;
        for (size_t i = 0; i < c.bars.size(); ++i) {
            const auto& result = row.results[i];
            EXPECT_EQ(result.container, (ui::Rect { 0, 45.0 * double(i) + 5, 294, 40 })) << c.name;
            EXPECT_EQ(result.track, (ui::Rect { 10, 30, 200, 6 })) << c.name;
            // The bar is the option's share of the 200 wide track: 1 of 4 votes gives 50, 3 of 4
            // gives 150.
            EXPECT_EQ(result.bar, (ui::Rect { 10, 30, c.bars[i], 6 })) << c.name << " " << i;
            EXPECT_EQ(result.percentLabel, (ui::Rect { 220, 28, 40, 10 })) << c.name;
            EXPECT_EQ(result.percent, c.percents[i]) << c.name << " " << i;
            EXPECT_EQ(result.text, std::to_string(i + 1) + ".选项" + std::to_string(i)) << c.name;
        }
        // One result needs 75 and each further one adds 45, so two take 120 and three take 165.
        EXPECT_EQ(row.optionView.height(), 45.0 * double(c.bars.size() - 1) + 75) << c.name;
    }
    // The text keeps the real sum: the 1 that replaces 0 when shares are worked out does not show
    // here.
    EXPECT_EQ(TopicVoteLayout::commonRow(*vote("vote", "0", 0, false, 0, { 0 })).sumText, "0票");
}

TEST_F(TopicVoteLayoutTest, AVoteWithoutOptionsShowsNeitherOptionsNorCommit)
{
    for (int32_t isOpen : { 0, 1 }) {
        auto row = TopicVoteLayout::commonRow(*vote("vote", "0", isOpen, false, 0, {}));
        EXPECT_TRUE(row.options.empty());
        EXPECT_FALSE(row.showsCommit);
        EXPECT_TRUE(row.results.empty());
        // Without options the height is the same for an open and a closed poll.
        EXPECT_EQ(row.height, 120);
        EXPECT_EQ(row.typeText, "单选");
    }
}

TEST_F(TopicVoteLayoutTest, SharesThePkBarsOnlyWhenASideAndTheSumAreNonZero)
{
    struct Case {
        std::vector<int32_t> nums;
        int32_t sum;
        double left, right;
        std::string leftText, rightText;
    };
    const Case cases[] = {
        { { 0, 0 }, 0, 1.82, 1.82, "1%", "1%" },
        { { 3, 1 }, 4, 136.5, 45.5, "75%", "25%" },
        { { 0, 5 }, 5, 1.82, 182, "1%", "100%" },
        { { 2, 2 }, 0, 1.82, 1.82, "1%", "1%" },
        // A missing side shows an empty name and 0.
        { { 4 }, 4, 182, 1.82, "100%", "1%" },
    };
    for (const auto& c : cases) {
        auto pk = TopicVoteLayout::pkRow(*vote("pk", "0", 1, false, c.sum, c.nums));
        // Both sides are shares of a width of 182, so 3 of 4 votes give 136.5. A side without
        // votes, or a sum of 0, falls back to 1%, which is 1.82 wide.
        EXPECT_DOUBLE_EQ(pk.left.width, c.left) << c.nums.size() << " " << c.sum;
        EXPECT_DOUBLE_EQ(pk.right.width, c.right) << c.nums.size() << " " << c.sum;
        EXPECT_EQ(pk.left.percent, c.leftText);
        EXPECT_EQ(pk.right.percent, c.rightText);
    }
    auto lone = TopicVoteLayout::pkRow(*vote("pk", "0", 1, false, 4, { 4 }));
    EXPECT_EQ(lone.leftName, "选项0");
    EXPECT_EQ(lone.rightName, "");
    EXPECT_TRUE(lone.buttonsEnabled);
    // A cast vote keeps its buttons; a closed one has them disabled.
    EXPECT_TRUE(TopicVoteLayout::pkRow(*vote("pk", "0", 1, true, 2, { 1, 1 })).buttonsEnabled);
    EXPECT_FALSE(TopicVoteLayout::pkRow(*vote("pk", "0", 0, false, 2, { 1, 1 })).buttonsEnabled);
}

TEST_F(TopicVoteLayoutTest, ArticleResultRowSizesItsBarAndPercentage)
{
    VoteResultTableViewCell cell(ui::TableViewCellStyle::Default, "cellVoteResult");
    struct Case {
        float ratio;
        double bar, textX;
        std::string text;
    };
    for (const auto& c : { Case { 0, 0, 20, "0%" }, Case { 0.5f, 50, 70, "50%" }, Case { 1, 100, 120, "100%" } }) {
        cell.showProgress(c.ratio);
        EXPECT_EQ(cell.progressView->frame(), (ui::Rect { 15, 40, c.bar, 4 })) << c.ratio;
        // The text starts 5 past the end of the bar: at 0.5 the bar runs from 15 to 65 and the
        // text begins at 70.
        EXPECT_EQ(cell.progressLabel->frame(), (ui::Rect { c.textX, 35, 40, 14 })) << c.ratio;
        EXPECT_EQ(cell.progressLabel->text(), c.text) << c.ratio;
    }
}

TEST_F(TopicVoteLayoutTest, ArticleOptionRowClipsItsFrame)
{
    VoteOptionTableViewCell cell(ui::TableViewCellStyle::Default, "cellVoteOption");
    EXPECT_TRUE(cell.bgView->clipsToBounds());
}
