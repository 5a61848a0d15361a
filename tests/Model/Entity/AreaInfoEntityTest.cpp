/*
 * Checks that an area takes its parent id from the caller and the rest from the reply, and
 * defaults to not served.
 */
#include "Model/Entity/AreaInfoEntity.h"

#include <gtest/gtest.h>

#include "Model/Entity/EntityFixtures.h"

TEST(AreaInfoEntity, FillsAnAreaUnderItsParent)
{
    EXPECT_EQ(*AreaInfoEntity::fromJson(recordFixture("area"), "17"), (AreaInfoEntity { "532", "17", "青岛", 1 }));
}

TEST(AreaInfoEntity, CountsAsNotServedUnlessTheReplySaysSo)
{
    EXPECT_EQ(AreaInfoEntity {}.is_open, 0);
    EXPECT_EQ(*AreaInfoEntity::fromJson(wrongKindsFixture(), "17"), (AreaInfoEntity { "", "17", "", 0 }));
}
