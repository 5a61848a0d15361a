// The program's launch walk in-process against the demo server on the loopback: the real clock,
// the real transport, a temporary home. Each test checks what the app stored.

#include "app/Walk.h"
#include "demo-server/DemoServer.h"

#include "Model/Request/HttpUpdate.h"
#include "Shell/AppDelegate.h"
#include "Shell/UpdateManager.h"
#include "platform/base/Json.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using demo::DemoServer;

namespace {

nlohmann::json demoContent(const std::string& name)
{
    std::ifstream in(DemoServer::defaultContentFolder() / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    auto json = base::Json::parse(text.str());
    EXPECT_TRUE(json) << "demo content " << name;
    return json.value_or(nullptr);
}

class LaunchWalk : public ::testing::Test {
protected:
    ~LaunchWalk() override
    {
        // The process and its transport go before the server: closing its connections lets the
        // server stop at once.
        endProcess();
        server.reset();
    }

    void startServer(DemoServer::Options options = {})
    {
        server = std::make_unique<DemoServer>(std::move(options));
        ASSERT_TRUE(server->start()) << server->errorText();
        process.setServer(server->baseUrl());
    }

    // Walks the road in this "process"; the steps it reported are in `steps`.
    bool walk(const std::string& name, std::filesystem::path screens = {})
    {
        steps.clear();
        Walk::Options options;
        options.screens = std::move(screens);
        options.report = [this](const Walk::Step& step) { steps.push_back(step); };
        m_walk = std::make_unique<Walk>(std::move(options));
        return m_walk->run(name);
    }

    std::vector<std::string> shown() const
    {
        std::vector<std::string> texts;
        for (const auto& step : steps)
            texts.push_back(step.name + ": " + step.shown);
        return texts;
    }

    // Ends the app and drops every object that lives for a process, then starts a new process on
    // the same home, which reads the settings file afresh.
    void restart()
    {
        endProcess();
        process.start(0);
    }

    // The settings file as the next process reads it.
    base::UserDefaults storedSettings() const { return base::UserDefaults(base::UserDefaults::standard().file()); }

    testsupport::TestProcess process { testsupport::TestProcess::RealTime {} };
    std::unique_ptr<DemoServer> server;
    std::vector<Walk::Step> steps;

private:
    void endProcess()
    {
        m_walk.reset();
        process.end();
    }

    std::unique_ptr<Walk> m_walk;
};

}

TEST_F(LaunchWalk, AFirstAndASecondLaunchStoreTheServersChannelsAndSwitches)
{
    startServer();
    const auto check = demoContent("check");
    const auto channels = demoContent("channels");
    std::vector<std::string> served;
    for (const auto& channel : channels["class_news"])
        served.push_back(channel.value("typename", ""));
    ASSERT_FALSE(served.empty());

    // First launch: the guide, a check that finds new channels, the synchronisation, the guide left.
    ASSERT_TRUE(walk("main", process.home() / "screens")) << testing::PrintToString(shown());
    EXPECT_EQ(shown(), (std::vector<std::string> {
                           "launch: the first-run guide",
                           "start-up check: the channels must be synchronised",
                           "channels: " + std::to_string(served.size()) + " channels stored",
                           "into the app: the drawer frame",
                       }));
    for (const auto& step : steps) {
        std::error_code error;
        EXPECT_GT(std::filesystem::file_size(step.picture, error), 0u) << step.name << " " << step.picture;
    }
    EXPECT_EQ(Walk::storedChannels(), served);
    EXPECT_EQ(ui::Image::missingNames(), std::vector<std::string> {}) << "pictures asked for that have no drawing";
    restart();

    auto settings = storedSettings();
    EXPECT_EQ(settings.doubleValue(UpdateManager::kUpdateKey), check["update_class"].get<double>());
    EXPECT_EQ(settings.string(HttpUpdate::kLatestVersionKey), check["ver_ios"].get<std::string>());
    EXPECT_EQ(settings.boolValue(HttpUpdate::kShowAdKey), check["showad"] == 1);
    EXPECT_EQ(settings.boolValue(HttpUpdate::kUpDownKey), check["updown"] == 1);
    EXPECT_FALSE(settings.string(HttpUpdate::kPaperMaxDateKey).empty());
    EXPECT_FALSE(settings.string(AppDelegate::kUserHelpVersionKey).empty()) << "the guide was left";

    // Second launch: the launch-ad screen and its synchronisation; the check finds nothing new.
    ASSERT_TRUE(walk("launch")) << testing::PrintToString(shown());
    EXPECT_EQ(shown(), (std::vector<std::string> {
                           "launch: the launch-ad screen",
                           "start-up check: the stored channels are current",
                           "channels: " + std::to_string(served.size()) + " channels stored",
                       }));
    EXPECT_EQ(Walk::storedChannels(), served);
    EXPECT_EQ(ui::Image::missingNames(), std::vector<std::string> {}) << "pictures asked for that have no drawing";
    EXPECT_EQ(server->refusedCount(), 0) << "every request carried the right session and token";
}

TEST_F(LaunchWalk, AFailedStartUpCheckStillSynchronisesTheChannelsAndStoresNoSwitches)
{
    DemoServer::Options options;
    ASSERT_TRUE(DemoServer::parseSwitch("news.php?m=check=500", options.faults));
    startServer(std::move(options));

    ASSERT_TRUE(walk("launch")) << testing::PrintToString(shown());
    EXPECT_EQ(shown().at(1), "start-up check: the channels must be synchronised");
    EXPECT_FALSE(Walk::storedChannels().empty());
    restart();

    auto settings = storedSettings();
    EXPECT_TRUE(settings.object(UpdateManager::kUpdateKey).isNull());
    EXPECT_TRUE(settings.object(HttpUpdate::kShowAdKey).isNull());
    EXPECT_EQ(server->refusedCount(), 0);
}
