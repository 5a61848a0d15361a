/*
 * Checks how attributes divide a text into runs, when runs merge, and what attributes text has
 * after an edit. Tests build a string, usually change it, and read the result back through runs(),
 * attributesAt() or string(). Ranges are a start and a length in UTF-16 units, while string()
 * gives UTF-8, so the two count differently outside ASCII. The fonts and colours shared by the
 * tests are constants.
 */
#include "platform/gfx/AttributedString.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

const Font plain = Font::systemFont(13);
const Font bold = Font::boldSystemFont(13);
const Color grey = Color::fromRGB255(77, 77, 77);
const Color red = Color::fromRGB255(232, 91, 79);

// Drops the attributes and keeps the boundaries, so a test can tell where runs were split or
// merged.
std::vector<TextRange> rangesOf(const AttributedString& text)
{
    std::vector<TextRange> ranges;
    for (const auto& run : text.runs())
        ranges.push_back(run.range);
    return ranges;
}

}

TEST(AttributedString, RangesCountUtf16Units)
{
    // "中" is one unit, "😀" two.
    AttributedString text("a中😀b", { .font = plain });
    EXPECT_EQ(text.length(), 5u);
    // The units are 1 + 1 + 2 + 1, so this range covers both halves of the emoji and leaves a
    // plain run on either side.
    text.setFont({ 2, 2 }, bold);
    EXPECT_EQ(text.attributesAt(1).font, plain);
    EXPECT_EQ(text.attributesAt(2).font, bold);
    EXPECT_EQ(text.attributesAt(3).font, bold);
    EXPECT_EQ(text.attributesAt(4).font, plain);
    EXPECT_EQ(rangesOf(text), (std::vector<TextRange> { { 0, 2 }, { 2, 2 }, { 4, 1 } }));
}

TEST(AttributedString, AttributesAtAnIndexTellTheirRun)
{
    AttributedString text("plain bold plain", { .font = plain, .foregroundColor = grey });
    text.setFont({ 6, 4 }, bold);

    TextRange range;
    TextAttributes attributes = text.attributesAt(7, &range);
    EXPECT_EQ(range, (TextRange { 6, 4 }));
    EXPECT_EQ(attributes.font, bold);
    EXPECT_EQ(attributes.foregroundColor, grey); // adding a font keeps the colour
    EXPECT_FALSE(attributes.link);

    // Past the end reads the last unit; an empty text has no attributes.
    EXPECT_EQ(text.attributesAt(100, &range).font, plain);
    // Index 100 is read as 15, the last of the 16 units; its run " plain" starts at 10 and is six
    // long.
    EXPECT_EQ(range, (TextRange { 10, 6 }));
    EXPECT_EQ(AttributedString().attributesAt(0, &range), TextAttributes {});
    // The range still held { 10, 6 } from the call before, so this shows that an empty text writes
    // it too.
    EXPECT_EQ(range, (TextRange { 0, 0 }));
}

TEST(AttributedString, SettingAttributesReplacesAllOfThemAndMergesEqualNeighbours)
{
    AttributedString text("abcdef", { .font = plain, .kern = 0.5 });
    text.setAttributes({ 2, 2 }, { .font = bold });
    // No kern is left: unlike setFont, setAttributes does not keep what the new set omits.
    EXPECT_EQ(text.attributesAt(2), (TextAttributes { .font = bold }));
    EXPECT_EQ(rangesOf(text).size(), 3u);

    text.setAttributes({ 2, 2 }, { .font = plain, .kern = 0.5 });
    // The middle equals both neighbours again, so { 0, 2 }, { 2, 2 } and { 4, 2 } become one run.
    EXPECT_EQ(rangesOf(text), (std::vector<TextRange> { { 0, 6 } }));
}

TEST(AttributedString, RangesPastTheEndAreClamped)
{
    AttributedString text("abc", { .font = plain });
    text.setForegroundColor({ 1, 100 }, red);
    text.setLink({ 50, 2 }, "http://example.org");
    // { 1, 100 } is cut to { 1, 2 }, while { 50, 2 } starts past the three units, covers nothing
    // and adds no run.
    EXPECT_EQ(rangesOf(text), (std::vector<TextRange> { { 0, 1 }, { 1, 2 } }));
    EXPECT_FALSE(text.attributesAt(2).link);
}

