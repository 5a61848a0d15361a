// The program's launch walk in-process against the demo server on the loopback: the real clock,
// the real transport, a temporary home. Each test checks what the app stored.

#include "app/Walk.h"
#include "demo-server/DemoServer.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Request/HttpUpdate.h"
#include "Shell/AppDelegate.h"
#include "Shell/Gps.h"
#include "Shell/LeftDrawerViewController.h"
#include "Shell/UpdateManager.h"
#include "platform/base/Bundle.h"
#include "platform/base/Json.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/services/LocationServices.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using demo::DemoServer;
using Result = Walk::Step::Result;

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

    // Walks the road in this "process"; the steps it reported are in `steps`, and with a
    // pictures folder what the window showed at each step in `windowPictures`.
    bool walk(const std::string& name, std::filesystem::path screens = {}, std::function<void(Walk::Options&)> configure = {})
    {
        steps.clear();
        windowPictures.clear();
        Walk::Options options;
        options.screens = std::move(screens);
        if (configure)
            configure(options);
        options.report = [this, drawing = !options.screens.empty()](const Walk::Step& step) {
            steps.push_back(step);
            auto app = AppDelegate::shared();
            if (drawing && app && app->window)
                windowPictures.push_back(ui::Renderer::snapshot(*app->window, 2.0));
        };
        m_walk = std::make_unique<Walk>(std::move(options));
        return m_walk->run(name);
    }

    // Ends the app of the walk; false when its settings could not be written.
    bool endWalk() { return m_walk->end(); }

    std::vector<std::string> shown() const
    {
        std::vector<std::string> texts;
        for (const auto& step : steps)
            texts.push_back(step.name + ": " + step.shown);
        return texts;
    }

    std::vector<Walk::Step::Result> results() const
    {
        std::vector<Walk::Step::Result> list;
        for (const auto& step : steps)
            list.push_back(step.result);
        return list;
    }

    // Ends the app and drops every object that lives for a process.
    void endProcess()
    {
        m_walk.reset();
        process.end();
    }

    // Ends the process, then starts a new one on the same home, which reads the settings file
    // afresh.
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
    std::vector<std::shared_ptr<ui::Image>> windowPictures;

