/*
 * Checks the string functions of base::Text, which take and return UTF-8 std::string while
 * counting every position and length in UTF-16 units. The early tests fix what a unit is and how
 * malformed input becomes U+FFFD, and the cutting and finding tests rest on that count. The later
 * ones cover trimming, number and boolean reading, percent escapes, splitting, replacing and
 * formatting. The tests share only two constant strings, so they can run in any order.
 */
#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using base::Text;

namespace {

// "a😀b": the emoji is a surrogate pair at units 1 and 2.
const std::string kEmoji = "a\xF0\x9F\x98\x80" "b";
const std::string kSmile = "\xF0\x9F\x98\x80";

}

TEST(Text, CountsUtf16UnitsWithCharactersOutsideTheBmpCountingTwo)
{
    EXPECT_EQ(Text::length(""), 0u);
    EXPECT_EQ(Text::length("abc"), 3u);
    EXPECT_EQ(Text::length("济南日报"), 4u);
    // One unit for a, two for the emoji and one for b make 4, though the string has 6 bytes.
    EXPECT_EQ(Text::length(kEmoji), 4u);
    EXPECT_EQ(Text::toUtf16(kEmoji), std::u16string(u"a\U0001F600b"));
    EXPECT_EQ(Text::fromUtf16(u"济\U0001F600"), "济" + kSmile);
}