TEST(AttributedString, ReplacedTextTakesTheAttributesWhereItGoes)
{
    struct Case {
        TextRange range;
        std::string expected;
        Font fontOfNewText;
    };
    // "aaBBcc" with "BB" bold.
    const Case cases[] = {
        { { 2, 2 }, "aaXcc", bold }, // the first replaced unit
        { { 2, 0 }, "aaXBBcc", plain }, // an insertion takes the unit before
        { { 4, 0 }, "aaBBXcc", bold },
        { { 0, 0 }, "XaaBBcc", plain }, // at the start, the first unit
        { { 6, 5 }, "aaBBccX", plain }, // past the end appends
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        AttributedString text("aaBBcc", { .font = plain });
        text.setFont({ 2, 2 }, bold);
        text.replaceCharacters(c.range, "X");
        EXPECT_EQ(text.string(), c.expected);
        // The text is ASCII, so this byte offset is also a UTF-16 index, and size() can be
        // compared with length().
        size_t x = c.expected.find('X');
        EXPECT_EQ(text.attributesAt(x).font, c.fontOfNewText);
        EXPECT_EQ(text.length(), c.expected.size());
    }
}

TEST(AttributedString, ReplacingWithAttributedTextShiftsTheRunsAfterIt)
{
    // A link stretch "[URL]{...}[URL]" replaced by its shown words, as article text does.
    AttributedString text("see [URL]x[URL] and 中文", { .font = plain, .foregroundColor = grey });
    text.setFont({ 20, 2 }, bold);
    text.replaceCharacters({ 4, 11 }, AttributedString("Name", { .font = plain, .foregroundColor = red, .link = "http://a.b/c" }));

    EXPECT_EQ(text.string(), "see Name and 中文");
    TextRange range;
    EXPECT_EQ(text.attributesAt(5, &range).link, "http://a.b/c");
    EXPECT_EQ(range, (TextRange { 4, 4 }));
    // Eleven units became four, so the bold run moved back by seven, from 20 to 13.
    EXPECT_EQ(text.attributesAt(13, &range).font, bold);
    EXPECT_EQ(range, (TextRange { 13, 2 }));
    EXPECT_EQ(text.attributesAt(8).foregroundColor, grey);
}

TEST(AttributedString, KeywordCharactersReplacedFromTheLastToTheFirst)
{
    // Each occurrence of a keyword character replaced by itself in the accent colour.
    AttributedString text("新闻的新闻", { .font = bold, .foregroundColor = grey });
    // Going backwards keeps the indices still to be visited valid even if a replacement changes
    // the length; here each one swaps a single unit for another.
    for (size_t i : { 3u, 0u })
        text.replaceCharacters({ i, 1 }, AttributedString("新", { .font = bold, .foregroundColor = red }));
    EXPECT_EQ(text.string(), "新闻的新闻");
    EXPECT_EQ(rangesOf(text), (std::vector<TextRange> { { 0, 1 }, { 1, 2 }, { 3, 1 }, { 4, 1 } }));
    EXPECT_EQ(text.attributesAt(3).foregroundColor, red);
}

TEST(AttributedString, CuttingThroughASurrogatePairLeavesValidText)
{
    AttributedString text("a😀b", { .font = plain });
    // The emoji's halves are units 1 and 2, so this removes the second half and leaves the first
    // without its partner.
    text.replaceCharacters({ 2, 1 }, "");
    EXPECT_EQ(text.length(), 3u);
    // The literal is in two pieces because "b" is a hex digit and would otherwise be read as part
    // of the escape before it.
    EXPECT_EQ(text.string(), "a\xEF\xBF\xBD" "b"); // the orphaned half reads as U+FFFD
}

TEST(AttributedString, MalformedUtf8IsStoredAsReplacementCharacters)
{
    AttributedString text(std::string("a\xFF" "b"), {});
    EXPECT_EQ(text.string(), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(text.length(), 3u);
}

TEST(AttributedString, AppendKeepsBothSidesAttributes)
{
    AttributedString text("标题\n", { .font = Font::boldSystemFont(19) });
    text.append(AttributedString("正文", { .font = plain, .paragraphStyle = ParagraphStyle { .lineSpacing = 6 } }));
    EXPECT_EQ(text.string(), "标题\n正文");
    EXPECT_EQ(text.attributesAt(1).font, Font::boldSystemFont(19));
    EXPECT_FALSE(text.attributesAt(1).paragraphStyle);
    // The title and its line end fill units 0 to 2, so 3 is the first appended unit.
    EXPECT_EQ(text.attributesAt(3).paragraphStyle->lineSpacing, 6);
}
