#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/TableView.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// Each pass scrolls `table` from the top to `end` in steps of `stride` points, each step run
// through the main loop as a finger's move would be, then back to the top; the "step" counter is
// the time of one step.
inline void scrollSteps(benchmark::State& state, ui::TableView& table, base::RunLoop& loop, double end, double stride)
{
    int64_t steps = 0;
    for (auto _ : state) {
        for (double y = 0; y <= end; y += stride) {
            table.setContentOffset({ 0, y });
            loop.runUntilIdle();
            ++steps;
        }
        table.setContentOffset({ 0, 0 });
        loop.runUntilIdle();
    }
    state.counters["step"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
