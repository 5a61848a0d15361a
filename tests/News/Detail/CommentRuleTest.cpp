/*
 * Checks the sizes, texts and tags CommentRule works out for a comment's row and the floors it
 * quotes, and that a NewsCommentCell follows them. The rules are called directly on comments built
 * here, at a row width of 320. Text heights are pinned for the exact strings the rules measure, so
 * the expected heights can be added up by hand. The last test puts two comments through one cell
 * to see that nothing of the first stays.
 */
#include "News/Detail/CommentRule.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Util/TextBounds.h"
#include "News/Detail/NewsCommentCell.h"
#include "News/Lists/PinnedTextMeasurer.h"
#include "platform/ui/Label.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string repeated(const char* piece, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

// The count of likes is a text, as the rule takes it, and a test sets the like flag or the quote
// fields afterwards where it needs them.
std::shared_ptr<NewsCommentUnit> ruleComment(std::string content, std::string support = "0")
{
    auto made = std::make_shared<NewsCommentUnit>();
    made->sortid = "c1";
    made->username = "读者";
    made->content = std::move(content);
    made->support = std::move(support);
    return made;
}

// A comment quoting a chain of `length` floors whose texts are "楼<n>" (n from 1).
std::shared_ptr<NewsCommentUnit> withChain(size_t length)
{
    auto made = ruleComment("回复");
    for (size_t i = 1; i <= length; ++i)
        made->prePosts.push_back(ruleComment("楼" + std::to_string(i)));
    return made;
}

// Members are built in order and torn down in reverse, so the pinned heights come after the test
// process and go before it.
struct CommentRuleTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::PinnedHeights heights;
};

}

