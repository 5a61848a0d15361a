/*
 * Checks which keys of a related article fill which fields of a Relation, and which fields stay
 * empty.
 */
#include "Model/Entity/Relation.h"

#include <gtest/gtest.h>

#include "Model/Entity/EntityFixtures.h"
#include "platform/base/DateFormat.h"

TEST(Relation, ReadsItsKindIdAndTimeFromTheArticleKeys)
{
    auto relation = Relation::fromJson(recordFixture("relation"));

    EXPECT_EQ(relation->func, "zt");
    EXPECT_EQ(relation->funcstr, "55");
    EXPECT_EQ(relation->title, "相关专题");
    EXPECT_EQ(relation->thumbImgaeUrl, "http://img.example/r.jpg");
    EXPECT_EQ(relation->ntime, "2016-03-04 10:00:00");
    EXPECT_EQ(relation->inputtime, base::DateFormat::parse("2016-03-04 10:00:00", "yyyy-MM-dd HH:mm:ss"));
    // Both sides of the comparison above would be empty if the parse failed, and would then match;
    // this check rules that out.
    EXPECT_TRUE(relation->inputtime.has_value());
    EXPECT_FALSE(relation->ndate.has_value());
    EXPECT_EQ(relation->abstract, "");
    EXPECT_EQ(relation->good, "5");
    EXPECT_EQ(relation->cmtnum, "");
    EXPECT_EQ(relation->show_good, 1);
    // The kind text "zt" is read, but parsing alone leaves its numeric code at 0.
    EXPECT_EQ(relation->intFunc, 0);
}
