/*
 * Checks that a form field is filled from its reply item, with iconStr empty although icon is set.
 */
#include "Model/Entity/EnrollEntity.h"

#include <gtest/gtest.h>

#include "Model/Entity/EntityFixtures.h"

TEST(EnrollEntity, ReadsTheFormFieldFromItsOneLetterKeys)
{
    auto field = EnrollEntity::fromJson(recordFixture("enroll"));

    EXPECT_EQ(field->type, "radio");
    EXPECT_EQ(field->name, "性别");
    EXPECT_EQ(field->icon, "utel");
    EXPECT_EQ(field->value, "男/女");
    EXPECT_EQ(field->iconStr, "");
}
