#include "platform/gfx/DeterministicTextMeasurer.h"
#include "platform/ui/Label.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace ui;

namespace {

// Counts the measurements that reach it: 1 x 1 per unit of width asked.
class CountingMeasurer : public TextMeasurer {
public:
    int texts { 0 };
    int attributed { 0 };
    // The bare font size, so that a line height of 9 for a 9 pt font shows this measurer was the
    // one asked.
    double lineHeight(const Font& font) override { return font.size; }

protected:
    Size measureText(std::string_view, const Font&, double width) override
    {
        ++texts;
        return { width, 1 };
    }
    Size measureAttributedString(const AttributedString&, double width) override
    {
        ++attributed;
        return { width, 2 };
    }
    std::vector<LineBox> layOutLines(const AttributedString&, double) override { return {}; }
    std::optional<size_t> indexAtPoint(const AttributedString&, double, Point) override { return std::nullopt; }
    Rect rectOfIndex(const AttributedString&, double, size_t) override { return {}; }
};

// Lays text out in lines of `perLine` bytes, 10 pt each, characters of no width at all when
// `flat`; notes the longest text it was asked to measure.
class LineMeasurer : public TextMeasurer {
public:
    size_t perLine { 10 };
    bool flat { false };
    // A maximum over all calls since it was last set to 0, so one check covers every measurement
    // made before it.
    size_t longest { 0 };
    int measured { 0 };
    double lineHeight(const Font&) override { return 10; }

protected:
    Size measureText(std::string_view text, const Font&, double width) override
    {
        longest = std::max(longest, text.size());
        ++measured;
        // Rounds up to whole lines: 25 bytes at 10 a line are (25 + 9) / 10 = 3 lines, 30 pt high.
        const size_t lines = flat ? 1 : (text.size() + perLine - 1) / perLine;
        return { width, 10.0 * double(lines) };
    }
    // Goes through measureText, so attributed text moves the same `longest` and `measured`; the
    // font passed on is ignored there.
    Size measureAttributedString(const AttributedString& text, double width) override { return measureText(text.string(), {}, width); }
    std::vector<LineBox> layOutLines(const AttributedString&, double) override { return {}; }
    std::optional<size_t> indexAtPoint(const AttributedString&, double, Point) override { return std::nullopt; }
    Rect rectOfIndex(const AttributedString&, double, size_t) override { return {}; }
};

// Makes a measurer the current one while the object lives. The destructor sets null, which brings
// back the deterministic measurer and not the one set before, so two of these must not be nested.
struct CurrentMeasurer {
    explicit CurrentMeasurer(std::shared_ptr<TextMeasurer> measurer) { TextMeasurer::setCurrent(std::move(measurer)); }
    ~CurrentMeasurer() { TextMeasurer::setCurrent(nullptr); }
};

}

TEST(TextMeasurer, CachesMeasurementsByTextFontAndWidth)
{
    CountingMeasurer measurer;
    Font font = Font::systemFont(17);
    measurer.heightOfText("新闻", font, 270);
    measurer.heightOfText("新闻", font, 270);
    EXPECT_EQ(measurer.texts, 1);

    // Width, font and text are changed one at a time; each change misses the cache, which makes 1
    // + 3 = 4 measurements.
    measurer.heightOfText("新闻", font, 260);
    measurer.heightOfText("新闻", Font::boldSystemFont(17), 270);
    measurer.heightOfText("新闻!", font, 270);
    EXPECT_EQ(measurer.texts, 4);

    // Every width that means "unlimited" is one entry.
    measurer.widthOfLine("新闻", font);
    // A width of 0 and a huge one both hit the entry widthOfLine has just made, so the three calls
    // add one measurement to the four.
    measurer.sizeOfText("新闻", font, 0);
    measurer.sizeOfText("新闻", font, 3.4e38);
    EXPECT_EQ(measurer.texts, 5);
    EXPECT_EQ(measurer.cachedCount(), 5u);

    // Empties the cache but not the fake's counter: the first text, measured long ago, is measured
    // again as the sixth.
    measurer.clearCache();
    measurer.heightOfText("新闻", font, 270);
    EXPECT_EQ(measurer.texts, 6);
}

TEST(TextMeasurer, CachesAttributedTextByItsAttributesToo)
{
    CountingMeasurer measurer;
    AttributedString text("摘要", { .font = Font::systemFont(13) });
    measurer.sizeOfAttributedString(text, 260);
    measurer.sizeOfAttributedString(text, 260);
    EXPECT_EQ(measurer.attributed, 1);
    // The characters stay as they are and only the line spacing changes, so a cache keyed by the
    // string alone would wrongly hit here.
    text.setParagraphStyle({ 0, 2 }, { .lineSpacing = 3 });
    measurer.sizeOfAttributedString(text, 260);
    EXPECT_EQ(measurer.attributed, 2);
}

