/*
 * Checks the layout of a button made of an icon, a title and a button covering both, and the clear
 * background of the cover view.
 */
#include "Views/CoverView.h"
#include "Views/ImageButton.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageButton, PutsItsIconTitleAndButtonInPlace)
{
    ImageButton button({ 0, 0, 100, 18 });
    EXPECT_EQ(button.selected(), 0);
    EXPECT_EQ(button.iconView()->frame(), (ui::Rect { 0, 0, 18, 18 }));
    // The title starts 5 points after the 18-point icon and takes the remaining 100 - 23 = 77.
    EXPECT_EQ(button.titleLabe()->frame(), (ui::Rect { 23, 0, 77, 18 }));
    EXPECT_EQ(button.titleLabe()->font(), ui::Font::systemFont(15));
    EXPECT_EQ(button.titleLabe()->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(button.actionButton()->frame(), (ui::Rect { 0, 0, 100, 18 }));
    EXPECT_EQ(button.subviews().back(), button.actionButton());
    EXPECT_EQ(CoverView({ 0, 0, 10, 10 }).backgroundColor(), ui::Color::clearColor());
}

}
