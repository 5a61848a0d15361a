/*
 * Checks a label that shows an HTML paragraph through a web page built from a fixed style sheet.
 * The first tests compare the page's text and the line heights as plain values. The later ones set
 * the font size and styles, call showParagraph, let the process go idle and then measure the page
 * with JavaScript or read pixels from a snapshot.
 */
#include "Views/WebViewLabel.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

TEST(WebViewLabel, WritesTheParagraphIntoTheFixedStyleSheet)
{
    // The whole string has to match, including sizes printed with six decimals. With 0 lines the
    // clamping styles are left out; with 3 they follow the caller's own style inside the same
    // rule.
    EXPECT_EQ(WebViewLabel::pageFor("<p>岱川</p>", 17, "", 0),
        "<style>body{margin:15;text-indent:2em;background-color:transparent;font-size:17.000000px;color:#4D4D4D;"
        "letter-spacing:0.5px;-webkit-touch-callout:none;text-align:justify;line-height:28.000000px;"
        "-webkit-user-select:auto;#webviewLabel_oo{margin-left:35;}p{margin-left:35;margin-top:25px;margin-bottom: 25px;}"
        "</style><div id='webviewLabel_oo'><p>岱川</p></div>");
    EXPECT_EQ(WebViewLabel::pageFor("x", 14, "color:red;", 3),
        "<style>body{margin:15;text-indent:2em;background-color:transparent;font-size:14.000000px;color:#4D4D4D;"
        "letter-spacing:0.5px;-webkit-touch-callout:none;text-align:justify;line-height:26.000000px;"
        "-webkit-user-select:auto;#webviewLabel_oo{margin-left:35;color:red;overflow: hidden;text-overflow: ellipsis;"
        "display: -webkit-box;-webkit-line-clamp: 3;-webkit-box-orient: vertical;}p{margin-left:35;margin-top:25px;"
        "margin-bottom: 25px;}</style><div id='webviewLabel_oo'>x</div>");
}

TEST(WebViewLabel, TakesTheLineHeightOfItsFontSize)
{
    // The sizes 23, 20 and 17 have to match exactly to get their own height: 17.5 does not round
    // to 17 and gets 26, like 14 and 0.
    const std::pair<double, double> cases[] = { { 23, 32 }, { 20, 30 }, { 17, 28 }, { 14, 26 }, { 17.5, 26 }, { 0, 26 } };
    for (auto [size, height] : cases)
        EXPECT_EQ(WebViewLabel::lineHeightFor(size), height) << size;
}

TEST(WebViewLabel, IsAClearStillLabelThatLoadsItsPageAndKeepsItsSize)
{
    testsupport::TestProcess process;
    auto label = std::make_shared<WebViewLabel>(ui::Rect { 0, 0, 300, 80 });
    EXPECT_EQ(label->dataDetectorTypes(), unsigned(ui::DataDetectorTypeNone));
    EXPECT_FALSE(label->isOpaque());
    EXPECT_EQ(label->backgroundColor(), ui::Color::clearColor());
    label->setFusingfont(17);
    label->addCssStyle("color:red;");
    label->addCssStyle("margin:0;");
    // Styles are joined as they come with nothing put between them, so each must end in its own
    // semicolon.
    EXPECT_EQ(label->cssStyle(), "color:red;margin:0;");
    label->showParagraph("<p>岱川</p>");
    process.runUntilIdle();
    EXPECT_FALSE(label->isUserInteractionEnabled());
    EXPECT_FALSE(label->scrollView()->bounces());
    EXPECT_EQ(label->request().url, "about:blank");
    EXPECT_EQ(label->frame(), (ui::Rect { 0, 0, 300, 80 }));
}

TEST(WebViewLabel, DrawsItsParagraphInLinesOfItsLineHeightIndentedAndGreyOnNothing)
{
    testsupport::TestProcess process;
    auto label = std::make_shared<WebViewLabel>(ui::Rect { 0, 0, 300, 200 });
    auto heightOf = [&](double size, const std::string& html) {
        label->setFusingfont(size);
        label->showParagraph(html);
        process.runUntilIdle();
        return std::stod(label->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight"));
    };
    for (double size : { 17.0, 20.0, 23.0, 14.0 }) {
        double one = heightOf(size, "岱川");
        // Comparing two heights cancels the margins: at size 17 one break adds 28 and two add 56.
        EXPECT_EQ(heightOf(size, "岱川<br>日报"), one + WebViewLabel::lineHeightFor(size)) << size;
        // Two breaks leave an empty line between.
        EXPECT_EQ(heightOf(size, "岱川<br><br>读者"), one + 2 * WebViewLabel::lineHeightFor(size)) << size;
    }

    // Only the body's rule of the style sheet applies: the paragraph starts after the body's
    // 15 pt margin and its 2em indent, not the 35 pt the rules after it would add, in #4D4D4D.
    label->setFusingfont(17);
    // The text would come out red if the rule that takes this style applied, and the colour checks
    // below would fail.
    label->addCssStyle("color:red;");
    label->showParagraph("<p>岱川日报</p>");
    process.runUntilIdle();
    auto picture = ui::Renderer::snapshot(*label);
    // Starts at the far edge, so a picture without a dark pixel fails the upper limit below.
    int left = picture->pixelWidth();
    ui::Rgba darkest { 255, 255, 255, 255 };
    for (int y = 0; y < picture->pixelHeight(); ++y) {
        for (int x = 0; x < picture->pixelWidth(); ++x) {
            ui::Rgba p = picture->pixelAt(x, y);
            // Only opaque pixels count, which leaves out the blended edges of the glyphs.
            if (p.a == 255 && p.r < 128)
                left = std::min(left, x);
            if (p.a == 255 && p.r + p.g + p.b < darkest.r + darkest.g + darkest.b)
                darkest = p;
        }
    }
    // 34 is 2em at 17 px, so the text starts at 49, with 3 px allowed for the space before the
    // first glyph's ink. Another 35 pt margin would put it at 84.
    EXPECT_GE(left, 15 + 34);
    EXPECT_LE(left, 15 + 34 + 3);
    EXPECT_NEAR(darkest.r, 0x4D, 3);
    EXPECT_NEAR(darkest.g, 0x4D, 3);
    EXPECT_NEAR(darkest.b, 0x4D, 3);
    EXPECT_EQ(picture->pixelAt(2, 2).a, 0);
}

}
