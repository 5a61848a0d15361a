#pragma once

#include "app/Figures.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/ScrollView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

// Each pass scrolls `view` from the top to `end` in steps of `stride` points, each step run
// through the main loop as a finger's move would be, then back to the top (figures::scrollPass,
// as the program times the home list); the "step" counter is the time of one step, "worst ms"
// the main thread's work in the slowest step of all.
inline void scrollSteps(benchmark::State& state, ui::ScrollView& view, base::RunLoop& loop, double end, double stride)
{
    int64_t steps = 0;
    double worst = 0;
    for (auto _ : state) {
        for (double step : figures::scrollPass(view, loop, end, stride)) {
            worst = std::max(worst, step);
            ++steps;
        }
    }
    state.counters["step"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["worst ms"] = worst * 1000;
}
