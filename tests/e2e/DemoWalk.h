#pragma once

// A walk of the program in-process against the demo server, on a real-time test process with a
// temporary home; the walk's pictures go to "screens" in that home, and each one is checked to be
// the window the walk drew at its step.

#include "app/Walk.h"
#include "demo-server/DemoServer.h"

#include "WalkPictures.h"

#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DemoWalk : public ::testing::Test {
protected:
    struct Run {
        bool passed = false;
        std::vector<Walk::Step> steps;
        std::vector<std::string> shown; // "name: shown" of each step
    };

    void SetUp() override
    {
        ASSERT_TRUE(server->start()) << server->errorText();
        process.setServer(server->baseUrl());
    }

    ~DemoWalk() override
    {
        // The process and its transport go before the server, so that it stops at once.
        process.end();
        server.reset();
    }

    // Runs the named walk to its end and ends the app.
    Run walk(std::string_view name)
    {
        Run run;
        Walk walk({ .screens = process.home() / "screens", .report = [&](const Walk::Step& step) {
                       run.steps.push_back(step);
                       run.shown.push_back(step.name + ": " + step.shown);
                   } });
        run.passed = walk.run(name);
        walkpictures::expectPicturesOfTheWindow(run.steps);
        (void)walk.end();
        return run;
    }

    testsupport::TestProcess process { testsupport::TestProcess::RealTime {} };
    std::unique_ptr<demo::DemoServer> server = std::make_unique<demo::DemoServer>(demo::DemoServer::Options {});
};
