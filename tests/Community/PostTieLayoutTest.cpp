/*
 * Checks the arithmetic and the texts behind the post composer, which PostTieLayout offers as
 * static functions of plain values, so no screen or process is needed. Most tests run a table of
 * cases through one function and print the case's input when it fails. They cover the frames for
 * each layout, the subject's counter and checks before sending, the wording for each kind of post,
 * the scrolling that follows the caret, and the category chip and photo strip. Boundary values sit
 * on both sides of each limit, so a shifted comparison shows up as a failing row.
 */
#include "Community/PostTieLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Frames = PostTieLayout::Frames;

// The expected values are written as sums so that their parts stay visible. For a question with
// the keyboard up, the content is 568 - 64 - 216 - 93 = 195 high, the tool bar starts at 568 - 216
// - 47 = 305 and the category row at 568 - 216 - 85 = 267.
TEST(PostTieLayout, PlacesTheContentToolBarCategoryRowAndPanelForEachLayout)
{
    // H 568, K 216; m 93 for a question, 55 for other kinds.
    struct Case {
        PostTieLayout::Position position;
        bool question;
        Frames expected;
    };
    // The panel has no position of its own while the keyboard is up, hence nullopt; in the plain
    // layout it starts at 568, just below the visible area. With the 170 point panel open, the
    // category row is at 568 - 257 = 311, two points higher than the usual offset of 85 would put
    // it.
    const Case cases[] = {
        { PostTieLayout::KeyboardUp, true, { 568 - 64 - 216 - 93, 568 - 216 - 47, 568 - 216 - 85, std::nullopt } },
        { PostTieLayout::Plain, true, { 568 - 64 - 93, 568 - 47, 568 - 85, 568 } },
        { PostTieLayout::PicturePanel, true, { 568 - 64 - 170 - 93, 568 - 170 - 47, 568 - 257, 568 - 170 } },
        { PostTieLayout::KeyboardUp, false, { 568 - 64 - 216 - 55, 568 - 216 - 47, 568 - 216 - 85, std::nullopt } },
        { PostTieLayout::Plain, false, { 568 - 64 - 55, 568 - 47, 568 - 85, 568 } },
        { PostTieLayout::PicturePanel, false, { 568 - 64 - 170 - 55, 568 - 170 - 47, 568 - 257, 568 - 170 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostTieLayout::frames(c.position, 568, 216, c.question), c.expected) << c.position << " question " << c.question;
}

// The step comes at a text height of exactly 40: 39.9 still counts as one line. Past it, all three
// values move down by the same 21 points, for example from 42.5 to 63.5.
TEST(PostTieLayout, LowersTheLineAndDescriptionOnceTheSubjectTakesTwoLines)
{
    EXPECT_EQ(PostTieLayout::subjectLines(24), (PostTieLayout::SubjectLines { 42.5, 45, 54 }));
    EXPECT_EQ(PostTieLayout::subjectLines(39.9), (PostTieLayout::SubjectLines { 42.5, 45, 54 }));
    EXPECT_EQ(PostTieLayout::subjectLines(40), (PostTieLayout::SubjectLines { 63.5, 66, 75 }));
}

// The number shown is 28 minus the length of the subject, and it stays blank while more than 5
// remain: 22 characters leave 6 and show nothing, 23 show "5", and 29 show "-1" in red.
TEST(PostTieLayout, CountsTheCharactersLeftOnceFiveOrFewerRemainAndTurnsRedPastTheLimit)
{
    const ui::Color grey = ui::Color::fromRGB255(130, 130, 130);
    const ui::Color red = ui::Color::fromRGB255(225, 65, 35);
    struct Case {
        std::string subject;
        std::string text;
        ui::Color color;
    };
    const Case cases[] = {
        { "", "", grey },
        { std::string(22, 'a'), "", grey }, // 6 left
        { std::string(23, 'a'), "5", grey },
        { std::string(28, 'a'), "0", grey },
        { std::string(29, 'a'), "-1", red },
        { "  " + std::string(26, 'a'), "0", grey }, // untrimmed
        { "问题问题问题问题问题问题问题问题问题问题问题问题", "4", grey }, // 24 characters, not bytes
    };
    for (const auto& c : cases) {
        const auto counter = PostTieLayout::counter(c.subject);
        EXPECT_EQ(counter.text, c.text) << c.subject;
        // The colour has no effect on a blank counter, so it is not compared there.
        if (!c.text.empty()) {
            EXPECT_EQ(counter.color, c.color) << c.subject;
        }
    }
}

// The subject is checked before the content, so a question with both empty reports the subject.
// Other kinds skip the subject check: forty characters pass, and the empty content alone is
// reported.
TEST(PostTieLayout, ChecksTheTrimmedSubjectOfAQuestionAndTheDescriptionOfEveryKind)
{
    using Check = PostTieLayout::Check;
    struct Case {
        bool question;
        std::string subject;
        std::string content;
        Check expected;
    };
    // 28 characters but 84 bytes in UTF-8, so a check that counted bytes would refuse it. With a
    // space and a line break around it the length is 30, yet it passes, because checkSend trims
    // first while the counter does not.
    const std::string chinese28 = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八";
    const Case cases[] = {
        { true, std::string(28, 'a'), "描述", Check::Ok },
        { true, chinese28, "描述", Check::Ok },
        { true, " " + chinese28 + "\n", "描述", Check::Ok },
        { true, std::string(29, 'a'), "描述", Check::LongSubject },
        { true, chinese28 + "九", "描述", Check::LongSubject },
        { true, "   \n ", "描述", Check::EmptySubject },
        { true, "", "", Check::EmptySubject },
        { true, "问题", " \n\t", Check::EmptyContent },
        { false, "", "回帖", Check::Ok },
        { false, std::string(40, 'a'), "", Check::EmptyContent },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostTieLayout::checkSend(c.question, c.subject, c.content), c.expected) << c.subject << " / " << c.content;
    // The notices are C strings: STREQ compares their characters, where EXPECT_EQ would compare
    // pointers.
    EXPECT_STREQ(PostTieLayout::noticeFor(Check::EmptySubject), "标题不能为空");
    EXPECT_STREQ(PostTieLayout::noticeFor(Check::LongSubject), "标题最多为28个字符");
    EXPECT_STREQ(PostTieLayout::noticeFor(Check::EmptyContent), "内容不能为空");
}

// Types 1 and 7 give the same result, so a number without a wording of its own is treated as a
// reply. Type 0 alone is a question.
TEST(PostTieLayout, NamesTheSendButtonAndPlaceholderOfEachKind)
{
    struct Case {
        int postType;
        std::string send;
        bool question;
        std::string placeholder;
    };
    const Case cases[] = {
        { 0, "发送", true, "问题描述..." },
        { 2, "发帖", false, "" },
        { 3, "举报", false, "举报内容..." },
        { 1, "发帖", false, "回帖内容..." },
        { 7, "发帖", false, "回帖内容..." },
    };
    for (const auto& c : cases) {
        const auto kind = PostTieLayout::kind(c.postType);
        EXPECT_EQ(kind.sendTitle, c.send) << c.postType;
        EXPECT_EQ(kind.isQuestion, c.question) << c.postType;
        EXPECT_EQ(kind.placeholder, c.placeholder) << c.postType;
    }
}

TEST(PostTieLayout, KeepsTheCaretThirtyPointsInsideTheVisibleContent)
{
    struct Case {
        // 1 stands for the description, 0 for the subject; -1 leaves the content where it is.
        int position;
        bool empty;
        double caretLine;
        double offset;
        // nullopt means that the content must not be scrolled, which differs from 0, a scroll to
        // the top.
        std::optional<double> expected;
    };
    // The visible height is 200.
    const Case cases[] = {
        { 1, false, 100, 0, std::nullopt }, // well inside
        { 1, false, 110, 100, 80 }, // 10 below the offset: up to 30 above the caret
        { 1, false, 20, 10, std::nullopt }, // too close, but the caret line is within 30 of the top
        { 1, false, 290, 100, 120 }, // 190 below: down so that 30 stay under it
        { 1, true, 290, 100, std::nullopt }, // an empty description does not move
        { 0, false, 290, 100, 0 }, // the subject brings the content back to the top
        { -1, false, 290, 100, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostTieLayout::caretOffset(c.position, c.empty, 200, c.caretLine, c.offset), c.expected)
            << c.position << " " << c.caretLine << " " << c.offset;
}

// Names of up to five characters stay whole; longer ones keep five and get three dots. Characters
// are counted, not bytes, so the Chinese and Latin names of six are cut at the same place.
TEST(PostTieLayout, ShortensTheChipNameFromSixCharactersAndWidensTheChipBy62)
{
    EXPECT_EQ(PostTieLayout::chipName("城建交通民"), "城建交通民");
    EXPECT_EQ(PostTieLayout::chipName("医疗卫生健康"), "医疗卫生健...");
    EXPECT_EQ(PostTieLayout::chipName("abcdef"), "abcde...");
    EXPECT_EQ(PostTieLayout::chipName(""), "");
    EXPECT_EQ(PostTieLayout::chipWidth(65), 127);
}

// Tile i starts at 14 + 102 * i, and its last value is 160120 + i. The add tile follows the photos
// and disappears at three, the maximum, so two and three photos both make three tiles and the same
// content width of 322.
TEST(PostTieLayout, LaysTheStripTilesEvery102PointsWithTheAddTileWhileThereIsRoom)
{
    using Tile = PostTieLayout::Tile;
    struct Case {
        size_t photos;
        std::vector<Tile> tiles;
        double contentWidth;
        std::string tips;
    };
    const Case cases[] = {
        { 0, { { 14, 1, 0, 160120 } }, 14 + 102 + 2, "已选0张，还可以添加3张" },
        { 1, { { 14, 0, 0, 160120 }, { 116, 1, 1, 160121 } }, 14 + 204 + 2, "已选1张，还可以添加2张" },
        { 2, { { 14, 0, 0, 160120 }, { 116, 0, 1, 160121 }, { 218, 1, 2, 160122 } }, 14 + 306 + 2, "已选2张，还可以添加1张" },
        { 3, { { 14, 0, 0, 160120 }, { 116, 0, 1, 160121 }, { 218, 0, 2, 160122 } }, 14 + 306 + 2, "已选3张，还可以添加0张" },
    };
    for (const auto& c : cases) {
        const auto strip = PostTieLayout::strip(c.photos);
        EXPECT_EQ(strip.tiles, c.tiles) << c.photos;
        EXPECT_EQ(strip.contentWidth, c.contentWidth) << c.photos;
        EXPECT_EQ(strip.tips, c.tips) << c.photos;
    }
    // Scrolls just far enough to show the end: 322 - 320 = 2. The strip for one photo, 220 wide,
    // fits into the 320, and the result is held at 0 where the difference would be negative.
    EXPECT_EQ(PostTieLayout::stripEndOffset(322, 320), 2);
    EXPECT_EQ(PostTieLayout::stripEndOffset(220, 320), 0);
}

}
