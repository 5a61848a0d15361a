#include "platform/gfx/DeterministicTextMeasurer.h"

#include <gtest/gtest.h>

#include <optional>

using namespace ui;

namespace {

const Font ten = Font::systemFont(10);

}

TEST(DeterministicTextMeasurer, GivesTheDocumentedSizesOfPlainText)
{
    struct Case {
        const char* text;
        double width;
        Size expected;
    };
    const Case cases[] = {
        { "", 100, { 0, 0 } },
        { "中文字", 100, { 30, 12 } }, // a Chinese character is as wide as the size, a line 1.2 x size
        { "hello", 100, { 25, 12 } }, // other characters half the size
        { "中文字中文字中文字中", 45, { 40, 36 } }, // four to a line, breaking between characters: 4 + 4 + 2
        { "中文字中文字中文", 40, { 40, 24 } }, // exactly four fit
        { "hello world", 100, { 55, 12 } },
        { "hello world", 40, { 25, 24 } }, // breaks at the space, which hangs
        { "a internationalization", 60, { 60, 36 } }, // the long word moves whole, then breaks: 12 + 8 characters
        { "ab cd", 0, { 25, 12 } }, // width 0 is unlimited
        { "ab\ncd", 100, { 10, 24 } },
        { "ab\r\ncd", 100, { 10, 24 } },
        { "ab\n", 100, { 10, 24 } }, // a trailing line end starts an empty line
        { "新闻 news", 100, { 45, 12 } },
        { "新闻news", 35, { 20, 24 } }, // a break before the Latin word after Chinese
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @ " + std::to_string(c.width));
        DeterministicTextMeasurer measurer;
        Size size = measurer.sizeOfText(c.text, ten, c.width);
        EXPECT_DOUBLE_EQ(size.width, c.expected.width);
        EXPECT_DOUBLE_EQ(size.height, c.expected.height);
    }
}

TEST(DeterministicTextMeasurer, HeightsGrowWithTextAndShrinkWithWidth)
{
    DeterministicTextMeasurer measurer;
    std::string text;
    double previous = 0;
    for (int i = 0; i < 30; ++i) {
        text += "新闻";
        double height = measurer.heightOfText(text, ten, 95);
        EXPECT_GE(height, previous);
        previous = height;
    }
    EXPECT_DOUBLE_EQ(previous, 7 * 12); // 60 characters, 9 to a line
    EXPECT_GT(measurer.heightOfText(text, ten, 50), measurer.heightOfText(text, ten, 95));
    EXPECT_DOUBLE_EQ(measurer.widthOfLine(text, ten), 600);
}

TEST(DeterministicTextMeasurer, AppliesParagraphStylesToAttributedText)
{
    // Two paragraphs of 6 Chinese characters at 10 pt within 40: each two lines (4 + 2).
    ParagraphStyle style { .lineSpacing = 3, .paragraphSpacing = 10, .alignment = TextAlignment::Justified };
    AttributedString text("中文字中文字\n中文字中文字", { .font = ten, .paragraphStyle = style });
    DeterministicTextMeasurer measurer;
    EXPECT_DOUBLE_EQ(measurer.heightOfAttributedString(text, 40), (12 + 3 + 12) + 10 + (12 + 3 + 12));

    // A first-line indent of 20 leaves room for two characters on each paragraph's first line.
    style.firstLineHeadIndent = 20;
    text.setParagraphStyle({ 0, text.length() }, style);
    EXPECT_DOUBLE_EQ(measurer.heightOfAttributedString(text, 40), (12 + 3 + 12) + 10 + (12 + 3 + 12));
    style.firstLineHeadIndent = 25;
    text.setParagraphStyle({ 0, text.length() }, style);
    EXPECT_DOUBLE_EQ(measurer.heightOfAttributedString(text, 40), (12 + 3 + 12 + 3 + 12) + 10 + (12 + 3 + 12 + 3 + 12));
    EXPECT_DOUBLE_EQ(measurer.sizeOfAttributedString(text, 40).width, 40);
}

TEST(DeterministicTextMeasurer, TakesTheLargestFontOnALineAndKerning)
{
    AttributedString text("标题正文", { .font = ten });
    text.setFont({ 0, 2 }, Font::boldSystemFont(20));
    DeterministicTextMeasurer measurer;
    EXPECT_EQ(measurer.sizeOfAttributedString(text, 100), (Size { 60, 24 }));
    EXPECT_EQ(measurer.sizeOfAttributedString(text, 45), (Size { 40, 24 + 12 }));

    // Kerning follows every character; an unset font is the 12-pt system font.
    AttributedString kerned("abcd", { .kern = 0.5 });
    EXPECT_EQ(measurer.sizeOfAttributedString(kerned, 100), (Size { 4 * (6 + 0.5), 1.2 * 12 }));
}

