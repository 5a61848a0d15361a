/*
 * Checks how the share sheet mixes platforms with a caller's own items, and what each way of
 * closing it reports. The first test works on the list alone, without a window; the second shows
 * the sheet four times and taps it. Its callbacks write to the same variables throughout, so the
 * counts add up over all four showings.
 */
#include "platform/services/ShareSheet.h"

#include "platform/services/ShareResult.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <optional>

using namespace services;

namespace {

std::vector<std::string> titles(const std::vector<ShareSheet::Entry>& entries)
{
    std::vector<std::string> shown;
    for (const auto& entry : entries)
        shown.push_back(entry.title);
    return shown;
}

}

TEST(ShareSheet, ListsThePlatformsInOrderWithEachItemAtItsPlace)
{
    const std::vector<int> platforms { ShareTypeSinaWeibo, ShareTypeWeixiSession, ShareTypeWeixiTimeline, ShareTypeQQ };
    // A position is an index in the finished list: 2 puts the item after two platforms, and 4, the
    // number of platforms, puts it last. With -1 it has no place and goes last as well.
    const struct {
        std::vector<int> positions;
        std::vector<std::string> expected;
    } cases[] = {
        { {}, { "新浪微博", "微信好友", "微信朋友圈", "QQ" } },
        { { 0 }, { "a", "新浪微博", "微信好友", "微信朋友圈", "QQ" } },
        { { 2 }, { "新浪微博", "微信好友", "a", "微信朋友圈", "QQ" } },
        { { 4 }, { "新浪微博", "微信好友", "微信朋友圈", "QQ", "a" } },
        { { -1 }, { "新浪微博", "微信好友", "微信朋友圈", "QQ", "a" } },
        // A place past the end comes after the platforms, as an item without one.
        { { 9, 1 }, { "新浪微博", "b", "微信好友", "微信朋友圈", "QQ", "a" } },
    };
    for (const auto& c : cases) {
        std::vector<ShareClient::SheetItem> items;
        // Items are titled a, b and so on in the order given. In the case { 9, 1 }, b takes index
        // 1 although a was given first.
        for (size_t i = 0; i < c.positions.size(); ++i)
            items.push_back({ std::string(1, char('a' + i)), "", {}, c.positions[i] });
        EXPECT_EQ(titles(ShareSheet::entries(platforms, items)), c.expected) << c.positions.size();
    }
    // A platform without a known name is titled with its number.
    EXPECT_EQ(ShareSheet::platformEntry(99).title, "99");
}

TEST(ShareSheet, ATapOnAPlatformOrAnItemClosesItAndTellsWhichAndCancelTellsNothingWasChosen)
{
    testsupport::TestProcess process;
    auto window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    // show is given no window, so one has to be key before the first call.
    window->makeKeyAndVisible();
    testsupport::TouchDriver touch(window);
    ShareClient::Request request { ShareClient::Request::Kind::ShareSheet };
    int itemTaps = 0;
    // Position 1 puts the item between the two platforms, so button 1 is the item and button 2 is
    // the second platform.
    request.sheetItems.push_back({ "二维码", "二维码图标", [&] { ++itemTaps; }, 1 });
    const std::vector<int> platforms { ShareTypeSinaWeibo, ShareTypeWeixiTimeline };

    std::optional<int> picked;
    int cancels = 0;
    auto show = [&] {
        return ShareSheet::show(request, platforms, [&](int platform) { picked = platform; }, [&] { ++cancels; });
    };
    // Gives the middle of a view in window coordinates, which the touch driver's points are in.
    auto centre = [](const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr).center(); };

    auto sheet = show();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(titles(sheet->shownEntries()), (std::vector<std::string> { "新浪微博", "二维码", "微信朋友圈" }));
    // The whole panel stands within the window.
    for (const auto& button : sheet->entryButtons())
        EXPECT_TRUE(window->bounds().containsRect(button->convertRectTo(button->bounds(), nullptr)));
    touch.tap(centre(*sheet->entryButtons()[2]));
    EXPECT_EQ(picked, ShareTypeWeixiTimeline);
    // The test still holds the sheet, so leaving its superview is the sign that it closed.
    EXPECT_FALSE(sheet->superview());

    sheet = show();
    // An item runs its own action and leaves picked as the first showing set it.
    touch.tap(centre(*sheet->entryButtons()[1]));
    EXPECT_EQ(itemTaps, 1);
    EXPECT_FALSE(sheet->superview());

    sheet = show();
    touch.tap(centre(*sheet->cancelButton()));
    sheet = show();
    touch.tap({ 160, 40 }); // the dimmed window above the panel
    // One from the cancel button and one from the tap outside the panel; neither the platform nor
    // the item counted as a cancel.
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(sheet->superview());
    EXPECT_EQ(picked, ShareTypeWeixiTimeline) << "nothing else was picked";
}
