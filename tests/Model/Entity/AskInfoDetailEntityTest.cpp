/*
 * Checks that one reply item fills a question together with its answer and pictures, and that both
 * long texts start closed.
 */
#include "Model/Entity/AskInfoDetailEntity.h"

#include <gtest/gtest.h>

#include "Model/Entity/EntityFixtures.h"

TEST(AskInfoDetailEntity, FillsAQuestionWithItsAnswerAndPictures)
{
    auto ask = AskInfoDetailEntity::fromJson(recordFixture("question"));

    EXPECT_EQ(ask->catid, "4");
    EXPECT_EQ(ask->catname, "交通");
    EXPECT_EQ(ask->username, "李四");
    EXPECT_EQ(ask->userid, "88");
    EXPECT_EQ(ask->question, "公交站何时迁移？");
    EXPECT_EQ(ask->content, "家门口的公交站要迁到哪里？");
    EXPECT_EQ(ask->ask_time, "2016-03-05 09:00:00");
    // Comparing whole vectors fixes the order and number of the pictures as well as their
    // addresses.
    EXPECT_EQ(ask->imgs, (std::vector<std::string> { "http://img.example/q1.jpg", "http://img.example/q2.jpg" }));
    EXPECT_EQ(ask->answer, "下月迁至路口东侧。");
    EXPECT_EQ(ask->answer_time, "2016-03-06 10:00:00");
    EXPECT_EQ(ask->answer_username, "交通局");
    // Long texts show shortened until a row opens them.
    EXPECT_FALSE(ask->isContentOpen);
    EXPECT_FALSE(ask->isAnswerOpen);
}
