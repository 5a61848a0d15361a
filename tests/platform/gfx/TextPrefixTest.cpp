#include "platform/gfx/TextPrefix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace ui;

TEST(TextPrefix, CountsTheCharactersALayoutShows)
{
    std::string accents;
    for (int i = 0; i < 100; ++i)
        accents += "\u0301";
    struct Case {
        const char* name;
        std::string text;
        size_t characters;
        std::string prefix;
    };
    const Case cases[] = {
        { "letters", "abc", 2, "ab" },
        { "Chinese", "新闻稿", 2, "新闻" },
        { "shorter than asked", "ab", 5, "ab" },
        { "an emoji is one character", "😀b", 1, "😀" },
        // The base and 32 accents count; the 68 accents a layout leaves out do not.
        { "accents past 32", "e" + accents + "xyz", 34, "e" + accents + "x" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextPrefix::prefix(c.text, c.characters), c.prefix) << c.name;
    EXPECT_EQ(TextPrefix::suffix("abc新", 2), "c新");
    EXPECT_EQ(TextPrefix::suffix("ab", 5), "ab");
}

// A prefix starts from the estimate when it is below the first bound, and goes on from the first
// bound when that is not enough, up to the most the first bound allows.
TEST(TextPrefix, LaysOutFromTheEstimateThenFromTheFirstBound)
{
    struct Case {
        const char* name;
        size_t firstBound;
        size_t estimate;
        size_t enough; // layOut answers that it is enough from this many characters
        std::vector<size_t> laidOut;
    };
    const size_t all = SIZE_MAX;
    const Case cases[] = {
        { "no estimate", 100, all, 100, { 100 } },
        { "the estimate is enough", 100, 30, 30, { 30 } },
        { "the estimate falls short", 100, 30, 31, { 30, 100 } },
        { "the first bound falls short too", 100, 30, 101, { 30, 100, 400 } },
        { "never enough", 100, 30, all, { 30, 100, 400, 1'600 } },
        { "an estimate above the first bound", 100, 200, 1, { 100 } },
        { "no bound", all, 30, 1, { all } },
    };
    for (const auto& c : cases) {
        std::vector<size_t> laidOut;
        TextPrefix::layOutShown(c.firstBound, [&](size_t characters) {
            laidOut.push_back(characters);
            return characters >= c.enough;
        }, c.estimate);
        EXPECT_EQ(laidOut, c.laidOut) << c.name;
    }
}

// The sampled bound allows characters three quarters as wide as the sample's on average, for the
// lines and two more; none without a sample of some width or lines of a limited width.
TEST(TextPrefix, BoundsATextFromTheWidthOfItsFirstCharacters)
{
    const double sample = TextPrefix::kSampleCharacters * 10.0; // characters 10 points wide
    EXPECT_EQ(TextPrefix::sampledBound(3, 200, sample), (3 + 2) * (27 + 2));
    EXPECT_LT(TextPrefix::sampledBound(3, 200, sample), TextPrefix::firstBound(3, 200, 17));
    EXPECT_EQ(TextPrefix::sampledBound(3, 200, 0), SIZE_MAX);
    EXPECT_EQ(TextPrefix::sampledBound(0, 200, sample), SIZE_MAX);
    EXPECT_EQ(TextPrefix::sampledBound(3, std::numeric_limits<double>::infinity(), sample), SIZE_MAX);
}
