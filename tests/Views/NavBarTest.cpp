/*
 * Slides one bar in and out of a 320 × 480 host and checks its state, frame and recorded
 * animations. The calls build on each other: a show or hide that matches the current state must do
 * nothing, so their order matters.
 */
#include "Views/NDNavbar.h"
#include "Views/NavBar.h"

#include "support/AnimationRecorder.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

TEST(NavBar, SlidesInBelowTheStatusBarAndOutAboveTheView)
{
    testsupport::TestProcess process;
    auto animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    auto host = std::make_shared<ui::View>(ui::Rect { 0, 0, 320, 480 });
    auto bar = std::make_shared<NDNavbar>(ui::Rect { 5, -44, 310, 44 });
    EXPECT_EQ(bar->state(), 0);

    bar->showFromView_Animated(*host, true);
    EXPECT_EQ(bar->superview(), host);
    EXPECT_EQ(bar->state(), 1);
    EXPECT_EQ(bar->frame(), (ui::Rect { 5, 20, 310, 44 }));
    const auto* slide = animations->lastChange(bar.get(), "frame");
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->duration, 0.3);

    // Cleared so that an empty list below proves the second show started no animation.
    animations->clear();
    bar->showFromView_Animated(*host, true);
    EXPECT_TRUE(animations->entries().empty());

    bar->hideAnimated(false);
    EXPECT_EQ(bar->state(), 0);
    // Hidden means y = -44, exactly its own height above the host.
    EXPECT_EQ(bar->frame(), (ui::Rect { 5, -44, 310, 44 }));
    EXPECT_TRUE(animations->entries().empty());
    bar->hideAnimated(true);
    EXPECT_TRUE(animations->entries().empty());

    // Shown again from where it is, in the view it already has.
    auto other = std::make_shared<ui::View>(ui::Rect { 0, 0, 320, 480 });
    // The bar kept its superview when it was hidden, so the other view passed here is ignored.
    bar->showFromView_Animated(*other, false);
    EXPECT_EQ(bar->superview(), host);
    EXPECT_EQ(bar->frame(), (ui::Rect { 5, 20, 310, 44 }));
    bar->setUp();
    EXPECT_EQ(bar->frame(), (ui::Rect { 5, 20, 310, 44 }));
}

}
