/*
 * Checks the rules that decide when a pulled list refreshes, as plain calls with numbers and no
 * views. A scroll call takes the state, offset and current inset and returns a Step holding what
 * has to change; a release call answers only whether to load. Offsets are negative when the list
 * is pulled down past its top, so the header's thresholds are negative, while the footer measures
 * from the end of the content. The search mode test alone needs a process, as its answer depends
 * on the system version.
 */
#include "Views/PullRefreshRules.h"

#include "platform/base/DateFormat.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Step = PullRefreshRules::Step;
using ui::EdgeInsets;

constexpr int Pulling = RivoRefreshPulling;
constexpr int Normal = RivoRefreshNormal;
constexpr int Loading = RivoRefreshLoading;

// The inputs follow the order of headerDidScroll's arguments. In expected, the first member is the
// new state and the second the new inset, and an empty member means leave it as it is. So {}
// changes nothing, while { {}, EdgeInsets {} } sets the inset to zero.
struct HeaderScrollCase {
    const char* what;
    int state;
    double y;
    bool dragging;
    bool busy;
    bool search;
    EdgeInsets current;
    Step expected;
};

// Arming needs y strictly below -65. While loading, the top inset is -y kept between 0 and 60: -30
// gives 30, -200 gives 60 and 40 gives 0. Search mode moves each figure by 64, so it arms past
// -129, holds at most 124 and rests at 64 instead of 0.
TEST(PullRefreshRules, HeaderScrollArmsDisarmsAndHoldsItsInsets)
{
    const HeaderScrollCase cases[] = {
        { "past -65 arms", Normal, -65.5, true, false, false, {}, { Pulling, {} } },
        { "-65 itself does not arm", Normal, -65, true, false, false, {}, {} },
        { "back above -65 disarms", Pulling, -64.5, true, false, false, {}, { Normal, {} } },
        { "still past the threshold stays armed", Pulling, -80, true, false, false, {}, {} },
        { "pushed up to the top stays armed", Pulling, 0, true, false, false, {}, {} },
        { "a busy owner blocks arming", Normal, -100, true, true, false, {}, {} },
        { "a busy owner blocks disarming", Pulling, -30, true, true, false, {}, {} },
        { "no drag changes nothing", Normal, -100, false, false, false, { 60, 0, 0, 0 }, {} },
        { "a dragged list drops a stale top inset", Normal, -10, true, false, false, { 60, 0, 0, 0 }, { {}, EdgeInsets {} } },
        { "the footer's bottom inset is left alone", Normal, 300, true, false, false, { 0, 0, 20, 0 }, {} },
        { "loading follows a 30-pt pull", Loading, -30, true, false, false, {}, { {}, EdgeInsets { 30, 0, 0, 0 } } },
        { "loading holds at most 60", Loading, -200, false, false, false, {}, { {}, EdgeInsets { 60, 0, 0, 0 } } },
        { "loading scrolled into the list holds none", Loading, 40, true, false, false, { 60, 0, 0, 0 }, { {}, EdgeInsets {} } },
        { "search mode holds at most 124", Loading, -200, true, false, true, {}, { {}, EdgeInsets { 124, 0, 0, 0 } } },
        { "search mode arms past -129", Normal, -129.5, true, false, true, { 64, 0, 0, 0 }, { Pulling, {} } },
        { "search mode does not arm at -129", Normal, -129, true, false, true, { 64, 0, 0, 0 }, {} },
        { "search mode disarms above -129", Pulling, -128, true, false, true, { 64, 0, 0, 0 }, { Normal, {} } },
        { "search mode rests at 64", Normal, -20, true, false, true, {}, { {}, EdgeInsets { 64, 0, 0, 0 } } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PullRefreshRules::headerDidScroll(c.state, c.y, c.dragging, c.busy, c.search, c.current), c.expected)
            << c.what;
    }
}

