#include "Views/ForiOS5AttributeLabel.h"

#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/Renderer.h"

#include <gtest/gtest.h>

namespace {

TEST(ForiOS5AttributeLabel, TakesTheHeightItsStyledTextNeedsAtItsWidth)
{
    auto label = std::make_shared<ForiOS5AttributeLabel>(ui::Rect { 10, 30, 100, 5 });
    label->setFontSize(10);
    label->setFirstlineindent(20);
    label->setBoldRangeArray({ { 0, 2 } });
    // 25 wide characters of 10 pt: 8 on the indented first line, 10 and 7 on the next two.
    const std::string text = "岱川日报岱川日报岱川日报岱川日报岱川日报岱川日报岱";
    label->setString(text);

    // Three lines of 12 pt with two line spacings of 6.
    EXPECT_DOUBLE_EQ(label->height(), 48);
    EXPECT_EQ(label->frame(), (ui::Rect { 10, 30, 100, 48 }));
    EXPECT_DOUBLE_EQ(label->height(), ui::TextMeasurer::current().heightOfAttributedString(*label->styledText(), 100));

    const auto& styled = *label->styledText();
    EXPECT_EQ(styled.attributesAt(0).font, ui::Font::named("Helvetica Bold", 10));
    EXPECT_EQ(styled.attributesAt(2).font, ui::Font::named("Helvetica", 10));
    const auto style = styled.attributesAt(24).paragraphStyle;
    ASSERT_TRUE(style);
    EXPECT_EQ(style->alignment, ui::TextAlignment::Justified);
    EXPECT_EQ(style->lineBreakMode, ui::LineBreakMode::WordWrap);
    EXPECT_EQ(style->lineSpacing, 6.0);
    EXPECT_EQ(style->firstLineHeadIndent, 20.0);

    // It draws as often as asked from the same styled text.
    auto first = ui::Renderer::snapshot(*label);
    auto second = ui::Renderer::snapshot(*label);
    EXPECT_EQ(first->pixels(), second->pixels());
}

}
