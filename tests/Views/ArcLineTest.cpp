/*
 * Checks the outline ArcLine builds and the pixels it paints. One flag decides whether the two
 * upper or the two lower corners are rounded. The first test compares the path element by element,
 * the second samples a rendered picture.
 */
#include "Views/ArcLine.h"

#include "platform/ui/Renderer.h"

#include <gtest/gtest.h>

namespace {

using Kind = ArcLine::PathElement::Kind;

TEST(ArcLine, OutlinesTheRectangleWithTwoRoundedCorners)
{
    ArcLine shape({ 0, 0, 10, 10 });
    EXPECT_EQ(shape.radius(), 7);
    EXPECT_FALSE(shape.isCornerUpper());
    shape.setIsCornerUpper(true);
    EXPECT_TRUE(shape.isCornerUpper());
    // The frame { 2, 2, 28, 10 } reaches to x 30 and y 12. With radius 4 the top edge runs from 6
    // to 26, and each arc lists its end point, the corner it replaces and the radius. The shape's
    // own frame and its radius of 7 play no part.
    const ArcLine::Path upper {
        { Kind::Move, { 6, 2 }, {}, 0 },
        { Kind::Line, { 26, 2 }, {}, 0 },
        { Kind::Arc, { 30, 6 }, { 30, 2 }, 4 },
        { Kind::Line, { 30, 12 }, {}, 0 },
        { Kind::Line, { 2, 12 }, {}, 0 },
        { Kind::Line, { 2, 6 }, {}, 0 },
        { Kind::Arc, { 6, 2 }, { 2, 2 }, 4 },
        { Kind::Close, {}, {}, 0 },
    };
    EXPECT_EQ(shape.pathwithFrame_withRadius({ 2, 2, 28, 10 }, 4), upper);

    shape.setIsCornerUpper(false);
    const ArcLine::Path lower {
        { Kind::Move, { 2, 2 }, {}, 0 },
        { Kind::Line, { 30, 2 }, {}, 0 },
        { Kind::Line, { 30, 8 }, {}, 0 },
        { Kind::Arc, { 26, 12 }, { 30, 12 }, 4 },
        { Kind::Line, { 6, 12 }, {}, 0 },
        { Kind::Arc, { 2, 8 }, { 2, 12 }, 4 },
        { Kind::Line, { 2, 2 }, {}, 0 },
        { Kind::Close, {}, {}, 0 },
    };
    EXPECT_EQ(shape.pathwithFrame_withRadius({ 2, 2, 28, 10 }, 4), lower);
}

TEST(ArcLine, FillsItsShapeAndLeavesTheRoundedCornersClear)
{
    auto shape = std::make_shared<ArcLine>(ui::Rect { 0, 0, 40, 20 });
    shape->setIsCornerUpper(true);
    shape->setFillColor(ui::Color::fromRGB255(212, 44, 44));
    shape->setBorderColor(ui::Color::fromRGB255(212, 44, 44));
    const auto picture = ui::Renderer::snapshot(*shape);
    EXPECT_EQ(picture->pixelAt(0, 0).a, 0);
    EXPECT_EQ(picture->pixelAt(39, 0).a, 0);
    EXPECT_EQ(picture->pixelAt(20, 10), (ui::Rgba { 212, 44, 44, 255 }));
    // This pixel lies in the lower left corner, which stays square while the upper corners are
    // rounded.
    EXPECT_EQ(picture->pixelAt(1, 18), (ui::Rgba { 212, 44, 44, 255 }));
    EXPECT_EQ(shape->fillColor(), ui::Color::fromRGB255(212, 44, 44));

    shape->setRadius(0);
    EXPECT_EQ(ui::Renderer::snapshot(*shape)->pixelAt(0, 0), (ui::Rgba { 212, 44, 44, 255 })) << "square corners";
}

}
