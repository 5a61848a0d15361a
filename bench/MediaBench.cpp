// The media parts as the reader feels them: the main loop while a video plays against a server
// that stalls, the photo picker's first screen over a large library, and the pixels the list's
// pictures take whole and at the size they are shown.

#include "Views/MultipleSelectImageController.h"
#include "Views/ZelkAssetCell.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/services/FolderPhotoLibrary.h"
#include "platform/services/MediaAsset.h"
#include "platform/services/MediaPlayer.h"
#include "platform/services/MediaPlayerItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

double secondsSince(Steady::time_point start)
{
    return std::chrono::duration<double>(Steady::now() - start).count();
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path benchHome(const char* name)
{
    return fs::temp_directory_path() / base::Text::format("ferroval-%s-%d", name, int(getpid()));
}

// The demo video over HTTP, each answer held after its first 30,000 bytes until the server stops.
class StallingServer {
public:
    static constexpr size_t sentBeforeStall = 30000;

    explicit StallingServer(std::string video)
        : m_video(std::move(video))
    {
        m_server.Get("/hill.mp4", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(m_video.size(), "video/mp4",
                [this, sent = size_t(0), start = std::optional<size_t>()](size_t offset, size_t length, httplib::DataSink& sink) mutable {
                    if (!start)
                        start = offset;
                    // The first answer, read from the start to the index at the end, is whole.
                    if (*start > 0 && sent >= sentBeforeStall) {
                        std::unique_lock lock(m_mutex);
                        m_stopped.wait(lock, [this] { return m_stopping; });
                        return false;
                    }
                    const size_t part = std::min({ length, *start > 0 ? sentBeforeStall - sent : length, size_t(4096) });
                    sink.write(m_video.data() + offset, part);
                    sent += part;
                    return true;
                });
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~StallingServer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_stopped.notify_all();
        m_server.stop();
        m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/hill.mp4"; }

private:
    std::string m_video;
    httplib::Server m_server;
    int m_port { -1 };
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping { false };
};

}

// The demo video plays for four seconds against a server that holds all but the first 30,000
// bytes of each answer (of its 40 kB, the last second or so): the player draws its picture
// sixty times a second meanwhile, through the playing and the stall. The
// counters are the longest the loop was late for a frame (goal: under 16 ms) and the longest one
// drawing took.
static void BM_PlayerLoopStallAgainstAStallingServer(benchmark::State& state)
{
    const std::string video = readFile(FERROVAL_DEMO_VIDEO);
    StallingServer server(video);
    const fs::path home = benchHome("media-bench");
    double longestLate = 0;
    double longestDraw = 0;
    bool stalled = false;
    for (auto _ : state) {
        base::ProcessContext process({ .home = home, .clock = {}, .server = {} });
        auto& loop = process.loop();
        auto player = std::make_shared<services::MediaPlayer>();
        auto item = std::make_shared<services::MediaPlayerItem>(services::MediaAsset::assetWithURL(server.url()));
        bool loaded = false;
        item->asset()->loadValuesAsynchronouslyForKeys({ "playable" }, [&] { loaded = true; });
        loop.runUntil([&] { return loaded; }, 20);
        if (!item->asset()->isPlayable()) {
            state.SkipWithError("the video did not open");
            break;
        }
        player->replaceCurrentItemWithPlayerItem(item);
        player->play();
        constexpr double frame = 1.0 / 60;
        double last = loop.now();
        auto frames = loop.every(frame, [&] {
            const double now = loop.now();
            longestLate = std::max(longestLate, now - last - frame);
            last = now;
            const auto start = Steady::now();
            benchmark::DoNotOptimize(player->currentFrame());
            longestDraw = std::max(longestDraw, secondsSince(start));
            stalled = stalled || !item->isPlaybackLikelyToKeepUp();
        });
        loop.runUntil([] { return false; }, 4.0);
        frames.cancel();
        const auto closing = Steady::now();
        player->replaceCurrentItemWithPlayerItem(nullptr);
        item.reset();
        state.counters["close_ms"] = secondsSince(closing) * 1e3;
    }
    fs::remove_all(home);
    state.counters["longest_late_ms"] = longestLate * 1e3;
    state.counters["longest_draw_ms"] = longestDraw * 1e3;
    state.counters["goal_ms"] = 16;
    state.counters["buffering_shown"] = stalled ? 1 : 0;
}
BENCHMARK(BM_PlayerLoopStallAgainstAStallingServer)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The multi-photo picker over 200 photos of 3000 × 2000: the time from presenting it to its grid
// of rows (goal: under 100 ms), and to the thumbnails of its first screen, which come after.
static void BM_PickerFirstScreenOf200Photos(benchmark::State& state)
{
    const fs::path home = benchHome("picker-bench");
    const fs::path folder = home / "Media" / "DCIM";
    fs::create_directories(folder);
    const std::string jpeg = ui::Image::filled(ui::Color::fromRGB255(40, 90, 160), { 3000, 2000 })->jpegData(0.8);
    for (int i = 0; i < 200; ++i)
        std::ofstream(folder / base::Text::format("IMG_%04d.JPG", i), std::ios::binary) << jpeg;
    double toThumbnails = 0;
    double toGrid = 0;
    for (auto _ : state) {
        base::ProcessContext process({ .home = home, .clock = {}, .server = {} });
        auto& loop = process.loop();
        auto window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
        auto opener = std::make_shared<ui::ViewController>();
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
        const auto start = Steady::now();
        auto picker = MultipleSelectImageController::initWithChooseArr({});
        opener->presentViewController(picker, false);
        loop.runUntil([&] { return picker->isViewLoaded() && picker->contentTableView()->numberOfRowsInSection(0) > 0; }, 20);
        toGrid = secondsSince(start);
        auto& table = *picker->contentTableView();
        table.layoutIfNeeded();
        loop.runUntil([&] {
            for (const auto& cell : table.visibleCells()) {
                auto row = std::dynamic_pointer_cast<ZelkAssetCell>(cell);
                for (size_t slot = 0; row && slot < ZelkAssetCell::slotCount; ++slot) {
                    if (row->slots[slot].entity && !row->slots[slot].entity->thumImage)
                        return false;
                }
            }
            return true;
        }, 60);
        toThumbnails = secondsSince(start);
        state.SetIterationTime(toGrid);
    }
    fs::remove_all(home);
    state.counters["grid_ms"] = toGrid * 1e3;
    state.counters["first_screen_thumbnails_ms"] = toThumbnails * 1e3;
    state.counters["goal_grid_ms"] = 100;
}
BENCHMARK(BM_PickerFirstScreenOf200Photos)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

// The demo server's pictures as the list rows show them (85 × 64 points at two pixels a point):
// the bytes of their pixels decoded whole, as the program did, and decoded at the shown size.
static void BM_ListPicturesWholeAndAtTheirShownSize(benchmark::State& state)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(FERROVAL_DEMO_PICTURES_DIR)) {
        if (entry.path().extension() == ".jpg")
            files.push_back(readFile(entry.path()));
    }
    uint64_t whole = 0;
    uint64_t shown = 0;
    for (auto _ : state) {
        whole = 0;
        shown = 0;
        for (const auto& bytes : files) {
            if (auto image = ui::Image::decode(bytes))
                whole += image->pixels().size();
            if (auto image = ui::decodeImageForView(bytes, { 170, 128 }, ui::PixelFit::Cover))
                shown += image->pixels().size();
        }
    }
    state.counters["pictures"] = double(files.size());
    state.counters["whole_MB"] = double(whole) / (1 << 20);
    state.counters["shown_MB"] = double(shown) / (1 << 20);
    state.counters["shown_share"] = whole ? double(shown) / double(whole) : 0;
}
BENCHMARK(BM_ListPicturesWholeAndAtTheirShownSize)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