TEST(Text, ReplacesMalformedUtf8AndLoneSurrogatesWithTheReplacementCharacter)
{
    // The literals are split after a hex escape where a or b follows, because both are hex digits
    // and the escape would swallow them. The number of replacements follows one rule: bytes that
    // could still begin a valid character are replaced together, others one by one. So E6 B5 gives
    // one, while ED A0 80 gives three, since A0 may not follow ED.
    struct Case {
        std::string bytes;
        std::u16string units;
    } cases[] = {
        { "a\xFF" "b", u"a\uFFFDb" },                 // byte that never starts a character
        { "\xE6\xB5", u"\uFFFD" },                    // truncated three-byte character: one replacement
        { "\xE6\xB5" "a", u"\uFFFDa" },               // truncated, the next character survives
        { "\xC0\xAF", u"\uFFFD\uFFFD" },              // overlong encoding
        { "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD" },    // encoded surrogate
        { "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD" }, // above U+10FFFF
        { "\x80", u"\uFFFD" },                        // stray continuation byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::toUtf16(c.bytes), c.units) << c.bytes;

    EXPECT_EQ(Text::fromUtf16(std::u16string(1, char16_t(0xD83D)) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(Text::fromUtf16(std::u16string(u"x") + char16_t(0xDE00)), "x\xEF\xBF\xBD");
    // The invalid byte counts as the single unit of its replacement, so length agrees with what
    // toUtf16 yields.
    EXPECT_EQ(Text::length("a\xFF"), 2u);
}

TEST(Text, CutsByUnitsClampedToTheText)
{
    EXPECT_EQ(Text::substring("济南日报新闻", 2, 2), "日报");
    EXPECT_EQ(Text::substring("abc", 1, 100), "bc");
    // A start past the end gives an empty text, where std::string::substr would throw.
    EXPECT_EQ(Text::substring("abc", 5, 1), "");
    // Start plus count wraps around to 0 here, so the count has to be clamped against what remains
    // after the start, not through the sum.
    EXPECT_EQ(Text::substring("abc", 1, std::numeric_limits<size_t>::max()), "bc");
    EXPECT_EQ(Text::substringFrom("2016-03-05", 5), "03-05");
    EXPECT_EQ(Text::substringFrom("abc", 9), "");
    EXPECT_EQ(Text::substringTo("2016-03-05", 7), "2016-03");
    EXPECT_EQ(Text::cut("abc", 10), "abc");
    EXPECT_EQ(Text::cut("abc", 0), "");
}

TEST(Text, NeverSplitsASurrogatePairButLeavesTheWholeCharacterOut)
{
    // Units: a=0, high=1, low=2, b=3.
    EXPECT_EQ(Text::cut(kEmoji, 2), "a");                // unit 1 is a high surrogate: n - 1 units
    EXPECT_EQ(Text::cut(kEmoji, 3), "a" + kSmile);
    EXPECT_EQ(Text::substringTo(kEmoji, 2), "a");
    EXPECT_EQ(Text::substringFrom(kEmoji, 2), "b");      // starting inside the pair skips it
    // The range covers units 2 and 3. Skipping the low surrogate at 2 does not move the end, so
    // only b at unit 3 remains.
    EXPECT_EQ(Text::substring(kEmoji, 2, 2), "b");
    EXPECT_EQ(Text::substring(kEmoji, 1, 1), "");        // half a pair is nothing
    EXPECT_EQ(Text::substring(kEmoji, 2, 0), "");
    EXPECT_EQ(Text::substring(kEmoji, 1, 2), kSmile);
}

TEST(Text, FindsNeedlesAtUtf16Indexes)
{
    EXPECT_EQ(Text::find(kEmoji, "b"), 3u);
    // The search starts at unit 2, but the index returned counts from the start of the text: the
    // second 南 is unit 3.
    EXPECT_EQ(Text::find("济南济南", "南", 2), 3u);
    EXPECT_EQ(Text::find("abcabc", "c", 3), 5u);
    EXPECT_EQ(Text::find("abc", "d"), std::nullopt);
    // An empty needle is never found, unlike with std::string::find, which would return 0.
    EXPECT_EQ(Text::find("abc", ""), std::nullopt);
    EXPECT_EQ(Text::find("abc", "a", 3), std::nullopt);
}

TEST(Text, TrimsUnicodeSpacesAndLineBreaksAtBothEndsOnly)
{
    EXPECT_EQ(Text::trim(" \t\n\r\v\f a b \n"), "a b");
    EXPECT_EQ(Text::trim("\u00A0\u3000新闻\u2028\u0085\u202F\u205F\u1680\u2003"), "新闻");
    EXPECT_EQ(Text::trim(" \u3000 "), "");
    EXPECT_EQ(Text::trim(""), "");
    EXPECT_EQ(Text::trim("\u200Bx"), "\u200Bx"); // zero-width space is not white space
}

TEST(Text, ReadsLeadingIntegersLikeThePlatform)
{
    struct Case {
        const char* text;
        int64_t value;
    } cases[] = {
        { "12abc", 12 }, { "abc", 0 }, { "", 0 }, { "  \n -42", -42 }, { "+7", 7 }, { "- 7", 0 },
        { "3.9", 3 }, { "\u3000 5", 5 }, { "007", 7 },
    };
    // Both readers must agree on values that fit in 32 bits; they differ only in where they
    // saturate, as the checks after the loop show.
    for (const auto& c : cases) {
        EXPECT_EQ(Text::intValue(c.text), c.value) << c.text;
        EXPECT_EQ(Text::longLongValue(c.text), c.value) << c.text;
    }
    EXPECT_EQ(Text::intValue("2147483647"), INT32_MAX);
    // One above the 32-bit maximum stays at the maximum instead of wrapping to a negative number.
    EXPECT_EQ(Text::intValue("2147483648"), INT32_MAX);
    EXPECT_EQ(Text::intValue("-2147483648"), INT32_MIN);
    EXPECT_EQ(Text::intValue("-99999999999999"), INT32_MIN);
    EXPECT_EQ(Text::longLongValue("9223372036854775807"), INT64_MAX);
    // This has more digits than 64 bits can hold, so overflow must be noticed while the digits are
    // read.
    EXPECT_EQ(Text::longLongValue("99999999999999999999"), INT64_MAX);
    EXPECT_EQ(Text::longLongValue("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(Text::longLongValue("-9223372036854775809"), INT64_MIN);
}

TEST(Text, ReadsTheLeadingDecimalNumberAsADouble)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        { "3.5", 3.5 }, { " -0.25kg", -0.25 }, { ".5", 0.5 }, { "5.", 5.0 }, { "1e3", 1000.0 },
        { "2e", 2.0 }, { "2e+", 2.0 }, { "1,5", 1.0 }, { "abc", 0.0 }, { "", 0.0 }, { ".", 0.0 },
        { "-", 0.0 }, { "0x10", 0.0 }, { "inf", 0.0 }, { "nan", 0.0 }, { "+36.651", 36.651 },
    };
    // An exponent without digits is ignored, so "2e+" reads as 2. Hexadecimal, "inf" and "nan",
    // which strtod would accept, read as 0 here.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Text::doubleValue(c.text), c.value) << c.text;
}

TEST(Text, ReadsBooleansLikeThePlatform)
{
    // Spaces, a sign and leading zeros are passed over, and the next character decides: " 0012"
    // comes down to 1, which is true.
    for (const char* yes : { "YES", "yes", "true", "T", "1", "9", " 0012", "-1", "+y" })
        EXPECT_TRUE(Text::boolValue(yes)) << yes;
    // In "000" and "-0" nothing is left after the zeros, so the answer is false.
    for (const char* no : { "", "NO", "no", "false", "0", "000", "abc", "  ", "-0" })
        EXPECT_FALSE(Text::boolValue(no)) << no;
}

TEST(Text, PercentEncodesEveryByteButUnreservedCharacters)
{
    EXPECT_EQ(Text::percentEncode("aZ09-_.~"), "aZ09-_.~");
    // A space becomes %20, not a plus sign, and a real plus is escaped as %2B.
    EXPECT_EQ(Text::percentEncode("a b&c=d+e/f?"), "a%20b%26c%3Dd%2Be%2Ff%3F");
    EXPECT_EQ(Text::percentEncode("济南"), "%E6%B5%8E%E5%8D%97");
    EXPECT_EQ(Text::percentEncode(""), "");
}

TEST(Text, PercentDecodesOnlyWellFormedUtf8)
{
    EXPECT_EQ(Text::percentDecode("%E6%b5%8E%E5%8D%97"), "济南");
    EXPECT_EQ(Text::percentDecode("a+b%20c"), "a+b c");
    EXPECT_EQ(Text::percentDecode(""), "");
    // The first four have broken escapes. The last three have sound escapes whose bytes are not
    // valid UTF-8, and those fail as a whole too.
    for (const char* bad : { "%", "%4", "a%G1", "%%", "%FF", "%E6%B5", "%C0%AF" })
        EXPECT_EQ(Text::percentDecode(bad), std::nullopt) << bad;
    std::string text = "济南 a&b=c/😀";
    EXPECT_EQ(Text::percentDecode(Text::percentEncode(text)), text);
}

TEST(Text, ReplacesWellFormedEscapesAndKeepsBrokenOnesAsTheyStand)
{
    struct Case {
        const char* text;
        const char* replaced;
    };
    // In "%%41" the first percent sign is not followed by two hex digits, so it stays, and reading
    // resumes at the next one, where %41 gives A.
    for (const auto& [text, replaced] : { Case { "%E6%b5%8E", "济" }, Case { "a+b%20c", "a+b c" }, Case { "%", "%" },
             Case { "50%", "50%" }, Case { "%4", "%4" }, Case { "a%G1%41", "a%G1A" }, Case { "%%41", "%A" }, Case { "", "" } })
        EXPECT_EQ(Text::replacePercentEscapes(text), replaced) << text;
    // percentDecode refuses the same input. Here the raw byte comes through, so a caller that
    // needs UTF-8 must check with isValidUtf8.
    EXPECT_EQ(Text::replacePercentEscapes("%FF"), "\xFF") << "bytes, not checked";
    EXPECT_FALSE(Text::isValidUtf8("\xE6\xB5"));
    EXPECT_TRUE(Text::isValidUtf8("济南"));
}

TEST(Text, SplitsLikeComponentsSeparatedByString)
{
    using V = std::vector<std::string>;
    // The result has one part more than there are separators, so an empty text gives one empty
    // part, not an empty list.
    EXPECT_EQ(Text::split("", ","), V { "" });
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ(Text::split("a,,b", ","), (V { "a", "", "b" }));
    EXPECT_EQ(Text::split(",a,", ","), (V { "", "a", "" }));
    EXPECT_EQ(Text::split("2016-03-05 08:07:09", ":"), (V { "2016-03-05 08", "07", "09" }));
    EXPECT_EQ(Text::split("a<br>b", "<br>"), (V { "a", "b" }));
    EXPECT_EQ(Text::split("abc", ""), V { "abc" });
}

TEST(Text, ReplacesEveryOccurrenceWithoutRescanningTheReplacement)
{
    EXPECT_EQ(Text::replaceAll("2016-03-05 08:07:09", "-", ""), "20160305 08:07:09");
    // The search goes on after the inserted text; rescanning it would find a new "a" each time and
    // never end.
    EXPECT_EQ(Text::replaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(Text::replaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(Text::replaceAll("济南市", "市", ""), "济南");
}

TEST(Text, ComparesPrefixesSuffixesAndLowercasesAscii)
{
    EXPECT_TRUE(Text::hasPrefix("http://x", "http://"));
    EXPECT_FALSE(Text::hasPrefix("ht", "http"));
    // An empty prefix or suffix does not match, unlike with std::string::starts_with and
    // ends_with.
    EXPECT_FALSE(Text::hasPrefix("abc", ""));
    EXPECT_TRUE(Text::hasSuffix("a.jpg", ".jpg"));
    EXPECT_FALSE(Text::hasSuffix("g", ".jpg"));
    EXPECT_FALSE(Text::hasSuffix("abc", ""));
    // Only A to Z change; the bytes of Ä are left as they are.
    EXPECT_EQ(Text::lowercase("AbC-济Ä"), "abc-济Ä");
}

TEST(Text, FormatsPrintfStyle)
{
    EXPECT_EQ(Text::format("2|%s|%d|%.2f", "济南", -3, 1.5), "2|济南|-3|1.50");
    EXPECT_EQ(Text::format("%s", ""), "");
    std::string longText(1000, 'x');
    // The result is 1002 characters long, so output cut to a small fixed buffer would fail here.
    EXPECT_EQ(Text::format("<%s>", longText.c_str()), "<" + longText + ">");
}

TEST(Text, ACutOfALongTextIsWhatACutOfTheWholeTextWouldBe)
{
    // The tail puts a million bytes behind each cut, so a cut that converts only the head of the
    // text must still give the same answer.
    const std::string tail(1'000'000, 'x');
    const std::string invalid = "\xff\xfe";
    struct Case {
        const char* name;
        std::string text;
        size_t units;
        std::string cut;
    };
    const Case cases[] = {
        { "letters", "abc" + tail, 4, "abcx" },
        { "Chinese", "新闻" + tail, 3, "新闻x" },
        { "a pair at the end is left out", "ab😀" + tail, 3, "ab" },
        { "invalid bytes first", invalid + tail, 3, "\xEF\xBF\xBD\xEF\xBF\xBDx" },
        { "invalid bytes after the cut", "abc" + invalid + tail, 3, "abc" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::cut(c.text, c.units), c.cut) << c.name;
        // Each case begins with a one-unit character, so starting at unit 1 with one unit less
        // must equal the expected cut without its first character: for "letters" both sides are
        // "bcx".
        EXPECT_EQ(Text::substring(c.text, 1, c.units - 1), Text::substringFrom(c.cut, 1)) << c.name;
    }
}
