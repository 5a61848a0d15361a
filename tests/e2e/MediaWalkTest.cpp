// The program's media walk in-process against the demo server: the player shows a decoded frame
// of the demo video with its tool bar, and the picker its grid over the demo pictures.

#include "DemoWalk.h"

#include "platform/gfx/Image.h"

using MediaWalk = DemoWalk;

TEST_F(MediaWalk, ShowsTheVideoPlayerOnADecodedFrameAndThePickerOverTheDemoPhotos)
{
    auto run = walk("media");
    const auto& steps = run.steps;
    ASSERT_TRUE(run.passed) << testing::PrintToString(run.shown);
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[4].name, "video player");
    const auto& video = steps[4].facts;
    EXPECT_EQ(video.counts, (std::map<std::string, int64_t> { { "video width", 320 }, { "video height", 180 } })) << steps[4].shown;
    // Paused a little after the first second ("1.x s" on its line).
    EXPECT_GE(video.numbers.at("video seconds"), 1.0) << steps[4].shown;
    EXPECT_LT(video.numbers.at("video seconds"), 1.95) << steps[4].shown;
    // The album's copies are photos of their own.
    EXPECT_EQ(steps[5].facts.counts, (std::map<std::string, int64_t> { { "photos", 11 }, { "rows", 4 }, { "chosen", 2 } })) << steps[5].shown;

    // The player's picture: the video's sky inside the embedded frame, the tool bar along its
    // bottom edge, its screen white beside and below it.
    auto player = ui::Image::fromFile(steps[4].picture, 2.0);
    ASSERT_TRUE(player);
    const auto sky = player->pixelAt(320, 2 * (84 + 60));
    EXPECT_GT(sky.b, sky.r) << "the decoded frame";
    EXPECT_EQ(player->pixelAt(2 * 4, 2 * (84 + 100)), (ui::Rgba { 255, 255, 255, 255 }));
    EXPECT_EQ(player->pixelAt(2 * 160, 2 * (84 + 228 + 40)), (ui::Rgba { 255, 255, 255, 255 }));
    // The seek bar's played part, red, in the tool bar 20 points above the frame's bottom.
    const auto played = player->pixelAt(2 * 60, 2 * (84 + 228 - 20));
    EXPECT_GT(played.r, 180) << "the tool bar's seek bar";
    EXPECT_LT(played.g, 90);
}
