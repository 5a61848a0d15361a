/*
 * Checks that a page control lays out plain platform dots until updateDots() is called, which
 * gives them the active image's size and its own two colours. The layout must come first, because
 * it creates the dots.
 */
#include "Views/CustomPageControl.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomPageControl, KeepsThePlatformDotsUntilTheyAreRestyled)
{
    auto control = std::make_shared<CustomPageControl>(ui::Rect { 0, 0, 100, 20 });
    control->setActiveImage(ui::Image::named("add_discount_h.png"));
    control->setInactiveImage(ui::Image::named("add_discount.png"));
    control->setNumberOfPages(3);
    control->setCurrentPage(1);
    control->layoutIfNeeded();
    EXPECT_EQ(control->currentPage(), 1);
    ASSERT_EQ(control->subviews().size(), 3u);
    // Copied before the restyling, to compare the origin afterwards.
    const ui::Rect platformDot = control->subviews()[0]->frame();
    EXPECT_EQ(platformDot.size, (ui::Size { ui::PageControl::dotSize, ui::PageControl::dotSize }));

    control->updateDots();
    for (size_t i = 0; i < 3; ++i) {
        const auto& dot = control->subviews()[i];
        EXPECT_EQ(dot->frame().size, control->activeImage()->size());
        EXPECT_EQ(dot->backgroundColor(), i == 1 ? ui::Color::fromRGB255(212, 44, 44) : ui::Color::fromRGB255(82, 82, 82));
    }
    // The dots grow from their top left corner, not from their centre.
    EXPECT_EQ(control->subviews()[0]->frame().origin, platformDot.origin);
}

}