private:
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
    const std::string count = std::to_string(served.size());

    // First launch: the guide, a check that finds new channels, the synchronisation, the guide left;
    // the phone stands in the newspaper's home city.
    services::LocationServices::shared().setFixedPosition(services::LocationServices::Coordinate { 36.666, 117.076 });
    ASSERT_TRUE(walk("main", process.home() / "screens")) << testing::PrintToString(shown());
    EXPECT_EQ(shown(), (std::vector<std::string> {
                           "launch: the first-run guide",
                           "start-up check: the channels must be synchronised",
                           "channels: " + count + " channels stored",
                           "guide page 1: page 1 of 4, the page dots",
                           "guide page 2: page 2 of 4, the page dots",
                           "guide page 3: page 3 of 4, the page dots",
                           "guide page 4: page 4 of 4, the start button",
                           "into the app: the drawer frame",
                           "home: 5 channels; 要闻: 22 rows; the notice closed",
                           "drawer frame: 1 tab, tab bar hidden, drawers 225/237 pt",
                           "left drawer by pan: a rightward pull: open 225 pt",
                           "left drawer closed: a tap on the centre closed it",
                           "right drawer by toggle: a left pull moved nothing; open 237 pt",
                           "right drawer closed: the toggle closed it",
                           // The first list's pictures are in the cache.
                           "left drawer menu: 登录/注册; 5 rows; cache 0.1MB; weather 济南 9℃~18℃ 晴转多云",
                           "settings panel: 设置: body font slider at 50 (17 pt)",
                           "about page: 关于产品, the drawer closed",
                           "right drawer menu: 7 rows; Ferroval V" + base::Bundle::shortVersion(),
                           "city picker: 17 cities, 济南市 marked with 7 counties",
                           "drag back: a screen dragged 160 pt back",
                           "gallery: 图集：老街巷里的年味, picture 2/4",
                           "gallery page: paged to picture 3/4",
                           "gallery zoom: double tap: zoom 5.0",
                           "gallery save: saved as IMG_0001.JPG",
                           "group gallery: 4 captions, \"巷口挂起了红灯笼\"",
                           "comment panel: comment panel above the keyboard",
                           "gallery closed: back on the home screen",
                           "article: 轨道交通三号线南段完成热滑试验, 7 sections, 12 rows",
                           "paper article: 轨道交通三号线南段完成热滑试验, 7 sections, 9 rows",
                           "web page: \"岱川日报读者节\" at /web/activity.html as linked",
                           "web action sheet: the sheet over \"岱川日报读者节\"",
                           "next article panel: next: 连日降雨后 城区泉水水位回升至今年最高",
                           "next article: article 1002 \"连日降雨后 城区泉水水位回升至今年最高\" in place of the last, 2 screens",
                           "next channel: tab 1 本地: 21 rows",
                           "channel editor: 5 subscribed, 3 others",
                           "channel moved: 快讯 moved to the second place and stored",
                           "home rebuilt: 要闻 快讯 本地 问政 图说",
                           "article body: 17 pt: 2 text views with bold, a heading and a link; 1 picture",
                           "article font 14: 14 pt: 2 text views with bold, a heading and a link; 1 picture",
                           "article font 20: 20 pt: 2 text views with bold, a heading and a link; 1 picture",
                           "article font 23: 23 pt: 2 text views with bold, a heading and a link; 1 picture",
                       }));
    EXPECT_EQ(base::UserDefaults::standard().string(LeftDrawerViewController::kSelectedCityKey), "济南") << "the located city";
    EXPECT_EQ(base::UserDefaults::standard().string(Gps::kCurrentSubLocationKey), "历下区");
    // Each picture is the whole window as it was at its step, at the phone's pixel density.
    ASSERT_EQ(windowPictures.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        auto picture = ui::Image::fromFile(steps[i].picture, 2.0);
        ASSERT_TRUE(picture) << steps[i].name << " " << steps[i].picture;
        EXPECT_EQ(picture->pixelWidth(), 640) << steps[i].name;
        EXPECT_EQ(picture->pixelHeight(), 1136) << steps[i].name;
        EXPECT_TRUE(picture->pixels() == windowPictures[i]->pixels()) << steps[i].name << " shows another picture than the window";
    }
    EXPECT_EQ(Walk::storedChannels(), served);
    EXPECT_EQ(ui::Image::missingNames(), std::vector<std::string> {}) << "pictures asked for that have no drawing";
    const auto album = services::FolderPhotoAlbum().items();
    ASSERT_EQ(album.size(), 1u);
    EXPECT_TRUE(ui::Image::fromFile(album[0])) << "the saved picture is a whole JPEG";
    restart();

    auto settings = storedSettings();
    EXPECT_EQ(settings.doubleValue(UpdateManager::kUpdateKey), check["update_class"].get<double>());
    EXPECT_EQ(settings.string(HttpUpdate::kLatestVersionKey), check["ver_ios"].get<std::string>());
    EXPECT_EQ(settings.boolValue(HttpUpdate::kShowAdKey), check["showad"] == 1);
    EXPECT_EQ(settings.boolValue(HttpUpdate::kUpDownKey), check["updown"] == 1);
    EXPECT_FALSE(settings.string(HttpUpdate::kPaperMaxDateKey).empty());
    EXPECT_FALSE(settings.string(AppDelegate::kUserHelpVersionKey).empty()) << "the guide was left";

    // Second launch: the launch-ad screen, whose launch synchronises the channels whatever the
    // check finds; the check finds nothing new and asks for no second synchronisation.
    // The check brings the advertisement for this screen, which shows until the hand-over.
    // The steps inside the app are those of the first launch; the launch's own are compared here.
    ASSERT_TRUE(walk("main", process.home() / "screens-2")) << testing::PrintToString(shown());
    const auto second = shown();
    ASSERT_GE(second.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(second.begin(), second.begin() + 6), (std::vector<std::string> {
                           "launch: the launch-ad screen",
                           "start-up check: the stored channels are current",
                           "launch ad: the advertisement launch_568.jpg",
                           "channels: " + count + " channels stored by the launch",
                           "into the app: the drawer frame",
                           "home: 5 channels; 要闻: 22 rows from the stored copy",
                       }));
    EXPECT_EQ(UpdateManager::sharedManager()->topForumsRequestCount(), 1);
    EXPECT_EQ(Walk::storedChannels(), served);
    EXPECT_EQ(ui::Image::missingNames(), std::vector<std::string> {}) << "pictures asked for that have no drawing";
    EXPECT_EQ(server->refusedCount(), 0) << "every request carried the right session and token";
}

