#include "platform/base/GraphemeBreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every index from 0 to one past the end, mapped by `step`.
template<typename Step>
std::vector<size_t> eachIndex(const std::u16string& units, Step step)
{
    std::vector<size_t> result;
    for (size_t i = 0; i <= units.size() + 1; ++i)
        result.push_back(step(i));
    return result;
}

}

TEST(GraphemeBreaks, FindsTheStartAndEndOfTheCharacterAroundEachUnit)
{
    // "a", an emoji of two units, "e" with a combining accent, a flag of two regional indicators
    // (four units), "\r\n".
    const std::u16string text = u"a\U0001F600e\u0301\U0001F1E9\U0001F1EA\r\n";
    base::GraphemeBreaks breaks(text);

    EXPECT_EQ(eachIndex(text, [&](size_t i) { return breaks.atOrBefore(i); }),
        (std::vector<size_t> { 0, 1, 1, 3, 3, 5, 5, 5, 5, 9, 9, 11, 11 }));
    EXPECT_EQ(eachIndex(text, [&](size_t i) { return breaks.after(i); }),
        (std::vector<size_t> { 1, 3, 3, 5, 5, 9, 9, 9, 9, 11, 11, 11, 11 }));
    std::vector<size_t> boundaries;
    for (size_t i = 0; i <= text.size() + 1; ++i) {
        if (breaks.isBoundary(i))
            boundaries.push_back(i);
    }
    EXPECT_EQ(boundaries, (std::vector<size_t> { 0, 1, 3, 5, 9, 11 }));

    base::GraphemeBreaks empty(u"");
    EXPECT_TRUE(empty.isBoundary(0));
    EXPECT_EQ(empty.atOrBefore(3), 0u);
    EXPECT_EQ(empty.after(0), 0u);
}
