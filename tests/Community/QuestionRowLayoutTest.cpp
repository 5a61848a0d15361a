/*
 * Checks the arithmetic that places the parts of a question card: the question, its description,
 * up to three pictures and the answer. Text heights are pinned to fixed numbers, so the expected
 * frames can be added up by hand and do not depend on fonts. `question` builds an entity,
 * `questionRow` lays it out for a width of 320, and the tests compare frames and the text chosen
 * for display.
 */
#include "Community/QuestionRowLayout.h"

#include "Model/Entity/AskInfoDetailEntity.h"
#include "News/Lists/PinnedTextMeasurer.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

// Repeats a whole character. 问 takes three bytes in UTF-8, so 100 of them are 300 bytes, which
// shows that the limit counts characters and not bytes.
std::string times(const std::string& unit, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += unit;
    return text;
}

// Pinned heights: the question 21, a whole long text 180, a cut one 120, a short one 40.
struct QuestionRowLayoutTest : ::testing::Test {
    testsupport::PinnedHeights heights;
    const std::string longText = times("问", 150);
    const std::string cut = times("问", 100) + "...";

    QuestionRowLayoutTest()
    {
        heights.pin("问题", 21);
        heights.pin(longText, 180);
        // The cut text is a string of its own and needs its own height, since it is what gets
        // measured while the text is closed.
        heights.pin(cut, 120);
        heights.pin("短的描述", 40);
    }

    AskInfoDetailEntity question(std::string content, size_t pictures = 0, std::string answer = {}) const
    {
        AskInfoDetailEntity item;
        item.question = "问题";
        item.content = std::move(content);
        for (size_t i = 0; i < pictures; ++i)
            item.imgs.push_back("http://p/" + std::to_string(i) + ".jpg");
        item.answer = std::move(answer);
        return item;
    }
};

TEST_F(QuestionRowLayoutTest, TextsOfMoreThanAHundredCharactersAreCutUntilOpened)
{
    // Exactly 100 characters still fit. No value means that the text is shown as it is, which also
    // holds for an opened or an empty text.
    EXPECT_EQ(QuestionRowLayout::cutText(times("问", 100), false), std::nullopt);
    EXPECT_EQ(QuestionRowLayout::cutText(times("问", 101), false), times("问", 100) + "...");
    EXPECT_EQ(QuestionRowLayout::cutText(times("问", 101), true), std::nullopt);
    EXPECT_EQ(QuestionRowLayout::cutText("", false), std::nullopt);
}

TEST_F(QuestionRowLayoutTest, TheCardStacksQuestionDescriptionPicturesAndAnswer)
{
    // The description starts at 21 + 55 = 76.
    struct Case {
        const char* what;
        AskInfoDetailEntity item;
        double cardHeight;
        size_t pictures;
        bool contentMore;
    };
    auto opened = question(longText, 2);
    opened.isContentOpen = true;
    // Pictures add 83 once, however many there are: 131 + 83 = 214 for two as for three. A cut
    // description adds 25 for its button instead and hides the pictures.
    const Case cases[] = {
        // 14 pt below the description's label (76 + 41), or 15 below the pictures.
        { "short, no pictures", question("短的描述"), 76 + 40 + 15, 0, false },
        { "short, two pictures", question("短的描述", 2), 76 + 40 + 15 + 83, 2, false },
        { "five addresses show three", question("短的描述", 5), 76 + 40 + 15 + 83, 3, false },
        { "cut: the button and no pictures", question(longText, 3), 76 + 120 + 15 + 25, 0, true },
        { "opened: whole, with pictures", opened, 76 + 180 + 15 + 83, 2, false },
    };
    for (const auto& c : cases) {
        auto row = QuestionRowLayout::questionRow(c.item, 320);
        EXPECT_EQ(row.title, Rect(10, 45, 280, 22)) << c.what;
        EXPECT_EQ(row.content.minY(), 76) << c.what;
        EXPECT_EQ(row.card, Rect(10, 10, 300, c.cardHeight)) << c.what;
        EXPECT_EQ(row.pictureCount, c.pictures) << c.what;
        EXPECT_EQ(row.contentMore.has_value(), c.contentMore) << c.what;
        EXPECT_FALSE(row.answered) << c.what;
        // The card begins at 10, so the row is taller than the card in both variants; passing true
        // adds 10 more.
        EXPECT_EQ(row.height(false), c.cardHeight + 12) << c.what;
        EXPECT_EQ(row.height(true), c.cardHeight + 22) << c.what;
    }

    auto two = QuestionRowLayout::questionRow(question("短的描述", 2), 320);
    // The pictures start at 76 + 40 + 15 = 131. Each is 90 wide with a gap of 5, so the second is
    // at 10 + 90 + 5 = 105.
    EXPECT_EQ(two.pictures[0], Rect(10, 131, 90, 68));
    EXPECT_EQ(two.pictures[1], Rect(105, 131, 90, 68));
    auto cutRow = QuestionRowLayout::questionRow(question(longText), 320);
    EXPECT_EQ(cutRow.contentText, cut);
    // Text frames are one point taller than the measured height: 120 becomes 121 here, and the
    // title's 21 becomes 22.
    EXPECT_EQ(cutRow.content, Rect(10, 76, 280, 121));
    EXPECT_EQ(cutRow.contentMore, Rect(8, 76 + 120 + 15 - 10, 65, 25));
}

TEST_F(QuestionRowLayoutTest, TheAnswerBlockGrowsBy60OrBy85WhenCut)
{
    auto whole = QuestionRowLayout::questionRow(question("短的描述", 0, "短的描述"), 320);
    ASSERT_TRUE(whole.answered);
    EXPECT_EQ(whole.answer, Rect(0, 131, 300, 40 + 60));
    // Measured from the top of the answer block, not of the card: the block itself starts at 131.
    EXPECT_EQ(whole.answerContent, Rect(10, 45, 280, 41));
    EXPECT_FALSE(whole.answerMore);
    EXPECT_EQ(whole.card.height(), 131 + 100);

    auto item = question("短的描述", 1, longText);
    auto cutAnswer = QuestionRowLayout::questionRow(item, 320);
    EXPECT_EQ(cutAnswer.answerText, cut);
    // A cut answer leaves the picture in place, unlike a cut description, so the block starts at
    // 131 + 83 = 214 and is 120 + 85 = 205 high.
    EXPECT_EQ(cutAnswer.answer, Rect(0, 131 + 83, 300, 120 + 85));
    EXPECT_EQ(cutAnswer.answerMore, Rect(8, 170, 65, 25));
    EXPECT_EQ(cutAnswer.height(false), 131 + 83 + 205 + 12);

    // The layout reads the flag anew on each call, so opening the answer means computing the row
    // again. The whole text then counts 180 + 60.
    item.isAnswerOpen = true;
    auto opened = QuestionRowLayout::questionRow(item, 320);
    EXPECT_EQ(opened.answerText, longText);
    EXPECT_EQ(opened.card.height(), 131 + 83 + 180 + 60);
}

}
