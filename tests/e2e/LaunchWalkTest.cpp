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
#include <regex>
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

    std::vector<std::string> shown() const
    {
        std::vector<std::string> texts;
        for (const auto& step : steps)
            texts.push_back(step.name + ": " + step.shown);
        return texts;
    }

    // As shown(), with the left drawer's cache size, which depends on how many pictures arrived
    // in time, as "*MB".
    std::vector<std::string> shownWithoutCacheSize() const
    {
        std::vector<std::string> texts;
        for (const auto& step : steps) {
            std::string text = step.name + ": " + step.shown;
            const auto cache = step.facts.texts.find("cache");
            const size_t at = cache == step.facts.texts.end() ? std::string::npos : text.find("cache " + cache->second);
            if (at != std::string::npos)
                text.replace(at, 6 + cache->second.size(), "cache *MB");
            texts.push_back(std::move(text));
        }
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

    // The lines of the road's steps from `first` on, the days written as "DAY" (the printed paper
    // is today's).
    std::vector<std::string> shownFrom(const std::string& first) const
    {
        const auto all = shownWithoutCacheSize();
        std::vector<std::string> texts;
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].name == first || !texts.empty())
                texts.push_back(std::regex_replace(all[i], std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}"), "DAY"));
        }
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

TEST_F(LaunchWalk, TheReadersRoadOnAFirstASecondAndAnOfflineStart)
{
    startServer();
    const auto check = demoContent("check");
    const auto channels = demoContent("channels");
    std::vector<std::string> served;
    for (const auto& channel : channels["class_news"])
        served.push_back(channel.value("typename", ""));
    ASSERT_FALSE(served.empty());
    const std::string count = std::to_string(served.size());
    const std::string posted = "\"泉水边的老街更有味道了，周末带家人去走走。\" by 泉边读者, count 5";

    // First start: the guide, a check that finds new channels, the synchronisation, the guide left;
    // the phone stands in the newspaper's home city. The road through the app follows.
    services::LocationServices::shared().setFixedPosition(services::LocationServices::Coordinate { 36.666, 117.076 });
    ASSERT_TRUE(walk("main", process.home() / "screens")) << testing::PrintToString(shown());
    const std::vector<std::string> road {
        "second channel: tab 1 本地: 21 rows",
        "list article: 本地 row 1: 老城片区改造启动 十二家老字号将原址回迁 / 老城片区保护性改造工程日…",
        "article pictures: the gallery at picture 1 of 1",
        "favourite: the login screen asks first",
        "login: logged in as 泉边读者; first of 1 favourites",
        "comment page: 1 hot, 3 latest, count 4",
        "comment posted: " + posted,
        "back by drag: back on the home",
        "local channel: 本地 shown already: 21 rows, the area head 历下区",
        "area picker: 17 cities; chose 青岛市, 市南区",
        "city changed: the area head 历下区 -> 市南区; 本地: 市南区：新一季供暖开始试运行 热力公司提醒检查阀门; stored 青岛, 市南区",
        // The pictures of the rows, the article and the gallery are in the cache.
        "left drawer: 泉边读者; 5 rows; cache *MB; weather 济南 9℃~18℃ 晴转多云",
        "font slider: 设置: body font slider 50 -> 75 (20 pt)",
        "about page: 关于产品, the drawer closed",
        "news search: 2 results for 图书馆: 市图书馆延长开放时间 夜间阅览区开到十点",
        "search result: 市图书馆延长开放时间 夜间阅览区开到十点 / 市图书馆从本月起延长开放…",
        "linked web page: \"岱川日报读者节\" at /web/activity.html",
        "right drawer: 7 rows; Ferroval V" + base::Bundle::shortVersion(),
        "night mode on: night, the shade over the window",
        "night mode off: day, the shade gone",
        "back home: the home: 本地, 21 rows",
    };
    std::vector<std::string> first {
        "launch: the first-run guide",
        "start-up check: the channels must be synchronised",
        "channels: " + count + " channels stored",
        "guide page 1: page 1 of 4, the page dots",
        "guide page 2: page 2 of 4, the page dots",
        "guide page 3: page 3 of 4, the page dots",
        "guide page 4: page 4 of 4, the start button",
        "into the app: the drawer frame",
        "home: 5 channels; 要闻: 22 rows; the notice closed",
    };
    first.insert(first.end(), road.begin(), road.end());
    auto shownToHome = shownWithoutCacheSize();
    ASSERT_GE(shownToHome.size(), first.size());
    shownToHome.resize(first.size());
    EXPECT_EQ(shownToHome, first);
    // The rest of the app, as a reader checks each new screen: the topic's blocks, the vote's
    // count, the enrolment taken, the paper's areas, the question in the reader's own list, the
    // favourite, the inbox's read mark, the new nickname and the logout.
    std::vector<std::string> rest {
        "topic row: 城市更新进行时: 10 blocks (最新报道 关注点 编者按 专题导航 图片 视频 改造时间线 投票 报名：城市观察员 网友热议); "
        "banner 120.0 pt, type bar 130 pt",
        "vote committed: \"您最希望身边哪方面先变样？（可多选）\": 2216票, 多选, 0 option buttons, the results",
        "topic comment liked: 城市观察's comment liked: 56 -> 57; the next one liked with its +1",
        "topic more comments: comment page of zt 3001: 6 comments",
        "topic comments closed: back on the topic by the comment page's back arrow",
        "enrolment form: 7 fields, 7 choices, 4 tiles, 796.0 pt high",
        "enrolment filled: name 王小明, phone 13700001234, age 30至50岁, focus 街巷改造,公园绿地; the editing ended by a scroll",
        "enrolment picture: 1 picture, 600x400; the next tile shown",
        "enrolment video: the video's first picture, 320x180, with its play mark",
        "enrolment sent: sent with pictures 1 and video 2: \"报名成功，感谢参与！\"; \"添加一条新报名信息\" offered",
        "paper: 岱川日报 of DAY: 5 editions, edition 01 with 4 areas",
        "paper area held: the area of 4 corners in 280 × 124 at (16, 76) darkens while held",
        "paper article: printed-paper article 1001 of edition 01: 轨道交通三号线南段完成热滑试验, 7 sections, 9 rows",
        "paper back: back on edition 01",
        "paper edition picker: 5 editions from 第01版, 第01版 in the middle, 225 high over the dimming",
        "paper later edition: edition 03 confirmed, the page view at 908",
        "paper date picker: the wheel at DAY, from DAY to DAY",
        "paper earlier day: DAY: 5 editions from edition 01",
        "paper list: the list of 5 editions at edition 01 of DAY",
        "paper flip back: the page view again at edition 01 of DAY",
        "paper closed: back on the home",
        "composer opened: composer open, category 城建, keyboard on the subject",
        "category list: 4 categories",
        "category chosen: chip \"交通\", subject of 11 characters",
        "album picker: 8 photos in the library, 2 ticked",
        "photos attached: 2 photos, \"已选2张，还可以添加1张\", badge 2",
        "question sent: upload answered, question answered; notice \"提问成功，请耐心等待回复\"",
        "my questions: 20 questions under 1 news items; first with pictures row 3, first cut row 3",
        "favourites row: 我的收藏: 1 favourites",
        "favourite opened: \"老城片区改造启动 十二家老字号将原址回迁\" opened as an article",
        "inbox: 6 messages, 6 unread",
        "topic message: \"专题：城市更新进行时\" opened the topic, read yes",
        "personal settings: 个人设置: 泉边读者, 男",
        "nickname editor: 修改昵称: 泉城订报人, 完成",
        "nickname changed: notice 修改成功; row 泉城订报人",
        "logout: logged out, back on the home",
    };
    EXPECT_EQ(shownFrom("topic row"), rest);
    EXPECT_EQ(step("topic row").facts.counts.at("blocks"), 10);
    EXPECT_TRUE(step("vote committed").facts.flags.at("voted"));
    EXPECT_EQ(step("paper").facts.counts.at("areas"), 4);
    EXPECT_EQ(step("paper earlier day").facts.flags.at("stored first"), false);
    EXPECT_EQ(step("my questions").facts.texts.at("first question"), "小区门口的路灯一直不亮") << "the question just asked leads the list";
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
    std::vector<std::string> second {
        "launch: the launch-ad screen",
        "start-up check: the stored channels are current",
        "launch ad: the advertisement launch_568.jpg",
        "channels: " + count + " channels stored by the launch",
        "into the app: the drawer frame",
        "home: 5 channels; 要闻: 22 rows from the stored copy",
    };
    second.insert(second.end(), road.begin(), road.end());
    second[7] = "list article: 本地 row 1: 新一季供暖开始试运行 热力公司提醒检查阀门 / 新一季城市集中供暖今起开…";
    second[10] = "login: logged in as 泉城订报人; first of 2 favourites";
    second[11] = "comment page: 0 hot, 0 latest, count 0";
    second[12] = "comment posted: \"泉水边的老街更有味道了，周末带家人去走走。\" by 泉城订报人, count 1";
    second[14] = "local channel: 本地 shown already: 21 rows, the area head 市南区";
    second[15] = "area picker: 17 cities; chose 济南市, 历下区";
    second[16] = "city changed: the area head 市南区 -> 历下区; 本地: 老城片区改造启动 十二家老字号将原址回迁; stored 济南, 历下区";
    second[17] = "left drawer: 泉城订报人; 5 rows; cache *MB; weather 济南 9℃~18℃ 晴转多云";
    second[18] = "font slider: 设置: body font slider 75 -> 50 -> 75 (20 pt)";
    shownToHome = shownWithoutCacheSize();
    ASSERT_GE(shownToHome.size(), second.size());
    shownToHome.resize(second.size());
    EXPECT_EQ(shownToHome, second);
    // The second day: the vote cast before shows its results, the paper's earlier day its stored
    // copy first, the reader's two questions lead the list.
    rest[1] = "vote committed: voted before: \"您最希望身边哪方面先变样？（可多选）\": 2217票, 多选, 0 option buttons, the results";
    rest[2] = "topic comment liked: 街巷记录者's comment liked: 9 -> 10; the next one liked with its +1";
    rest[9] = "enrolment sent: sent with pictures 5 and video 6: \"报名成功，感谢参与！\"; \"添加一条新报名信息\" offered";
    rest[17] = "paper earlier day: DAY (its stored copy first): 5 editions from edition 01";
    rest[27] = "my questions: 20 questions under 1 news items; first with pictures row 4, first cut row 4";
    rest[28] = "favourites row: 我的收藏: 2 favourites";
    rest[30] = "inbox: 6 messages, 5 unread";
    rest[32] = "personal settings: 个人设置: 泉城订报人, 男";
    EXPECT_EQ(shownFrom("topic row"), rest);
    EXPECT_TRUE(step("paper earlier day").facts.flags.at("stored first"));
    EXPECT_TRUE(step("my questions").facts.flags.at("stored first"));
    EXPECT_EQ(step("my questions").facts.texts.at("first question"), "小区门口的路灯一直不亮");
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
    EXPECT_EQ(step("home").shown, "5 channels; 要闻: 22 rows from the stored copy");
    EXPECT_EQ(step("list article").shown, "本地 row 1: 老城片区改造启动 十二家老字号将原址回迁 from the stored copy / 老城片区保护性改造工程日…");
    EXPECT_EQ(step("login").shown, "the login failed: 数据请求失败");
    // The topic has no stored copy: its failure view shows. The printed paper, the questions and
    // the settings ask for a login that cannot happen; the inbox shows its stored messages.
    EXPECT_EQ(step("topic row").shown, "the topic did not load: 数据请求失败");
    EXPECT_EQ(step("topic row").result, Result::WentOn);
    EXPECT_EQ(step("paper").shown, "the login failed: 数据请求失败 for the printed paper");
    EXPECT_EQ(step("inbox").shown, "the inbox's fetch failed: cannot connect (-1004)");
    EXPECT_EQ(step("topic message").result, Result::Passed) << step("topic message").shown;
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

TEST_F(LaunchWalk, AnUnreadableSearchReplyFailsTheSearchAlsoWhenEarlierResultsAreStored)
{
    startServer();
    // The results of an earlier news search (channel -1) for the same words, as a home that
    // searched before keeps them.
    ASSERT_TRUE(ListPageStore::shared().store(NewsListRules::cacheKey("-1", "图书馆"),
        R"({"variable":{"list":[{"funcstr":"1003","title":"上次检索的结果","func":"news","show_type":1}]}})"));
    process.context().install<net::HttpTransport>(std::make_shared<UnreadableSearch>(net::HttpTransport::sharedTransport()));

    EXPECT_FALSE(walk("main"));
    EXPECT_EQ(step("news search").shown, "the reply to the search for 图书馆 could not be used: 数据请求失败, the stored results shown");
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
