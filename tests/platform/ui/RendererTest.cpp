/*
 * Draws small view trees into pictures and judges them by their pixels, either at chosen points or
 * by comparing a whole picture with one drawn another way. The fixture supplies a process and
 * coloured boxes, `near` compares single pixels with a tolerance, and `inkOf` finds where dark
 * text ended up when its exact shape depends on the font. Tests of kept layouts draw a view,
 * change it and draw it again, then compare it with a view made anew, while a counter of laid-out
 * characters shows whether the text engine worked. Tests that release fonts or keep surfaces act
 * on state that views share, so their order of calls matters.
 */
#include "platform/ui/Renderer.h"

#include "platform/gfx/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/gfx/ImageSurface.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/PangoText.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/LaidOutCharacters.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace ui;

namespace {

// Gives each test a process of its own, whose home directory also takes the files written by the
// PNG tests.
struct RendererFixture : ::testing::Test {
    testsupport::TestProcess process;

    // A plain box of one colour, whose pixels are known in advance, for use as a background or as
    // a marker in a tree.
    static std::shared_ptr<View> coloured(Rect frame, Color color)
    {
        auto view = std::make_shared<View>(frame);
        view->setBackgroundColor(color);
        return view;
    }
};

// True if all four channels, alpha included, are within the tolerance. The default of 2 absorbs
// rounding in blending, such as half of 255 coming out as 127 or 128. The channels are widened to
// int before the subtraction, so a difference below zero does not wrap.
bool near(Rgba pixel, Rgba expected, int tolerance = 2)
{
    return std::abs(pixel.r - expected.r) <= tolerance && std::abs(pixel.g - expected.g) <= tolerance
        && std::abs(pixel.b - expected.b) <= tolerance && std::abs(pixel.a - expected.a) <= tolerance;
}

// The box around every pixel of the picture darker than `threshold` in all three colours.
struct Ink {
    // The empty box has its minimum above and its maximum below any real coordinate, so the first
    // dark pixel sets all four sides.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    // A box without a pixel keeps its maximum of -1. The sides mean nothing until this has been
    // checked.
    bool any() const { return maxX >= 0; }
};
// The area is in pixels, with its right and bottom edges left out. The callers draw at scale 1,
// where it can be given in points. A higher threshold counts paler pixels as ink too.
Ink inkOf(const Image& image, Rect area, int threshold = 100)
{
    Ink ink;
    for (int y = int(area.minY()); y < int(area.maxY()); ++y) {
        for (int x = int(area.minX()); x < int(area.maxX()); ++x) {
            Rgba p = image.pixelAt(x, y);
            // The test of alpha keeps out transparent pixels, whose colours are zero and would
            // pass for black.
            if (p.a > 200 && p.r < threshold && p.g < threshold && p.b < threshold) {
                ink.minX = std::min(ink.minX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxX = std::max(ink.maxX, x);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
    }
    return ink;
}

constexpr Rgba Red { 255, 0, 0, 255 };
constexpr Rgba Green { 0, 255, 0, 255 };
constexpr Rgba Blue { 0, 0, 255, 255 };
constexpr Rgba White { 255, 255, 255, 255 };
constexpr Rgba Black { 0, 0, 0, 255 };
// What a snapshot holds where nothing was drawn.
constexpr Rgba Clear {};

}

// Goes through a file on purpose, so the size and the colours are checked after encoding and
// decoding. The sample points lie just inside and just outside the edges of the label and the
// picture.
TEST_F(RendererFixture, PngOfALabelOnAColouredViewWithAnImageHasTheExpectedPixels)
{
    auto root = coloured({ 0, 0, 120, 60 }, Color::fromRGB255(0, 128, 255));
    auto label = std::make_shared<Label>(Rect(5, 10, 60, 40));
    label->setBackgroundColor(Color::whiteColor());
    label->setFont(Font::systemFont(16));
    label->setText("Hi 中文");
    // The picture is 10 × 10 and its frame 30 × 30, so it has to be enlarged to cover x 80 to 110
    // and y 10 to 40.
    auto picture = std::make_shared<ImageView>(Image::filled(Color::redColor(), { 10, 10 }));
    picture->setFrame({ 80, 10, 30, 30 });
    root->addSubview(label);
    root->addSubview(picture);

    auto path = process.home() / "tree.png";
    ASSERT_TRUE(renderToPNG(*root, path));
    auto png = Image::fromFile(path);
    ASSERT_TRUE(png);
    // One pixel for each point of the root's size.
    EXPECT_EQ(png->pixelWidth(), 120);
    EXPECT_EQ(png->pixelHeight(), 60);

    EXPECT_TRUE(near(png->pixelAt(2, 2), { 0, 128, 255, 255 }));
    // Between the label, which ends at x 65, and the picture, which begins at x 80.
    EXPECT_TRUE(near(png->pixelAt(70, 30), { 0, 128, 255, 255 }));
    EXPECT_TRUE(near(png->pixelAt(81, 11), Red));
    EXPECT_TRUE(near(png->pixelAt(108, 38), Red));
    EXPECT_TRUE(near(png->pixelAt(112, 30), { 0, 128, 255, 255 }));
    // These two lie one or two pixels inside opposite corners of the label, clear of the text.
    EXPECT_TRUE(near(png->pixelAt(6, 11), White));
    EXPECT_TRUE(near(png->pixelAt(63, 48), White));
    // The text is drawn in black inside the label, from its left edge, centred vertically.
    Ink ink = inkOf(*png, { 5, 10, 60, 40 });
    ASSERT_TRUE(ink.any());
    // The label begins at x 5, so the first ink lies less than five pixels in.
    EXPECT_LT(ink.minX, 10);
    // The label's middle is at y 10 + 20 = 30. The tolerance allows for glyphs that do not fill
    // their line evenly.
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 30, 4);
}

// A corner radius rounds a view's own background in any case, but cuts its subviews only if the
// view clips to its bounds.
TEST_F(RendererFixture, CornerRadiusClipsContentOnlyWhenTheViewClips)
{
    for (bool clips : { true, false }) {
        auto root = std::make_shared<View>(Rect(0, 0, 40, 40));
        // Half of the side of 40, so the clipped shape is a circle. The pixel (1, 1) is about 26
        // from its centre and so outside the radius of 20.
        root->layer().setCornerRadius(20);
        root->setClipsToBounds(clips);
        root->addSubview(coloured({ 0, 0, 40, 40 }, Color::greenColor()));
        auto image = Renderer::snapshot(*root);
        EXPECT_TRUE(near(image->pixelAt(20, 20), Green));
        // The root has no background of its own, so where the green subview is cut away the
        // picture stays transparent.
        EXPECT_TRUE(near(image->pixelAt(1, 1), clips ? Clear : Green)) << clips;
    }

    auto rounded = coloured({ 0, 0, 40, 40 }, Color::blueColor());
    rounded->layer().setCornerRadius(10);
    auto image = Renderer::snapshot(*rounded);
    EXPECT_TRUE(near(image->pixelAt(0, 0), Clear)); // the background itself is rounded
    // On the straight part of the top edge, which runs from x 10 to 30 between the two rounded
    // corners.
    EXPECT_TRUE(near(image->pixelAt(20, 0), Blue));
}

// The red strip covers the top five rows, yet the border of two lies over it at (1, 1), and the
// red shows again at (10, 3) below the border.
TEST_F(RendererFixture, BorderIsDrawnInsideTheBoundsAboveTheSubviews)
{
    auto root = coloured({ 0, 0, 20, 20 }, Color::whiteColor());
    root->layer().setBorderWidth(2);
    root->layer().setBorderColor(Color::blackColor());
    root->addSubview(coloured({ 0, 0, 20, 5 }, Color::redColor()));
    auto image = Renderer::snapshot(*root);
    EXPECT_TRUE(near(image->pixelAt(0, 10), Black));
    EXPECT_TRUE(near(image->pixelAt(1, 1), Black));
    EXPECT_TRUE(near(image->pixelAt(10, 3), Red));
    EXPECT_TRUE(near(image->pixelAt(10, 10), White));
}

// Each subview tries one property that affects its place or visibility, and the four lie apart so
// that they don't cover each other.
TEST_F(RendererFixture, AlphaHiddenBoundsOriginAndTransformsPlaceWhatIsSeen)
{
    auto root = coloured({ 0, 0, 100, 100 }, Color::blackColor());
    auto faded = coloured({ 0, 0, 20, 20 }, Color::whiteColor());
    faded->setAlpha(0.5);
    faded->addSubview(coloured({ 10, 10, 10, 10 }, Color::redColor())); // fades with its parent
    auto hidden = coloured({ 30, 0, 20, 20 }, Color::whiteColor());
    hidden->setHidden(true);
    // Scrolled down by 50: its subview at y 60 shows at y 10 of the scroller.
    auto scroller = coloured({ 60, 0, 40, 40 }, Color::blueColor());
    // Moving the origin of the bounds scrolls the content and leaves the scroller itself where its
    // frame puts it.
    scroller->setBounds({ 0, 50, 40, 40 });
    scroller->addSubview(coloured({ 0, 60, 10, 10 }, Color::greenColor()));
    // Twice as large around its centre (50, 75): covers 40...60 by 65...85.
    auto grown = coloured({ 45, 70, 10, 10 }, Color::redColor());
    grown->setTransform(AffineTransform::makeScale(2, 2));
    for (auto& view : { faded, hidden, scroller, grown })
        root->addSubview(view);

    auto image = Renderer::snapshot(*root);
    // White at half strength over black.
    EXPECT_TRUE(near(image->pixelAt(5, 5), { 128, 128, 128, 255 }));
    // The view and its subview are faded together as one picture. Had each been faded by itself,
    // the grey below would show through the red and the pixel would be about (192, 64, 64).
    EXPECT_TRUE(near(image->pixelAt(15, 15), { 128, 0, 0, 255 }));
    // Inside the frame of the hidden view, where the root's black must show.
    EXPECT_TRUE(near(image->pixelAt(40, 10), Black));
    // The subview's y of 60 less the origin of 50 puts it at y 10 to 20, so (65, 15) is in it and
    // (65, 5) is above it.
    EXPECT_TRUE(near(image->pixelAt(65, 15), Green));
    EXPECT_TRUE(near(image->pixelAt(65, 5), Blue));
    // Just inside two opposite corners of the enlarged box. At its original size, 45 to 55 by 70
    // to 80, both points would be black.
    EXPECT_TRUE(near(image->pixelAt(41, 66), Red));
    EXPECT_TRUE(near(image->pixelAt(59, 84), Red));
    EXPECT_TRUE(near(image->pixelAt(38, 75), Black));
}

TEST_F(RendererFixture, ImageViewPlacesItsImageByTheContentMode)
{
    // One point the picture must cover in this mode and one it must leave free. A negative `white`
    // means that the mode leaves no part of the view free.
    struct Case {
        ContentMode mode;
        Point blue;
        Point white;
    };
    // A 20 × 10 picture in a 40 × 40 view.
    const Case cases[] = {
        { ContentMode::ScaleToFill, { 2, 2 }, { -1, -1 } },
        { ContentMode::ScaleAspectFit, { 20, 20 }, { 20, 5 } }, // 40 × 20 from y 10
        { ContentMode::ScaleAspectFill, { 2, 2 }, { -1, -1 } }, // 80 × 40, overflowing sideways
        { ContentMode::Center, { 20, 20 }, { 5, 20 } }, // 10...30 by 15...25
        { ContentMode::TopLeft, { 2, 2 }, { 30, 30 } },
        { ContentMode::BottomRight, { 38, 38 }, { 2, 2 } },
        { ContentMode::Top, { 20, 2 }, { 20, 20 } },
    };
    // The image view has no background, so the root's white shows wherever the picture does not
    // reach. Fit enlarges by the smaller ratio, 40 / 20 = 2, and fill by the larger, 40 / 10 = 4,
    // while the modes named after a place keep the size of 20 × 10.
    for (const auto& c : cases) {
        auto root = coloured({ 0, 0, 40, 40 }, Color::whiteColor());
        auto view = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
        view->setImage(Image::filled(Color::blueColor(), { 20, 10 }));
        view->setContentMode(c.mode);
        root->addSubview(view);
        auto image = Renderer::snapshot(*root);
        EXPECT_TRUE(near(image->pixelAt(int(c.blue.x), int(c.blue.y)), Blue)) << int(c.mode);
        // For the two modes that cover the whole view there is no free point to look at.
        if (c.white.x >= 0) {
            EXPECT_TRUE(near(image->pixelAt(int(c.white.x), int(c.white.y)), White)) << int(c.mode);
        }
    }
}

TEST_F(RendererFixture, ResizableImageKeepsItsCornersAndStretchesItsMiddle)
{
    // 3 × 3 pixels: red corners, green edges, a blue middle.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Counts in how many directions the pixel is in the middle: 0 for a corner, 1 for an
            // edge and 2 for the centre.
            int edges = (x == 1) + (y == 1);
            Rgba p = edges == 0 ? Red : edges == 1 ? Green : Blue;
            pixels.insert(pixels.end(), { p.r, p.g, p.b, p.a });
        }
    }
    // Insets of 1 on each side leave the single centre pixel to stretch. In a view of 30 the
    // corners stay one pixel wide, and the middle grows to 28.
    auto nine = std::make_shared<Image>(3, 3, pixels)->resizable({ 1, 1, 1, 1 });
    auto view = std::make_shared<ImageView>(Rect(0, 0, 30, 30));
    view->setImage(nine);
    auto image = Renderer::snapshot(*view);
    EXPECT_TRUE(near(image->pixelAt(0, 0), Red));
    EXPECT_TRUE(near(image->pixelAt(29, 29), Red));
    EXPECT_TRUE(near(image->pixelAt(15, 0), Green));
    EXPECT_TRUE(near(image->pixelAt(0, 15), Green));
    EXPECT_TRUE(near(image->pixelAt(15, 15), Blue));
    // Close to the corner and already blue. Stretched evenly, the three pixels would be ten wide
    // each, and this point would be red.
    EXPECT_TRUE(near(image->pixelAt(2, 2), Blue));
}