TEST(TextMeasurer, EmptyTextMeasuresNothingAndAsksNoOne)
{
    CountingMeasurer measurer;
    EXPECT_EQ(measurer.sizeOfText("", Font::systemFont(17), 100), (Size {}));
    EXPECT_EQ(measurer.sizeOfAttributedString(AttributedString(), 100), (Size {}));
    EXPECT_EQ(measurer.texts + measurer.attributed, 0);
}

TEST(TextMeasurer, StartsAfreshWhenTheCacheIsFull)
{
    CountingMeasurer measurer;
    for (int i = 0; i < 10000; ++i)
        measurer.heightOfText(std::to_string(i), Font::systemFont(17), 100);
    EXPECT_EQ(measurer.cachedCount(), 10000u);
    // The 10,001st entry does not push out a single old one: the whole cache is emptied and then
    // holds just this text.
    measurer.heightOfText("one more", Font::systemFont(17), 100);
    EXPECT_EQ(measurer.cachedCount(), 1u);
}

TEST(TextMeasurer, TheCurrentMeasurerIsDeterministicUntilOneIsSet)
{
    // Holds only if no earlier test has left a measurer set, which is why tests set one through
    // CurrentMeasurer.
    EXPECT_NE(dynamic_cast<DeterministicTextMeasurer*>(&TextMeasurer::current()), nullptr);
    auto counting = std::make_shared<CountingMeasurer>();
    {
        CurrentMeasurer scope(counting);
        EXPECT_EQ(&TextMeasurer::current(), counting.get());
        // A font asks the current measurer for its line height, so the fake's answer comes back
        // here.
        EXPECT_EQ(Font::systemFont(9).lineHeight(), 9);
    }
    EXPECT_NE(dynamic_cast<DeterministicTextMeasurer*>(&TextMeasurer::current()), nullptr);
}

TEST(TextMeasurer, RoundsUpToWholePointsIgnoringFloatingDust)
{
    // 20.4 goes up to 21. The dust ignored in the next check is far smaller than the 0.01 that
    // still counts in the last one.
    EXPECT_EQ(TextMeasurer::roundedUp(1.2 * 17), 21);
    EXPECT_EQ(TextMeasurer::roundedUp(0.1 * 3 * 40), 12); // 12.000000000000002
    EXPECT_EQ(TextMeasurer::roundedUp(12.01), 13);
}

TEST(Label, SizeThatFitsMeasuresOneLineOrWrapsUpToItsLines)
{
    auto label = std::make_shared<Label>();
    label->setFont(Font::systemFont(10));
    label->setText("中文字中文字中文字中");
    EXPECT_EQ(label->sizeThatFits({ 45, 1000 }), (Size { 100, 12 })); // one line: the whole width

    label->setNumberOfLines(0);
    // Four characters of 10 pt fit in 45, so ten take 4 + 4 + 2, three lines of 12. The width is
    // that of the widest line, 40, not the 45 offered.
    EXPECT_EQ(label->sizeThatFits({ 45, 1000 }), (Size { 40, 36 }));
    label->setNumberOfLines(2);
    EXPECT_EQ(label->sizeThatFits({ 45, 1000 }), (Size { 40, 24 }));

    label->setFont(Font::systemFont(17));
    label->setNumberOfLines(1);
    EXPECT_EQ(label->sizeThatFits({ 320, 0 }), (Size { 170, 21 })); // 20.4 rounded up

    label->setText("");
    // An empty label has no height either, unlike an empty TextView, which keeps one line.
    EXPECT_EQ(label->sizeThatFits({ 320, 0 }), (Size { 0, 0 }));
}

TEST(Label, SizeToFitMeasuresAttributedText)
{
    auto label = std::make_shared<Label>(Rect { 5, 5, 40, 10 });
    label->setNumberOfLines(0);
    AttributedString text("中文字中文字", { .font = Font::systemFont(10), .paragraphStyle = ParagraphStyle { .lineSpacing = 3 } });
    label->setAttributedText(std::make_shared<AttributedString>(text));
    label->sizeToFit();
    // The frame's width of 40 is the limit: six characters break as 4 + 2, and two lines with the
    // spacing between them are 12 + 3 + 12 = 27. The origin stays.
    EXPECT_EQ(label->frame(), (Rect { 5, 5, 40, 27 }));
}

TEST(TextView, SizeThatFitsAddsItsInsetsAndPadding)
{
    auto view = std::make_shared<TextView>(Rect { 0, 0, 50, 1 });
    view->setFont(Font::systemFont(10));
    // Empty: one line.
    EXPECT_EQ(view->sizeThatFits({ 50, 3.4e38 }), (Size { 10, 12 + 16 }));

    // 40 points inside: four characters to a line.
    view->setText("中文字中文字中文");
    // The width of 50 is 40 of text and 10 of padding, the same 10 that is all the empty view asks
    // for; the 16 is the vertical inset.
    EXPECT_EQ(view->sizeThatFits({ 50, 3.4e38 }), (Size { 50, 24 + 16 }));

    view->setTextContainerInset({ 0, 0, 0, 0 });
    AttributedString text("中文字中文字中文", { .font = Font::systemFont(10), .paragraphStyle = ParagraphStyle { .lineSpacing = 6 } });
    view->setAttributedText(std::make_shared<AttributedString>(text));
    // With the insets at 0 the 16 is gone but the 10 of padding stays, so the lines still break
    // after four characters.
    EXPECT_EQ(view->sizeThatFits({ 50, 3.4e38 }), (Size { 50, 12 + 6 + 12 }));
}

