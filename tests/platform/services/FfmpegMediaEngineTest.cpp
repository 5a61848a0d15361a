/*
 * Runs the media engine on a real demo video: opening it, reading frames forwards and backwards,
 * streaming it from a loopback server that stalls, and loading the engine from a module at run
 * time. The helpers fetch a settled frame, reduce it to one number, and rearrange the MP4 so that
 * its index comes first. Decoding and reading go on away from the main loop, so the tests use real
 * time and turn the loop until an answer arrives or a limit passes.
 */
#include "platform/services/FfmpegMediaEngine.h"

#include "platform/services/LoadedMediaEngine.h"
#include "platform/services/MediaAsset.h"
#include "platform/services/MediaPlayer.h"
#include "platform/services/MediaPlayerItem.h"
#include "support/LoopbackServer.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

using services::FfmpegMediaEngine;
using services::MediaPlayerItem;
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

// The picture at `seconds` once the decoding thread caught up with it.
std::shared_ptr<ui::Image> settledFrame(testsupport::TestProcess& process, services::MediaSource& source, double seconds)
{
    // Starts true, so a source that never reports falling behind is settled by its first frame.
    bool keepsUp = true;
    source.onKeepUpChange = [&](bool value) { keepsUp = value; };
    std::shared_ptr<ui::Image> frame;
    // The frame is asked for again while the loop turns, because one handed out while the decoder
    // lags may be an older picture; both conditions must hold at once. Gives up after 10 seconds.
    process.loop().runUntil([&] {
        frame = source.frameAt(seconds);
        return frame && keepsUp;
    }, 10);
    // The callback refers to a local of this function, so it must be gone before the return.
    source.onKeepUpChange = nullptr;
    return keepsUp ? frame : nullptr;
}

