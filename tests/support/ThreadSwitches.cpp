/*
 * Adds up the voluntary and involuntary context switches that Linux lists for each thread under
 * /proc/self/task, leaving out the calling thread.
 */
#include "support/ThreadSwitches.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

uint64_t otherThreadsSwitches()
{
    const std::string own = std::to_string(::syscall(SYS_gettid));
    uint64_t switches = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == own)
            continue;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            // When a tab and 12 follow the colon, substr keeps both and stoull skips the tab, so
            // 12 is added.
            if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:"))
                switches += std::stoull(line.substr(line.find(':') + 1));
        }
    }
    return switches;
}

}
