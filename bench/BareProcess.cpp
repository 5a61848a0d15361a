// The floor of the program's start: a process that loads the same shared libraries as the
// ferroval program (linked to the same targets, every library kept) and ends at once, printing
// its footprint as the program does. The program benchmark times it beside the cold start and
// weighs it beside the walk's footprint.
#include "platform/base/MemoryFootprint.h"

#include <cstdio>

int main()
{
    if (const auto use = base::MemoryUse::now())
        std::printf("footprint: %.1f MB\n", double(use->footprintBytes()) / (1024.0 * 1024.0));
    return 0;
}
