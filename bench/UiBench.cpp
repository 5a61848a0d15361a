#include "ScrollSteps.h"
#include "platform/base/Clock.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/PangoTextMeasurer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// 1,000 rows of mixed heights (36 to 160 pt) with reusable cells that show a text each.
class MixedRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    MixedRows()
    {
        for (int i = 0; i < 1000; ++i)
            m_heights.push_back(i % 10 == 0 ? 160 : 36 + (i * 53) % 90);
    }
    int tableView_numberOfRowsInSection(ui::TableView&, int) override { return int(m_heights.size()); }
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
    {
        auto cell = table.dequeueReusableCell("row");
        if (!cell)
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("row " + std::to_string(path.row));
        return cell;
    }
    double tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override
    {
        return m_heights[size_t(path.row)];
    }

private:
    std::vector<double> m_heights;
};

}

// Scrolls a 1,000-row table with mixed row heights from top to bottom in 1-pt steps, running the
// main loop's pending work (the layout pass) after every step as a frame would. The "step"
// counter is the time per step.
static void BM_TableViewScrollOnePointSteps(benchmark::State& state)
{
    auto home = std::filesystem::temp_directory_path() / ("ferroval-ui-bench-" + std::to_string(getpid()));
    {
        base::ProcessContext process({ .home = home, .clock = std::make_shared<base::ManualClock>(), .server = {} });
        base::RunLoop* loop = &process.loop();
        auto window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
        window->makeKeyAndVisible();
        auto rows = std::make_shared<MixedRows>();
        auto table = std::make_shared<ui::TableView>(ui::Rect { 0, 64, 320, 504 });
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        table->reloadData();
        double end = table->contentSize().height - table->bounds().height();
        scrollSteps(state, *table, *loop, end, 1);
        state.counters["steps per pass"] = end + 1;
        window->setHidden(true);
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_TableViewScrollOnePointSteps)->Unit(benchmark::kMillisecond);

// Shows a notice of a message of range(0) letters on a 320 x 568 window and draws the window, with
// the program's text measurer emptied first, as a message from the server arrives once: what the
// message costs the main thread. The letters come in words of ten, or (range(1) = 1) as one run
// without a break, which the text engine breaks into lines slowly.
static void BM_NoticeOfAMessage(benchmark::State& state)
{
    auto home = std::filesystem::temp_directory_path() / ("ferroval-ui-bench-" + std::to_string(getpid()));
    {
        base::ProcessContext process({ .home = home, .clock = std::make_shared<base::ManualClock>(), .server = {} });
        auto measurer = std::make_shared<ui::PangoTextMeasurer>();
        ui::TextMeasurer::setCurrent(measurer);
        auto window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
        window->makeKeyAndVisible();
        std::string message;
        for (int64_t i = 0; int64_t(message.size()) < state.range(0); ++i)
            message += state.range(1) == 0 && i % 11 == 10 ? ' ' : char('a' + i % 26);
        for (auto _ : state) {
            measurer->clearCache();
            auto notice = ui::Notice::showText(window, message);
            benchmark::DoNotOptimize(ui::Renderer::snapshot(*window));
            notice->hide();
        }
        window->setHidden(true);
        ui::TextMeasurer::setCurrent(nullptr);
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_NoticeOfAMessage)->Args({ 100, 0 })->Args({ 60'000, 0 })->Args({ 60'000, 1 })->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