TEST_F(LaunchWalk, AStartThatStillShowsTheGuideKeepsTheChannelsTheCheckFindsCurrent)
{
    startServer();
    ASSERT_TRUE(walk("launch")) << testing::PrintToString(shown());
    const auto served = Walk::storedChannels();
    restart();

    // The guide was not left: no launch synchronisation, and the check asks for none.
    ASSERT_TRUE(walk("launch")) << testing::PrintToString(shown());
    EXPECT_EQ(shown(), (std::vector<std::string> {
                           "launch: the first-run guide",
                           "start-up check: the stored channels are current",
                           "channels: " + std::to_string(served.size()) + " channels kept",
                       }));
    EXPECT_EQ(UpdateManager::sharedManager()->topForumsRequestCount(), 0);
    EXPECT_EQ(Walk::storedChannels(), served);
}

TEST_F(LaunchWalk, AFailedStartUpCheckIsReportedAndTheChannelsAreStillSynchronised)
{
    DemoServer::Options options;
    ASSERT_TRUE(DemoServer::parseSwitch("news.php?m=check=500", options.faults));
    startServer(std::move(options));

    EXPECT_FALSE(walk("launch")) << "a step saw a failure";
    ASSERT_EQ(steps.size(), 3u) << testing::PrintToString(shown());
    EXPECT_EQ(shown().at(1), "start-up check: failed: HTTP error status (-1011)");
    EXPECT_EQ(results(), (std::vector<Result> { Result::Passed, Result::WentOn, Result::Passed }));
    EXPECT_FALSE(Walk::storedChannels().empty());
    restart();

    auto settings = storedSettings();
    EXPECT_TRUE(settings.object(UpdateManager::kUpdateKey).isNull());
    EXPECT_TRUE(settings.object(HttpUpdate::kShowAdKey).isNull());
    EXPECT_EQ(server->refusedCount(), 0);
}

