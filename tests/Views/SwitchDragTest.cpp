/*
 * Checks how a dragged switch moves over its 22 pt of travel and when letting go flips it.
 */
#include "Views/SwitchDrag.h"

#include <gtest/gtest.h>

namespace {

TEST(SwitchDrag, SwitchesOnReleaseFromAThirdOfTheTravelLeftAndHalfOfItRight)
{
    struct Case {
        const char* name;
        double rest;
        double pan;
        double last;
        std::optional<double> to;
        bool flip;
    };
    // The pan is added to where the last drag stopped: 1 + 10 reaches 11, half of 22. Leftward a
    // third, about 7.3, is enough, so -8 switches and -7 does not. An empty result leaves the
    // position alone, unlike 0.0, which sets it to the left end.
    const Case cases[] = {
        { "10 pt right falls back", 0, 10, 0, 0.0, false },
        { "11 pt right switches", 0, 11, 0, 22.0, true },
        { "7 pt left falls back", 22, -7, 0, 22.0, false },
        { "8 pt left switches", 22, -8, 0, 0.0, true },
        { "the last drag's end counts: 1 pt right after one that stopped at 10", 0, 1, 10, 22.0, true },
        { "leftward from 0 is ignored", 0, -15, 0, std::nullopt, false },
        { "rightward from 22 is ignored", 22, 15, 0, std::nullopt, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto step = SwitchDrag::lifted(c.rest, c.pan, c.last);
        EXPECT_EQ(step.translation, c.to);
        EXPECT_EQ(step.flip, c.flip);
    }
}

TEST(SwitchDrag, FollowsARightwardFingerUpToTheTravelAndJumpsLeft)
{
    struct Case {
        double rest;
        double pan;
        std::optional<double> to;
    };
    // A rightward pan is cut off at 22, while -3 from 22 already goes straight to 0. Neither flips
    // the switch, which is left to the release.
    const Case cases[] = { { 0, 5, 5.0 }, { 0, 22, 22.0 }, { 0, 40, 22.0 }, { 22, -3, 0.0 }, { 22, 4, std::nullopt }, { 0, -4, std::nullopt } };
    for (const auto& c : cases) {
        const auto step = SwitchDrag::moved(c.rest, c.pan, 0);
        EXPECT_EQ(step.translation, c.to) << c.rest << " " << c.pan;
        EXPECT_FALSE(step.flip);
    }
}

}
