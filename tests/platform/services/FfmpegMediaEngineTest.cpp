#include "platform/services/FfmpegMediaEngine.h"

#include "support/TestProcess.h"

#include <gtest/gtest.h>

using services::FfmpegMediaEngine;
using services::MediaTrack;

namespace {

// The mean of one channel over the picture.
double meanRed(const ui::Image& image)
{
    double sum = 0;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x)
            sum += image.pixelAt(x, y).r;
    }
    return sum / (image.pixelWidth() * image.pixelHeight());
}

}

TEST(FfmpegMediaEngine, OpensTheDemoVideoWithItsDurationTrackAndFrames)
{
    auto source = FfmpegMediaEngine::openNow(FERROVAL_DEMO_VIDEO);
    ASSERT_TRUE(source);
    EXPECT_NEAR(source->duration(), 3.0, 0.1);
    auto tracks = source->tracks();
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].kind, MediaTrack::Kind::Video);
    EXPECT_EQ(tracks[0].naturalSize.width, 320);
    EXPECT_EQ(tracks[0].naturalSize.height, 180);
    EXPECT_TRUE(source->hasVideo());

    // The red square slides in from the left: little red at the start, more on the way.
    auto first = source->frameAt(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelWidth(), 320);
    EXPECT_EQ(first->pixelHeight(), 180);
    const auto sky = first->pixelAt(160, 5);
    EXPECT_LT(sky.r, sky.b) << "the sky at the top is blue";
    auto later = source->frameAt(1.5);
    ASSERT_TRUE(later);
    EXPECT_NE(meanRed(*first), meanRed(*later));
    // Going back seeks: the first frame again, and a time past the end shows the last one.
    EXPECT_DOUBLE_EQ(meanRed(*source->frameAt(0.01)), meanRed(*first));
    EXPECT_TRUE(source->frameAt(10.0));
}

TEST(FfmpegMediaEngine, AnswersOnTheMainLoopAndWithNothingForAnUnreadableAddress)
{
    testsupport::TestProcess process(testsupport::TestProcess::RealTime {});
    FfmpegMediaEngine engine;
    std::shared_ptr<services::MediaSource> good;
    std::shared_ptr<services::MediaSource> missing;
    int answers = 0;
    engine.open(FERROVAL_DEMO_VIDEO, [&](std::shared_ptr<services::MediaSource> source) {
        good = std::move(source);
        ++answers;
    });
    engine.open(std::string(FERROVAL_DEMO_VIDEO) + ".missing", [&](std::shared_ptr<services::MediaSource> source) {
        missing = std::move(source);
        ++answers;
    });
    EXPECT_EQ(answers, 0) << "never inside the call";
    ASSERT_TRUE(process.loop().runUntil([&] { return answers == 2; }, 20));
    EXPECT_TRUE(good);
    EXPECT_FALSE(missing);
}
