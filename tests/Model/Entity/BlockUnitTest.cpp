/*
 * Checks how a block is filled from a reply item, above all which picture address ends up in
 * thumbImgaeUrl.
 */
#include "Model/Entity/BlockUnit.h"

#include <gtest/gtest.h>

#include "Model/Entity/EntityFixtures.h"

TEST(BlockUnit, TakesItsPictureFromImgAndItsRatioAndPosition)
{
    auto block = BlockUnit::fromJson(recordFixture("block"));

    EXPECT_EQ(block->func, "web");
    EXPECT_EQ(block->funcstr, "http://m.example/ad");
    EXPECT_EQ(block->title, "春季车展");
    EXPECT_EQ(block->thumbImgaeUrl, "http://img.example/block.jpg");
    EXPECT_FLOAT_EQ(block->ratio, 0.25f);
    EXPECT_EQ(block->position, 3);
    EXPECT_EQ(block->mid, 0);
    EXPECT_FALSE(block->isNav);
}

TEST(BlockUnit, ReplacesTheRowPictureWhenFilledAfterTheCommonFields)
{
    auto item = recordFixture("block");
    BlockUnit block;
    block.fillListFields(item);
    ASSERT_EQ(block.thumbImgaeUrl, "http://img.example/thumb.jpg");

    // Both calls write the same field from the same item, so the order decides: thumb.jpg first,
    // then block.jpg over it.
    block.fillBlockFields(item);
    EXPECT_EQ(block.thumbImgaeUrl, "http://img.example/block.jpg");
}
