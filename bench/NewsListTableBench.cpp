#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "News/Lists/NewsListTableSource.h"
#include "ScrollSteps.h"
#include "platform/base/Clock.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

// Scrolling a news list: a table of N rows of every news kind (one-picture rows with and without
// tags, big-picture cards, multi-picture rows and navigation blocks), scrolled down its first
// 8,000 pt in 4-pt steps, running the layout pass after every step as a frame would. The "step"
// counter is the time per step; a list of 10,000 rows should cost per step what one of 100 does.

namespace {

std::shared_ptr<NewsUnit> item(int i)
{
    std::shared_ptr<NewsUnit> unit;
    switch (i % 6) {
    case 0: {
        auto block = std::make_shared<BlockUnit>();
        block->isNav = true;
        block->ratio = 0.25f;
        unit = block;
        break;
    }
    case 1:
        unit = std::make_shared<NewsUnit>();
        unit->show_type = 2;
        break;
    case 2:
        unit = std::make_shared<NewsUnit>();
        unit->pics = { "", "", "" };
        break;
    case 3:
        unit = std::make_shared<NewsUnit>();
        unit->iconStr = "独家";
        break;
    default:
        unit = std::make_shared<NewsUnit>();
        unit->iconStr = i % 2 ? "video" : "";
        break;
    }
    unit->title = "第" + std::to_string(i) + "条：市区新开三条公交线路，覆盖东部新城的十二个小区";
    unit->funcstr = std::to_string(1000 + i);
    unit->cmtnum = std::to_string(i * 7);
    unit->good = std::to_string(i * 3);
    unit->ntime = "2015-12-13 08:30:00";
    return unit;
}

}

static void BM_NewsListScrollSteps(benchmark::State& state)
{
    auto home = std::filesystem::temp_directory_path() / ("ferroval-list-bench-" + std::to_string(getpid()));
    {
        base::ProcessContext process({ .home = home, .clock = std::make_shared<base::ManualClock>(), .server = {} });
        base::RunLoop* loop = &process.loop();
        auto window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
        window->makeKeyAndVisible();
        auto source = std::make_shared<NewsListTableSource>();
        for (int i = 0; i < state.range(0); ++i)
            source->table.listArray.push_back(item(i));
        source->table.hasMore = true;
        auto table = std::make_shared<ui::TableView>(ui::Rect { 0, 64, 320, 504 });
        table->setDataSource(source);
        table->setDelegate(source);
        window->addSubview(table);
        table->reloadData();
        double end = std::min(8000.0, table->contentSize().height - table->bounds().height());
        scrollSteps(state, *table, *loop, end, 4);
        window->setHidden(true);
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_NewsListScrollSteps)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
