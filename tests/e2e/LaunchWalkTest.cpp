// The program's launch walk and the reader's road in-process against the demo server on the
// loopback: the real clock, the real transport, a temporary home. Each test checks what the app stored.

#include "app/Walk.h"
#include "demo-server/DemoServer.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Request/HttpUpdate.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/Gps.h"
#include "Model/Entity/MyCollectUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Request/LoginedController.h"
#include "Model/Util/ListPageStore.h"
#include "News/Lists/NewsListRules.h"
#include "Shell/LeftDrawerViewController.h"
#include "Shell/RightDrawerViewController.h"
#include "Shell/SystemSettingsView.h"
#include "Shell/Base/UpdateManager.h"
#include "platform/base/Bundle.h"
#include "platform/base/Json.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/net/HttpTransport.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/services/LocationServices.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"

#include "ExpectedFacts.h"
#include "WalkPictures.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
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

// Passes every exchange to the real transport, but gives the news search (the list of no channel)
// an answer the app cannot read, as a broken gateway would.
class UnreadableSearch : public net::HttpTransport {
public:
    explicit UnreadableSearch(std::shared_ptr<net::HttpTransport> inner)
        : m_inner(std::move(inner))
    {
    }
    net::TransferId start(net::HttpRequest request, Completion completion) override
    {
        const bool search = request.url.find("news.php?m=list&cid=&page=1") != std::string::npos;
        return m_inner->start(std::move(request), [search, completion = std::move(completion)](const net::HttpResult& result) {
            if (!search || !result.ok())
                return completion(result);
            net::HttpResult broken = result;
            broken.body = "<html><body>502 Bad Gateway</body></html>";
            completion(broken);
        });
    }
    net::HttpResult sendAndWait(const net::HttpRequest& request) override { return m_inner->sendAndWait(request); }
    void cancel(net::TransferId id) override { m_inner->cancel(id); }
    void clearCookies() override { m_inner->clearCookies(); }
    void setProxy(std::optional<std::string> proxy) override { m_inner->setProxy(std::move(proxy)); }

private:
    std::shared_ptr<net::HttpTransport> m_inner;
};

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
            if (drawing && app && app->window())
                windowPictures.push_back(ui::Renderer::snapshot(*app->window(), 2.0));
        };
        m_walk = std::make_unique<Walk>(std::move(options));
        const bool passed = m_walk->run(name);
        walkpictures::expectPicturesOfTheWindow(steps);
        return passed;
    }

    // Ends the app of the walk; false when its settings could not be written.
    bool endWalk() { return m_walk->end(); }

    // What each step showed, "name: shown", for the messages of a failed check.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> texts;
        for (const auto& step : steps)
            texts.push_back(step.name + ": " + step.shown);
        return texts;
    }

    // The step named `name` of the last walk; fails the test without one.
    const Walk::Step& step(const std::string& name) const
    {
        for (const auto& walked : steps) {
            if (walked.name == name)
                return walked;
        }
        ADD_FAILURE() << "no step " << name;
        static const Walk::Step none;
        return none;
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

TEST_F(LaunchWalk, TheReadersRoadOnAFirstASecondAndAnOfflineStart)
{
    startServer();
    const auto check = demoContent("check");
    const auto channels = demoContent("channels");
    std::vector<std::string> served;
    for (const auto& channel : channels["class_news"])
        served.push_back(channel.value("typename", ""));
    ASSERT_FALSE(served.empty());
    const int64_t count = int64_t(served.size());
    const std::string posted = "泉水边的老街更有味道了，周末带家人去走走。";

    // First start: the guide, a check that finds new channels, the synchronisation, the guide left;
    // the phone stands in the newspaper's home city. The road through the app follows.
    services::LocationServices::shared().setFixedPosition(services::LocationServices::Coordinate { 36.666, 117.076 });
    ASSERT_TRUE(walk("main", process.home() / "screens")) << testing::PrintToString(shown());
    // The road from the home on, the same on every start, then the rest of the app as a reader
    // checks each new screen: the topic's blocks, the vote's count, the enrolment taken, the
    // paper's areas, the question in the reader's own list, the favourite, the inbox's read mark,
    // the new nickname and the logout.
    const std::vector<std::string> road { "second channel", "list article", "article pictures", "favourite", "login", "comment page",
        "comment posted", "back by drag", "local channel", "area picker", "city changed", "left drawer", "font slider", "about page",
        "news search", "search result", "linked web page", "right drawer", "night mode on", "night mode off", "back home", "topic row",
        "vote committed", "topic comment liked", "topic more comments", "topic comments closed", "enrolment form", "enrolment typed",
        "enrolment filled", "enrolment picture", "enrolment video", "enrolment sent", "paper", "paper area held", "paper article", "paper back",
        "paper edition picker", "paper later edition", "paper date picker", "paper earlier day", "paper list", "paper flip back",
        "paper closed", "composer opened", "category list", "category chosen", "album picker", "photos attached", "question sent",
        "my questions", "favourites row", "favourite opened", "inbox", "topic message", "personal settings", "nickname editor",
        "nickname changed", "logout" };
    std::vector<std::string> firstRoad { "launch", "start-up check", "channels", "guide page 1", "guide page 2", "guide page 3",
        "guide page 4", "into the app", "home" };
    firstRoad.insert(firstRoad.end(), road.begin(), road.end());
    EXPECT_EQ(walkfacts::names(steps), firstRoad);
    EXPECT_EQ(results(), std::vector<Result>(steps.size(), Result::Passed)) << testing::PrintToString(shown());
    const std::vector<walkfacts::Expected> roadFacts {
        { "second channel", "tab", 1 },
        { "second channel", "channel", "本地" },
        { "second channel", "rows", 21 },
        { "list article", "channel", "本地" },
        { "list article", "row", 1 },
        { "list article", "title", "老城片区改造启动 十二家老字号将原址回迁" },
        { "list article", "body", "老城片区保护性改造工程日…" },
        { "list article", "from the stored copy", false },
        { "article pictures", "picture", 1 },
        { "article pictures", "pictures", 1 },
        { "favourite", "login asked", true },
        { "login", "nickname", "泉边读者" },
        { "login", "favourites", 1 },
        { "comment page", "hot", 1 },
        { "comment page", "latest", 3 },
        { "comment page", "count", 4 },
        { "comment posted", "posted", posted },
        { "comment posted", "by", "泉边读者" },
        { "comment posted", "count", 5 },
        { "back by drag", "screens", 1 },
        { "local channel", "channel", "本地" },
        { "local channel", "shown already", true },
        { "local channel", "rows", 21 },
        { "local channel", "area head", "历下区" },
        { "area picker", "cities", 17 },
        { "area picker", "city", "青岛市" },
        { "area picker", "county", "市南区" },
        { "city changed", "area before", "历下区" },
        { "city changed", "area", "市南区" },
        { "city changed", "first", "市南区：新一季供暖开始试运行 热力公司提醒检查阀门" },
        { "city changed", "stored city", "青岛" },
        { "city changed", "stored county", "市南区" },
        // The pictures of the rows, the article and the gallery are in the cache, whose size
        // depends on how many arrived in time.
        { "left drawer", "login", "泉边读者" },
        { "left drawer", "rows", 5 },
        { "left drawer", "weather", "济南 9℃~18℃ 晴转多云" },
        { "font slider", "slider before", 50.0 },
        { "font slider", "slider", 75.0 },
        { "font slider", "font", 20 },
        { "about page", "title", "关于产品" },
        { "news search", "results", 2 },
        { "news search", "first", "市图书馆延长开放时间 夜间阅览区开到十点" },
        { "search result", "title", "市图书馆延长开放时间 夜间阅览区开到十点" },
        { "search result", "body", "市图书馆从本月起延长开放…" },
        { "linked web page", "title", "岱川日报读者节" },
        { "linked web page", "path", "/web/activity.html" },
        { "right drawer", "rows", 7 },
        { "right drawer", "version", "Ferroval V" + base::Bundle::shortVersion() },
        { "night mode on", "mode", "night" },
        { "night mode on", "shade", true },
        { "night mode off", "mode", "day" },
        { "night mode off", "shade", false },
        { "back home", "channel", "本地" },
        { "back home", "rows", 21 },
        { "topic row", "title", "城市更新进行时" },
        { "topic row", "blocks", 10 },
        { "topic row", "block names", "最新报道 关注点 编者按 专题导航 图片 视频 改造时间线 投票 报名：城市观察员 网友热议" },
        { "topic row", "banner height", 120.0 },
        { "topic row", "type bar", 130.0 },
        { "vote committed", "vote", "您最希望身边哪方面先变样？（可多选）" },
        { "vote committed", "voted", true },
        { "vote committed", "sum label", "2216票" },
        { "vote committed", "kind", "多选" },
        { "vote committed", "buttons", 0 },
        { "vote committed", "commit", false },
        { "topic comment liked", "liked", "城市观察" },
        { "topic comment liked", "likes", "56 -> 57" },
        { "topic comment liked", "plus one", true },
        { "topic more comments", "func", "zt" },
        { "topic more comments", "newsid", "3001" },
        { "topic more comments", "comments", 6 },
        { "enrolment form", "fields", 7 },
        { "enrolment form", "choices", 7 },
        { "enrolment form", "tiles", 4 },
        { "enrolment form", "height", 796.0 },
        { "enrolment typed", "box whole", true },
        { "enrolment typed", "list down to the keyboard", true },
        { "enrolment filled", "uname", "王小明" },
        { "enrolment filled", "utel", "13700001234" },
        { "enrolment filled", "uage", "30至50岁" },
        { "enrolment filled", "ufocus", "街巷改造,公园绿地" },
        { "enrolment picture", "pictures", 1 },
        { "enrolment picture", "width", 600 },
        { "enrolment picture", "height", 400 },
        { "enrolment picture", "next tile", true },
        { "enrolment video", "width", 320 },
        { "enrolment video", "height", 180 },
        { "enrolment video", "play mark", true },
        { "enrolment sent", "picture ids", "1" },
        { "enrolment sent", "video id", "2" },
        { "enrolment sent", "notice", "报名成功，感谢参与！" },
        { "enrolment sent", "add another", true },
        { "paper", "title", "岱川日报" },
        { "paper", "editions", 5 },
        { "paper", "edition", "01" },
        { "paper", "areas", 4 },
        { "paper area held", "corners", 4 },
        { "paper area held", "width", 280.0 },
        { "paper area held", "height", 124.5 },
        { "paper area held", "x", 15.5 },
        { "paper area held", "y", 75.5 },
        { "paper article", "article", "1001" },
        { "paper article", "edition", "01" },
        { "paper article", "title", "轨道交通三号线南段完成热滑试验" },
        { "paper article", "sections", 7 },
        { "paper article", "rows", 9 },
        { "paper back", "edition", "01" },
        { "paper edition picker", "rows", 5 },
        { "paper edition picker", "first", "第01版" },
        { "paper edition picker", "selected", "第01版" },
        { "paper edition picker", "height", 225.0 },
        { "paper later edition", "edition", "03" },
        { "paper later edition", "page view", 908.0 },
        { "paper earlier day", "editions", 5 },
        { "paper earlier day", "edition", "01" },
        { "paper earlier day", "stored first", false },
        { "paper list", "sections", 5 },
        { "paper list", "edition", "01" },
        { "paper flip back", "edition", "01" },
        { "composer opened", "category", "城建" },
        { "composer opened", "keyboard on the subject", true },
        { "category list", "categories", 4 },
        { "category chosen", "chip", "交通" },
        { "category chosen", "subject characters", 11 },
        { "album picker", "library photos", 8 },
        { "photos attached", "photos", 2 },
        { "photos attached", "tips", "已选2张，还可以添加1张" },
        { "photos attached", "badge", "2" },
        { "question sent", "upload", "answered" },
        { "question sent", "question", "answered" },
        { "question sent", "notice", "提问成功，请耐心等待回复" },
        { "my questions", "questions", 20 },
        { "my questions", "news", 1 },
        { "my questions", "first with pictures", 3 },
        { "my questions", "first cut", 3 },
        // The question just asked leads the list.
        { "my questions", "first question", "小区门口的路灯一直不亮" },
        { "favourites row", "title", "我的收藏" },
        { "favourites row", "favourites", 1 },
        { "favourite opened", "favourite", "老城片区改造启动 十二家老字号将原址回迁" },
        { "favourite opened", "opened as", "article" },
        { "inbox", "messages", 6 },
        { "inbox", "unread", 6 },
        { "topic message", "message", "专题：城市更新进行时" },
        { "topic message", "opened", "topic" },
        { "topic message", "read", true },
        { "personal settings", "title", "个人设置" },
        { "personal settings", "reader", "泉边读者, 男" },
        { "nickname editor", "title", "修改昵称" },
        { "nickname editor", "typed", "泉城订报人" },
        { "nickname editor", "button", "完成" },
        { "nickname changed", "notice", "修改成功" },
        { "nickname changed", "row", "泉城订报人" },
        { "logout", "logged in", false },
    };
    std::vector<walkfacts::Expected> firstFacts {
        { "launch", "screen", "the first-run guide" },
        { "start-up check", "synchronise", true },
        { "channels", "channels", count },
        { "channels", "synchronised", true },
        { "into the app", "screen", "the drawer frame" },
        { "home", "channels", 5 },
        { "home", "channel", "要闻" },
        { "home", "rows", 22 },
        { "home", "from the stored copy", false },
        { "home", "notice closed", true },
    };
    for (int64_t page = 1; page <= 4; ++page) {
        const std::string name = "guide page " + std::to_string(page);
        firstFacts.push_back({ name, "page", page });
        firstFacts.push_back({ name, "pages", 4 });
        firstFacts.push_back({ name, "start button", page == 4 });
    }
    firstFacts.insert(firstFacts.end(), roadFacts.begin(), roadFacts.end());
    walkfacts::expect(steps, firstFacts);
    const auto messages = MyMessageUnit::getAllMessage();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [](const auto& m) { return m->mtype == "zt" && m->isRead; }), 1)
        << "the topic message is marked read";
    EXPECT_FALSE(LoginedController::shareInstance().hasLogined());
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
    // What the reader left stored: the article as the first favourite, the body font of the
    // slider, day mode; the city chosen in the picker, which the left drawer's location fix (in
    // the home city) left in place.
    const auto favourites = MyCollectUnit::getAllCollect();
    ASSERT_EQ(favourites.size(), 1u);
    EXPECT_NE(favourites[0]->collectUrl.find("id=1003"), std::string::npos) << favourites[0]->collectUrl;
    EXPECT_EQ(favourites[0]->title, "老城片区改造启动 十二家老字号将原址回迁");
    restart();

    auto settings = storedSettings();
    EXPECT_EQ(settings.doubleValue(UpdateManager::kUpdateKey), check["update_class"].get<double>());
    EXPECT_EQ(settings.string(HttpUpdate::kLatestVersionKey), check["ver_ios"].get<std::string>());
    EXPECT_EQ(settings.boolValue(HttpUpdate::kShowAdKey), check["showad"] == 1);
    EXPECT_EQ(settings.boolValue(HttpUpdate::kUpDownKey), check["updown"] == 1);
    EXPECT_FALSE(settings.string(HttpUpdate::kPaperMaxDateKey).empty());
    EXPECT_FALSE(settings.string(AppDelegate::kUserHelpVersionKey).empty()) << "the guide was left";
    EXPECT_EQ(settings.string(LeftDrawerViewController::kSelectedCityKey), "青岛") << "the chosen city";
    EXPECT_EQ(settings.string(Gps::kCurrentSubLocationKey), "市南区");
    EXPECT_EQ(settings.doubleValue(SystemSettingsView::kSettingsFontKey), 75);
    EXPECT_EQ(settings.string(RightDrawerViewController::kDayAndNightModeKey), "day");

    // Second start: the launch-ad screen, whose launch synchronises the channels whatever the
    // check finds; the check finds nothing new and asks for no second synchronisation. The home
    // draws its first list from the stored copy before any reply. The city chosen on the first
    // start is still the reader's: the local list is its own, whose first article becomes a second
    // favourite and takes the first comment of its page; the picker then goes back to the home
    // city. The slider, at 75 already, goes to 50 and back.
    services::LocationServices::shared().setFixedPosition(services::LocationServices::Coordinate { 36.666, 117.076 });
    ASSERT_TRUE(walk("main", process.home() / "screens-2")) << testing::PrintToString(shown());
    std::vector<std::string> secondRoad { "launch", "start-up check", "launch ad", "channels", "into the app", "home" };
    secondRoad.insert(secondRoad.end(), road.begin(), road.end());
    EXPECT_EQ(walkfacts::names(steps), secondRoad);
    EXPECT_EQ(results(), std::vector<Result>(steps.size(), Result::Passed)) << testing::PrintToString(shown());
    std::vector<walkfacts::Expected> secondFacts {
        { "launch", "screen", "the launch-ad screen" },
        { "start-up check", "synchronise", false },
        { "launch ad", "advertisement", "launch_568.jpg" },
        { "channels", "channels", count },
        { "channels", "by the launch", true },
        { "into the app", "screen", "the drawer frame" },
        { "home", "channels", 5 },
        { "home", "channel", "要闻" },
        { "home", "rows", 22 },
        { "home", "from the stored copy", true },
        { "home", "notice closed", false },
    };
    // The second day on the same road: the local list of the chosen city, the reader's new
    // nickname, the vote cast before showing its results, the paper's earlier day its stored
    // copy first, the reader's two questions leading the list.
    const auto secondRoadFacts = walkfacts::changed(roadFacts,
        {
            { "list article", "title", "新一季供暖开始试运行 热力公司提醒检查阀门" },
            { "list article", "body", "新一季城市集中供暖今起开…" },
            { "login", "nickname", "泉城订报人" },
            { "login", "favourites", 2 },
            { "comment page", "hot", 0 },
            { "comment page", "latest", 0 },
            { "comment page", "count", 0 },
            { "comment posted", "by", "泉城订报人" },
            { "comment posted", "count", 1 },
            { "local channel", "area head", "市南区" },
            { "area picker", "city", "济南市" },
            { "area picker", "county", "历下区" },
            { "city changed", "area before", "市南区" },
            { "city changed", "area", "历下区" },
            { "city changed", "first", "老城片区改造启动 十二家老字号将原址回迁" },
            { "city changed", "stored city", "济南" },
            { "city changed", "stored county", "历下区" },
            { "left drawer", "login", "泉城订报人" },
            // 75 already: dragged to 50 and back.
            { "font slider", "slider before", 75.0 },
            { "vote committed", "voted before", true },
            { "vote committed", "sum label", "2217票" },
            { "topic comment liked", "liked", "街巷记录者" },
            { "topic comment liked", "likes", "9 -> 10" },
            { "enrolment sent", "picture ids", "5" },
            { "enrolment sent", "video id", "6" },
            { "paper earlier day", "stored first", true },
            { "my questions", "first with pictures", 4 },
            { "my questions", "first cut", 4 },
            { "my questions", "stored first", true },
            { "favourites row", "favourites", 2 },
            { "inbox", "unread", 5 },
            { "personal settings", "reader", "泉城订报人, 男" },
        });
    secondFacts.insert(secondFacts.end(), secondRoadFacts.begin(), secondRoadFacts.end());
    walkfacts::expect(steps, secondFacts);
    const size_t secondSteps = steps.size();
    // The launch's and the city change's; the left drawer's location fix leaves the chosen city
    // and its channels alone.
    EXPECT_EQ(UpdateManager::sharedManager()->topForumsRequestCount(), 2);
    EXPECT_EQ(Walk::storedChannels(), served);
    EXPECT_EQ(ui::Image::missingNames(), std::vector<std::string> {}) << "pictures asked for that have no drawing";
    EXPECT_EQ(server->refusedCount(), 0) << "every request carried the right session and token";

    // Nothing listens at the address any more: every request fails at once. A third start
    // (location services off) goes on from the stored channels, lists and articles into the app,
    // every step that needs the server says what failed, and no step waits out a long time-out.
    const auto stored = Walk::storedChannels();
    endProcess();
    const int port = server->port();
    server.reset();
    // The port stays bound but not listening: connections are refused, and no other test's
    // server started meanwhile can take the port and answer in its place.
    const int holder = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const auto bindHolder = [&] { return bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0; };
    // Bound alone, no other socket can share the port; closing connections may still hold it.
    bool bound = bindHolder();
    if (!bound) {
        const int yes = 1;
        setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        bound = bindHolder();
    }
    ASSERT_TRUE(bound) << "the port was taken";
    const std::unique_ptr<int, void (*)(int*)> closeHolder(new int(holder), [](int* fd) { close(*fd); delete fd; });
    process.start(0);
    EXPECT_FALSE(walk("main"));
    EXPECT_EQ(steps.size(), secondSteps) << testing::PrintToString(shown());
    for (const auto& walked : steps) {
        EXPECT_NE(walked.result, Result::Failed) << walked.name << ": " << walked.shown;
        EXPECT_FALSE(walked.shown.empty()) << walked.name;
        EXPECT_LT(walked.seconds, 8.0) << walked.name << " waited";
    }
    // The lists and the article from their stored copies; the login fails with the app's notice.
    // The topic has no stored copy: its failure view shows. The printed paper, the questions and
    // the settings ask for a login that cannot happen; the inbox shows its stored messages.
    walkfacts::expect(steps, {
                                 { "home", "channels", 5 },
                                 { "home", "channel", "要闻" },
                                 { "home", "rows", 22 },
                                 { "home", "from the stored copy", true },
                                 { "list article", "channel", "本地" },
                                 { "list article", "row", 1 },
                                 { "list article", "title", "老城片区改造启动 十二家老字号将原址回迁" },
                                 { "list article", "from the stored copy", true },
                                 { "login", "error", "数据请求失败" },
                                 { "topic row", "error", "数据请求失败" },
                                 { "paper", "error", "数据请求失败" },
                                 { "inbox", "error", "cannot connect (-1004)" },
                             });
    EXPECT_EQ(step("list article").result, Result::WentOn);
    EXPECT_EQ(step("topic row").result, Result::WentOn);
    EXPECT_EQ(step("topic message").result, Result::Passed) << step("topic message").shown;
    EXPECT_EQ(Walk::storedChannels(), stored);

    // A first start has nothing to go on from.
    endProcess();
    std::filesystem::remove_all(process.home() / "Documents");
    std::filesystem::remove_all(process.home() / "Library");
    process.start(0);
    EXPECT_FALSE(walk("main"));
    EXPECT_EQ(walkfacts::names(steps), (std::vector<std::string> { "launch", "start-up check", "channels" }));
    EXPECT_EQ(results(), (std::vector<Result> { Result::Passed, Result::WentOn, Result::Failed }));
    walkfacts::expect(steps, {
                                 { "launch", "screen", "the first-run guide" },
                                 { "start-up check", "failure", "cannot connect (-1004)" },
                                 { "channels", "failure", "failed: cannot connect (-1004)" },
                                 { "channels", "channels", 0 },
                             });
}

