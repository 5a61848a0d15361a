#include "platform/ui/MemoryWarnings.h"

#include "platform/base/MemoryFootprint.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/ApplicationNotifications.h"
#include "support/TestProcess.h"
#include "support/ThreadSwitches.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace ui;

using testsupport::otherThreadsSwitches;

TEST(MemoryWarnings, WarnsWhenTheFootprintPassesTheBoundAndAgainOnlyAfterFallingBelowNinetyPercent)
{
    struct Case {
        const char* name;
        std::vector<uint64_t> readings;
        std::vector<bool> warns;
    };
    // A bound of 100: a reading above 100 passes it, one below 90 arms the next warning.
    const Case cases[] = {
        { "below and at the bound", { 10, 50, 99, 100 }, { false, false, false, false } },
        { "the first reading above", { 101 }, { true } },
        { "crossing from below", { 50, 120 }, { false, true } },
        { "staying above", { 120, 150, 101, 200 }, { true, false, false, false } },
        { "dipping to 90% and back", { 120, 95, 90, 120 }, { true, false, false, false } },
        { "below 90% and above again", { 120, 89, 120, 130, 80, 101 }, { true, false, true, false, false, true } },
    };
    for (const auto& c : cases) {
        MemoryWarnings::Crossings crossings(100);
        std::vector<bool> warns;
        for (uint64_t reading : c.readings)
            warns.push_back(crossings.warnsAt(reading));
        EXPECT_EQ(warns, c.warns) << c.name;
    }
}

TEST(MemoryWarnings, PostsTheWarningToTheMainLoop)
{
    testsupport::TestProcess process;
    int warnings = 0;
    auto owner = std::make_shared<int>();
    base::NotificationCenter::defaultCenter().addObserver(owner, ApplicationDidReceiveMemoryWarningNotification, nullptr,
        [&](const base::Notification&) { ++warnings; });
    {
        MemoryWarnings watching(1, 0.01); // every process passes a bound of one byte
        EXPECT_TRUE(process.loop().runUntil([&] { return warnings > 0; }, 10.0));
    }
    process.runUntilIdle();
    EXPECT_EQ(warnings, 1);
}

TEST(MemoryWarnings, NothingWakesWhileTheLoopRestsAndAWarningFollowsTheWorkThatPassedTheBound)
{
    testsupport::TestProcess process;
    int warnings = 0;
    auto owner = std::make_shared<int>();
    base::NotificationCenter::defaultCenter().addObserver(owner, ApplicationDidReceiveMemoryWarningNotification, nullptr,
        [&](const base::Notification&) { ++warnings; });
    const auto start = base::MemoryUse::now();
    ASSERT_TRUE(start);
    // A bound 32 MB above the footprint now, and readings asked for every 10 ms.
    MemoryWarnings watching(start->footprintBytes() + (32ull << 20), 0.01);
    process.loop().runUntil([] { return false; }, 0.1);

    // The loop rests: no reading is taken, so the watching thread stays asleep.
    const uint64_t before = otherThreadsSwitches();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(otherThreadsSwitches() - before, 2u);
    EXPECT_EQ(warnings, 0);

    // Work on the loop makes 64 MB of written pages: a reading after it warns.
    std::vector<char> grown;
    process.loop().post([&] {
        grown.resize(64ull << 20);
        std::memset(grown.data(), 1, grown.size());
    });
    EXPECT_TRUE(process.loop().runUntil([&] { return warnings > 0; }, 10.0));
    process.runUntilIdle();
    EXPECT_EQ(warnings, 1);
}
