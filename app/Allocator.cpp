#include "app/Allocator.h"

#include <malloc.h>

namespace program {

void setAllocator()
{
    // Blocks of 128 kB and more (pictures, their rows) get pages of their own that go back when
    // freed. Left to itself the allocator raises this bound to the largest block freed so far;
    // pictures then come from the heap, and what they leave there stays with the process. (A
    // window keeps frame-sized blocks for its frames: it sets its own bounds when it opens.)
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    // One heap for every thread: each picture, network or database thread would otherwise get an
    // arena of its own, and what a thread frees in it stays with the process as dirty pages.
    mallopt(M_ARENA_MAX, 1);
}

}
