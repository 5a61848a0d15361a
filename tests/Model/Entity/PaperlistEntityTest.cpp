/*
 * Checks that a newspaper page parsed from JSON keeps the two dates passed in by the caller and
 * hands them, with its own page number, to each of its areas.
 */
#include "Model/Entity/PaperlistEntity.h"

#include <gtest/gtest.h>

#include "Model/Entity/EntityFixtures.h"

TEST(PaperlistEntity, FillsAPageAndGivesItsAreasThePageDayAndNumber)
{
    auto page = PaperlistEntity::fromJson(recordFixture("paperPage"), "2016-03-05", "2016-03-04");

    EXPECT_EQ(page->showTime, "2016-03-05");
    EXPECT_EQ(page->pdate, "2016-03-04");
    EXPECT_EQ(page->banci, "A01");
    EXPECT_EQ(page->bname, "要闻");
    EXPECT_EQ(page->cover, "http://img.example/a01.jpg");
    EXPECT_EQ(page->thumb, "http://img.example/a01s.jpg");

    // The two elements that are not objects are skipped.
    ASSERT_EQ(page->areas.size(), 2u);
    EXPECT_EQ(*page->areas[0], (PaperAreaEntity { "2016-03-05", "2016-03-04", "A01", "0,0;300,0;300,120;0,120", "900", "头条", "http://img.example/900.jpg" }));
    // This area has only two corner points and no picture; it is still kept, with an empty picture
    // address.
    EXPECT_EQ(*page->areas[1], (PaperAreaEntity { "2016-03-05", "2016-03-04", "A01", "0,130;300,130", "901", "二条", "" }));
}
