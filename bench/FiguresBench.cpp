// The work of one interaction, timed as the program times it at the end of a walk (app/Figures.cpp),
// on a home that holds the demo server's first channel page and its first article as the server
// sends them, with the text laid out by Pango: opening the stored article and laying it out
// (without waiting for the server), and one scroll step of the channel's list. The list stands in
// the app's drag-back navigation stack, whose push takes a picture of the screen beneath, and the
// demo server runs in-process, so that the list's pictures are loaded as in the app. Goal: each at
// most 1 ms.
#include "app/Figures.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Request/HttpNewsList.h"
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/NewsListRules.h"
#include "ScrollSteps.h"
#include "Shell/MLNavigationController.h"
#include "demo-server/DemoApi.h"
#include "demo-server/DemoServer.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/PangoTextMeasurer.h"
#include "platform/gfx/TextMeasurer.h"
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

constexpr const char* kChannel = "1";
constexpr const char* kArticle = "1001";

// The demo API's reply to a news.php request, as the server at `server` sends it.
std::string demoReply(const std::string& server, const std::string& operation, demo::DemoRequest::Fields fields)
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
                          .fileContent = {}, .baseUrl = server })
        .body;
}

// The demo server, and a process on a temporary home with the first channel's page 1 and its
// first article stored, with a window whose drag-back navigation stack has that channel's list at
// its root, drawn from the stored page, then from the server's with its pictures.
class StoredHome {
public:
    StoredHome()
        : m_folder(std::filesystem::temp_directory_path() / ("ferroval-figures-bench-" + std::to_string(getpid())))
    {
        if (!m_server.start())
            throw std::runtime_error("the demo server: " + m_server.errorText());
        const std::string server = m_server.baseUrl();
        m_process.emplace(base::ProcessContext::Options { .home = m_folder, .clock = nullptr, .server = server });
        ui::TextMeasurer::setCurrent(std::make_shared<ui::PangoTextMeasurer>());

        (void)DataBaseOperations::shareInst().storeDetailInfoAction_aid(
            "news", kArticle, demoReply(server, "detail", { { "id", kArticle } }), std::nullopt);
        HttpNewsList page;
        page.topKey = NewsListRules::cacheKey(kChannel, "");
        page.saveLocalList(nlohmann::json::parse(demoReply(server, "list", { { "cid", kChannel } })));

        window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
        list = std::make_shared<HomeTableViewController>();
        list->topForumunit = std::make_shared<NewsCatogoryEntity>();
        list->topForumunit->cid = kChannel;
        list->topForumunit->typeName = "要闻";
        navigation = std::make_shared<MLNavigationController>(list);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // The server's page 1 and the rows' pictures come in meanwhile.
        (void)loop().runUntil([] { return false; }, 2.0);
    }
    ~StoredHome()
    {
        window->setHidden(true);
        navigation.reset();
        list.reset();
        window.reset();
        ui::TextMeasurer::setCurrent(nullptr);
        m_process.reset(); // closes the database and the transport before the folder and the server go
        std::filesystem::remove_all(m_folder);
    }

    base::RunLoop& loop() { return m_process->loop(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<HomeTableViewController> list;
    std::shared_ptr<MLNavigationController> navigation;

private:
    demo::DemoServer m_server { demo::DemoServer::Options {} };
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
        auto opening = figures::openStoredArticle(*home.navigation, { "news", kArticle });
        if (!opening) {
            state.SkipWithError("the stored article did not show");
            break;
        }
        state.SetIterationTime(opening->milliseconds / 1000);
        home.loop().runUntilIdle();
    }
}
BENCHMARK(BM_OpenStoredArticle)->UseManualTime()->Unit(benchmark::kMillisecond);

// The part of each opening above that the drag-back stack's push spends on its picture of the
// screen beneath (the list), timed within the opening, as the program's detail gives it.
static void BM_DragBackPicture(benchmark::State& state)
{
    StoredHome home;
    for (auto _ : state) {
        auto opening = figures::openStoredArticle(*home.navigation, { "news", kArticle });
        if (!opening || !opening->pictureMilliseconds) {
            state.SkipWithError("the stored article did not show over the drag-back stack");
            break;
        }
        state.SetIterationTime(*opening->pictureMilliseconds / 1000);
        home.loop().runUntilIdle();
    }
}
BENCHMARK(BM_DragBackPicture)->UseManualTime()->Unit(benchmark::kMillisecond);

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