TEST_F(LaunchWalk, WithTheServerOutOfReachEachStepReportsTheFailureItSaw)
{
    startServer();
    ASSERT_TRUE(walk("main")) << testing::PrintToString(shown());
    const auto stored = Walk::storedChannels();
    const std::string count = std::to_string(stored.size());
    // Nothing listens at the address any more: every request fails at once.
    endProcess();
    server.reset();
    process.start(0);

    // A second start goes on from the stored channels into the app.
    EXPECT_FALSE(walk("main"));
    EXPECT_EQ(shown(), (std::vector<std::string> {
                           "launch: the launch-ad screen",
                           "start-up check: failed: cannot connect (-1004)",
                           "launch ad: no advertisement for this screen",
                           "channels: failed: cannot connect (-1004); " + count + " kept",
                           "into the app: the drawer frame",
                           "home: 5 channels; 要闻: 22 rows from the stored copy",
                           "drawer frame: 1 tab, tab bar hidden, drawers 225/237 pt",
                           "left drawer by pan: a rightward pull: open 225 pt",
                           "left drawer closed: a tap on the centre closed it",
                           "right drawer by toggle: a left pull moved nothing; open 237 pt",
                           "right drawer closed: the toggle closed it",
                           // The pictures of the first walk (the gallery, the first list's rows, the
                           // articles) are in the cache.
                           "left drawer menu: 登录/注册; 5 rows; cache 0.2MB; location off, no weather",
                           // The first walk left the body at 23 pt.
                           "settings panel: 设置: body font slider at 100 (23 pt)",
                           "about page: 关于产品, the drawer closed",
                           "right drawer menu: 7 rows; Ferroval V" + base::Bundle::shortVersion(),
                           "city picker: 17 cities, 济南市 marked with 7 counties; 连接失败，请检查网络",
                           "drag back: a screen dragged 160 pt back",
                           "gallery: no picture group from the server",
                       }));
    EXPECT_EQ(results(), (std::vector<Result> { Result::Passed, Result::WentOn, Result::Passed, Result::WentOn, Result::Passed,
                             Result::Passed, Result::Passed, Result::Passed, Result::Passed, Result::Passed, Result::Passed,
                             Result::Passed, Result::Passed, Result::Passed, Result::Passed, Result::WentOn,
                             Result::Passed, Result::Failed }));
    EXPECT_EQ(Walk::storedChannels(), stored);

    // A first start has nothing to go on from.
    endProcess();
    std::filesystem::remove_all(process.home() / "Documents");
    std::filesystem::remove_all(process.home() / "Library");
    process.start(0);
    EXPECT_FALSE(walk("main"));
    EXPECT_EQ(shown(), (std::vector<std::string> {
                           "launch: the first-run guide",
                           "start-up check: failed: cannot connect (-1004)",
                           "channels: failed: cannot connect (-1004); no channels",
                       }));
    EXPECT_EQ(results(), (std::vector<Result> { Result::Passed, Result::WentOn, Result::Failed }));
}

TEST_F(LaunchWalk, AHomeThatRefusesWritesFailsTheRunInsteadOfReportingChannelsStored)
{
    startServer();
    ASSERT_TRUE(walk("main")) << testing::PrintToString(shown());
    const auto stored = Walk::storedChannels();
    restart();

    // The database and the settings of this start cannot be written, as in a read-only home.
    ASSERT_TRUE(DataBaseOperations::shareInst().inDatabase(
        [](SqlDatabase& database) { ASSERT_TRUE(database.executeUpdate("pragma query_only = 1")); }));
    process.context().setRenameFunction([](const char*, const char*) {
        errno = EACCES;
        return -1;
    });

    EXPECT_FALSE(walk("main"));
    ASSERT_GE(steps.size(), 4u) << testing::PrintToString(shown());
    EXPECT_EQ(shown().at(3), "channels: the channel reply was not stored; " + std::to_string(stored.size()) + " kept");
    EXPECT_EQ(steps.at(3).result, Result::WentOn);
    EXPECT_FALSE(endWalk()) << "the settings were not written";
    EXPECT_EQ(Walk::storedChannels(), stored);
}

TEST_F(LaunchWalk, AnOpenedAddressAndAPushMessageInUseOpenTheirScreens)
{
    startServer();
    ASSERT_TRUE(walk("push", {}, [](Walk::Options& options) {
        options.openUrl = "nuvaloqt://watchNews?m=news&id=12";
        options.pushPayload = base::Value(base::Value::Dictionary {
            { "aps", base::Value(base::Value::Dictionary { { "alert", base::Value("专题来了") } }) },
            { "id", base::Value("7") },
            { "m", base::Value("zt") },
        });
    })) << testing::PrintToString(shown());
    const std::vector<std::string> expected { "open url: the article 12", "push alert: the alert \"专题来了\"",
        "push opened: the special topic 7" };
    auto texts = shown();
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()), expected);
}
