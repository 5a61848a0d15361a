#include "Views/WebViewLabel.h"

#include "platform/ui/ScrollView.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

TEST(WebViewLabel, WritesTheParagraphIntoTheFixedStyleSheet)
{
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
    EXPECT_EQ(label->cssStyle(), "color:red;margin:0;");
    label->showParagraph("<p>岱川</p>");
    process.runUntilIdle();
    EXPECT_FALSE(label->isUserInteractionEnabled());
    EXPECT_FALSE(label->scrollView()->bounces());
    EXPECT_EQ(label->request().url, "about:blank");
    EXPECT_EQ(label->frame(), (ui::Rect { 0, 0, 300, 80 }));
}

}