TEST_F(CommentRuleTest, TextsFoldAfterFiftyCharactersUntilOpened)
{
    const std::string fifty = repeated("字", 50);
    const std::string fiftyOne = fifty + "多";
    // Opened, a comment shows whole up to the bound on what a row shows.
    const std::string atBound = repeated("a", TextBounds::kCommentCharacters);
    struct Case {
        std::string text;
        bool isOpen;
        std::string shown;
    };
    // The two cuts end differently: a fold keeps 50 characters and adds three dots, the bound
    // keeps kCommentCharacters and adds a single "…".
    const Case cases[] = {
        { fifty, false, fifty },
        { fiftyOne, false, fifty + "..." },
        { fiftyOne, true, fiftyOne },
        { "", false, "" },
        { atBound, true, atBound },
        { atBound + repeated("b", 100'000), true, atBound + "…" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommentRule::shownText(c.text, c.isOpen), c.shown);
        // Text cut by the bound does not count as folded: in the last case the comment is open,
        // its shown text is shorter than the whole, and isFolded still says false.
        EXPECT_EQ(CommentRule::isFolded(c.text, c.isOpen), !c.isOpen && c.shown != c.text);
    }
}

TEST_F(CommentRuleTest, TheLikeCounterReadsZanAtFortyForNoLikesAndIsRedOnlyForTheReadersOwnLike)
{
    struct Case {
        const char* support;
        int isSupport;
        bool isLogin;
        const char* text;
        bool liked;
    };
    // The first two have no number to show, so the word stands alone. The last two differ only in
    // the login, which is what turns the like red.
    const Case cases[] = {
        { "0", 0, true, "赞", false },
        { "", 1, true, "赞", true },
        { "12", 1, false, "12 赞", false },
        { "12", 1, true, "12 赞", true },
    };
    for (const auto& c : cases) {
        auto unit = ruleComment("好", c.support);
        unit->is_support = c.isSupport;
        auto counter = CommentRule::likeCounter(*unit, c.isLogin, 320);
        EXPECT_EQ(counter.text, c.text);
        EXPECT_EQ(counter.liked, c.liked) << c.support;
        // The label ends 14 from the right edge and the button reaches 6 past it on both sides: at
        // width 40 the label runs from 266 to 306, the button from 260 to 312.
        EXPECT_EQ(counter.label, (ui::Rect { 320 - counter.width - 14, 17, counter.width, 21 }));
        EXPECT_EQ(counter.button, (ui::Rect { 320 - counter.width - 20, 2, counter.width + 12, 50 }));
    }
    EXPECT_EQ(CommentRule::likeCounter(*ruleComment("好", "0"), true, 320).width, 40);
    // A long count is sized to its text.
    EXPECT_GT(CommentRule::likeCounter(*ruleComment("好", "123456789"), true, 320).width, 40);
}

TEST_F(CommentRuleTest, TheCommentRowIsAsHighAsItsTextItsQuotedBoxAndItsFoldLabel)
{
    const std::string folded = repeated("长", 51);
    // Pins are keyed by the text as it is measured, so the quotes carry the name in front and the
    // folded text its dots.
    heights.pin("短评", 20);
    heights.pin("两行的评论", 40);
    heights.pin("张三：短", 20);
    heights.pin("张三：长长的引用", 40);
    heights.pin(repeated("长", 50) + "...", 40);
    struct Case {
        std::string text;
        std::string quoted; // empty: no quote
        double height;
        bool hasBox;
    };
    // A one-line text puts Y at 83, and 83 + 14 + 20 + 17 = 134. Two lines put it at 103, and a 40
    // pt quote takes the other branch: 103 + 20 + 40 + 17 = 180. The folded row is 80 + 40 + 22 =
    // 142.
    const Case cases[] = {
        // Height rule: 80 + the text, one line or more.
        { "短评", "", 100, false },
        { "两行的评论", "", 120, false },
        // The box: int(Y + 14 + q) + 17 under 30 pt, int(Y + 20 + q) + 17 otherwise, Y the
        // text's foot.
        { "短评", "短", 134, true },
        { "两行的评论", "短", 154, true },
        { "两行的评论", "长长的引用", 180, true },
        // A folded text shows no box and 22 pt for "查看全部".
        { folded, "短", 142, false },
    };
    for (const auto& c : cases) {
        auto unit = ruleComment(c.text);
        if (!c.quoted.empty()) {
            unit->pre_comment_uid = "9";
            unit->pre_comment_uname = "张三";
            unit->pre_comment_ucontent = c.quoted;
        }
        auto row = CommentRule::commentRow(*unit, false, 320);
        EXPECT_EQ(row.height, c.height) << c.text << " / " << c.quoted;
        EXPECT_EQ(row.hasBox, c.hasBox);
        EXPECT_EQ(row.separator.maxY(), row.height);
        // The box lies inside its own row, above the separator, and below the whole text.
        if (row.hasBox) {
            EXPECT_LT(row.box.maxY(), row.separator.minY());
            EXPECT_GE(row.box.minY(), row.content.maxY()) << c.text << " under the box";
        }
        // Only a row with neither a box nor a fold label comes to the bare rule; the text width of
        // 296 is the row's 320 less 24.
        if (c.quoted.empty() && !row.folded) {
            EXPECT_EQ(row.height, CommentRule::heightRule(c.text, 296, true, false));
        }
    }

    // A quoted text beyond the bound shows its first part and "…".
    auto quoting = ruleComment("短评");
    quoting->pre_comment_uid = "9";
    quoting->pre_comment_uname = "张三";
    quoting->pre_comment_ucontent = repeated("引", 100'000);
    // The bound is counted on the quoted text alone, and the name in front comes on top of it.
    EXPECT_EQ(CommentRule::commentRow(*quoting, false, 320).boxText, "张三：" + repeated("引", TextBounds::kCommentCharacters) + "…");
}

TEST_F(CommentRuleTest, ChainsOfThreeShowWholeAndLongerChainsFoldAfterTheThirdFloor)
{
    for (size_t i = 1; i <= 4; ++i)
        heights.pin("楼" + std::to_string(i), 20);
    const double h = CommentRule::heightRule("楼1", 276, true, true);
    ASSERT_EQ(h, 72); // 60 + 20 - 8

    auto three = withChain(3);
    // One row for the comment itself and one for each floor, 1 + 3.
    EXPECT_EQ(CommentRule::rowsInSection(*three), 4u);
    // Numbers run down while the rows run up: a floor's number is the chain's length minus its row
    // plus 1, so row 3 is "1" here and "2" in the chain of four.
    const char* numbers[] = { "3", "2", "1" };
    for (size_t r = 1; r <= 3; ++r) {
        auto row = CommentRule::floorRow(*three, r, 2, 320);
        EXPECT_EQ(row.number, numbers[r - 1]);
        EXPECT_EQ(row.text, "楼" + std::to_string(r));
        EXPECT_FALSE(row.showsMore);
        EXPECT_EQ(row.showsLine, r == 3);
        // The last floor of the chain is 22 taller than the others, and it alone shows the line.
        EXPECT_EQ(row.height, r == 3 ? h + 22 : h);
    }

    auto four = withChain(4);
    // Folded, a chain of four still has the rows of the comment and three floors; the fourth floor
    // gets its row when isFloorOpen is set.
    EXPECT_EQ(CommentRule::rowsInSection(*four), 4u);
    auto third = CommentRule::floorRow(*four, 3, 5, 320);
    EXPECT_TRUE(third.showsMore);
    EXPECT_EQ(third.moreTag, 5 * 140000 + 3);
    // The floor with the more button is 69 taller in all, 72 + 69 = 141; the 22 of a last floor is
    // not added as well.
    EXPECT_EQ(third.height, h + 69);
    EXPECT_EQ(third.number, "2");

    // Setting the flag is enough: the next calls work the rows out again from the comment, and the
    // third floor loses its more button.
    four->isFloorOpen = true;
    EXPECT_EQ(CommentRule::rowsInSection(*four), 5u);
    EXPECT_FALSE(CommentRule::floorRow(*four, 3, 5, 320).showsMore);
    auto last = CommentRule::floorRow(*four, 4, 5, 320);
    EXPECT_EQ(last.number, "1");
    EXPECT_EQ(last.height, h + 22);
    EXPECT_TRUE(last.showsLine);
}

TEST_F(CommentRuleTest, AFoldedFloorCarriesItsFullButtonAndIsTwentyTwoTaller)
{
    auto unit = withChain(1);
    unit->prePosts[0]->content = repeated("长", 51);
    heights.pin(repeated("长", 50) + "...", 40);
    auto row = CommentRule::floorRow(*unit, 1, 3, 320);
    EXPECT_TRUE(row.folded);
    EXPECT_EQ(row.fullTag, 3 * 130000 + 1);
    EXPECT_EQ(row.full, (ui::Rect { 8, 85, 65, 30 }));
    // The box is the 100 of the text rule and 22 for the full button; the row adds another 22 as
    // the last floor, which makes 144.
    EXPECT_EQ(row.box.height(), 122);
    EXPECT_EQ(row.height, 100 + 22 + 22); // 60 + 40, folded, last of its chain
}

TEST_F(CommentRuleTest, TagsCarryTheSectionAndRow)
{
    struct Case {
        int base, section, row, tag;
    };
    // A tag is base * section + row, so section 12 and row 3 on 130000 make 1560003. In section 0
    // the base drops out and the tag is just the row.
    const Case cases[] = { { 110000, 0, 0, 0 }, { 110000, 7, 0, 770000 }, { 130000, 12, 3, 1560003 }, { 140000, 2, 3, 280003 } };
    for (const auto& c : cases)
        EXPECT_EQ(CommentRule::tag(c.base, c.section, c.row), c.tag) << c.section << " " << c.row;
}

TEST_F(CommentRuleTest, AReusedCellShowsOnlyTheNewCommentsState)
{
    auto cell = std::make_shared<NewsCommentCell>("CellComment");
    auto first = ruleComment(repeated("长", 51), "5");
    first->is_support = 1;
    cell->isLogin = true;
    cell->newsCommentUnit = first;
    // The cell draws from its fields when this is called, so the login and the comment are set
    // first, and a new comment needs another call.
    cell->reloadShowContentAction();
    EXPECT_FALSE(cell->moreLabel->isHidden());
    EXPECT_EQ(cell->zanLabel->text(), "5 赞");

    // Differs from the first comment wherever the cell could keep something: short instead of
    // folded, no likes instead of 5, and with a quote.
    auto second = ruleComment("短评");
    second->pre_comment_uid = "3";
    second->pre_comment_uname = "张三";
    second->pre_comment_ucontent = "短";
    cell->newsCommentUnit = second;
    cell->reloadShowContentAction();
    EXPECT_TRUE(cell->moreLabel->isHidden());
    EXPECT_FALSE(cell->preCommentView->isHidden());
    EXPECT_EQ(cell->zanLabel->text(), "赞");
    // The separator's foot has to meet the height the rule gives the row, or the cell would not
    // fill the row made for it.
    EXPECT_EQ(cell->lineView->frame().maxY(), CommentRule::commentRow(*second, true, 320).height);
}
