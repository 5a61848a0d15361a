// The check the walks make after each step: the top screen's controls, pictures, bars and scroll
// views within the window and within what clips them, and no label's text cut though it need not
// be. Texts are measured by the deterministic metric: a Chinese character is as wide as the font
// is large, a line 1.2 times as high.

#include "app/WalkParts.h"
#include "app/WholeScreen.h"

#include "DemoWalk.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

    // No fault, or one whose line starts with `starts` and ends with `ends`.
    static void expectFault(const std::vector<std::string>& found, const char* starts, const char* ends)
    {
        if (!starts) {
            EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
            return;
        }
        ASSERT_EQ(found.size(), 1u) << testing::PrintToString(found);
        EXPECT_EQ(found[0].rfind(starts, 0), 0u) << found[0];
        EXPECT_TRUE(found[0].ends_with(ends)) << found[0];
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

// A screen moved up over the keyboard for the text being edited carries its top above the window
// only while the keyboard is up, and by no more than its rise.
TEST_F(WholeScreenTest, AScreenLiftedOverTheKeyboardMayCarryItsTopAboveTheWindow)
{
    auto screen = push(568);
    auto title = std::make_shared<ui::Button>(ui::Rect { 0, 20, 50, 44 });
    title->setTitle("返回");
    screen->view()->addSubview(title);
    auto field = std::make_shared<ui::TextField>(ui::Rect { 10, 400, 300, 35 });
    screen->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    screen->view()->setFrame({ 0, -300, 320, 868 });
    window->layoutIfNeeded();
    EXPECT_TRUE(wholescreen::faults(*window).empty()) << testing::PrintToString(wholescreen::faults(*window));
    // Above its own rise it is cut.
    title->setFrame({ 0, -20, 50, 44 });
    expectFault(wholescreen::faults(*window), "ui::Button (10,-307 30x18)", "runs past 0,-300 320x868");
    title->setFrame({ 0, 20, 50, 44 });
    // Lifted with no keyboard up, its top is lost.
    field->resignFirstResponder();
    expectFault(wholescreen::faults(*window), "ui::Button (10,-267 30x18)", "runs past 0,0 320x568");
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

// A control or a picture is seen whole only within the window and every view above it that clips;
// a touch area that draws nothing, where touches reach it.
TEST_F(WholeScreenTest, TouchAreasAndPicturesMustStandWithinWhatClipsThem)
{
    struct Case {
        const char* name;
        ui::Rect container;
        bool clips;
        std::function<std::shared_ptr<ui::View>()> make;
        const char* starts; // the start of the fault's line; none when whole
        const char* ends {}; // its end
    };
    const auto touchArea = [] { return std::make_shared<ui::Button>(ui::Rect { 250, 10, 100, 40 }); };
    const auto picture = [] {
        auto view = std::make_shared<ui::ImageView>(ui::Image::filled(ui::Color::whiteColor(), { 100, 40 }));
        view->setFrame({ 250, 10, 100, 40 });
        return view;
    };
    const auto titled = [] {
        auto button = std::make_shared<ui::Button>(ui::Rect { 150, 10, 100, 40 });
        button->setTitle("评论");
        button->layer().setBorderWidth(0.5);
        return button;
    };
    const std::vector<Case> cases {
        // Touches reach a view only within its superview: past it, a touch area takes none. A
        // picture past the window's right edge is cut.
        { "touch area past its container", { 0, 64, 300, 100 }, false, touchArea, nullptr },
        { "picture past the window", { 0, 64, 320, 100 }, false, picture, "ui::ImageView (250,74 100x40) in ui::View", " runs past 0,0 320x568" },
        // An image view without a picture shows nothing.
        { "empty image view", { 0, 64, 320, 100 }, false, [] { return std::make_shared<ui::ImageView>(ui::Rect { 250, 10, 100, 40 }); }, nullptr },
        // A button partly outside a container that clips; the same container not clipping shows it.
        { "button cut by its container", { 0, 64, 200, 100 }, true, titled, "ui::Button (150,74 100x40) in ui::View", " runs past 0,64 200x100" },
        { "container that does not clip", { 0, 64, 200, 100 }, false, titled, nullptr },
        { "button within a clipping container", { 0, 64, 320, 100 }, true, titled, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = std::make_shared<ui::ViewController>();
        navigation->pushViewController(screen, false);
        auto container = std::make_shared<ui::View>(c.container);
        container->setClipsToBounds(c.clips);
        screen->view()->addSubview(container);
        container->addSubview(c.make());
        const auto found = wholescreen::faults(*window);
        expectFault(found, c.starts, c.ends);
        navigation->popViewControllerAnimated(false);
    }
}

// A label's text cut though its room would hold it is a fault; a text cut to the width and lines
// it was designed with is not.
TEST_F(WholeScreenTest, ALabelMayCutItsTextOnlyWhereItsRoomEnds)
{
    struct Case {
        const char* name;
        std::function<void(ui::View& row)> build; // the row is 320 x 60 at (0, 64)
        const char* starts; // the start of the fault's line; none when whole
        const char* ends {}; // its end
    };
    const auto label = [](ui::View& row, ui::Rect frame, std::string text, int lines) {
        auto view = std::make_shared<ui::Label>(frame);
        view->setFont(ui::Font::systemFont(13));
        view->setText(std::move(text));
        view->setNumberOfLines(lines);
        row.addSubview(view);
        return view;
    };
    const auto typeButton = [](ui::View& row, std::string title) {
        auto button = std::make_shared<ui::Button>(ui::Rect { 8, 10, 70, 30 });
        button->setTitle(std::move(title));
        button->setFont(ui::Font::systemFont(13));
        button->setTitleEdgeInsets({ 0, 5, 0, 5 });
        button->layer().setBorderWidth(0.5);
        button->setClipsToBounds(true);
        row.addSubview(button);
        button->layoutIfNeeded();
    };
    const std::vector<Case> cases {
        // 65 points of title in a 70-point button, cut to 60 by its title's insets.
        { "button title cut by its insets", [&](ui::View& row) { typeButton(row, "改造时间线"); },
            "ui::Label \"改造时间线\" (13,81 60x16) in ui::Button in ui::View", " cuts its text, which 70x30 would hold" },
        // 78 points cannot show whole in the 70-point button.
        { "title longer than its button", [&](ui::View& row) { typeButton(row, "改造时间线路"); }, nullptr },
        { "title that fits", [&](ui::View& row) { typeButton(row, "时间线"); }, nullptr },
        // 130 points of text on one line in a 100-point frame, nothing beside it: the row has room.
        { "one line narrower than its row", [&](ui::View& row) { label(row, { 10, 20, 100, 20 }, "一二三四五六七八九十", 1); },
            "ui::Label \"一二三四五六七八九十\" (10,84 100x20) in ui::View", " cuts its text, which 300x20 would hold" },
        // A picture at its right ends its room there.
        { "one line beside a picture", [&](ui::View& row) {
             label(row, { 10, 20, 100, 20 }, "一二三四五六七八九十", 1);
             auto picture = std::make_shared<ui::ImageView>(ui::Image::filled(ui::Color::whiteColor(), { 60, 60 }));
             picture->setFrame({ 120, 0, 60, 60 });
             row.addSubview(picture);
         },
            nullptr },
        // The label keeps at the row's right the margin it keeps at its left: 305.5 points of text
        // are cut to its 300, though the row's last 10 would hold them.
        { "one line as wide as its row's margins allow", [&](ui::View& row) { label(row, { 10, 20, 300, 20 }, std::string(47, 'a'), 1); }, nullptr },
        // A headline cut to its two designed lines, the frame holding two: by design.
        { "headline cut to its lines", [&](ui::View& row) { label(row, { 10, 0, 300, 32 }, std::string(80, 'a') + "一二三四五六七八九十", 2); }, nullptr },
        // Two lines' worth of text on one line of a frame that holds three: the count is wrong.
        { "one line in a frame of three", [&](ui::View& row) { label(row, { 10, 0, 300, 47 }, std::string(60, 'a') + "一二三四五六七八九十", 1); },
            "ui::Label \"aaaaaaaaaaaaaaaaaaaaaaaa…\" (10,64 300x47)", " cuts its text, which 300x47 would hold" },
        // Three lines of text in a two-line label whose frame holds three.
        { "two lines in a frame of three", [&](ui::View& row) { label(row, { 10, 0, 300, 47 }, std::string(100, 'a') + "一二三四五六七八九十", 2); },
            "ui::Label \"aaaaaaaaaaaaaaaaaaaaaaaa…\" (10,64 300x47)", " cuts its text, which 300x47 would hold" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = std::make_shared<ui::ViewController>();
        navigation->pushViewController(screen, false);
        auto row = std::make_shared<ui::View>(ui::Rect { 0, 64, 320, 60 });
        screen->view()->addSubview(row);
        c.build(*row);
        const auto found = wholescreen::faults(*window);
        expectFault(found, c.starts, c.ends);
        navigation->popViewControllerAnimated(false);
    }
}

// A walk's step fails on a screen that is not whole, and its line names the view.
class WholeScreenWalk : public DemoWalk {
protected:
    // Into the app, then a step that shows `screen` over it and does nothing else.
    Run walkOnto(std::function<void(ui::View& screen)> build)
    {
        const WalkPart shows {
            .name = "fixture",
            .description = "a screen made by the test",
            .steps = { { "fixture screen", [build](WalkReader& reader, WalkStep& step) {
                auto screen = std::make_shared<ui::ViewController>();
                reader.app()->window()->rootViewController()->presentViewController(screen, false);
                build(*screen->view());
                step.shown = "shown";
                return WalkStep::Result::Passed;
            } } },
        };
        const WalkRoute route { { &walkpart::launchPart(), &walkpart::enterPart(), &shows } };
        Run run;
        Walk walk({ .report = [&](const Walk::Step& step) {
            run.steps.push_back(step);
            run.shown.push_back(step.name + ": " + step.shown);
        } });
        run.passed = walk.run(route);
        (void)walk.end();
        return run;
    }
};

TEST_F(WholeScreenWalk, AStepFailsOnALabelThatCutsATextItsButtonHolds)
{
    const auto run = walkOnto([](ui::View& screen) {
        auto button = std::make_shared<ui::Button>(ui::Rect { 20, 100, 70, 30 });
        button->setTitle("改造时间线");
        button->setFont(ui::Font::systemFont(13));
        button->setTitleEdgeInsets({ 0, 5, 0, 5 });
        screen.addSubview(button);
    });
    EXPECT_FALSE(run.passed);
    ASSERT_EQ(run.steps.back().name, "fixture screen") << testing::PrintToString(run.shown);
    EXPECT_EQ(run.steps.back().result, Walk::Step::Result::Failed);
    EXPECT_NE(run.steps.back().shown.find("not whole on the screen: ui::Label \"改造时间线\""), std::string::npos) << run.steps.back().shown;
}

TEST_F(WholeScreenWalk, AStepFailsOnAButtonItsContainerCuts)
{
    const auto run = walkOnto([](ui::View& screen) {
        auto container = std::make_shared<ui::View>(ui::Rect { 0, 100, 200, 50 });
        container->setClipsToBounds(true);
        auto button = std::make_shared<ui::Button>(ui::Rect { 150, 5, 100, 40 });
        button->setTitle("分享");
        button->setBackgroundColor(ui::Color::redColor());
        container->addSubview(button);
        screen.addSubview(container);
    });
    EXPECT_FALSE(run.passed);
    ASSERT_EQ(run.steps.back().name, "fixture screen") << testing::PrintToString(run.shown);
    EXPECT_EQ(run.steps.back().result, Walk::Step::Result::Failed);
    EXPECT_NE(run.steps.back().shown.find("not whole on the screen: ui::Button (150,105 100x40)"), std::string::npos)
        << run.steps.back().shown;
}

// A control a bar is drawn over is cut by it; one drawn over the bar, or in a scroll view's content
// that scrolls out from under it, is not.
TEST_F(WholeScreenTest, AControlABarIsDrawnOverIsNotWhole)
{
    // The screen draws a bar of its own.
    navigation->setNavigationBarHidden(true, false);
    auto screen = std::make_shared<ui::ViewController>();
    navigation->pushViewController(screen, false);
    auto under = std::make_shared<ui::Button>(ui::Rect { 10, 40, 60, 40 });
    under->setTitle("更多");
    screen->view()->addSubview(under);
    auto bar = std::make_shared<ui::NavigationBar>(ui::Rect { 0, 0, 320, 64 });
    screen->view()->addSubview(bar);
    auto over = std::make_shared<ui::Button>(ui::Rect { 250, 20, 60, 40 });
    over->setTitle("分享");
    screen->view()->addSubview(over);
    auto table = std::make_shared<ui::ScrollView>(ui::Rect { 0, 0, 320, 568 });
    table->setContentSize({ 320, 1000 });
    auto row = std::make_shared<ui::Button>(ui::Rect { 0, 0, 320, 44 });
    row->setTitle("第一行");
    table->addSubview(row);
    screen->view()->insertSubviewAt(table, 0);

    const auto found = wholescreen::faults(*window);
    ASSERT_EQ(found.size(), 1u) << testing::PrintToString(found);
    EXPECT_EQ(found[0].rfind("ui::Button (10,40 60x40) in ui::View", 0), 0u) << found[0];
    EXPECT_TRUE(found[0].ends_with(" runs under ui::NavigationBar (0,0 320x64)")) << found[0];

    under->setFrame({ 10, 64, 60, 40 });
    EXPECT_TRUE(wholescreen::faults(*window).empty());

    // A touch area the bar lies over takes no touches there.
    auto touchArea = std::make_shared<ui::Button>(ui::Rect { 100, 50, 100, 40 });
    screen->view()->insertSubviewBelow(touchArea, bar.get());
    const auto underBar = wholescreen::faults(*window);
    ASSERT_EQ(underBar.size(), 1u) << testing::PrintToString(underBar);
    EXPECT_EQ(underBar[0].rfind("ui::Button (100,50 100x40) in ui::View", 0), 0u) << underBar[0];
}

// Pulled down, a list shows what lies above its content: a pull-to-refresh header there is whole;
// a control across the content's edge is not, nor one past a pull's reach.
TEST_F(WholeScreenTest, WhatAPullShowsAboveOrBelowAListIsWhole)
{
    auto screen = std::make_shared<ui::ViewController>();
    navigation->pushViewController(screen, false);
    auto table = std::make_shared<ui::ScrollView>(ui::Rect { 0, 64, 320, 504 });
    table->setContentSize({ 320, 1000 });
    screen->view()->addSubview(table);
    auto header = std::make_shared<ui::View>(ui::Rect { 0, -60, 320, 60 });
    auto arrow = std::make_shared<ui::ImageView>(ui::Image::filled(ui::Color::blackColor(), { 22, 41 }));
    arrow->setFrame({ 25, 7, 22, 41 });
    header->addSubview(arrow);
    table->addSubview(header);
    auto more = std::make_shared<ui::Button>(ui::Rect { 10, 1010, 300, 50 });
    more->setTitle("上拉加载更多");
    table->addSubview(more);
    EXPECT_TRUE(wholescreen::faults(*window).empty()) << testing::PrintToString(wholescreen::faults(*window));

    const struct {
        ui::Rect frame;
        bool bounces;
        const char* fault; // the start of the fault's line; none when whole
    } cases[] = {
        { { 10, 990, 300, 50 }, true, "ui::Button (10,990 300x50)" }, // across the content's end
        { { 10, 1600, 300, 50 }, true, "ui::Button (10,1600 300x50)" }, // past a pull's reach
        { { 10, 1010, 300, 50 }, false, "ui::Button (10,1010 300x50)" }, // a list that does not bounce
    };
    for (const auto& c : cases) {
        more->setFrame(c.frame);
        table->setBounces(c.bounces);
        const auto found = wholescreen::faults(*window);
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const std::string& fault) { return fault.rfind(c.fault, 0) == 0; }))
            << c.fault << " in " << testing::PrintToString(found);
    }
    // Without a bounce, the header cannot be pulled into sight either.
    EXPECT_EQ(wholescreen::faults(*window).front().rfind("ui::ImageView (25,-53 22x41)", 0), 0u);
}
