/*
 * Pins the defaults of a new category and a new sub-category.
 */
#include "Model/Entity/CategoryEntity.h"

#include <gtest/gtest.h>

#include "Model/Entity/CategoryDetailEntity.h"

TEST(CategoryEntity, StartsWithOneLevelAndSubCategoriesThatShowTheirArea)
{
    EXPECT_FALSE(CategoryEntity {}.twoLevels);
    EXPECT_EQ(CategoryDetailEntity {}.show_area, 1);
}