TEST_F(LaunchWalk, AnUnreadableSearchReplyFailsTheSearchAlsoWhenEarlierResultsAreStored)
{
    startServer();
    // The results of an earlier news search (channel -1) for the same words, as a home that
    // searched before keeps them.
    ASSERT_TRUE(ListPageStore::shared().store(NewsListRules::cacheKey("-1", "图书馆"),
        R"({"variable":{"list":[{"funcstr":"1003","title":"上次检索的结果","func":"news","show_type":1}]}})"));
    process.context().install<net::HttpTransport>(std::make_shared<UnreadableSearch>(net::HttpTransport::sharedTransport()));

    EXPECT_FALSE(walk("main"));
    EXPECT_EQ(step("news search").facts.texts.at("error"), "数据请求失败") << step("news search").shown;
    EXPECT_TRUE(step("news search").facts.flags.at("stored results shown")) << step("news search").shown;
    EXPECT_EQ(step("news search").result, Result::WentOn);
}

TEST_F(LaunchWalk, AStartThatStillShowsTheGuideKeepsTheChannelsTheCheckFindsCurrent)
{
    startServer();
    ASSERT_TRUE(walk("launch")) << testing::PrintToString(shown());
    const auto served = Walk::storedChannels();
    restart();

    // The guide was not left: no launch synchronisation, and the check asks for none.
    ASSERT_TRUE(walk("launch")) << testing::PrintToString(shown());
    EXPECT_EQ(walkfacts::names(steps), (std::vector<std::string> { "launch", "start-up check", "channels" }));
    walkfacts::expect(steps, {
                                 { "launch", "screen", "the first-run guide" },
                                 { "start-up check", "synchronise", false },
                                 { "channels", "channels", int64_t(served.size()) },
                                 { "channels", "synchronised", false },
                             });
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
    EXPECT_EQ(steps[1].facts.texts.at("failure"), "HTTP error status (-1011)") << steps[1].shown;
    EXPECT_EQ(results(), (std::vector<Result> { Result::Passed, Result::WentOn, Result::Passed }));
    EXPECT_FALSE(Walk::storedChannels().empty());
    restart();

    auto settings = storedSettings();
    EXPECT_TRUE(settings.object(UpdateManager::kUpdateKey).isNull());
    EXPECT_TRUE(settings.object(HttpUpdate::kShowAdKey).isNull());
    EXPECT_EQ(server->refusedCount(), 0);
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
    EXPECT_EQ(steps.at(3).facts.texts.at("failure"), "the channel reply was not stored") << steps.at(3).shown;
    EXPECT_EQ(steps.at(3).facts.counts.at("channels"), int64_t(stored.size())) << steps.at(3).shown;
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
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(walkfacts::names(steps, steps.size() - 3), (std::vector<std::string> { "open url", "push alert", "push opened" }));
    walkfacts::expect(steps, {
                                 { "open url", "opened", "article" },
                                 { "open url", "id", "12" },
                                 { "push alert", "alert", "专题来了" },
                                 { "push opened", "opened", "topic" },
                                 { "push opened", "id", "7" },
                             });
}
