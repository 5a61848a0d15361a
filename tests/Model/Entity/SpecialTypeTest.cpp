/*
 * Checks that a topic block's head is read from JSON while its item list stays empty after
 * fromJson().
 */
#include "Model/Entity/SpecialType.h"

#include <gtest/gtest.h>

#include "Model/Entity/EntityFixtures.h"

TEST(SpecialType, FillsTheBlockHeadAndLeavesItsItemsToTheTopicParser)
{
    auto block = SpecialType::fromJson(recordFixture("topicBlock"));

    EXPECT_EQ(block->typeId, 9);
    EXPECT_EQ(block->name, "报名");
    EXPECT_EQ(block->style, 9);
    EXPECT_EQ(block->order, 2);
    EXPECT_EQ(block->intro, "请填写");
    EXPECT_TRUE(block->array.empty());
}
