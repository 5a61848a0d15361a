/*
 * Runs the player, its items and its assets against a fake engine, so that a test decides when a
 * video opens and how long it lasts. An asset asks the engine for a source, an item wraps the
 * loaded asset and settles once it is current, and the player moves the time while it plays. The
 * clock belongs to the test process and moves by advance, so played seconds can be foretold.
 * Answers arrive in a later turn of the loop, hence the runUntilIdle after steps that wait for
 * one.
 */
#include "platform/services/MediaPlayer.h"

#include "platform/base/NotificationCenter.h"
#include "support/FakeMediaEngine.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

using services::MediaAsset;
using services::MediaPlayer;
using services::MediaPlayerItem;
using Status = MediaPlayerItem::Status;

namespace {

// The longest the source waits to hear the time played.
constexpr double MediaPlayerPaceTolerance = 0.1 + 1e-9;

struct PlayerFixture {
    testsupport::TestProcess process;
    std::shared_ptr<testsupport::FakeMediaEngine> engine = testsupport::FakeMediaEngine::install();
    std::shared_ptr<MediaPlayer> player = std::make_shared<MediaPlayer>();

    // An item of a video opened with `duration` seconds, made current and settled.
    std::shared_ptr<MediaPlayerItem> readyItem(double duration)
    {
        auto asset = MediaAsset::assetWithURL("http://127.0.0.1/media/a.mp4");
        asset->loadValuesAsynchronouslyForKeys({ "tracks", "playable" }, [] { });
        // Completes the open that the load above began, so it can't come earlier. The idle run
        // after it delivers the result before the item is made.
        engine->finishOpening(duration);
        process.runUntilIdle();
        auto item = std::make_shared<MediaPlayerItem>(asset);
        player->replaceCurrentItemWithPlayerItem(item);
        process.runUntilIdle();
        return item;
    }
};

}

TEST(MediaAsset, LoadsItsKeysOnceThroughTheEngineAndFailsAnUnreadableVideo)
{
    PlayerFixture f;
    auto asset = MediaAsset::assetWithURL("http://127.0.0.1/media/a.mp4");
    int done = 0;
    asset->loadValuesAsynchronouslyForKeys({ "tracks", "playable" }, [&] { ++done; });
    asset->loadValuesAsynchronouslyForKeys({ "tracks" }, [&] { ++done; });
    EXPECT_EQ(asset->statusOfValueForKey("tracks"), MediaAsset::KeyStatus::Loading);
    // The second load joins the first, which is still under way, so the engine is asked once and
    // both callbacks wait for that answer.
    EXPECT_EQ(f.engine->openedUrls().size(), 1u);
    f.engine->finishOpening(12.0);
    EXPECT_EQ(done, 0) << "the answer comes in a later turn";
    f.process.runUntilIdle();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(asset->statusOfValueForKey("playable"), MediaAsset::KeyStatus::Loaded);
    // A key the asset does not know counts as failed, even with the video loaded.
    EXPECT_EQ(asset->statusOfValueForKey("lyrics"), MediaAsset::KeyStatus::Failed);
    EXPECT_TRUE(asset->isPlayable());

    auto broken = MediaAsset::assetWithURL("http://127.0.0.1/media/b.mp4");
    broken->loadValuesAsynchronouslyForKeys({ "tracks" }, [&] { ++done; });
    f.engine->failOpening();
    f.process.runUntilIdle();
    // A failed open calls back as well; the caller learns of the failure from the key's status,
    // not from a missing answer.
    EXPECT_EQ(done, 3);
    EXPECT_EQ(broken->statusOfValueForKey("tracks"), MediaAsset::KeyStatus::Failed);
    EXPECT_FALSE(broken->isPlayable());
}

TEST(MediaPlayer, SettlesTheItemReadyOnlyForAVideoWithPictures)
{
    PlayerFixture f;
    auto item = f.readyItem(10);
    EXPECT_EQ(item->status(), Status::ReadyToPlay);
    EXPECT_TRUE(item->isPlaybackLikelyToKeepUp());
    EXPECT_EQ(item->duration(), 10.0);

    auto sound = MediaAsset::assetWithURL("http://127.0.0.1/media/sound.mp4");
    sound->loadValuesAsynchronouslyForKeys({ "playable" }, [] { });
    f.engine->finishOpening(10, /*withVideo*/ false);
    f.process.runUntilIdle();
    auto soundItem = std::make_shared<MediaPlayerItem>(sound);
    std::vector<Status> told;
    // Set before the item is made current, so that its first change is heard. The list then shows
    // that Failed came without ReadyToPlay ahead of it.
    soundItem->onStatusChange = [&](Status status) { told.push_back(status); };
    f.player->replaceCurrentItemWithPlayerItem(soundItem);
    EXPECT_EQ(soundItem->status(), Status::Unknown);
    EXPECT_FALSE(soundItem->duration()) << "no duration before the item is ready";
    f.process.runUntilIdle();
    EXPECT_EQ(told, std::vector<Status> { Status::Failed });
}

