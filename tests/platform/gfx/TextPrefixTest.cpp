#include "platform/gfx/TextPrefix.h"

#include <gtest/gtest.h>

#include <string>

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
