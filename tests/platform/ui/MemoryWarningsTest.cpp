#include "platform/ui/MemoryWarnings.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/ApplicationNotifications.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace ui;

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
