/*
 * Checks how a bubble's text is cut and how bubbles are laid in a row. The static bubbleText and
 * bubbleAt are called on plain values first, then a strip built from two comments must come to the
 * same positions with measured widths. Those widths come from the current text measurer, so no
 * font metrics are written into the expectations.
 */
#include "News/Detail/BarrageView.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "platform/base/Text.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/Label.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<NewsCommentUnit> barrageComment(std::string text)
{
    auto unit = std::make_shared<NewsCommentUnit>();
    unit->content = std::move(text);
    return unit;
}

std::string repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

}

TEST(BarrageView, ABubbleShowsThirtyCharactersWholeAndCutsTheThirtyFirst)
{
    struct Case {
        std::string content, shown;
    };
    // In the third case 29 letters and a picture character worth two make 31, past 30, so the
    // picture goes whole and the dots follow the letters.
    const Case cases[] = {
        { repeat("字", 30), repeat("字", 30) },
        { repeat("字", 31), repeat("字", 30) + "..." },
        { repeat("a", 29) + "😀", repeat("a", 29) + "..." }, // a picture character counts two, never split
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarrageView::bubbleText(c.content), c.shown) << c.content;
}

TEST(BarrageView, BubblesLieSideBySideWithTheirLabelWidths)
{
    // A text narrower than 10 gets a label of 10, others get their width plus 1, and the bubble is
    // 50 wider than its label: 9.9 gives 10 and 60, while 10 gives 11 and 61.
    EXPECT_EQ(BarrageView::bubbleAt(0, 4), (BarrageView::Bubble { { 0, 10, 60, 40 }, 10 })) << "narrow texts take 10";
    EXPECT_EQ(BarrageView::bubbleAt(75, 9.9), (BarrageView::Bubble { { 75, 10, 60, 40 }, 10 }));
    EXPECT_EQ(BarrageView::bubbleAt(75, 10), (BarrageView::Bubble { { 75, 10, 61, 40 }, 11 }));

    testsupport::TestProcess process;
    const ui::Font font = ui::Font::systemFont(13);
    const double w1 = ui::TextMeasurer::current().widthOfLine("说得好", font);
    const double w2 = ui::TextMeasurer::current().widthOfLine(repeat("字", 30) + "...", font);
    BarrageView strip({ barrageComment("说得好"), barrageComment(repeat("字", 31)) }, 15);
    ASSERT_EQ(strip.subviews().size(), 2u);
    // The step of label plus 65 is the bubble, label plus 50, and a gap of 15; the strip's width
    // keeps that gap after the last bubble too.
    EXPECT_EQ(strip.subviews()[1]->frame().origin.x, w1 + 1 + 65);
    EXPECT_EQ(strip.frame(), (ui::Rect { 15, 0, (w1 + 1 + 65) + (w2 + 1 + 65), 60 }));
    auto label = std::dynamic_pointer_cast<ui::Label>(strip.subviews()[1]->subviews()[1]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), repeat("字", 30) + "...");

    EXPECT_EQ(BarrageView({}, 15).frame().width(), 0) << "no comments, no width";
}