TEST(MediaPlayer, TimeRunsOnTheClockAtItsRateAndStandsStillWhileStalled)
{
    PlayerFixture f;
    auto item = f.readyItem(100);
    std::vector<double> rates;
    f.player->onRateChange = [&](double rate) { rates.push_back(rate); };

    f.process.advance(5);
    EXPECT_EQ(f.player->currentTime(), 0) << "paused";
    f.player->play();
    f.process.advance(2.5);
    EXPECT_DOUBLE_EQ(f.player->currentTime(), 2.5);
    // A stall stops the time but leaves the rate alone: 2.5 stays through 4 seconds, then 1 more
    // gives 3.5. So the rates told at the end are 1 and 0, from play and pause.
    item->setPlaybackLikelyToKeepUp(false);
    f.process.advance(4);
    EXPECT_DOUBLE_EQ(f.player->currentTime(), 2.5) << "stalled";
    item->setPlaybackLikelyToKeepUp(true);
    f.process.advance(1);
    EXPECT_DOUBLE_EQ(f.player->currentTime(), 3.5);
    f.player->seekToTime(40);
    f.process.advance(0.5);
    EXPECT_DOUBLE_EQ(f.player->currentTime(), 40.5);
    f.player->pause();
    f.process.advance(3);
    EXPECT_DOUBLE_EQ(f.player->currentTime(), 40.5);
    EXPECT_EQ(rates, (std::vector<double> { 1, 0 }));
}

TEST(MediaPlayer, PausesAtTheEndAndPostsTheEndOfTheItem)
{
    PlayerFixture f;
    auto item = f.readyItem(10);
    std::vector<double> endedAt;
    auto owner = std::make_shared<int>(0);
    base::NotificationCenter::defaultCenter().addObserver(owner, MediaPlayer::ItemDidPlayToEndTimeNotification, nullptr,
        [&](const base::Notification& note) {
            EXPECT_EQ(note.object, item);
            endedAt.push_back(f.player->currentTime());
            EXPECT_EQ(f.player->rate(), 0) << "paused before the end is told";
        });
    f.player->play();
    f.process.advance(3);
    item->setPlaybackLikelyToKeepUp(false); // a stall moves the end later
    f.process.advance(2);
    item->setPlaybackLikelyToKeepUp(true);
    // 3 seconds before the stall and 6.9 after it make 9.9 played; the 2 in between don't count.
    // The next 0.2 crosses the end, and the time told is 10, not 10.1.
    f.process.advance(6.9);
    EXPECT_TRUE(endedAt.empty());
    f.process.advance(0.2);
    EXPECT_EQ(endedAt, std::vector<double> { 10 });
}

TEST(MediaPlayer, PeriodicObserversTickUntilRemovedAndFramesFollowTheTime)
{
    PlayerFixture f;
    f.readyItem(10);
    std::vector<double> ticks;
    int token = f.player->addPeriodicTimeObserverForInterval(0.5, [&](double time) { ticks.push_back(time); });
    f.player->play();
    f.process.advance(1.6);
    EXPECT_EQ(ticks, (std::vector<double> { 0.5, 1.0, 1.5 }));
    EXPECT_EQ(f.player->currentFrame()->pixelAt(0, 0).r, 1) << "the fake's frame shows the whole second";
    f.player->removeTimeObserver(token);
    // Would add ticks at 2.0, 2.5, 3.0 and 3.5 if the observer were still there.
    f.process.advance(2);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST(MediaPlayer, AsksTheSourceForTheTimePlayedAsTheClockRunsOnlyWhilePlaying)
{
    // With nothing drawn, the source still hears the time played, so that it decodes in step.
    PlayerFixture f;
    f.readyItem(10);
    auto& source = *f.engine->lastSource();
    // Making the item current may already have asked for a frame, so the list is emptied to count
    // from here.
    source.asked.clear();
    f.process.advance(1);
    EXPECT_TRUE(source.asked.empty()) << "paused";
    f.player->play();
    f.process.advance(1);
    ASSERT_GE(source.asked.size(), 5u);
    // The source is asked at intervals, so the last request may lie up to 0.1 seconds before the
    // time reached.
    EXPECT_NEAR(source.asked.back(), 1.0, MediaPlayerPaceTolerance);
    f.player->pause();
    source.asked.clear();
    f.process.advance(1);
    EXPECT_TRUE(source.asked.empty()) << "paused again";
}