TEST(DeterministicTextMeasurer, LaysOutLineBoxesAsItMeasures)
{
    using Box = TextMeasurer::LineBox;
    ParagraphStyle style { .lineSpacing = 3, .paragraphSpacing = 10 };
    AttributedString text("中文字中文字\n中文字", { .font = ten, .paragraphStyle = style });
    text.setFont({ 7, 1 }, Font::systemFont(20));
    DeterministicTextMeasurer measurer;
    // Lines of 4 and 2 characters at 10 pt, then one whose 20-pt character makes it 24 high.
    const std::vector<Box> boxes { { 0, 10, 12 }, { 15, 25, 27 }, { 37, 57, 61 } };
    EXPECT_EQ(measurer.linesOfAttributedString(text, 40), boxes);
    EXPECT_DOUBLE_EQ(measurer.heightOfAttributedString(text, 40), boxes.back().bottom);
    EXPECT_TRUE(measurer.linesOfAttributedString(AttributedString(), 40).empty());
}

TEST(DeterministicTextMeasurer, FindsTheCharacterUnderAPointAndWhereEachOneLies)
{
    // "中文字中 / 文字" at 10 pt within 40 (lines at 0 and 15), then "ab cd" 10 below (at 37).
    ParagraphStyle style { .lineSpacing = 3, .paragraphSpacing = 10 };
    AttributedString text("中文字中文字\nab cd", { .font = ten, .paragraphStyle = style });
    DeterministicTextMeasurer measurer;
    struct Hit {
        Point point;
        std::optional<size_t> index;
    };
    const Hit hits[] = {
        { { 5, 5 }, 0 }, // first line
        { { 39.9, 11.9 }, 3 },
        { { 15, 14 }, 1 }, // the line spacing below a line is that line's
        { { 15, 20 }, 5 }, // middle line
        { { 5, 30 }, 4 }, // and so is the paragraph spacing
        { { 12, 40 }, 9 }, // the space of the last line
        { { 24.9, 48.9 }, 11 },
        { { 5, -0.1 }, std::nullopt }, // above
        { { 5, 49 }, std::nullopt }, // below
        { { -0.1, 5 }, std::nullopt }, // beside the first character
        { { 20, 20 }, std::nullopt }, // past a line's end
        { { 25, 40 }, std::nullopt },
    };
    for (const auto& hit : hits) {
        SCOPED_TRACE(testing::Message() << hit.point.x << ", " << hit.point.y);
        EXPECT_EQ(measurer.characterIndexAtPoint(text, 40, hit.point), hit.index);
    }
    struct Place {
        size_t index;
        Rect rect;
    };
    const Place places[] = {
        { 0, { 0, 0, 10, 12 } },
        { 5, { 10, 15, 10, 12 } },
        { 6, { 20, 15, 0, 12 } }, // the line end: the end of its line
        { 7, { 0, 37, 5, 12 } },
        { 12, { 25, 37, 0, 12 } }, // the text's end
        { 99, { 25, 37, 0, 12 } },
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.index);
        EXPECT_EQ(measurer.rectOfCharacterAtIndex(text, 40, place.index), place.rect);
    }
}

TEST(DeterministicTextMeasurer, PlacesCharactersAfterTheIndentAndAsTheLinesAreAligned)
{
    DeterministicTextMeasurer measurer;
    // Indented 15 within 40: "中文" on the first line, "字中文" on the second.
    AttributedString indented("中文字中文", { .font = ten, .paragraphStyle = ParagraphStyle { .firstLineHeadIndent = 15 } });
    EXPECT_EQ(measurer.characterIndexAtPoint(indented, 40, { 10, 5 }), std::nullopt);
    EXPECT_EQ(measurer.characterIndexAtPoint(indented, 40, { 16, 5 }), 0u);
    EXPECT_EQ(measurer.rectOfCharacterAtIndex(indented, 40, 2), (Rect { 0, 12, 10, 12 }));

    // Centred: 20 wide in 40, so from 10 to 30; a NUL takes no room and is never hit.
    AttributedString centred(std::string("中\0文", 7), { .font = ten, .paragraphStyle = ParagraphStyle { .alignment = TextAlignment::Center } });
    EXPECT_EQ(measurer.characterIndexAtPoint(centred, 40, { 9.9, 5 }), std::nullopt);
    EXPECT_EQ(measurer.characterIndexAtPoint(centred, 40, { 25, 5 }), 2u);
    EXPECT_EQ(measurer.rectOfCharacterAtIndex(centred, 40, 1), (Rect { 20, 0, 0, 12 }));
    EXPECT_EQ(measurer.rectOfCharacterAtIndex(centred, 40, 2), (Rect { 20, 0, 10, 12 }));
}
