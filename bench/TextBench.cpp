#include "platform/gfx/ImageSurface.h"
#include "platform/gfx/PangoText.h"
#include "platform/gfx/PangoTextMeasurer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// 1,000 distinct paragraphs of 100 Chinese characters each.
const std::vector<std::string>& paragraphs()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> list;
        uint32_t seed = 12345;
        for (int p = 0; p < 1000; ++p) {
            std::string text;
            for (int c = 0; c < 100; ++c) {
                seed = seed * 1103515245 + 12345;
                char32_t code = 0x4E00 + (seed >> 8) % 0x5000; // CJK unified ideographs
                text += char(0xE0 | (code >> 12));
                text += char(0x80 | ((code >> 6) & 0x3F));
                text += char(0x80 | (code & 0x3F));
            }
            list.push_back(std::move(text));
        }
        return list;
    }();
    return texts;
}

const ui::Font font = ui::Font::systemFont(17);
constexpr double width = 270;

// Every height laid out by Pango: the cache is emptied before each round of 1,000.
void BM_PangoHeightsCold(benchmark::State& state)
{
    ui::PangoTextMeasurer measurer;
    const auto& texts = paragraphs();
    for (auto _ : state) {
        measurer.clearCache();
        for (const auto& text : texts)
            benchmark::DoNotOptimize(measurer.heightOfText(text, font, width));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(texts.size()));
}
BENCHMARK(BM_PangoHeightsCold)->Unit(benchmark::kMillisecond);

// The same heights asked again: each one a cache lookup.
void BM_PangoHeightsCached(benchmark::State& state)
{
    ui::PangoTextMeasurer measurer;
    const auto& texts = paragraphs();
    for (const auto& text : texts)
        measurer.heightOfText(text, font, width);
    for (auto _ : state) {
        for (const auto& text : texts)
            benchmark::DoNotOptimize(measurer.heightOfText(text, font, width));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(texts.size()));
}
BENCHMARK(BM_PangoHeightsCached)->Unit(benchmark::kMicrosecond);

// A release of the fonts after a long reading session (the 1,000 paragraphs drawn in four sizes,
// regular and bold, outside the time): the longest of its steps on the main thread at the budget
// the app gives them (4 ms, of which a step may spend waiting for the worker), with the steps'
// count and their sum beside it, and the time the work handed to the worker took. Goal: under a
// frame.
void BM_FontReleaseLongestStep(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const auto& texts = paragraphs();
    cairo_surface_t* surface = ui::ImageSurface::create(320, 568);
    double steps = 0;
    double total = 0;
    double workerTotal = 0;
    for (auto _ : state) {
        {
            cairo_t* cr = cairo_create(surface);
            auto context = ui::PangoText::createContext();
            pango_cairo_update_context(cr, context.get());
            for (double size : { 13.0, 15.0, 17.0, 24.0 }) {
                for (bool bold : { false, true }) {
                    for (size_t t = 0; t < texts.size(); t += 4) {
                        auto layout = ui::PangoText::layoutText(context.get(), texts[t], { {}, size, bold }, width);
                        cairo_move_to(cr, 0, 0);
                        pango_cairo_show_layout(cr, layout.get());
                    }
                }
            }
            cairo_destroy(cr);
        }
        double longest = 0;
        auto timed = [&](const auto& work) {
            const auto start = Clock::now();
            const bool more = work();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            longest = std::max(longest, seconds);
            total += seconds;
            ++steps;
            return more;
        };
        std::function<bool(double)> rest;
        std::thread worker;
        timed([&] {
            rest = ui::PangoText::releaseFontsLater([&](std::function<void()> work) {
                worker = std::thread([&, work = std::move(work)] {
                    const auto start = Clock::now();
                    work();
                    workerTotal += std::chrono::duration<double>(Clock::now() - start).count();
                });
            });
            return true;
        });
        while (timed([&] { return rest(0.004); })) { }
        worker.join();
        state.SetIterationTime(longest);
    }
    cairo_surface_destroy(surface);
    state.counters["steps"] = steps / double(state.iterations());
    state.counters["all steps ms"] = total * 1000 / double(state.iterations());
    state.counters["worker ms"] = workerTotal * 1000 / double(state.iterations());
}
BENCHMARK(BM_FontReleaseLongestStep)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
