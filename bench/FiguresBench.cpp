// The work of one interaction, timed as the program times it at the end of a walk (app/Figures.cpp),
// on a home that holds the demo server's first channel page and its first article as the server
// sends them, with the text laid out by Pango: opening the stored article and laying it out
// (without waiting for the server), and one scroll step of the channel's list. Goal: each at most
// 1 ms.
#include "app/Figures.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Request/HttpNewsList.h"
#include "ScrollSteps.h"
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/NewsListRules.h"
#include "demo-server/DemoApi.h"
#include "demo-server/DemoServer.h"
#include "platform/base/Clock.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/PangoTextMeasurer.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// Nothing listens there: the requests the screens send fail, and the stored copies stay.
constexpr const char* kServer = "http://127.0.0.1:9";
constexpr const char* kChannel = "1";
constexpr const char* kArticle = "1001";

// The demo API's reply to a news.php request, as the server would send it.
std::string demoReply(const std::string& operation, demo::DemoRequest::Fields fields)
{
    static const demo::DemoContent content = [] {
        demo::DemoContent loaded;
        std::string error;
        if (!loaded.load(demo::DemoServer::defaultContentFolder(), error))
            throw std::runtime_error("the demo content: " + error);
        return loaded;
    }();
    demo::DemoStore store;
    demo::DemoApi api(content, store, [] { return int64_t(std::time(nullptr)); });
    return api.handle({ .script = "news.php", .m = operation, .act = {}, .fields = std::move(fields), .fileField = {},
                          .fileContent = {}, .baseUrl = kServer })
        .body;
}

// A process on a temporary home with the first channel's page 1 and its first article stored, and
// a window with a navigation stack whose root is that channel's list, drawn from the stored page.
class StoredHome {
public:
    StoredHome()
        : m_folder(std::filesystem::temp_directory_path() / ("ferroval-figures-bench-" + std::to_string(getpid())))
    {
        m_process.emplace(base::ProcessContext::Options {
            .home = m_folder, .clock = std::make_shared<base::ManualClock>(double(std::time(nullptr))), .server = kServer });
        ui::TextMeasurer::setCurrent(std::make_shared<ui::PangoTextMeasurer>());

        (void)DataBaseOperations::shareInst().storeDetailInfoAction_aid(
            "news", kArticle, demoReply("detail", { { "id", kArticle } }), std::nullopt);
        HttpNewsList page;
        page.topKey = NewsListRules::cacheKey(kChannel, "");
        page.saveLocalList(nlohmann::json::parse(demoReply("list", { { "cid", kChannel } })));

        window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
        list = std::make_shared<HomeTableViewController>();
        list->topForumunit = std::make_shared<NewsCatogoryEntity>();
        list->topForumunit->cid = kChannel;
        list->topForumunit->typeName = "要闻";
        navigation = std::make_shared<ui::NavigationController>(list);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
    }
    ~StoredHome()
    {
        window->setHidden(true);
        navigation.reset();
        list.reset();
        window.reset();
        ui::TextMeasurer::setCurrent(nullptr);
        m_process.reset(); // closes the database before its folder goes
        std::filesystem::remove_all(m_folder);
    }

    base::RunLoop& loop() { return m_process->loop(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<HomeTableViewController> list;
    std::shared_ptr<ui::NavigationController> navigation;

private:
    std::filesystem::path m_folder;
    std::optional<base::ProcessContext> m_process;
};

}

// A new article screen pushed, the stored copy read, parsed and laid out, the window laid out;
// then popped again (outside the time).
static void BM_OpenStoredArticle(benchmark::State& state)
{
    StoredHome home;
    for (auto _ : state) {
        auto milliseconds = figures::openStoredArticle(*home.navigation, { "news", kArticle });
        if (!milliseconds) {
            state.SkipWithError("the stored article did not show");
            break;
        }
        state.SetIterationTime(*milliseconds / 1000);
        home.loop().runUntilIdle();
    }
}
BENCHMARK(BM_OpenStoredArticle)->UseManualTime()->Unit(benchmark::kMillisecond);

// The stored page of the channel's list scrolled down in 4-pt steps and back, each step run
// through the main loop; the "step" counter is the time of one step.
static void BM_HomeListScrollStep(benchmark::State& state)
{
    StoredHome home;
    auto& table = *home.list->tableView;
    const double end = table.contentSize().height - table.bounds().height();
    if (home.list->listArray.empty() || end < 4) {
        state.SkipWithError("the stored list page did not show");
        return;
    }
    scrollSteps(state, table, home.loop(), end, 4);
    state.counters["rows"] = double(home.list->listArray.size());
}
BENCHMARK(BM_HomeListScrollStep)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
