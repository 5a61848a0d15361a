// What decoding a newspaper page for a phone's box costs: the most heap it holds at once and the
// time, through decodeImageForBox and through the older way (the decoder's scaled picture in
// Cairo's words, then Cairo's GOOD filter down to the box), side by side.
//
// The heap is counted by this program's own malloc family in front of the C library's, so that
// the decoder's and Cairo's buffers count as well as the C++ ones. Under the sanitizers, whose
// allocator that would bypass, only the time is given.

#include "platform/gfx/ImageDecoding.h"
#include "platform/gfx/ImageSurface.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define FERROVAL_COUNTS_HEAP 0
#else
#define FERROVAL_COUNTS_HEAP 1
#endif

namespace {

std::atomic<int64_t> g_heapInUse { 0 };
std::atomic<int64_t> g_heapPeak { 0 };

#if FERROVAL_COUNTS_HEAP
void countAllocated(void* block)
{
    if (!block)
        return;
    const int64_t now = g_heapInUse.fetch_add(int64_t(malloc_usable_size(block)), std::memory_order_relaxed)
        + int64_t(malloc_usable_size(block));
    int64_t peak = g_heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) { }
}

void countFreed(void* block)
{
    if (block)
        g_heapInUse.fetch_sub(int64_t(malloc_usable_size(block)), std::memory_order_relaxed);
}
#endif

// The most heap `work` held at once beyond what was held before it, in bytes, what it made
// included while it lives.
template<typename Work>
int64_t peakHeapOf(Work&& work)
{
    const int64_t before = g_heapInUse.load();
    g_heapPeak.store(before);
    work();
    return g_heapPeak.load() - before;
}

}

#if FERROVAL_COUNTS_HEAP
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t size)
{
    void* block = __libc_malloc(size);
    countAllocated(block);
    return block;
}

void* calloc(size_t count, size_t size)
{
    void* block = __libc_calloc(count, size);
    countAllocated(block);
    return block;
}

void* realloc(void* old, size_t size)
{
    const int64_t had = old ? int64_t(malloc_usable_size(old)) : 0;
    void* block = __libc_realloc(old, size);
    if (block || size == 0) {
        g_heapInUse.fetch_sub(had, std::memory_order_relaxed);
        countAllocated(block);
    }
    return block;
}

void free(void* block)
{
    countFreed(block);
    __libc_free(block);
}

void* memalign(size_t alignment, size_t size)
{
    void* block = __libc_memalign(alignment, size);
    countAllocated(block);
    return block;
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    void* block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(size_t size)
{
    return memalign(size_t(sysconf(_SC_PAGESIZE)), size);
}
}
#endif

namespace {

constexpr ui::PixelSize kPage { 1500, 2100 };
constexpr ui::PixelSize kBox { 640, 900 };

// Letters on a line from `left` to `right` at `baseline`, `height` pixels tall: each an outline
// of a box of its own width, a word every few letters, as many edges as text has. (Drawn without
// fonts, so that the program holds no font caches beside the figures.)
void drawLetters(cairo_t* cr, double left, double right, double baseline, double height, uint32_t& seed)
{
    double x = left;
    while (x < right) {
        seed = seed * 1664525u + 1013904223u;
        const double width = height * (0.45 + double(seed >> 28) / 40);
        const double tall = (seed >> 24) % 4 == 0 ? height * 1.35 : height;
        cairo_rectangle(cr, x + 0.75, baseline - tall + 0.75, width - 1.5, tall - 1.5);
        x += width + height * 0.15 + ((seed >> 16) % 6 == 0 ? height * 0.6 : 0);
    }
    cairo_stroke(cr);
}

// A page of a newspaper: a headline over a red rule, four columns of text with rules between
// them, on a light ground; a JPEG with its colour subsampled both ways (4:2:0), as papers send
// them.
const std::string& paperPage()
{
    static const std::string bytes = [] {
        const auto page = ui::ImageSurface::draw({ double(kPage.width), double(kPage.height) }, 1, [](cairo_t* cr) {
            uint32_t seed = 1;
            cairo_set_source_rgb(cr, 0.96, 0.95, 0.92);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            cairo_set_line_width(cr, 7);
            drawLetters(cr, 60, 1300, 130, 60, seed);
            cairo_set_line_width(cr, 1.6);
            for (int column = 0; column < 4; ++column) {
                const double left = 60 + column * 350;
                for (int line = 0; line < 70; ++line)
                    drawLetters(cr, left, left + 310, 230 + line * 26, 14, seed);
                if (column > 0) {
                    cairo_set_line_width(cr, 1);
                    cairo_move_to(cr, left - 15.5, 200);
                    cairo_line_to(cr, left - 15.5, 2050);
                    cairo_stroke(cr);
                    cairo_set_line_width(cr, 1.6);
                }
            }
            cairo_set_source_rgb(cr, 0.7, 0.1, 0.1);
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, 60, 170);
            cairo_line_to(cr, 1440, 170);
            cairo_stroke(cr);
        });
        return page->jpegData(0.85);
    }();
    return bytes;
}

// The older way: the decoder's smallest scale covering the box, decoded into Cairo's words, then
// Cairo's GOOD filter into the picture.
std::shared_ptr<ui::Image> throughCairo(const std::string& jpeg, ui::PixelSize target)
{
    return ui::decodeJpegAtSize(jpeg, target, 1, ui::JpegScaling::DecodedCopy);
}

double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}

// A 1500 × 2100 page (4:2:0) decoded for a 640 × 900 box: the most heap each way holds at once
// (the picture it makes included, 2.3 MB of it) and the time each takes, the mean over the
// iterations.
static void BM_PaperPageForABoxNewAndOld(benchmark::State& state)
{
    const std::string& jpeg = paperPage();
    const ui::PixelSize target = ui::pixelSizeInBox(kPage, kBox, ui::PixelFit::Fit);
    int64_t rowsPeak = 0;
    int64_t cairoPeak = 0;
    double rowsMs = 0;
    double cairoMs = 0;
    for (auto _ : state) {
        rowsMs += millisecondsOf([&] {
            rowsPeak = std::max(rowsPeak, peakHeapOf([&] {
                auto image = ui::decodeImageForBox(jpeg, kBox, ui::PixelFit::Fit);
                if (!image || image->pixelWidth() != target.width)
                    state.SkipWithError("the page did not decode");
                benchmark::DoNotOptimize(image);
            }));
        });
        cairoMs += millisecondsOf([&] {
            cairoPeak = std::max(cairoPeak, peakHeapOf([&] {
                auto image = throughCairo(jpeg, target);
                if (!image || image->pixelWidth() != target.width)
                    state.SkipWithError("the page did not decode the older way");
                benchmark::DoNotOptimize(image);
            }));
        });
    }
    const double iterations = double(std::max<int64_t>(1, state.iterations()));
    if (FERROVAL_COUNTS_HEAP) {
        state.counters["new_peak_MB"] = double(rowsPeak) / 1e6;
        state.counters["cairo_peak_MB"] = double(cairoPeak) / 1e6;
    }
    state.counters["new_ms"] = rowsMs / iterations;
    state.counters["cairo_ms"] = cairoMs / iterations;
    state.counters["jpeg_kB"] = double(jpeg.size()) / 1e3;
}
BENCHMARK(BM_PaperPageForABoxNewAndOld)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
