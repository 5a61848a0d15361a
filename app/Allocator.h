#pragma once

// The allocator's settings of the program, set at the top of its `main` and by the benchmarks
// that time the program's work (FiguresBench), so that both run on the same heap.
namespace program {

void setAllocator();

}
