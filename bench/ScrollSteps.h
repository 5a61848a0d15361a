#pragma once

#include "app/Figures.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/TableView.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// Each pass scrolls `table` from the top to `end` in steps of `stride` points, each step run
// through the main loop as a finger's move would be, then back to the top (figures::scrollPass,
// as the program times the home list); the "step" counter is the time of one step.
inline void scrollSteps(benchmark::State& state, ui::TableView& table, base::RunLoop& loop, double end, double stride)
{
    int64_t steps = 0;
    for (auto _ : state)
        steps += int64_t(figures::scrollPass(table, loop, end, stride).size());
    state.counters["step"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
