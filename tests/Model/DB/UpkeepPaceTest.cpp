#include "Model/DB/UpkeepPace.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

// Each step's time sets the next step's size: about a third of a frame at the last step's rate,
// at most twice the last size, within the bounds.
TEST(UpkeepPace, TheNextStepFitsHalfAFrameAtTheLastStepsRate)
{
    struct Case {
        const char* name;
        int size;
        int done;
        std::chrono::microseconds took;
        int next;
    };
    const std::vector<Case> cases = {
        { "on pace", 400, 400, 5ms, 400 },
        { "four times too slow", 400, 400, 20ms, 100 },
        { "far too slow: the least", 400, 400, 2000ms, 50 },
        { "quick: at most twice", 400, 400, 1ms, 800 },
        { "no time measured: twice", 400, 400, 0ms, 800 },
        { "quick near the bound: the most", 15000, 15000, 1ms, 20000 },
        { "a short last step is judged by what it did", 400, 20, 1ms, 100 },
        { "nothing done: unchanged", 400, 0, 100ms, 400 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpkeepPace pace(c.size, 50, 20000);
        ASSERT_EQ(pace.size(), c.size);
        pace.took(c.done, c.took);
        EXPECT_EQ(pace.size(), c.next);
    }
    EXPECT_EQ(UpkeepPace(10, 50, 20000).size(), 50) << "the first size is within the bounds";
}
