/*
 * Checks that a text block keeps its markup and its height text unchanged, and that values of the
 * wrong kind give a default block.
 */
#include "Model/Entity/Subject_textEntity.h"

#include <gtest/gtest.h>

#include "Model/Entity/EntityFixtures.h"

TEST(Subject_textEntity, KeepsTheHtmlAndHeightAsSent)
{
    auto text = Subject_textEntity::fromJson(recordFixture("text"));
    EXPECT_EQ(text->html, "<p>城市<b>记忆</b></p>");
    EXPECT_EQ(text->height, "120");

    EXPECT_EQ(*Subject_textEntity::fromJson(wrongKindsFixture()), Subject_textEntity {});
}
