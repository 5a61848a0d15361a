/*
 * Tests the player's arithmetic on plain numbers and rectangles: the time text, the seek limit,
 * taps on the track and the placing of the controls. No player or view is created; each check
 * calls one function and compares its result. The table-driven tests print their input when a case
 * fails.
 */
#include "Views/PlayerRules.h"

#include <gtest/gtest.h>

TEST(PlayerRules, WritesTheCurrentThenTheTotalTimeInWholeMinutesAndSeconds)
{
    struct Case {
        double total, current;
        const char* text;
    };
    // The total is passed first but printed last. Fractions are cut, not rounded: 95.9 becomes 95
    // s, so 01:35.
    const Case cases[] = {
        { 95.9, 61.2, "01:01/01:35" },
        { 0, 0, "00:00/00:00" },
        { 59.99, 59.99, "00:59/00:59" },
        { 3725, 3600, "60:00/62:05" }, // no hour part
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerRules::timeText(c.total, c.current), c.text) << c.total << " " << c.current;
}

TEST(PlayerRules, ASeekNeverLandsWithinTheLastSecondsOfTheVideo)
{
    struct Case {
        double end, value, time;
    };
    // The value is a share of the 0 to 100 range: with end 95.5, 99.9 asks for about 95.4, so the
    // seek goes to 95.5 − 4 = 91.5.
    const Case cases[] = {
        { 100, 98, 96 },
        { 100, 100, 96 },
        { 100, 97, 96 }, // 3 s left: moved back
        { 100, 96, 96 }, // 4 s left: as asked
        { 100, 50, 50 },
        { 100, 0, 0 },
        { 95.5, 99.9, 91.5 }, // 0.1 s left, cut to 0
        { 100, 96.5, 96 }, // 3.5 s left, cut to 3
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PlayerRules::scrubTime(c.end, c.value, 0, 100), c.time) << c.end << " " << c.value;
}

TEST(PlayerRules, ATapOnTheTrackCountsFromFourPointsInsideEachEnd)
{
    // The usable width is 230 − 8 = 222, so x 115 gives 111 / 222, or 50.
    const ui::Rect track { 0, 39, 230, 2 };
    EXPECT_DOUBLE_EQ(PlayerRules::tapValue(track, 4, 0, 100), 0);
    EXPECT_DOUBLE_EQ(PlayerRules::tapValue(track, 226, 0, 100), 100);
    EXPECT_DOUBLE_EQ(PlayerRules::tapValue(track, 115, 0, 100), 50);
    EXPECT_LT(PlayerRules::tapValue(track, 0, 0, 100), 0) << "the bar clamps it";
}

TEST(PlayerRules, LaysATurnedViewOutInItsOwnUnturnedCoordinates)
{
    auto embedded = PlayerRules::controlLayout({ 300, 228 }, false);
    EXPECT_EQ(embedded.toolBar, (ui::Rect { 0, 188, 300, 40 }));
    EXPECT_EQ(embedded.slider, (ui::Rect { 45, -20, 210, 80 }));
    EXPECT_EQ(embedded.timeLabel, (ui::Rect { 105, 18, 150, 22 }));
    EXPECT_EQ(embedded.modelButton, (ui::Rect { 260, 0, 40, 40 }));
    EXPECT_EQ(embedded.spinner, (ui::Rect { 140, 104, 20, 20 }));

    // Full screen swaps the sides, so the tool bar's y is 320 − 40 = 280.
    auto full = PlayerRules::controlLayout({ 320, 568 }, true);
    EXPECT_EQ(full.actionButton, (ui::Rect { 0, 0, 568, 320 }));
    EXPECT_EQ(full.toolBar, (ui::Rect { 0, 280, 568, 40 }));
    EXPECT_EQ(full.modelButton, (ui::Rect { 528, 0, 40, 40 }));
}
