/*
 * Checks the two line views by drawing them and reading pixels. The stroke is centred on the
 * view's top or left edge, so half of it falls outside and is cut off. Pictures have two pixels
 * per point, which makes the visible half of a one-point stroke one pixel wide.
 */
#include "Views/HorizonLine.h"
#include "Views/VerticalLine.h"

#include "platform/ui/Renderer.h"

#include <gtest/gtest.h>

namespace {

// Drawn at two pixels per point, so the half point of a 1-pt stroke is one pixel.
std::shared_ptr<ui::Image> drawn(ui::View& view) { return ui::Renderer::snapshot(view, 2); }

TEST(HorizonLine, ShowsHalfItsStrokeAlongTheTopEdgeInItsColour)
{
    auto line = std::make_shared<HorizonLine>(ui::Rect { 0, 0, 50, 4 });
    EXPECT_EQ(line->height(), 1.0);
    EXPECT_EQ(line->backgroundColor(), ui::Color::clearColor());
    line->setLineColor(ui::Color::fromRGB255(221, 221, 221));
    auto picture = drawn(*line);
    // The picture is 100 pixels wide, so these are both ends and the middle.
    for (int x : { 0, 50, 99 }) {
        EXPECT_EQ(picture->pixelAt(x, 0), (ui::Rgba { 221, 221, 221, 255 })) << x;
        EXPECT_EQ(picture->pixelAt(x, 1).a, 0) << x;
    }

    line->setLineHeight(4);
    picture = drawn(*line);
    // Of a 4-point stroke 2 points are visible, which is pixel rows 0 to 3; row 4 is clear.
    EXPECT_EQ(picture->pixelAt(20, 3), (ui::Rgba { 221, 221, 221, 255 }));
    EXPECT_EQ(picture->pixelAt(20, 4).a, 0);
}

TEST(HorizonLine, ALineNeverGivenAColourIsBlack)
{
    auto horizon = std::make_shared<HorizonLine>(ui::Rect { 0, 0, 20, 4 });
    auto vertical = std::make_shared<VerticalLine>(ui::Rect { 0, 0, 4, 20 });
    EXPECT_EQ(drawn(*horizon)->pixelAt(10, 0), (ui::Rgba { 0, 0, 0, 255 }));
    EXPECT_EQ(drawn(*vertical)->pixelAt(0, 10), (ui::Rgba { 0, 0, 0, 255 }));
}

TEST(VerticalLine, ShowsHalfOfItsOnePointStrokeAlongTheLeftEdge)
{
    auto line = std::make_shared<VerticalLine>(ui::Rect { 0, 0, 4, 30 });
    line->setLineColor(ui::Color::fromRGB255(4, 62, 136));
    auto picture = drawn(*line);
    // Row 30 of 60 is halfway down the line.
    EXPECT_EQ(picture->pixelAt(0, 30), (ui::Rgba { 4, 62, 136, 255 }));
    EXPECT_EQ(picture->pixelAt(1, 30).a, 0);
}

}
