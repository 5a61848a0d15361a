/*
 * Checks that a text longer than its bound is cut to it and given an ellipsis, which comes on top
 * of the bound.
 */
#include "Model/Util/TextBounds.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextBounds, ATextBeyondItsBoundShowsItsFirstCharactersAndAnEllipsis)
{
    const std::string emoji = "😀"; // two units
    // The bound counts UTF-16 units: with "ab" before it, an emoji needs units 3 and 4, so a bound
    // of 3 leaves it out whole.
    struct Case {
        const char* name;
        std::string text;
        size_t bound;
        std::string shown;
    };
    const Case cases[] = {
        { "empty", "", 3, "" },
        { "within", "ab", 3, "ab" },
        { "at the bound", "abc", 3, "abc" },
        { "one over", "abcd", 3, "abc…" },
        { "Chinese counted in characters, not bytes", "新闻稿", 3, "新闻稿" },
        { "Chinese over", "新闻稿件", 3, "新闻稿…" },
        { "a pair at the bound stays whole", "ab" + emoji, 4, "ab" + emoji },
        { "a pair across the bound is left out", "ab" + emoji + "c", 3, "ab…" },
        { "a long text", std::string(4'000'000, 'x'), 5, "xxxxx…" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextBounds::shown(c.text, c.bound), c.shown) << c.name;
}
