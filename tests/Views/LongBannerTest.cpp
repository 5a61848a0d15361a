/*
 * Takes a banner through its life on a 320-point-wide host: built but not attached, popped in,
 * hidden at once, hidden after a delay. Time moves when a test calls advance, so the checks sit
 * just before and exactly on a deadline.
 */
#include "Views/LongBanner.h"

#include "support/AnimationRecorder.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

struct BannerFixture : ::testing::Test {
    testsupport::TestProcess process;
    // Must follow process: members are initialised in declaration order, and the recorder installs
    // itself on the current process.
    std::shared_ptr<testsupport::AnimationRecorder> animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    std::shared_ptr<ui::View> host = std::make_shared<ui::View>(ui::Rect { 0, 0, 320, 480 });
};

TEST_F(BannerFixture, PopsInAcrossTheTopOfItsView)
{
    auto banner = LongBanner::initInView(*host);
    EXPECT_EQ(banner->bounds().size, (ui::Size { 280, 20 }));
    // Centred at 320 / 2 = 160; the 280-point width leaves 20 points at either side.
    EXPECT_EQ(banner->center(), (ui::Point { 160, 20 }));
    EXPECT_EQ(banner->transform(), ui::AffineTransform::makeScale(0.6, 0.6));
    EXPECT_EQ(banner->alpha(), 0);
    EXPECT_EQ(banner->backgroundColor(), ui::Color::fromRGB255(197, 34, 34));
    EXPECT_EQ(banner->titleLabel()->font(), ui::Font::systemFont(12));

    banner = LongBanner::showInView(*host);
    EXPECT_EQ(banner->superview(), host);
    EXPECT_EQ(banner->transform(), ui::AffineTransform::makeScale(1.1, 1.1));
    EXPECT_EQ(banner->alpha(), 1);
    EXPECT_EQ(animations->lastChange(banner.get(), "alpha")->duration, 0.2);
}

TEST_F(BannerFixture, HidesWithoutABlockByShrinkingAwayAndLeavingItsView)
{
    auto banner = LongBanner::showInView(*host);
    banner->hide();
    EXPECT_EQ(banner->alpha(), 0);
    // 0.19 + 0.01 reaches the 0.2 s animation; the banner is transparent at once but stays
    // attached until that ends.
    process.advance(0.19);
    EXPECT_EQ(banner->superview(), host);
    process.advance(0.01);
    EXPECT_FALSE(banner->superview());
}

TEST_F(BannerFixture, HidesAfterItsDelayAndRunsItsBlockOnce)
{
    auto banner = LongBanner::showInView(*host);
    int runs = 0;
    banner->setHideCompanyBlock([&] { ++runs; });
    banner->hideAfter(2.0);
    process.advance(1.99);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(banner->alpha(), 1);
    process.advance(0.01);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(banner->alpha(), 0);
    // Long enough to expose a second run of the block.
    process.advance(5);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(banner->superview());
}

}
