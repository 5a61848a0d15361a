#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzreplay {

using TestOneInput = int (*)(const uint8_t* data, size_t size);

// A fuzz target as the seed replay runs it: its name, its entry point and the folders of
// tests/data whose files seed it.
struct Target {
    const char* name;
    TestOneInput run;
    std::vector<const char*> seedFolders;
};

// Every target of fuzz/CMakeLists.txt, in the file the build writes from that list.
const std::vector<Target>& targets();

}
