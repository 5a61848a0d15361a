#include "News/Detail/ArticleFont.h"

#include "Shell/SystemSettingsView.h"

#include <gtest/gtest.h>

using ArticleFont::PinchChange;

TEST(ArticleFont, APinchMovesAtMostOneStepFromWhereItBegan)
{
    const struct {
        double initial;
        double current;
        double scale;
        PinchChange change;
    } cases[] = {
        { 17, 17, 1.15, {} }, // the thresholds themselves change nothing
        { 17, 17, 0.85, {} },
        { 17, 17, 1.16, { true, 20 } },
        { 17, 20, 1.8, {} }, // wider still in the same pinch: stays one step away
        { 17, 20, 1.1, { true, 17 } }, // back across the threshold: the start size again
        { 17, 17, 0.5, { true, 14 } },
        { 20, 20, 1.5, { true, 23 } },
        { 23, 23, 1.5, { true, {} } }, // at the end of the range only the badge shows
        { 14, 14, 0.5, { true, {} } },
        { 23, 23, 0.8, { true, 20 } },
        { 15, 15, 1.2, { true, 18 } }, // a stored size off the four moves in steps of 3
        { 15, 15, 0.8, { true, 14 } },
        { 21, 21, 1.2, { true, 23 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.initial << " x" << c.scale);
        EXPECT_EQ(ArticleFont::pinchMoved(c.initial, c.current, c.scale), c.change);
    }
}

TEST(ArticleFont, SizesAndSliderPositionsMapBothWays)
{
    const struct {
        double size;
        int position;
        std::optional<std::string> name;
    } cases[] = {
        { 14, 25, "小号" }, { 17, 50, "中号" }, { 20, 75, "大号" }, { 23, 100, "超大号" },
        { 15, 50, std::nullopt }, { 21, 100, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(ArticleFont::sliderPosition(c.size), c.position);
        EXPECT_EQ(ArticleFont::sizeName(c.size), c.name);
        if (c.name) { // the settings panel reads the position back as the same size
            EXPECT_EQ(SystemSettingsView::detailFontForSliderValue(c.position), c.size);
        }
    }
}
