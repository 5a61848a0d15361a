#pragma once

#include "Paper/PaperHomeViewController.h"
#include "Shell/App/MainStoryboard.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/PaperHomeViewControllerTestApi.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The printed paper pushed on a navigation controller of a 320 × 568 window, its index requests
// answered by the fake transport, in the app's storyboard (whose router opens its articles).
class PaperScreenFixture : public ::testing::Test {
protected:
    std::shared_ptr<PaperHomeViewController> open()
    {
        (void)process.transport();
        MainStoryboard::registerScenes();
        navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        auto paper = std::make_shared<PaperHomeViewController>();
        navigation->pushViewController(paper, false);
        process.runUntilIdle();
        return paper;
    }
    // Answers the latest request and lets the reply be read and installed.
    void answer(const std::string& body)
    {
        ASSERT_TRUE(process.transport().respondLatest(200, body));
        settle();
    }
    void settle()
    {
        process.runUntilIdle();
        process.context().service<base::BackgroundQueue>().waitUntilIdle();
        process.runUntilIdle();
    }
    size_t paperRequests()
    {
        size_t count = 0;
        for (const auto& request : process.transport().requests())
            count += request.url.find("paper.php?m=index") != std::string::npos;
        return count;
    }
    // The screen's views and state, which only tests reach.
    static testsupport::PaperHomeViewControllerTestApi inside(PaperHomeViewController& paper) { return testsupport::PaperHomeViewControllerTestApi(paper); }
    static testsupport::PaperHomeViewControllerTestApi inside(const std::shared_ptr<PaperHomeViewController>& paper) { return inside(*paper); }
    // The middle of a view in the window's coordinates.
    static ui::Point middle(const ui::View& view) { return view.convertPointTo(view.bounds().center(), nullptr); }

    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::NavigationController> navigation;
};
