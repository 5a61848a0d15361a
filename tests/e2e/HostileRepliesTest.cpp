// The app in-process against the demo server's hostile replies (tools/demo-server/DemoHostile.h),
// over the real transport: each screen first stores its good copy from the normal server, then
// the operation's fault is turned on and the screen is opened again. Every load must end within
// its limit, and what the app keeps must stay as it was (junk) or within its bounds (a flood).
// The start walk runs once per test; the screens are then pushed directly.

#include "DemoWalk.h"
#include "app/Figures.h"
#include "app/WalkTraffic.h"

#include "Community/MyMessageViewController.h"
#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/AreaInfoEntity.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/PaperlistEntity.h"
#include "Model/Request/HttpBase.h"
#include "Model/Request/HttpNewsDetail.h"
#include "News/Detail/ArticleLoader.h"
#include "News/Detail/NewsDetailViewController.h"
#include "Paper/PaperHomeViewController.h"
#include "Paper/PaperIssueLoader.h"
#include "Shell/ChooseLocationViewController.h"
#include "Shell/App/MainStoryboard.h"
#include "Shell/Base/UpdateManager.h"
#include "platform/base/RunLoop.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using Fault = demo::DemoServer::Fault;

namespace {

// Real seconds a load may take under a hostile reply in the debug tree with the sanitizers: far
// more than it needs, far less than a load that never ends.
constexpr double kLimit = 30;

bool runUntil(const std::function<bool()>& done, double seconds = kLimit)
{
    return base::RunLoop::main().runUntil(done, seconds);
}

// The walk's transport, which notes each exchange that ends.
std::shared_ptr<WalkTraffic> walkTraffic()
{
    return std::dynamic_pointer_cast<WalkTraffic>(net::HttpTransport::sharedTransport());
}

// The first exchange holding `parts` that ended after `mark`, waited for within the limit.
std::optional<WalkTraffic::Ended> endedSince(const WalkTraffic& traffic, size_t mark, const std::vector<std::string_view>& parts)
{
    std::optional<WalkTraffic::Ended> ended;
    (void)runUntil([&] { return bool(ended = traffic.endedSince(mark, parts)); });
    return ended;
}

std::vector<std::string> editions(const std::vector<std::shared_ptr<PaperlistEntity>>& pages)
{
    std::vector<std::string> numbers;
    for (const auto& page : pages)
        numbers.push_back(page->banci);
    return numbers;
}

std::vector<std::string> storedEditions(const std::string& day)
{
    return editions(DataBaseOperations::shareInst().getPaperListInfoAction(day));
}

// The text of the notice showing over the last window, or "" without one.
std::string shownNotice()
{
    const auto& windows = ui::Application::shared().windows();
    auto notice = windows.empty() ? nullptr : ui::Notice::noticeOn(*windows.back());
    return notice && notice->isShowing() ? notice->text() : std::string();
}

// A message the inbox could not tell apart or show: without text, or without id (a web message:
// without id and address).
bool isEmptyMessage(const MyMessageUnit& message)
{
    const bool named = !message.strId.empty() || (message.mtype == "web" && !message.url.empty());
    return message.content.empty() || !named;
}

size_t emptyMessages()
{
    const auto stored = MyMessageUnit::getAllMessage();
    return size_t(std::count_if(stored.begin(), stored.end(), [](const auto& message) { return isEmptyMessage(*message); }));
}

std::string storedArticle(const std::string& id)
{
    auto stored = DataBaseOperations::shareInst().getDetailAction_aid("news", id);
    auto content = stored.find("contentjson");
    return content == stored.end() ? std::string() : content->second;
}

}

using HostileReplies = DemoWalk;

