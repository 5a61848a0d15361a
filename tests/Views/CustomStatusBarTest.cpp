/*
 * Checks a message strip that slides in from the right edge of the screen. The static placement
 * functions are tested with fixed numbers, then a real window is shown and hidden while the test
 * clock is advanced past its animations.
 */
#include "Views/CustomStatusBar.h"

#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/Screen.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomStatusBar, PlacesTheIconAndTextOfEachKindOfMessage)
{
    const auto status = CustomStatusBar::statusPlacement(40, 320);
    EXPECT_EQ(status.start, (ui::Rect { 320, 0, 320, 22 }));
    EXPECT_EQ(status.icon, (ui::Rect { 29, 4, 14, 14 }));
    EXPECT_EQ(status.label, (ui::Rect { 51, 0, 40, 22 }));
    // A status message uncovers a fixed 120 points: 320 - 120 = 200.
    EXPECT_EQ(status.shown, (ui::Rect { 200, 0, 320, 22 }));

    const auto system = CustomStatusBar::systemPlacement(40, 320);
    EXPECT_EQ(system.icon, (ui::Rect { 15, 4, 14, 14 }));
    EXPECT_EQ(system.label, (ui::Rect { 37, 0, 41, 22 }));
    // A system message uncovers its text width plus 45: 320 - (40 + 45) = 235.
    EXPECT_EQ(system.shown, (ui::Rect { 235, 0, 320, 22 }));
}

TEST(CustomStatusBar, ASystemMessageLeavesAStrip45PointsWiderThanItsTextAtTheRightEdge)
{
    testsupport::TestProcess process;
    auto bar = std::make_shared<CustomStatusBar>();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_GT(bar->windowLevel(), ui::WindowLevelStatusBar);
    const double screen = ui::Screen::main().bounds().size.width;
    const double text = ui::TextMeasurer::current().widthOfLine("新消息", ui::Font::systemFont(13));

    bar->showSystemMessage("新消息");
    EXPECT_FALSE(bar->isHidden());
    process.advance(0.5);
    EXPECT_EQ(screen - bar->frame().minX(), text + 45);
    EXPECT_EQ(bar->messageLabel()->text(), "新消息");

    bar->hideAction();
    process.advance(0.5);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->messageLabel()->text(), "");
    // Hiding parks the strip just beyond the right edge, ready to slide in again.
    EXPECT_EQ(bar->frame(), (ui::Rect { screen, 0, 134, 22 }));
}

TEST(CustomStatusBar, AStatusMessageIsMeasuredWithinItsNarrowStrip)
{
    testsupport::TestProcess process;
    auto bar = std::make_shared<CustomStatusBar>();
    bar->showStatusMessage("一条很长很长很长很长很长的消息");
    // The label is capped at 110 points, so a long text can't widen the 120-point strip.
    EXPECT_LE(bar->messageLabel()->frame().size.width, 110);
    process.advance(0.5);
    EXPECT_EQ(bar->frame().minX(), ui::Screen::main().bounds().size.width - 120);
}

}
