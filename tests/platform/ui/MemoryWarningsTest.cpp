#include "platform/ui/MemoryWarnings.h"

#include "platform/base/MemoryFootprint.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/ImageSurface.h"
#include "platform/gfx/PangoText.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationNotifications.h"
#include "support/FontWatch.h"
#include "support/TestProcess.h"
#include "support/ThreadSwitches.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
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

TEST(MemoryWarnings, WarnsWhenTheFootprintPassesTheBoundAndAgainAfterFallingBelowNinetyPercentOrRisingAStep)
{
    struct Case {
        const char* name;
        uint64_t step;
        std::vector<uint64_t> readings;
        std::vector<bool> warns;
    };
    // A bound of 100: a reading above 100 passes it, one below 90 arms the next warning. A step
    // far above the readings leaves the 90% rule alone.
    constexpr uint64_t far = MemoryWarnings::DefaultStep;
    const Case cases[] = {
        { "below and at the bound", far, { 10, 50, 99, 100 }, { false, false, false, false } },
        { "the first reading above", far, { 101 }, { true } },
        { "crossing from below", far, { 50, 120 }, { false, true } },
        { "staying above", far, { 120, 150, 101, 200 }, { true, false, false, false } },
        { "dipping to 90% and back", far, { 120, 95, 90, 120 }, { true, false, false, false } },
        { "below 90% and above again", far, { 120, 89, 120, 130, 80, 101 }, { true, false, true, false, false, true } },
        // A step of 10: a reading 10 above the lowest since the last warning warns again.
        { "rising a step above the warning's reading", 10, { 120, 125, 129, 130, 139, 140 }, { true, false, false, true, false, true } },
        { "rising a step above a lower reading", 10, { 150, 110, 115, 120, 119, 128, 129 }, { true, false, false, true, false, false, true } },
        { "a step up to the bound, then past it", 10, { 120, 90, 100, 101 }, { true, false, false, true } },
        { "the lowest is reset by each warning", 10, { 120, 89, 101, 108, 111 }, { true, false, true, false, true } },
    };
    for (const auto& c : cases) {
        MemoryWarnings::Crossings crossings(100, c.step);
        std::vector<bool> warns;
        for (uint64_t reading : c.readings)
            warns.push_back(crossings.warnsAt(reading));
        EXPECT_EQ(warns, c.warns) << c.name;
    }
}

// The footprint is read only when the cheap gauge of anonymous pages moved half a step (here 5)
// either way since the last reading taken.
TEST(MemoryWarnings, ReadsTheFootprintOnlyWhenTheAnonymousPagesMovedHalfAStep)
{
    struct Case {
        const char* name;
        std::vector<uint64_t> gauges;
        std::vector<bool> reads;
    };
    const Case cases[] = {
        { "the first always", { 100 }, { true } },
        { "small moves add up from the last reading", { 100, 102, 104, 105, 107 }, { true, false, false, true, false } },
        { "falling counts too", { 100, 96, 95, 99, 100 }, { true, false, true, false, true } },
        { "a burst", { 100, 200, 201, 100 }, { true, true, false, true } },
    };
    for (const auto& c : cases) {
        MemoryWarnings::Gauge gauge(10);
        std::vector<bool> reads;
        for (uint64_t value : c.gauges)
            reads.push_back(gauge.wantsReading(value));
        EXPECT_EQ(reads, c.reads) << c.name;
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

// The fonts a warning lets go of once the app rests end on the worker, their Cairo faces on the
// main thread, where text is laid out and drawn: Cairo shares one FreeType face between the fonts
// of every font map made from the same file, and a face ending on another thread while the main
// thread makes a font of the new map from that file can hand it a face being freed (Cairo's
// assertion "font_face->unscaled", or a face used after it was freed).
TEST(MemoryWarnings, TheFontsLetGoAtRestEndOnTheWorkerAndTheirFacesOnTheMainThread)
{
    testsupport::TestProcess process;
    testsupport::FontWatch watch;
    {
        cairo_surface_t* surface = ImageSurface::create(320, 200);
        cairo_t* cr = cairo_create(surface);
        auto context = PangoText::createContext();
        pango_cairo_update_context(cr, context.get());
        for (const Font& font : { Font::systemFont(15), Font::boldSystemFont(19) }) {
            auto layout = PangoText::layoutText(context.get(), "今日要闻 Ferroval 12:30", font, 320);
            pango_cairo_show_layout(cr, layout.get());
            watch.watch(layout.get());
        }
        watch.watchMap(PangoText::fontMap());
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    ASSERT_GE(watch.watched(), 2);

    auto& app = Application::shared();
    app.didReceiveMemoryWarning();
    for (int check = 0; check < 8 && app.fontsAwaitRest(); ++check)
        process.advance(0.25);
    ASSERT_FALSE(app.fontsAwaitRest());
    process.runUntilIdle();
    app.waitUntilMemoryGivenBack();

    EXPECT_EQ(watch.finished(), watch.watched()) << "every scaled font drawn in, with its glyphs";
    std::vector<std::string> ended;
    for (const auto& end : watch.ends())
        ended.push_back(end.what);
    for (const char* what : { "font map", "font", "font face", "scaled font" })
        EXPECT_NE(std::find(ended.begin(), ended.end(), what), ended.end()) << what;
    for (auto thread : watch.threadsEnding("font face"))
        EXPECT_EQ(thread, std::this_thread::get_id());
    for (auto thread : watch.threadsEnding("font map"))
        EXPECT_NE(thread, std::this_thread::get_id()) << "the map and its fonts end on the worker";
}
