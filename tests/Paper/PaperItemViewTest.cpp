/*
 * Checks how the outline text of an area becomes a polygon view and which touches that view takes.
 * The text is parsed into halved points, the view takes the points' bounding box as its frame and
 * keeps the polygon relative to that box, and hit testing then goes by the polygon, so that
 * overlapping boxes do not steal touches from each other.
 */
#include "Paper/PaperItemView.h"

#include "platform/gfx/Color.h"

#include <gtest/gtest.h>

TEST(PaperItemViewOutline, PairsAreHalvedAndThoseWithoutTwoNumbersSkipped)
{
    using Points = std::vector<ui::Point>;
    struct Case {
        const char* outline;
        Points points;
    };
    // A trailing semicolon adds no point, spaces around numbers are ignored, and of
    // "10,x;20;,4;8,8" only the last pair has two numbers. The 0.1 is expected as a float product
    // widened to double, because 0.05 in double differs slightly.
    for (const Case& c : {
             Case { "100,50;300,50;300,250;100,250", Points { { 50, 25 }, { 150, 25 }, { 150, 125 }, { 50, 125 } } },
             Case { "1.5,3;", Points { { 0.75, 1.5 } } },
             Case { "", Points {} },
             Case { "10,x;20;,4;8,8", Points { { 4, 4 } } },
             Case { " 10 , 20 ;0.1,0", Points { { 5, 10 }, { double(0.1f * 0.5f), 0 } } },
         })
        EXPECT_EQ(PaperItemView::pointsFromOutline(c.outline), c.points) << c.outline;
}

TEST(PaperItemViewOutline, TheExampleMakesAHundredPointSquareAtItsCorner)
{
    PaperItemView area(PaperItemView::pointsFromOutline("100,50;300,50;300,250;100,250"));
    EXPECT_EQ(area.frame(), (ui::Rect { 50, 25, 100, 100 }));
    // The corner 50,25 is taken off each point: the third one, 300,250, halves to 150,125 and ends
    // at 100,100 inside the view.
    EXPECT_EQ(area.polygon().front(), (ui::Point { 0, 0 }));
    EXPECT_EQ(area.polygon()[2], (ui::Point { 100, 100 }));
    EXPECT_TRUE(area.areaColor().isClear());
}

TEST(PaperItemViewHitTest, OnlyThePolygonUnderTheNonZeroRuleTakesTouches)
{
    // A triangle: its box's upper-right corner lies outside it.
    const std::vector<ui::Point> triangle { { 0, 0 }, { 0, 100 }, { 100, 100 } };
    // A five-pointed star drawn in one stroke crosses itself: its centre is wound twice, still inside.
    const std::vector<ui::Point> star { { 50, 0 }, { 79, 90 }, { 2, 35 }, { 98, 35 }, { 21, 90 } };
    struct Case {
        const std::vector<ui::Point>* polygon;
        ui::Point at;
        bool inside;
    };
    // A point is inside the triangle where y is at least x, so 90,10 is out although the box
    // contains it.
    for (const Case& c : { Case { &triangle, { 10, 90 }, true }, Case { &triangle, { 90, 10 }, false }, Case { &triangle, { 150, 50 }, false },
             Case { &star, { 50, 50 }, true }, Case { &star, { 50, 10 }, true }, Case { &star, { 5, 80 }, false } })
        EXPECT_EQ(PaperItemView::containsNonZero(*c.polygon, c.at), c.inside) << c.at.x << "," << c.at.y;
}

TEST(PaperItemViewHitTest, ATouchBesideThePolygonReachesTheAreaBelow)
{
    auto page = std::make_shared<ui::View>(ui::Rect { 0, 0, 300, 300 });
    // Below: a square; above it: a triangle whose box covers the whole square.
    auto square = std::make_shared<PaperItemView>(std::vector<ui::Point> { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
    auto triangle = std::make_shared<PaperItemView>(std::vector<ui::Point> { { 0, 0 }, { 0, 100 }, { 100, 100 } });
    page->addSubview(square);
    // Added last, so it lies on top and is asked first.
    page->addSubview(triangle);
    EXPECT_EQ(page->hitTest({ 10, 90 }), triangle);
    EXPECT_EQ(page->hitTest({ 90, 10 }), square) << "outside the triangle, inside its box";
    EXPECT_EQ(page->hitTest({ 200, 200 }), page);
    // Equal bounds prove that the polygon, and not the box, decided the touches above.
    EXPECT_EQ(triangle->bounds(), square->bounds());
}