TEST_F(RendererFixture, ButtonDrawsItsCurrentStatesBackgroundAndTitle)
{
    auto button = std::make_shared<Button>(Rect(0, 0, 80, 40));
    // Set without a state, this is the background of the normal button. The images of 4 × 4 are
    // stretched over the whole button, so a point in the corner is enough to tell which one is
    // drawn.
    button->setBackgroundImage(Image::filled(Color::redColor(), { 4, 4 }));
    button->setBackgroundImage(Image::filled(Color::greenColor(), { 4, 4 }), ControlStateHighlighted);
    button->setTitle("OK");
    button->setTitleColor(Color::blackColor());

    auto normal = Renderer::snapshot(*button);
    EXPECT_TRUE(near(normal->pixelAt(2, 2), Red));
    // Red has a value of 255 in one channel and so does not count as ink, which leaves the black
    // title alone in the box.
    Ink title = inkOf(*normal, { 0, 0, 80, 40 });
    ASSERT_TRUE(title.any());
    EXPECT_NEAR((title.minX + title.maxX) / 2.0, 40, 4); // centred
    // The same button is drawn again, so a picture remembered from its normal state would show up
    // as red.
    button->setHighlighted(true);
    EXPECT_TRUE(near(Renderer::snapshot(*button)->pixelAt(2, 2), Green));
}

