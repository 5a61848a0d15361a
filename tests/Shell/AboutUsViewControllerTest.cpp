/*
 * Builds the product page without a window and checks its title, its scrolling area, its labels
 * and the introduction text.
 */
#include "Shell/AboutUsViewController.h"

#include "platform/base/Bundle.h"
#include "platform/base/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(AboutUsViewController, ShowsTheProductAndVersionInAPageThatScrollsVerticallyOnly)
{
    testsupport::TestProcess process({ .systemVersion = "8.0" }); // with the status strip
    auto about = std::make_shared<AboutUsViewController>();
    // Asking for the view makes the controller build it, so the labels exist before the appearance
    // step and the checks.
    about->view();
    about->viewWillAppear(false);
    EXPECT_EQ(about->titleLabel->text(), "关于产品");
    EXPECT_FALSE(about->statusView->isHidden());

    const auto& page = about->contentScrollView;
    // A content width of 0 is never wider than the frame, which leaves only the height to scroll.
    EXPECT_EQ(page->contentSize().width, 0);
    EXPECT_EQ(page->contentSize().height, AboutUsViewController::kContentHeight);
    EXPECT_EQ(page->frame().minY(), 64);

    std::vector<std::string> texts;
    // Collects the labels lying directly in the page, so the search below depends neither on their
    // order nor on other views between them.
    for (const auto& view : page->subviews()) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view))
            texts.push_back(label->text());
    }
    for (const std::string& expected : { std::string("Ferroval"), std::string("软件版本："), base::Bundle::shortVersion(), std::string("简介：") })
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;

    // One text of two paragraphs, each opened by eight blanks.
    const std::string intro = AboutUsViewController::introduction();
    // Counts characters, whereas the searches below work on byte positions.
    EXPECT_EQ(base::Text::length(intro), 314u);
    // The paper is named as the launch artwork names it.
    EXPECT_NE(intro.find("《岱川日报》"), std::string::npos);
    EXPECT_EQ(intro.find("        "), 0u);
    // The search starts behind the first eight blanks, so it can only be satisfied by a second
    // run, the opening of the second paragraph.
    EXPECT_NE(intro.find("        ", 8), std::string::npos);
    EXPECT_EQ(intro.find('\n'), std::string::npos);
}

}