std::string demoVideoBytes()
{
    std::ifstream in(FERROVAL_DEMO_VIDEO, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

uint32_t readWord(const std::string& bytes, size_t at)
{
    // Big-endian, as MP4 stores its numbers: the bytes 00 00 01 2C give 300. Going through uint8_t
    // keeps a byte of 0x80 or more from being sign-extended over the higher ones. The caller makes
    // sure that four bytes are there.
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 | uint32_t(uint8_t(bytes[at + 2])) << 8
        | uint32_t(uint8_t(bytes[at + 3]));
}

void writeWord(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char(value >> (24 - 8 * i));
}

// Moves the chunk offsets of the boxes inside [begin, end) of an MP4 index by `shift`.
void shiftChunkOffsets(std::string& bytes, size_t begin, size_t end, uint32_t shift)
{
    // A box starts with a four-byte size, which counts its eight-byte header too, and a four-byte
    // type. The loop moves on by that size from one box to its neighbour.
    for (size_t at = begin; at + 8 <= end;) {
        const uint32_t size = readWord(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        // A size below 8 can't cover its own header, and 0 would keep the loop in place for ever;
        // a box that runs past the end can't be walked either.
        if (size < 8 || at + size > end)
            return;
        // These boxes hold other boxes on the way down to the chunk table, so the walk goes on
        // inside them, past their header.
        if (type == "trak" || type == "mdia" || type == "minf" || type == "stbl") {
            shiftChunkOffsets(bytes, at + 8, at + size, shift);
        } else if (type == "stco") {
            // After the box header come four bytes of version and flags, then the count at 12 and
            // the entries from 16. The entries are offsets from the start of the whole file, which
            // is why moving the pictures changes them.
            const uint32_t count = readWord(bytes, at + 12);
            for (uint32_t i = 0; i < count; ++i)
                writeWord(bytes, at + 16 + 4 * i, readWord(bytes, at + 16 + 4 * i) + shift);
        }
        at += size;
    }
}

// The demo video with its index before its pictures, as a server streams a video, so that a
// player reads it in one pass from the start.
std::string indexFirst(const std::string& video)
{
    size_t moov = 0;
    size_t mdat = 0;
    for (size_t at = 0; at + 8 <= video.size();) {
        const uint32_t size = readWord(video, at);
        const std::string type = video.substr(at + 4, 4);
        if (type == "moov")
            moov = at;
        else if (type == "mdat")
            mdat = at;
        if (size < 8)
            break;
        at += size;
    }
    if (moov < mdat)
        return video;
    const uint32_t moovSize = readWord(video, moov);
    std::string index = video.substr(moov, moovSize);
    // Putting the index in front pushes the pictures back by exactly its length, so that length is
    // the shift. The walk starts at 8 to step over the header of moov itself.
    shiftChunkOffsets(index, 8, index.size(), moovSize);
    // With mdat at 32 and a moov of 200 bytes at 1032, the index lands at 32, mdat moves to 232,
    // and an offset of 40 becomes 240. What followed moov keeps its place, as the total length is
    // unchanged.
    return video.substr(0, mdat) + index + video.substr(mdat, moov - mdat) + video.substr(moov + moovSize);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}

TEST(FfmpegMediaEngine, OpensTheDemoVideoWithItsDurationTrackAndFrames)
{
    testsupport::TestProcess process(testsupport::TestProcess::RealTime {});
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
    auto first = settledFrame(process, *source, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelWidth(), 320);
    EXPECT_EQ(first->pixelHeight(), 180);
    const auto sky = first->pixelAt(160, 5);
    EXPECT_LT(sky.r, sky.b) << "the sky at the top is blue";
    auto later = settledFrame(process, *source, 1.5);
    ASSERT_TRUE(later);
    EXPECT_NE(meanRed(*first), meanRed(*later));
    // Going back seeks: the first frame again, and a time past the end shows the last one.
    auto again = settledFrame(process, *source, 0.01);
    ASSERT_TRUE(again);
    EXPECT_DOUBLE_EQ(meanRed(*again), meanRed(*first));
    EXPECT_TRUE(settledFrame(process, *source, 10.0));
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

// A server that sends the first 30,000 bytes of the video (its index first) and then holds the
// rest (of the demo video's 40 kB, the last second or so): the video plays its first part, then the player waits
// with the loop still answering, and letting the player go breaks off the read that waits.
TEST(FfmpegMediaEngine, AStreamThatStallsShowsBufferingWithoutHoldingTheLoopAndClosesAtOnce)
{
    constexpr size_t kSentBeforeStall = 30000;
    const std::string video = indexFirst(demoVideoBytes());
    ASSERT_GT(video.size(), kSentBeforeStall + 5000) << "a part of the video is held";
    testsupport::LoopbackServer server;
    server.server().Get("/hill.mp4", [&](const httplib::Request&, httplib::Response& res) {
        // The server calls this provider repeatedly for one response. The counter lives in the
        // lambda, so it starts at zero with each request. The video is held by reference and must
        // outlive the server, so it is declared above it.
        res.set_content_provider(video.size(), "video/mp4", [&, sent = size_t(0)](size_t offset, size_t length, httplib::DataSink& sink) mutable {
            if (sent >= kSentBeforeStall) {
                server.holdUntilStopped();
                return false;
            }
            // When enough is asked for, seven parts of 4,096 bytes make 28,672, and a last one of
            // 1,328 stops at exactly 30,000.
            const size_t part = std::min({ length, kSentBeforeStall - sent, size_t(4096) });
            sink.write(video.data() + offset, part);
            sent += part;
            return true;
        });
    });
    server.start();

    testsupport::TestProcess process(testsupport::TestProcess::RealTime {});
    auto player = std::make_shared<services::MediaPlayer>();
    auto item = std::make_shared<MediaPlayerItem>(services::MediaAsset::assetWithURL(server.url("/hill.mp4")));
    bool loaded = false;
    item->asset()->loadValuesAsynchronouslyForKeys({ "playable" }, [&] { loaded = true; });
    ASSERT_TRUE(process.loop().runUntil([&] { return loaded; }, 20));
    ASSERT_TRUE(item->asset()->isPlayable());
    player->replaceCurrentItemWithPlayerItem(item);
    player->play();
    // The view draws the player's picture thirty times a second.
    auto draws = process.loop().every(1.0 / 30, [&] { player->currentFrame(); });
    ASSERT_TRUE(process.loop().runUntil([&] { return player->currentTime() > 0.1 && !item->isPlaybackLikelyToKeepUp(); }, 20))
        << "plays, then waits for the held bytes";
    EXPECT_EQ(item->status(), MediaPlayerItem::Status::ReadyToPlay);
    // A missing duration gives -0.2 on the right, so the check then fails rather than passing by
    // accident.
    EXPECT_LT(player->currentTime(), item->duration().value_or(0) - 0.2) << "stands at the last picture it has";

    // Meanwhile the loop keeps its times.
    double late = -1;
    // The timer sets late to the seconds it came after this time; until then late stays at -1,
    // which keeps the wait below going.
    const double due = process.loop().now() + 0.2;
    auto timer = process.loop().after(0.2, [&] { late = process.loop().now() - due; });
    ASSERT_TRUE(process.loop().runUntil([&] { return late >= 0; }, 5));
    EXPECT_LT(late, 0.1);
    EXPECT_FALSE(item->isPlaybackLikelyToKeepUp());

    draws.cancel();
    const auto start = std::chrono::steady_clock::now();
    player->replaceCurrentItemWithPlayerItem(nullptr);
    item.reset();
    EXPECT_LT(secondsSince(start), 0.05) << "closing does not wait for the read";
}

TEST(LoadedMediaEngine, LoadsTheModuleOnTheFirstVideoAndAnswersNothingWhenItIsMissing)
{
    testsupport::TestProcess process(testsupport::TestProcess::RealTime {});
    EXPECT_TRUE(dynamic_cast<services::LoadedMediaEngine*>(&services::MediaEngine::shared())) << "the program's engine";
    services::LoadedMediaEngine engine;
    EXPECT_FALSE(engine.isLoaded()) << "nothing is loaded before a video";
    std::shared_ptr<services::MediaSource> opened;
    bool answered = false;
    engine.open(FERROVAL_DEMO_VIDEO, [&](std::shared_ptr<services::MediaSource> source) {
        opened = std::move(source);
        answered = true;
    });
    ASSERT_TRUE(process.loop().runUntil([&] { return answered; }, 20));
    EXPECT_TRUE(engine.isLoaded()) << engine.loadError();
    ASSERT_TRUE(opened);
    EXPECT_NEAR(opened->duration(), 3.0, 0.1);

    services::LoadedMediaEngine missing(process.home() / "no-media-module.so");
    answered = false;
    missing.open(FERROVAL_DEMO_VIDEO, [&](std::shared_ptr<services::MediaSource> source) {
        opened = std::move(source);
        answered = true;
    });
    EXPECT_FALSE(answered) << "never inside the call";
    process.runUntilIdle();
    EXPECT_TRUE(answered);
    // This variable still held the first engine's source, so the check shows that the callback
    // passed null, not just that it ran.
    EXPECT_FALSE(opened);
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_NE(missing.loadError().find("no-media-module.so"), std::string::npos) << missing.loadError();
}
