#include "platform/gfx/PangoTextMeasurer.h"

#include <benchmark/benchmark.h>

#include <string>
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

}

BENCHMARK_MAIN();