// The printed paper keeps its stored day through an index of editions that are none, and under
// 8,670 editions stores the first kMaxPagesPerDay; the channels stay as stored through junk
// entries and through 1,000 channels, which no regional paper has.
TEST_F(HostileReplies, ThePaperAndTheChannelsKeepTheirStoredCopiesOrTheirBounds)
{
    Walk walk({});
    ASSERT_TRUE(walk.run("start"));
    auto navigation = walk.app()->homeNavigationController();
    ASSERT_TRUE(navigation);
    const auto home = navigation->topViewController();

    // The good copy: the latest issue, stored under its day.
    auto paper = std::make_shared<PaperHomeViewController>();
    navigation->pushViewController(paper, false);
    ASSERT_TRUE(runUntil([&paper] { return !paper->paperArray().empty() && !paper->loader()->reloading(); }));
    const std::string day = paper->loader()->showTime();
    const auto stored = storedEditions(day);
    ASSERT_FALSE(stored.empty());
    ASSERT_EQ(editions(paper->paperArray()), stored);
    navigation->popToViewController(home, false);

    // Junk: the day is asked for again; its stored copy shows, and the reply stores nothing.
    server->setFault("paper.php?m=index", Fault::Junk);
    auto junk = figures::openPaperDay(*navigation, day).screen;
    EXPECT_TRUE(runUntil([&junk] { return !junk->loader()->reloading(); })) << "the junk reply ended the load";
    EXPECT_EQ(shownNotice(), PaperIssueLoader::kUnreadable);
    EXPECT_EQ(storedEditions(day), stored);
    EXPECT_EQ(editions(junk->paperArray()), stored) << "the stored day still shows";
    navigation->popToViewController(home, false);

    // A flood: read within the limit, the day's first editions stored and shown.
    server->setFault("paper.php?m=index", Fault::Flood);
    auto flooded = figures::openPaperDay(*navigation, day).screen;
    EXPECT_TRUE(runUntil([&flooded] { return !flooded->loader()->reloading(); })) << "the flood ended the load";
    const auto floodStored = storedEditions(day);
    EXPECT_EQ(floodStored.size(), PaperlistEntity::kMaxPagesPerDay) << "the flood was read and cut";
    EXPECT_EQ(floodStored.empty() ? "" : floodStored.front(), "0001");
    EXPECT_LE(flooded->paperArray().size(), PaperlistEntity::kMaxPagesPerDay);
    navigation->popToViewController(home, false);
    server->setFault("paper.php?m=index", std::nullopt);

    // The channels, synchronised as a start synchronises them: neither reply is read.
    const auto channels = Walk::storedChannels();
    ASSERT_FALSE(channels.empty());
    auto manager = UpdateManager::sharedManager();
    for (Fault fault : { Fault::Junk, Fault::Flood }) {
        SCOPED_TRACE(fault == Fault::Junk ? "junk" : "flood");
        server->setFault("news.php?m=class", fault);
        manager->updateTopForumsData();
        const int sent = manager->topForumsRequestCount();
        EXPECT_TRUE(runUntil([&] { return manager->lastTopForumsOutcome().request == sent; })) << "the synchronisation ended";
        EXPECT_EQ(manager->lastTopForumsOutcome().error, 0) << "a reply came";
        EXPECT_FALSE(manager->lastTopForumsOutcome().readable);
        EXPECT_EQ(Walk::storedChannels(), channels);
    }
    (void)walk.end();
}

