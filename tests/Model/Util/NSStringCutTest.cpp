/*
 * Checks how a long text is cut into pieces of at most n UTF-16 units, preferably just before a
 * line break and never inside a user-perceived character. Expected pieces are listed case by case,
 * then a long generated article is checked by rules alone. In both, joining the pieces must give
 * back the text.
 */
#include "Model/Util/NSStringCut.h"

#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Pieces = std::vector<std::string>;

TEST(NSStringCut, CutsAtTheLastLineBreakWithinTheLimitAndKeepsEveryUnit)
{
    // Lengths count UTF-16 units, not bytes: an emoji is 2, a flag 4 and the family of three 8.
    // Two flags with a limit of 6 would be cut inside the second, so the cut moves back to 4. With
    // a limit of 0 the text stays whole.
    struct Case {
        const char* name;
        std::string text;
        int n;
        Pieces pieces;
    } cases[] = {
        { "fits", std::string(1500, 'a'), 1500, { std::string(1500, 'a') } },
        { "no breaks", std::string(3000, 'a'), 1500, { std::string(1500, 'a'), std::string(1500, 'a') } },
        { "empty", "", 1500, { "" } },
        // The next piece begins with the break; index 0 of the rest is not searched.
        { "break inside", "ab\ncdefgh", 5, { "ab", "\ncdef", "gh" } },
        { "break at n", "abc\ndef", 3, { "abc", "\nde", "f" } },
        { "last break wins", "a\nb\ncdef", 5, { "a\nb", "\ncdef" } },
        { "carriage return", "a\rbcdef", 4, { "a", "\rbcd", "ef" } },
        { "wide characters count one unit", "字字字", 2, { "字字", "字" } },
        // A user-perceived character is never split: the cut moves back to where it starts, and
        // one longer than n is a piece of its own.
        { "pair at the cut", "ab😀c", 3, { "ab", "😀c" } },
        { "pair longer than n", "😀a", 1, { "😀", "a" } },
        { "pairs longer than n", "😀😀", 1, { "😀", "😀" } },
        { "accent after its letter", "abe\xCC\x81" "c", 3, { "ab", "e\xCC\x81" "c" } },
        { "family of three", "a👨‍👩‍👧b", 4, { "a", "👨‍👩‍👧", "b" } },
        { "family inside a piece", "👨‍👩‍👧xy", 9, { "👨‍👩‍👧x", "y" } },
        { "flag", "ab🇩🇪c", 4, { "ab", "🇩🇪", "c" } },
        { "flags", "🇩🇪🇫🇷", 6, { "🇩🇪", "🇫🇷" } },
        // "\r\n" is one character: the break found is the "\r" before it.
        { "carriage return and line feed", "abc\r\ndef", 4, { "abc", "\r\nde", "f" } },
        { "line break joined to the piece's start", "\r\nabcdef", 4, { "\r\nab", "cdef" } },
        { "no limit", "abc", 0, { "abc" } },
    };
    for (const auto& c : cases) {
        NSStringCut cutter;
        const Pieces& pieces = cutter.String_totalNum(c.text, c.n);
        EXPECT_EQ(pieces, c.pieces) << c.name;
        std::string joined;
        for (const auto& piece : pieces)
            joined += piece;
        // Holds because a break is not dropped at a cut; it opens the next piece.
        EXPECT_EQ(joined, c.text) << c.name;
    }
}

TEST(NSStringCut, EveryCallStartsANewList)
{
    NSStringCut cutter;
    cutter.String_totalNum("abcdef", 3);
    EXPECT_EQ(cutter.String_totalNum("xy", 3), (Pieces { "xy" }));
    // The list also stays in resultArray, where "abc" and "def" from the first call are gone.
    EXPECT_EQ(cutter.resultArray, (Pieces { "xy" }));
}

TEST(NSStringCut, ALongArticleBecomesPiecesOfAtMostTheLimitEndingBeforeBreaks)
{
    // Lines are 31 to 33 units long, about 13,000 in all, so any stretch of 1500 has a break to
    // cut at.
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "第" + std::to_string(i) + "段：这是一段新闻正文，包含中文和 ASCII text.\n";
    NSStringCut cutter;
    const Pieces& pieces = cutter.String_totalNum(text, 1500);
    ASSERT_GT(pieces.size(), 1u);
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_LE(base::Text::length(pieces[i]), 1500u);
        // The last piece has no successor to look at.
        if (i + 1 < pieces.size()) {
            EXPECT_EQ(pieces[i + 1][0], '\n') << i;
        }
        joined += pieces[i];
    }
    EXPECT_EQ(joined, text);
}
