// The check the walks make after each step: the top screen's controls, bars and scroll views
// within the window.

#include "app/WholeScreen.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

class WholeScreenTest : public ::testing::Test {
protected:
    WholeScreenTest()
    {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    // A screen pushed on the stack whose view is `height` high, a bar along its bottom.
    std::shared_ptr<ui::ViewController> push(double height)
    {
        auto screen = std::make_shared<ui::ViewController>();
        navigation->pushViewController(screen, false);
        screen->view()->setFrame({ 0, 0, 320, height });
        auto back = std::make_shared<ui::Button>(ui::Rect { 0, height - 49, 50, 49 });
        back->setTitle("返回");
        screen->view()->addSubview(back);
        return screen;
    }

    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::NavigationController> navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
};

}

TEST_F(WholeScreenTest, AScreenLaidOutTallerThanTheWindowLosesItsBottomBar)
{
    push(568);
    EXPECT_TRUE(wholescreen::faults(*window).empty());
    auto tall = push(1024);
    const auto found = wholescreen::faults(*window);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rfind("ui::Button (0,975 50x49)", 0), 0u) << found[0];
    EXPECT_NE(found[0].find("runs past 0,0 320x568"), std::string::npos) << found[0];

    // Hidden, it is not looked at; nor is the screen beneath once a whole one covers it.
    tall->view()->subviews().back()->setHidden(true);
    EXPECT_TRUE(wholescreen::faults(*window).empty());
    tall->view()->subviews().back()->setHidden(false);
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    EXPECT_TRUE(wholescreen::faults(*window).empty());
}

TEST_F(WholeScreenTest, AScrollViewMustStandInTheWindowAndItsControlsInItsContent)
{
    auto screen = std::make_shared<ui::ViewController>();
    navigation->pushViewController(screen, false);
    auto table = std::make_shared<ui::ScrollView>(ui::Rect { 0, 64, 320, 504 });
    table->setContentSize({ 320, 2000 });
    screen->view()->addSubview(table);
    // Far below the window, but within the content: scrolling brings it in.
    auto inContent = std::make_shared<ui::Button>(ui::Rect { 10, 1900, 100, 40 });
    inContent->setTitle("更多");
    table->addSubview(inContent);
    // A touch area that draws nothing is not something a reader sees.
    table->addSubview(std::make_shared<ui::Button>(ui::Rect { 0, 2500, 320, 400 }));
    EXPECT_TRUE(wholescreen::faults(*window).empty());

    // Past the content's end no scrolling reaches it.
    inContent->setFrame({ 10, 1990, 100, 40 });
    EXPECT_EQ(wholescreen::faults(*window).size(), 1u);
    inContent->setFrame({ 10, 1900, 100, 40 });

    // A scroll view taller than what shows it hides the end of its content.
    table->setFrame({ 0, 64, 320, 960 });
    const auto found = wholescreen::faults(*window);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("ScrollView (0,64 320x960)"), std::string::npos) << found[0];
}
