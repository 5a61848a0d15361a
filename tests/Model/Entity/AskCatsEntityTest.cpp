/*
 * Checks that a category is filled from its reply item and stays at its defaults otherwise.
 */
#include "Model/Entity/AskCatsEntity.h"

#include <gtest/gtest.h>

#include "Model/Entity/EntityFixtures.h"

TEST(AskCatsEntity, FillsACategoryAndIgnoresValuesOfTheWrongKind)
{
    EXPECT_EQ(*AskCatsEntity::fromJson(recordFixture("askCat")), (AskCatsEntity { "4", "交通" }));
    EXPECT_EQ(*AskCatsEntity::fromJson(wrongKindsFixture()), AskCatsEntity {});
}
