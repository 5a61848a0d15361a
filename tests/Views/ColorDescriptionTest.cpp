/*
 * Checks how a colour becomes a description string and a list of red, green and blue numbers, and
 * how two line views and a drawing base hold such a list. A colour set on one of them comes back
 * as three components without its alpha, and an empty list leads back to black as the stroke
 * colour.
 */
#include "Views/ColorDescription.h"
#include "Views/Drawer.h"
#include "Views/HorizonLine.h"
#include "Views/VerticalLine.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorDescription, DescribesAnRgbColourInFivePartsAndKeepsRedGreenBlue)
{
    EXPECT_EQ(ColorDescription::of({ 1, 1, 1, 1 }), "UIDeviceRGBColorSpace 1 1 1 1");
    struct Case {
        ui::Color color;
        std::vector<double> rgb;
    };
    const Case cases[] = {
        { { 1, 1, 1, 1 }, { 1, 1, 1 } },
        { ui::Color::fromRGB255(221, 221, 221), { 221 / 255.0, 221 / 255.0, 221 / 255.0 } },
        { { 0.25, 0.5, 0.75, 0.3 }, { 0.25, 0.5, 0.75 } }, // alpha is dropped
    };
    for (const auto& c : cases) {
        // Both values of the flag must give the same three numbers for these colours.
        for (bool counted : { true, false }) {
            const auto rgb = ColorDescription::rgbComponents(c.color, counted);
            ASSERT_EQ(rgb.size(), 3u);
            // The margin matters for 221 / 255 = 0.8666667: a component rounded to 0.86667 is off
            // by about 0.0000033 and still passes.
            for (size_t i = 0; i < 3; ++i)
                EXPECT_NEAR(rgb[i], c.rgb[i], 1e-5) << ColorDescription::of(c.color);
        }
    }
}

TEST(ColorDescription, LinesAndTheDrawingBaseKeepTheComponentsOfTheirColour)
{
    HorizonLine horizon({ 0, 0, 100, 1 });
    VerticalLine vertical({ 0, 0, 1, 100 });
    Drawer drawer({ 0, 0, 10, 10 });
    EXPECT_TRUE(horizon.colorRGBArray().empty());
    EXPECT_TRUE(vertical.colorRGBArray().empty());
    horizon.setLineColor({ 1, 1, 1, 1 });
    vertical.setLineColor({ 0, 0.5, 1, 1 });
    drawer.changeUIColorToRGB({ 0.2, 0.4, 0.6, 1 });
    EXPECT_EQ(horizon.colorRGBArray(), (std::vector<double> { 1, 1, 1 }));
    EXPECT_EQ(vertical.colorRGBArray(), (std::vector<double> { 0, 0.5, 1 }));
    EXPECT_EQ(drawer.colorRGBArray(), (std::vector<double> { 0.2, 0.4, 0.6 }));
    EXPECT_EQ(ColorDescription::strokeColor({}), ui::Color::blackColor());
    // The drawing colour set above doesn't reach the background, which stays clear.
    EXPECT_EQ(drawer.backgroundColor(), ui::Color::clearColor());
}

}