// The inbox outlasts messages of the wrong kind and refuses 60,000 as longer than its replies; the
// area picker lists at most kMaxPerList of 18,204 cities and of 100,000 counties; an article of
// 7 MB is refused and its stored copy stays.
TEST_F(HostileReplies, TheInboxTheAreaPickerAndTheArticleEndInTimeWithinTheirBounds)
{
    Walk walk({});
    ASSERT_TRUE(walk.run("start"));
    auto navigation = walk.app()->homeNavigationController();
    ASSERT_TRUE(navigation);
    const auto home = navigation->topViewController();
    auto traffic = walkTraffic();
    ASSERT_TRUE(traffic);

    // The inbox: its good copy fetched as it opens, then fetched again under each fault.
    const std::vector<std::string_view> push { "news.php", "m=push" };
    size_t mark = traffic->ended();
    auto scene = ui::ScreenRegistry::shared().instantiateViewController(MainStoryboard::name, MyMessageViewController::kSceneId);
    auto inbox = std::dynamic_pointer_cast<MyMessageViewController>(scene.object);
    ASSERT_TRUE(inbox);
    navigation->pushViewController(inbox, false);
    // An inbox reply is read on the background queue and handled in a later turn of the main loop.
    const auto fetchedSince = [&](size_t since) {
        auto ended = endedSince(*traffic, since, push);
        (void)base::RunLoop::main().runUntilIdle();
        return ended;
    };
    auto fetched = fetchedSince(mark);
    ASSERT_TRUE(fetched && !fetched->failed()) << (fetched ? fetched->describe() : "no fetch");
    const size_t served = MyMessageUnit::getAllMessage().size();
    ASSERT_GT(served, 0u);

    server->setFault("news.php?m=push", Fault::Junk);
    std::vector<size_t> counts;
    for (int fetch = 0; fetch < 2; ++fetch) {
        mark = traffic->ended();
        inbox->getdata();
        fetched = fetchedSince(mark);
        EXPECT_TRUE(fetched && !fetched->failed()) << "junk fetch " << fetch;
        EXPECT_EQ(emptyMessages(), 0u) << "junk fetch " << fetch;
        counts.push_back(MyMessageUnit::getAllMessage().size());
    }
    EXPECT_GT(counts[0], served) << "the junk's messages with an id and a title are kept";
    EXPECT_EQ(counts[1], counts[0]) << "a second fetch of the same junk adds nothing";

    // A flood is longer than any inbox reply (ApiConfig::maxInboxReplyBytes): refused as it
    // arrives, and the inbox stays as it was.
    server->setFault("news.php?m=push", Fault::Flood);
    mark = traffic->ended();
    inbox->getdata();
    fetched = endedSince(*traffic, mark, push);
    ASSERT_TRUE(fetched) << "the flood's fetch did not end";
    EXPECT_EQ(fetched->error, net::UrlError::DataLengthExceedsMaximum) << fetched->describe();
    EXPECT_EQ(MyMessageUnit::getAllMessage().size(), counts[1]) << "the inbox stays as it was";
    EXPECT_LE(inbox->messageArray.size(), MyMessageUnit::kMaxStored);
    navigation->popToViewController(home, false);

    // The area picker: the province's cities stored, then a flood of cities, then of the counties
    // of a city tapped.
    const std::vector<std::string_view> area { "user.php", "m=area" };
    auto openPicker = [&] {
        auto picker = std::make_shared<ChooseLocationViewController>();
        navigation->pushViewController(picker, false);
        EXPECT_TRUE(runUntil([&picker] { return picker->model && picker->model->findArea; })) << "the city list was read";
        return picker;
    };
    auto picker = openPicker();
    const size_t cities = picker->model->leftArray.size();
    EXPECT_GT(cities, 0u);
    EXPECT_EQ(DataBaseOperations::shareInst().getAreaInfoAction("17").size(), cities);
    navigation->popToViewController(home, false);

    server->setFault("user.php?m=area", Fault::Flood);
    picker = openPicker();
    EXPECT_EQ(picker->model->leftArray.size(), AreaInfoEntity::kMaxPerList) << "the flood was read and cut";
    EXPECT_LE(DataBaseOperations::shareInst().getAreaInfoAction("17").size(), AreaInfoEntity::kMaxPerList);
    // A city other than the marked one, whose counties are not known yet.
    const int row = picker->model->showLeftIndex == 1 ? 2 : 1;
    ASSERT_GT(picker->model->leftArray.size(), size_t(row));
    const std::string city = picker->model->leftArray[size_t(row)]->aid;
    mark = traffic->ended();
    picker->tableView_didSelectRowAtIndexPath(*picker->leftTable, { 0, row });
    auto counties = endedSince(*traffic, mark, area);
    EXPECT_TRUE(counties && !counties->failed()) << (counties ? counties->describe() : "the county request did not end");
    // Read and stored on the background queue, then shown.
    EXPECT_TRUE(runUntil([&picker] { return !picker->model->counties().empty(); })) << "the counties were shown";
    EXPECT_EQ(picker->model->counties().size(), AreaInfoEntity::kMaxPerList);
    EXPECT_LE(DataBaseOperations::shareInst().getAreaInfoAction(city).size(), AreaInfoEntity::kMaxPerList);
    navigation->popToViewController(home, false);

    // The article: stored from the normal reply, then opened again under a 7 MB one, which the
    // client refuses as it arrives; the stored copy shows and stays.
    const std::vector<std::string_view> detail { "news.php", "m=detail" };
    auto openArticle = [&] {
        auto article = std::make_shared<NewsDetailViewController>();
        article->inputs.strId = "1001";
        mark = traffic->ended();
        navigation->pushViewController(article, false);
        return article;
    };
    auto article = openArticle();
    auto answered = endedSince(*traffic, mark, detail);
    ASSERT_TRUE(answered && !answered->failed()) << (answered ? answered->describe() : "the article did not load");
    // Parsed, then stored, on the background queue.
    EXPECT_TRUE(runUntil([] { return !storedArticle("1001").empty(); })) << "the article was read and stored";
    const std::string copy = storedArticle("1001");
    ASSERT_FALSE(copy.empty());
    navigation->popToViewController(home, false);

    server->setFault("news.php?m=detail", Fault::Flood);
    article = openArticle();
    // Read on the background queue and shown before the server is asked.
    ASSERT_TRUE(runUntil([&article] { return article->ndUnit() != nullptr; })) << "the stored copy shows first";
    const std::string title = article->ndUnit()->title;
    answered = endedSince(*traffic, mark, detail);
    ASSERT_TRUE(answered) << "the article's load ended";
    EXPECT_EQ(answered->error, net::UrlError::DataLengthExceedsMaximum) << answered->describe();
    EXPECT_EQ(article->loader()->request()->resultCode, net::UrlError::DataLengthExceedsMaximum);
    EXPECT_EQ(article->loader()->request()->errorMsg, HttpBase::kRequestFailedText);
    ASSERT_TRUE(article->ndUnit());
    EXPECT_EQ(article->ndUnit()->title, title);
    EXPECT_EQ(storedArticle("1001"), copy);
    navigation->popToViewController(home, false);
    (void)walk.end();
}