TEST(TextMeasurer, ALongTextShownInAFewLinesIsMeasuredOnlyAsFarAsTheyNeed)
{
    const std::string text(1'000'000, 'a');
    const Font font = Font::systemFont(10);
    LineMeasurer measurer;
    // Two lines more than shown are measured (5 x 10 pt), from a first part far shorter than
    // the text; all of it when every line is asked for.
    const Size three = measurer.sizeOfShownText(text, font, 100, 3);
    EXPECT_GE(three.height, 50);
    EXPECT_LT(measurer.longest, 10'000u);
    EXPECT_EQ(measurer.sizeOfShownText("short", font, 100, 3).height, 10);
    EXPECT_EQ(measurer.sizeOfShownAttributedString(AttributedString(text, { .font = font }), 100, 3), three);
    EXPECT_LT(measurer.longest, 10'000u);
    // A line count of 0 means no limit: 1,000,000 bytes make 100,000 lines of 10 pt.
    EXPECT_EQ(measurer.sizeOfShownText(text, font, 100, 0).height, 1'000'000);
    EXPECT_EQ(measurer.longest, text.size());

    // Characters of no width never fill the lines: the part measured grows, within its bound.
    LineMeasurer flat;
    flat.flat = true;
    // Each try reports one line of 10 pt, short of the 50 wanted, so only the bound on the tries
    // ends the growth.
    EXPECT_EQ(flat.sizeOfShownText(text, font, 100, 3).height, 10);
    EXPECT_LT(flat.longest, 200'000u);
    EXPECT_LE(flat.measured, 4);
}

TEST(Label, ALabelOfAFewLinesMeasuresNoMoreOfALongTextThanTheyHold)
{
    auto measurer = std::make_shared<LineMeasurer>();
    CurrentMeasurer current(measurer);
    auto label = std::make_shared<Label>(Rect { 0, 0, 100, 10 });
    label->setNumberOfLines(3);
    label->setText(std::string(4'000'000, 'a'));
    // The measurer reports at least five lines; the label cuts that to its own three, 3 x 10 = 30.
    EXPECT_EQ(label->sizeThatFits({ 100, 0 }), (Size { 100, 30 }));
    EXPECT_LT(measurer->longest, 10'000u);

    label->setAttributedText(std::make_shared<AttributedString>(std::string(4'000'000, 'b'), TextAttributes { .font = Font::systemFont(10) }));
    EXPECT_EQ(label->sizeThatFits({ 100, 0 }), (Size { 100, 30 }));
    EXPECT_LT(measurer->longest, 10'000u);
}

// A label of as many lines as needed shows no more of them than its window's height holds (the
// screen's 568 pt outside a window): that is all it measures of a long text, and its height.
TEST(Label, ALabelOfAnyNumberOfLinesMeasuresNoMoreOfALongTextThanItsWindowShows)
{
    auto measurer = std::make_shared<LineMeasurer>();
    CurrentMeasurer current(measurer);
    auto window = std::make_shared<Window>(Rect { 0, 0, 320, 200 });
    auto label = std::make_shared<Label>(Rect { 0, 0, 100, 10 });
    label->setNumberOfLines(0);
    struct Case {
        const char* name;
        bool attributed;
        bool inWindow;
        double height;
    };
    const Case cases[] = {
        { "plain, outside a window", false, false, 568 },
        { "plain, in a window", false, true, 200 },
        { "attributed, in a window", true, true, 200 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, or the largest measurement of an earlier one would be judged again.
        measurer->longest = 0;
        if (c.attributed)
            label->setAttributedText(std::make_shared<AttributedString>(std::string(4'000'000, 'b'), TextAttributes { .font = Font::systemFont(10) }));
        else
            label->setText(std::string(4'000'000, 'a'));
        // The label is reused, so each case must put it where it belongs; the last one leaves it
        // in the window for the check after the loop.
        if (c.inWindow)
            window->addSubview(label);
        else
            label->removeFromSuperview();
        // The height is cut to the window's exactly, not to whole lines: 568 is no multiple of the
        // 10 pt line.
        EXPECT_EQ(label->sizeThatFits({ 100, 0 }), (Size { 100, c.height }));
        EXPECT_LT(measurer->longest, 10'000u);
    }
    // A text the window holds is measured whole.
    label->setText(std::string(150, 'a'));
    // 150 bytes are 15 lines, 150 pt, which is below the window's 200 and so is not cut.
    EXPECT_EQ(label->sizeThatFits({ 100, 0 }), (Size { 100, 150 }));
}