// Measures where the ink lies rather than comparing glyphs, so the limits are wide enough for
// different fonts. The same label is used throughout, and each setting must show in the next
// snapshot.
TEST_F(RendererFixture, LabelAlignsAndLimitsItsLines)
{
    auto label = std::make_shared<Label>(Rect(0, 0, 200, 120));
    label->setBackgroundColor(Color::whiteColor());
    label->setFont(Font::systemFont(20));
    label->setText("Hello");
    label->setTextAlignment(TextAlignment::Right);
    Ink right = inkOf(*Renderer::snapshot(*label), label->bounds());
    ASSERT_TRUE(right.any());
    // The text is short, so ink confined to the right half and reaching close to the edge at 200
    // can't come from a left or centred line.
    EXPECT_GT(right.minX, 100);
    EXPECT_GE(right.maxX, 190);

    label->setTextAlignment(TextAlignment::Left);
    // Thirty characters of about 20 points each need some 600 points, about three lines in a width
    // of 200.
    label->setText("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    label->setNumberOfLines(1);
    Ink one = inkOf(*Renderer::snapshot(*label), label->bounds());
    // Zero lifts the limit, so the text takes as many lines as it needs within the height.
    label->setNumberOfLines(0);
    Ink all = inkOf(*Renderer::snapshot(*label), label->bounds());
    ASSERT_TRUE(one.any() && all.any());
    EXPECT_LT(one.maxY - one.minY, 30);
    EXPECT_GT(all.maxY - all.minY, 40);
}

// A label draws a text of any length as it draws the text's first part (its end too, for a cut
// at the head): the lines shown are the same, the last one cut with "…" where it was, and the text
// engine lays out no more of the text than of that part.
TEST_F(RendererFixture, ALongTextDrawsAsItsShownPartDoes)
{
    // Joins the piece byte by byte. The texts are UTF-8, so the cuts in the table below have to
    // fall between whole characters.
    auto repeated = [](std::string_view piece, size_t times) {
        std::string text;
        for (size_t i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    // `shortText` is the part expected to be enough for the same picture. `lines` is the label's
    // limit, where 0 leaves it to the height.
    struct Case {
        const char* name;
        std::string longText;
        std::string shortText;
        int lines;
        LineBreakMode mode;
        bool attributed;
    };
    // 120,019 bytes without a space, so no line can end between words.
    const std::string address = "http://example.com/" + repeated("a1b2c3", 20'000);
    const std::string words = repeated("news and more ", 10'000);
    // Each repeat is four characters of three bytes, so the cut at 1,200 bytes below is exactly
    // 100 repeats.
    const std::string chinese = repeated("新闻评论", 3'300);
    // Three emoji held together by zero width joiners, which are shown as one.
    const std::string family = "👨\u200D👩\u200D👧";
    // Narrow accented letters after wide ones, and a run of narrow letters exactly as long as the
    // lines shown and the two after them hold.
    const std::string wideThenNarrow = std::string(16, 'W') + repeated("i\u0301", 3'000);
    // Measures how many letters `l` fit in a line by laying out far too many and reading the
    // length of the first line. Pango gives that length in bytes, which for this letter is also
    // the number of characters. The font and the width must be those of the label below, or the
    // run would not end at the end of a line.
    const size_t perLine = [] {
        auto layout = PangoText::layoutText(PangoText::measuringContext(), std::string(1'000, 'l'), Font::systemFont(17), 200);
        return size_t(pango_layout_get_line_readonly(layout.get(), 0)->length);
    }();
    const std::string narrowRun(5 * perLine, 'l');
    // The cuts are counted in bytes. An accented `i` takes three, so 16 + 600 * 3 keeps the wide
    // letters and 600 whole narrow ones. For the cut at the head the short text keeps the start
    // and the last 600 bytes of the address, as the line shows the end of the text.
    const Case cases[] = {
        { "an address of three lines", address, address.substr(0, 2'000), 3, LineBreakMode::TruncatingTail, false },
        { "words as the height holds", words, words.substr(0, 1'400), 0, LineBreakMode::WordWrap, false },
        { "Chinese of two lines", chinese, chinese.substr(0, 1'200), 2, LineBreakMode::TruncatingTail, false },
        { "one line cut at its head", "开始" + address + "结尾", "开始" + address.substr(address.size() - 600) + "结尾", 1,
            LineBreakMode::TruncatingHead, false },
        { "attributed, three lines", address, address.substr(0, 2'000), 3, LineBreakMode::TruncatingTail, true },
        // Past 32 in a row, marks and joined emoji are left out.
        { "a letter with 2,000 accents", "e" + repeated("\u0301", 2'000) + " end", "e" + repeated("\u0301", 32) + " end", 2,
            LineBreakMode::TruncatingTail, false },
        { "wide letters, then narrow ones", wideThenNarrow, wideThenNarrow.substr(0, 16 + 600 * 3), 3, LineBreakMode::TruncatingTail, false },
        { "a narrow run filling the lines exactly", narrowRun + std::string(3'000, 'W'), narrowRun + std::string(600, 'W'), 3, LineBreakMode::TruncatingTail, false },
        { "a chain of 1,000 joined emoji", repeated(family + "\u200D", 200) + " end", repeated(family + "\u200D", 8) + " end", 2,
            LineBreakMode::TruncatingTail, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Draws a text in a label made for it and hands back both the picture and, through
        // `laidOut`, the number of characters the text engine laid out.
        auto drawn = [&](const std::string& text, uint64_t& laidOut) {
            auto label = std::make_shared<Label>(Rect(0, 0, 200, 70));
            label->setBackgroundColor(Color::whiteColor());
            label->setNumberOfLines(c.lines);
            label->setLineBreakMode(c.mode);
            // The attributed way goes past the label's own font and adds 5 points between lines,
            // so both ways of giving a text have to hold to the shown part.
            if (c.attributed)
                label->setAttributedText(std::make_shared<AttributedString>(text,
                    TextAttributes { .font = Font::systemFont(17), .paragraphStyle = ParagraphStyle { .lineSpacing = 5 } }));
            else {
                label->setFont(Font::systemFont(17));
                label->setText(text);
            }
            // Begins counting once the label is set up, so the number stands for the drawing
            // alone.
            testsupport::LaidOutCharacters laid;
            auto image = Renderer::snapshot(*label);
            laidOut = laid.count();
            return image;
        };
        uint64_t wholeLaidOut = 0;
        uint64_t partLaidOut = 0;
        // The part first: the text engine lays out a sample of its own the first time it draws in
        // a font, which is not the text's.
        auto part = drawn(c.shortText, partLaidOut);
        // Uses another label than the part did, so nothing laid out for the part can be taken over
        // by way of the label.
        auto whole = drawn(c.longText, wholeLaidOut);
        ASSERT_TRUE(whole && part);
        // Two blank pictures would be equal as well, so the comparison needs proof that there is
        // text.
        EXPECT_TRUE(inkOf(*whole, { 0, 0, 200, 70 }).any());
        EXPECT_TRUE(whole->pixels() == part->pixels());
        // Shows that the counter counts. With zero on both sides the next check would pass without
        // saying anything.
        EXPECT_GT(partLaidOut, 0u);
        // The long text may be up to sixty times longer or more, but must cost no more characters
        // than its part.
        EXPECT_LE(wholeLaidOut, partLaidOut);
    }
}

// A label keeps its laid-out text between draws: drawn again unchanged, or given the text it has,
// it lays out nothing; after any change of what it shows it draws as a label made that way does.
TEST_F(RendererFixture, ALabelDrawnAgainShowsItsLatestTextFontAndSize)
{
    // Everything about a label that the test varies. Two labels with the same look must give the
    // same pixels, whatever they showed before.
    struct Look {
        std::string text;
        Font font;
        double width;
        int lines;
        LineBreakMode mode;
        TextAlignment alignment;
    };
    // Long enough to overflow three lines of 200, so the text is cut and the cut is part of what
    // has to be kept up to date.
    const std::string address = "http://example.com/" + std::string(3'000, 'a');
    const Look base { address, Font::systemFont(17), 200, 3, LineBreakMode::TruncatingTail, TextAlignment::Left };
    // Sets what `look` has that `was` has not: every setting for a label made anew.
    auto apply = [](Label& label, const Look& look, const Look* was) {
        // A setting that did not change is left alone. Setting everything again could drop the
        // kept layout by another setter and hide one that fails to.
        if (!was || look.width != was->width)
            label.setFrame({ 0, 0, look.width, 70 });
        if (!was || !(look.font == was->font))
            label.setFont(look.font);
        if (!was || look.lines != was->lines)
            label.setNumberOfLines(look.lines);
        if (!was || look.mode != was->mode)
            label.setLineBreakMode(look.mode);
        if (!was || look.alignment != was->alignment)
            label.setTextAlignment(look.alignment);
        if (!was || look.text != was->text)
            label.setText(look.text);
    };
    // The reference for a look: a label without a past, so it can't hold an outdated layout.
    auto made = [&](const Look& look) {
        auto label = std::make_shared<Label>();
        label->setBackgroundColor(Color::whiteColor());
        apply(*label, look, nullptr);
        return label;
    };

    auto label = made(base);
    auto first = Renderer::snapshot(*label);
    {
        // Counts within this block, after the first draw has laid the text out.
        testsupport::LaidOutCharacters laid;
        // Equal text from outside must not cost the label its kept layout.
        label->setText(address);
        auto again = Renderer::snapshot(*label);
        EXPECT_EQ(laid.count(), 0u);
        ASSERT_TRUE(first && again);
        EXPECT_TRUE(again->pixels() == first->pixels());
    }

    // A plain function pointer is enough for `change`, as the lambdas capture nothing. Each one
    // alters a single property of the look.
    struct Change {
        const char* name;
        void (*change)(Look&);
        bool shortText = false; // a text of a few characters, which an alignment moves
    };
    const Change changes[] = {
        { "another text", [](Look& look) { look.text = "上海" + look.text; } },
        { "another font", [](Look& look) { look.font = Font::boldSystemFont(13); } },
        { "narrower", [](Look& look) { look.width = 120; } },
        { "one line", [](Look& look) { look.lines = 1; } },
        { "cut at the head", [](Look& look) { look.mode = LineBreakMode::TruncatingHead; } },
        { "centred", [](Look& look) { look.alignment = TextAlignment::Center; }, true },
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        Look from = base;
        // The long address fills its lines to the edge, where centring would hardly show.
        if (c.shortText)
            from.text = "短文";
        Look to = from;
        c.change(to);
        auto shown = made(from);
        // This draw gives the label a layout to keep. Without it there would be nothing outdated
        // for the change to leave behind.
        auto before = Renderer::snapshot(*shown);
        // Passing `from` has just the changed property set, which puts the burden of noticing on
        // that one setter.
        apply(*shown, to, &from);
        auto drawn = Renderer::snapshot(*shown);
        auto expected = Renderer::snapshot(*made(to));
        ASSERT_TRUE(before && drawn && expected);
        // Proof that the change can be seen at all, in the pixels or in the size. Otherwise a
        // label that ignored it would pass the next check.
        EXPECT_FALSE(drawn->pixels() == before->pixels() && drawn->size() == before->size());
        EXPECT_TRUE(drawn->pixels() == expected->pixels());
    }
}

// A release of the fonts leaves no font map alive for labels drawn before it, even those not
// drawn again; drawn again, they show what they showed.
TEST_F(RendererFixture, ReleasingTheFontsLetsGoOfTheMapLabelsDrewWith)
{
    std::vector<std::shared_ptr<Label>> labels;
    std::vector<std::shared_ptr<Image>> before;
    // A short text, one in Latin letters and an empty one, so that a label without characters is
    // covered as well.
    for (const char* text : { "上海新闻", "A label drawn once and kept", "" }) {
        auto label = std::make_shared<Label>(Rect(0, 0, 160, 40));
        label->setBackgroundColor(Color::whiteColor());
        label->setNumberOfLines(2);
        label->setText(text);
        before.push_back(Renderer::snapshot(*label));
        ASSERT_TRUE(before.back());
        // Keeping the labels alive is the point: a layout they still hold could keep the font map
        // alive with it.
        labels.push_back(label);
    }
    gpointer map = PangoText::fontMap();
    // GObject sets `map` to null when the object goes. The test holds no reference of its own,
    // which would keep alive the very thing it watches.
    g_object_add_weak_pointer(G_OBJECT(map), &map);

    // The labels have not been drawn since, so the release has to reach what they keep without
    // help from a new draw.
    PangoText::releaseFonts();
    EXPECT_EQ(map, nullptr) << "the font map is finalized, with its fonts";
    // If the check above failed, the map is still alive and would later write to the address of
    // this local variable, so the weak pointer has to be taken back.
    if (map)
        g_object_remove_weak_pointer(G_OBJECT(map), &map);

    for (size_t i = 0; i < labels.size(); ++i) {
        // The text is laid out again with a new font map, and the result must be the same to the
        // pixel.
        auto again = Renderer::snapshot(*labels[i]);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->pixels() == before[i]->pixels()) << i;
    }
}

TEST_F(RendererFixture, TextViewDrawsFromTheTopAndShowsItsPlaceholderWhileEmpty)
{
    auto textView = std::make_shared<TextView>(Rect(0, 0, 200, 200));
    textView->setBackgroundColor(Color::whiteColor());
    textView->setFont(Font::systemFont(18));
    textView->setText("Top line");
    Ink ink = inkOf(*Renderer::snapshot(*textView), textView->bounds());
    ASSERT_TRUE(ink.any());
    // The view is 200 high, so a line centred in it would lie near y 100.
    EXPECT_LT(ink.maxY, 40);
    // The text keeps some distance from the left edge.
    EXPECT_GE(ink.minX, 5);

    // The placeholder is set after the text is emptied, on a view that has already drawn a text,
    // so the earlier line must be gone too.
    textView->setText("");
    textView->setPlaceholder("写点什么");
    auto empty = Renderer::snapshot(*textView);
    // Nothing as dark as text at the usual threshold of 100, but something at 230, so the
    // placeholder is drawn and is clearly paler than a text.
    EXPECT_FALSE(inkOf(*empty, textView->bounds()).any());
    EXPECT_TRUE(inkOf(*empty, textView->bounds(), 230).any()); // light grey
}

TEST_F(RendererFixture, AttributedRunsBringTheirOwnColours)
{
    TextAttributes attributes;
    // Large bold strokes have pixels inside them of the full colour. Those at the edges are
    // blended and are not counted.
    attributes.font = Font::boldSystemFont(30);
    AttributedString text("红色蓝色", attributes);
    // A range is a start and a length in characters, so { 2, 2 } is the last two of the four and
    // not an empty range.
    text.setForegroundColor({ 0, 2 }, Color::redColor());
    text.setForegroundColor({ 2, 2 }, Color::blueColor());
    auto label = std::make_shared<Label>(Rect(0, 0, 200, 50));
    label->setAttributedText(std::make_shared<AttributedString>(text));
    auto image = Renderer::snapshot(*label);
    int red = 0;
    int blue = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 200; ++x) {
            Rgba p = image->pixelAt(x, y);
            // `near` adds 1 or 0. Alpha is compared as well, so the transparent background counts
            // for neither colour.
            red += near(p, Red, 10);
            blue += near(p, Blue, 10);
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
}

TEST_F(RendererFixture, CustomDrawingUsesTheCurrentPainter)
{
    // Draws a horizontal line and notes the rectangle it was asked to draw in.
    struct Cross : View {
        using View::View;
        Rect drawnIn;
        void drawRect(Rect rect) override
        {
            drawnIn = rect;
            // An assertion in here leaves `drawRect` and not the test, so the lines after the
            // snapshot run in either case.
            ASSERT_TRUE(Painter::current());
            Painter::current()->drawLine({ 0, 10 }, { 20, 10 }, Color::redColor(), 2);
        }
    };
    auto cross = std::make_shared<Cross>(Rect(5, 5, 20, 20));
    auto image = Renderer::snapshot(*cross);
    // The view is handed its bounds, which start at zero, and not its frame at (5, 5). The picture
    // begins at the same corner, so the line drawn at y 10 is found at y 10.
    EXPECT_EQ(cross->drawnIn, Rect(0, 0, 20, 20));
    EXPECT_TRUE(near(image->pixelAt(10, 10), Red));
    EXPECT_TRUE(near(image->pixelAt(10, 5), Clear));
    // The current painter is set for the length of the drawing and gone afterwards.
    EXPECT_FALSE(Painter::current());
}

// The size of a picture is in points and its pixel width is in pixels, so at scale 2 ten points
// make twenty pixels. The view's place in its superview plays no part.
TEST_F(RendererFixture, SnapshotHasTheBoundsSizeAtTheScaleAndWindowsShowOverBlack)
{
    auto view = coloured({ 30, 30, 10, 10 }, Color::redColor());
    auto image = Renderer::snapshot(*view, 2.0);
    EXPECT_EQ(image->size(), (Size { 10, 10 }));
    EXPECT_EQ(image->pixelWidth(), 20);
    EXPECT_EQ(image->scale(), 2.0);
    // The last pixel of the picture, which `pixelAt` addresses in pixels and not in points.
    EXPECT_TRUE(near(image->pixelAt(19, 19), Red));

    auto window = std::make_shared<Window>(Rect(0, 0, 32, 48));
    window->addSubview(coloured({ 0, 0, 32, 10 }, Color::whiteColor()));
    EXPECT_TRUE(near(Renderer::snapshot(*window)->pixelAt(5, 5), Black)); // not shown yet
    // Before this call not even the white strip is drawn.
    window->makeKeyAndVisible();
    auto screen = Renderer::snapshot(*window);
    EXPECT_TRUE(near(screen->pixelAt(5, 5), White));
    // Below the strip the window has nothing to show and is opaque black, where a plain view would
    // leave the picture transparent.
    EXPECT_TRUE(near(screen->pixelAt(5, 30), Black));

    // With no width there is no picture to write. The call says so by its result and must not
    // leave an empty file behind.
    auto empty = std::make_shared<View>(Rect(0, 0, 0, 10));
    EXPECT_FALSE(renderToPNG(*empty, process.home() / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(process.home() / "empty.png"));
}

// Kept surfaces are shared between draws, so the risk is a picture being drawn with the pixels of
// another. The test compares draws with and without keeping, then changes the picture twice.
TEST_F(RendererFixture, KeptSurfacesDrawEachPictureWithItsOwnPixels)
{
    // Half-transparent red beside opaque blue, over white.
    std::vector<uint8_t> pixels { 255, 0, 0, 128, 0, 0, 255, 255 };
    auto picture = std::make_shared<Image>(2, 1, pixels);
    auto root = coloured({ 0, 0, 20, 10 }, Color::whiteColor());
    auto view = std::make_shared<ImageView>(Rect(0, 0, 20, 10));
    root->addSubview(view);
    view->setImage(picture);
    // The reference, taken before keeping is turned on.
    const auto unkept = Renderer::snapshot(*root);

    ImageSurface::keepSurfaces(1 << 20);
    // Drawn twice, the second time from the kept surface: the same pixels as without keeping.
    EXPECT_EQ(Renderer::snapshot(*root)->pixels(), unkept->pixels());
    // Half-transparent pixels make this draw telling, as a surface altered by its first use would
    // blend to another colour.
    EXPECT_EQ(Renderer::snapshot(*root)->pixels(), unkept->pixels());
    // Pictures made after it, of the same size, show their own pixels.
    picture.reset();
    // Together with the reset this lets go of the test's holds on the first picture. Memory freed
    // by one picture may go to a later one, so neither the address nor the size is enough to
    // recognise a kept surface by.
    view->setImage(Image::filled(Color::greenColor(), { 2, 1 }));
    EXPECT_TRUE(near(Renderer::snapshot(*root)->pixelAt(5, 5), Green));
    view->setImage(Image::filled(Color::blueColor(), { 2, 1 }));
    EXPECT_TRUE(near(Renderer::snapshot(*root)->pixelAt(5, 5), Blue));
    // The setting belongs to the class and not to this test, so it is put back to 0. The draw
    // after it shows that pictures still come out right.
    ImageSurface::keepSurfaces(0);
    EXPECT_TRUE(near(Renderer::snapshot(*root)->pixelAt(5, 5), Blue));
}

TEST_F(RendererFixture, CopiesMadeForDrawingNeverShowAnotherPicturesPixels)
{
    // One after the other, as a screen's pictures are drawn, and one while another is still
    // being painted from (a picture drawn inside another's drawing).
    auto red = Image::filled(Color::redColor(), { 4, 4 });
    auto blue = Image::filled(Color::blueColor(), { 4, 4 });
    // In the second round the copies of the first are gone, so any storage they gave back may be
    // used again for the other colour.
    for (int round = 0; round < 2; ++round) {
        ImageSurface first(*red);
        // Made while the first copy is still in use, so the two must not share their pixels.
        ImageSurface second(*blue);
        ASSERT_TRUE(first.get() && second.get());
        // Read after both copies exist, which would show the second one having been written over
        // the first. The colours are opaque, so they are compared exactly.
        EXPECT_EQ(ImageSurface::toImage(first.get(), red->size(), 1)->pixelAt(3, 3), Red) << round;
        EXPECT_EQ(ImageSurface::toImage(second.get(), blue->size(), 1)->pixelAt(3, 3), Blue) << round;
    }
    // Every pixel comes through the copy as it was: runs of opaque pixels, and translucent and
    // transparent ones among them.
    std::vector<uint8_t> mixed;
    // Two rows of 19 pixels. The products run past 255 and wrap in the narrowing, which gives
    // neighbouring pixels different colours.
    for (int i = 0; i < 2 * 19; ++i) {
        // Pixel 11 is transparent, 4, 13, 22 and 31 are translucent and the others are opaque, so
        // opaque runs are interrupted in both rows.
        const uint8_t alpha = i == 11 ? 0 : i % 9 == 4 ? 128 : 255;
        mixed.insert(mixed.end(), { uint8_t(i * 13), uint8_t(200 - i * 5), uint8_t(i * 7 + 3), alpha });
    }
    auto picture = std::make_shared<Image>(19, 2, mixed);
    ImageSurface copy(*picture);
    const auto back = ImageSurface::toImage(copy.get(), picture->size(), 1);
    for (int i = 0; i < 2 * 19; ++i) {
        const Rgba was = picture->pixelAt(i % 19, i / 19);
        // A transparent pixel comes back without its colour, so zeros are expected for it. The
        // tolerance of 1 leaves room for rounding in the translucent ones.
        EXPECT_TRUE(near(back->pixelAt(i % 19, i / 19), was.a == 0 ? Rgba {} : was, 1)) << i;
    }

    // The same two pictures once more, now one after the other in a single drawing of a view tree.
    auto root = coloured({ 0, 0, 20, 10 }, Color::whiteColor());
    auto left = std::make_shared<ImageView>(Rect(0, 0, 10, 10));
    auto right = std::make_shared<ImageView>(Rect(10, 0, 10, 10));
    left->setImage(red);
    right->setImage(blue);
    root->addSubview(left);
    root->addSubview(right);
    auto shot = Renderer::snapshot(*root);
    EXPECT_TRUE(near(shot->pixelAt(5, 5), Red));
    EXPECT_TRUE(near(shot->pixelAt(15, 5), Blue));
}

TEST_F(RendererFixture, APictureDrawnAgainInItsOwnPixelsShowsOnlyTheNewDrawing)
{
    // 4 × 4 points at scale 2 are 8 × 8 pixels. The painter works in points and `pixelAt` in
    // pixels.
    auto picture = Renderer::draw({ 4, 4 }, 2, [](Painter& painter) { painter.fillRect({ 0, 0, 4, 4 }, Color::greenColor()); });
    // Noted before the redraw, to tell below whether the picture kept its buffer or was given a
    // new one.
    const uint8_t* pixels = picture->pixels().data();
    const uint64_t serial = picture->serial();
    // Fills the left half this time, pixels 0 to 3 across, and leaves the right half untouched.
    ASSERT_TRUE(Renderer::redraw(*picture, [](Painter& painter) { painter.fillRect({ 0, 0, 2, 4 }, Color::blueColor()); }));
    EXPECT_EQ(picture->pixels().data(), pixels);
    // The address of the pixels stays the same, so the serial is what tells that their content has
    // changed.
    EXPECT_NE(picture->serial(), serial) << "what was made from the old pixels stands for them only";
    EXPECT_EQ(picture->size(), Size(4, 4));
    EXPECT_EQ(picture->pixelAt(1, 7), Blue);
    // The right half was green, and must be cleared although the new drawing never went there.
    EXPECT_EQ(picture->pixelAt(6, 1), (Rgba {})) << "the earlier drawing is gone";

    Image empty(Size { 0, 0 });
    // A picture without pixels is refused before the drawing is called, and the callback would
    // fail the test if it ran.
    EXPECT_FALSE(Renderer::redraw(empty, [](Painter&) { ADD_FAILURE() << "nothing to draw in"; }));
}

// A text view lays out and draws only the lines its clip reaches: any part of a tall text view,
// drawn alone, shows the pixels of the same part of the whole view drawn at once, the lines cut
// by the part's edges among them; a part beside the text shows none of it.
TEST_F(RendererFixture, ATallTextViewDrawsInEveryPartAsTheWholeViewDoes)
{
    std::string text;
    for (int paragraph = 0; paragraph < 40; ++paragraph)
        text += "轨道交通三号线南段完成热滑试验，列车首次以自身动力跑完南段全程。Line " + std::to_string(paragraph) + " of the body.\n";
    AttributedString styled(text, TextAttributes { .font = Font::systemFont(17) });
    // Makes the first line taller than the rest, so the place of a line can't be had by
    // multiplying its number by one height.
    styled.setAttributes({ 0, 12 }, TextAttributes { .font = Font::boldSystemFont(30) });
    auto root = coloured({ 0, 0, 320, 2400 }, Color::whiteColor());
    auto textView = std::make_shared<TextView>(Rect { 10, 40, 300, 2300 });
    textView->setAttributedText(std::make_shared<const AttributedString>(styled));
    root->addSubview(textView);
    const double scale = 2;
    // The whole tree in a single picture of 640 × 4800 pixels, from which each part below is
    // compared.
    const auto whole = Renderer::snapshot(*root, scale);

    // The areas are in the root's coordinates, in which the text view begins at (10, 40). The odd
    // starts of 517.5 and 1000.5 are pixel rows 1035 and 2001 at scale 2.
    const struct {
        const char* name;
        Rect area;
    } parts[] = {
        { "the top", { 0, 0, 320, 300 } },
        { "a stretch cutting lines at both edges", { 0, 517.5, 320, 203 } },
        { "a thin strip", { 0, 1000.5, 320, 7 } },
        { "the bottom", { 0, 2100, 320, 300 } },
        { "the margin beside the text", { 0, 0, 10, 2400 } },
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        const auto drawn = Renderer::snapshot(*root, part.area, scale);
        ASSERT_EQ(drawn->pixelWidth(), int(std::ceil(part.area.width() * scale)));
        int differing = 0;
        for (int y = 0; y < drawn->pixelHeight(); ++y) {
            for (int x = 0; x < drawn->pixelWidth(); ++x) {
                // A part that starts between pixel rows is compared with the rows nearest it.
                const int wholeY = int(std::lround(part.area.minY() * scale)) + y;
                // A row past the end of the whole picture has nothing to be compared with.
                if (wholeY >= whole->pixelHeight())
                    continue;
                // A line cut by the edge of a part may be blended a little differently, hence the
                // wider tolerance of 8.
                if (!near(drawn->pixelAt(x, y), whole->pixelAt(int(part.area.minX() * scale) + x, wholeY), 8))
                    ++differing;
            }
        }
        // Counted first and checked once, so a shifted line gives one failure and not thousands.
        EXPECT_EQ(differing, 0);
    }
}

// A text view keeps its laid-out text between draws: drawn again unchanged it lays nothing out;
// after its text, its width or the fonts change, or when it is drawn further down than before, it
// shows what a text view made anew shows.
TEST_F(RendererFixture, ATextViewDrawnAgainShowsItsLatestTextWidthAndFonts)
{
    // Builds a body of numbered paragraphs, with `head` in front of each and the first four
    // characters larger and bold, so a change of `head` shows in each paragraph.
    auto styled = [](const std::string& head, int paragraphs) {
        std::string text;
        for (int paragraph = 0; paragraph < paragraphs; ++paragraph)
            text += head + "轨道交通三号线南段完成热滑试验，列车首次以自身动力跑完南段全程。Line " + std::to_string(paragraph) + ".\n";
        AttributedString attributed(text, TextAttributes { .font = Font::systemFont(17) });
        attributed.setAttributes({ 0, 4 }, TextAttributes { .font = Font::boldSystemFont(24) });
        return std::make_shared<const AttributedString>(std::move(attributed));
    };
    // The text is held by a shared pointer, so two looks can share the same text object and not
    // merely an equal one.
    struct Look {
        std::shared_ptr<const AttributedString> text;
        double width;
    };
    const Look base { styled("", 6), 300 };
    auto made = [](const Look& look) {
        auto view = std::make_shared<TextView>(Rect { 0, 0, look.width, 400 });
        view->setBackgroundColor(Color::whiteColor());
        view->setAttributedText(look.text);
        return view;
    };

    auto view = made(base);
    const auto first = Renderer::snapshot(*view);
    {
        // Counts the second draw alone, as the first was made before the block.
        testsupport::LaidOutCharacters laid;
        const auto again = Renderer::snapshot(*view);
        EXPECT_EQ(laid.count(), 0u);
        ASSERT_TRUE(first && again);
        EXPECT_TRUE(again->pixels() == first->pixels());
    }

    struct Change {
        const char* name;
        Look to;
    };
    // "narrower" takes over the text object of the base, so the comparison by pointer below finds
    // no new text and the width alone changes.
    const Change changes[] = {
        { "another text", { styled("上海", 6), base.width } },
        { "narrower", { base.text, 180 } },
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        auto shown = made(base);
        // Fills the kept layout with the old look, which the changed view must not show any more.
        const auto before = Renderer::snapshot(*shown);
        if (c.to.text != base.text)
            shown->setAttributedText(c.to.text);
        if (c.to.width != base.width)
            shown->setFrame({ 0, 0, c.to.width, 400 });
        // At a smaller width the lines break elsewhere, so a layout kept from the old width would
        // differ from that of the new view.
        const auto drawn = Renderer::snapshot(*shown);
        const auto expected = Renderer::snapshot(*made(c.to));
        ASSERT_TRUE(before && drawn && expected);
        // The change has to be visible in the pixels or the size, or the next check would prove
        // nothing.
        EXPECT_FALSE(drawn->pixels() == before->pixels() && drawn->size() == before->size());
        EXPECT_TRUE(drawn->pixels() == expected->pixels());
    }

    {
        SCOPED_TRACE("fonts released");
        // Continues with the view drawn at the start of the test, which still holds its kept text.
        // The variable is cleared by GObject when the map goes.
        gpointer map = PangoText::fontMap();
        g_object_add_weak_pointer(G_OBJECT(map), &map);
        PangoText::releaseFonts();
        EXPECT_EQ(map, nullptr) << "the kept text holds no font of the map let go";
        // After a failure above, the map would outlive this block and write to a variable that no
        // longer exists.
        if (map)
            g_object_remove_weak_pointer(G_OBJECT(map), &map);
        const auto drawn = Renderer::snapshot(*view);
        ASSERT_TRUE(drawn);
        // Compared with the very first picture, so the text laid out anew with new fonts must
        // match the old to the pixel.
        EXPECT_TRUE(drawn->pixels() == first->pixels());
    }

    {
        // A tall view drawn first at its top, then lower down (the kept text reaches no further
        // than the top), then at its top again.
        SCOPED_TRACE("drawn further down");
        const Look tall { styled("", 40), 300 };
        // Builds the same tall tree each time, and the root returned keeps its text view alive.
        auto column = [&] {
            auto root = coloured({ 0, 0, 320, 2400 }, Color::whiteColor());
            auto text = made(tall);
            text->setFrame({ 10, 0, 300, 2400 });
            root->addSubview(text);
            return root;
        };
        // This one tree is drawn three times and carries its kept text along, while the tree it is
        // compared with is new for each area.
        auto root = column();
        // The second area begins 1,200 below the end of the first, so the kept text has to be
        // extended. The return to the top shows that extending it did not harm the lines already
        // there.
        for (const Rect area : { Rect { 0, 0, 320, 300 }, Rect { 0, 1500, 320, 300 }, Rect { 0, 0, 320, 300 } }) {
            const auto drawn = Renderer::snapshot(*root, area, 1);
            const auto expected = Renderer::snapshot(*column(), area, 1);
            ASSERT_TRUE(drawn && expected);
            EXPECT_TRUE(drawn->pixels() == expected->pixels()) << area.minY();
        }
    }
}