// The state is not an argument, so a release can load without the header ever having been armed.
// The threshold itself counts here, and in search mode it is -125 rather than the -129 used for
// arming.
TEST(PullRefreshRules, HeaderReleaseTriggersAtItsThresholdWhateverTheState)
{
    struct Case {
        double y;
        bool busy;
        bool search;
        bool triggers;
    };
    const Case cases[] = {
        { -65, false, false, true }, // triggers though -65 does not arm
        { -64.5, false, false, false },
        { -200, false, false, true },
        { -200, true, false, false },
        { -125, false, true, true }, // search mode: 4 pt short of arming
        { -124.5, false, true, false },
        { -129, true, true, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PullRefreshRules::headerReleaseTriggers(c.y, c.busy, c.search), c.triggers) << c.y;
}

TEST(PullRefreshRules, FooterScrollMeasuresTwentyPointsPastTheEnd)
{
    // A 500-pt view over 1000 pt of content: the footer arms once y + 500 passes 1020.
    struct Case {
        const char* what;
        int state;
        double y;
        bool dragging;
        bool busy;
        float region;
        EdgeInsets current;
        Step expected;
    };
    // At exactly 520 the footer neither arms nor disarms, so a finger resting on the threshold
    // does not switch it back and forth.
    const Case cases[] = {
        { "past the end arms", Normal, 520.5, true, false, 20, {}, { Pulling, {} } },
        { "exactly 20 pt past does not arm", Normal, 520, true, false, 20, {}, {} },
        { "back short of it disarms", Pulling, 519.5, true, false, 20, {}, { Normal, {} } },
        { "exactly 20 pt past stays armed", Pulling, 520, true, false, 20, {}, {} },
        { "a busy owner blocks arming", Normal, 600, true, true, 20, {}, {} },
        { "no drag changes nothing", Normal, 600, false, false, 20, {}, {} },
        { "a header inset is dropped", Normal, 100, true, false, 20, { 60, 0, 0, 0 }, { {}, EdgeInsets {} } },
        { "loading holds the region", Loading, 540, false, false, 20, {}, { {}, EdgeInsets { 0, 0, 20, 0 } } },
        { "a zero region holds nothing", Loading, 540, true, false, 0, { 0, 0, 20, 0 }, { {}, EdgeInsets {} } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PullRefreshRules::footerDidScroll(c.state, c.y, 500, 1000, c.dragging, c.busy, c.region, c.current), c.expected)
            << c.what;
    }
    // Release uses the same strict limit as arming, unlike the header's: 520 + 500 is exactly 20
    // past 1000 and loads nothing.
    EXPECT_TRUE(PullRefreshRules::footerReleaseTriggers(520.5, 500, 1000, false));
    EXPECT_FALSE(PullRefreshRules::footerReleaseTriggers(520, 500, 1000, false));
    EXPECT_FALSE(PullRefreshRules::footerReleaseTriggers(600, 500, 1000, true));
}

TEST(PullRefreshRules, SearchModeNeedsASearchBarOnSystemSevenOrLater)
{
    testsupport::TestProcess process({ .systemVersion = "7.0" });
    EXPECT_TRUE(PullRefreshRules::searchMode(true));
    EXPECT_FALSE(PullRefreshRules::searchMode(false));
    // The version changes before the relaunch, so the process that answers next has started on
    // 6.1.3.
    process.environment().systemVersion = "6.1.3";
    process.relaunch(testsupport::TestProcess::kDefaultWallTime);
    EXPECT_FALSE(PullRefreshRules::searchMode(true));
}

TEST(PullRefreshRules, LastUpdateTextUsesATwelveHourClock)
{
    auto date = base::DateFormat::fromComponents(2015, 12, 13, 14, 5);
    ASSERT_TRUE(date);
    // 14:05 prints as 02:05 with no morning or afternoon mark, and the flag puts the two-digit
    // year in front.
    EXPECT_EQ(PullRefreshRules::lastUpdatedText(*date, false), "上次更新: 12-13 02:05");
    EXPECT_EQ(PullRefreshRules::lastUpdatedText(*date, true), "上次更新: 15-12-13 02:05");
}

}
