/*
 * Checks the frames, pictures and stacking order of a tile with a photo, a play icon, an action
 * button and a delete button, as it stands before anything is set on it.
 */
#include "Views/ImageDeleteView.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageDeleteView, LaysOutItsTileWithTheDeleteButtonOnTop)
{
    ImageDeleteView tile({ 0, 0, 70, 80 });
    const auto& parts = tile.subviews();
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0]->frame(), (ui::Rect { 7, 7, 56, 66 }));
    EXPECT_EQ(parts[1], tile.imageView());
    EXPECT_EQ(parts[2], tile.iconImageView());
    EXPECT_EQ(parts[3], tile.actionButton());
    // The delete button must come after the action button, which fills the tile and would
    // otherwise cover it.
    EXPECT_EQ(parts[4], tile.deleteButton());
    EXPECT_EQ(tile.imageView()->frame(), (ui::Rect { 12, 12, 46, 56 }));
    // Centred in the tile: (70 - 16) / 2 = 27 and (80 - 16) / 2 = 32.
    EXPECT_EQ(tile.iconImageView()->frame(), (ui::Rect { 27, 32, 16, 16 }));
    EXPECT_EQ(tile.actionButton()->frame(), (ui::Rect { 0, 0, 70, 80 }));
    EXPECT_EQ(tile.deleteButton()->frame(), (ui::Rect { 0, 0, 22, 22 }));
    EXPECT_TRUE(tile.iconImageView()->isHidden());
    EXPECT_TRUE(tile.deleteButton()->isHidden());
    EXPECT_EQ(tile.imageView()->image(), ui::Image::named("photo_pick_addmore.png"));
    EXPECT_EQ(tile.iconImageView()->image(), ui::Image::named("local_video_play.png"));
    EXPECT_EQ(tile.deleteButton()->image(), ui::Image::named("photo_pick_delete.png"));
    EXPECT_EQ(tile.showType(), 0);
}

}
