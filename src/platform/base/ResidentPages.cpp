#include "platform/base/ResidentPages.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>

namespace base {

namespace {

// Whether the object's dynamic section asks for text relocations (its code written at load).
bool hasTextRelocations(const dl_phdr_info& info)
{
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const auto& header = info.dlpi_phdr[i];
        if (header.p_type != PT_DYNAMIC)
            continue;
        for (auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + header.p_vaddr); entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL || (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL)))
                return true;
        }
    }
    return false;
}

int releaseObject(dl_phdr_info* info, size_t, void*)
{
    // The kernel's own page of code is no file's.
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    if (std::strncmp(name, "linux-vdso", 10) == 0 || std::strncmp(name, "linux-gate", 10) == 0 || hasTextRelocations(*info))
        return 0;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& header = info->dlpi_phdr[i];
        // A writable segment holds the relocated data (its read-only part after relocation too).
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W))
            continue;
        // Whole pages inside the segment only: a page shared with another segment stays.
        const uintptr_t start = (info->dlpi_addr + header.p_vaddr + page - 1) & ~(page - 1);
        const uintptr_t end = (info->dlpi_addr + header.p_vaddr + header.p_memsz) & ~(page - 1);
        if (end > start)
            madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    }
    return 0;
}

// The number of objects the loader has loaded into the process so far (unloads do not count down).
unsigned long long loadsSoFar()
{
    unsigned long long loads = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t size, void* count) {
            if (size >= offsetof(dl_phdr_info, dlpi_adds) + sizeof(info->dlpi_adds))
                *static_cast<unsigned long long*>(count) = info->dlpi_adds;
            return 1; // the first object tells
        },
        &loads);
    return loads;
}

}

void ResidentPages::releaseLoadedCode()
{
    // Under the loader's lock: no library leaves while its segments are released.
    dl_iterate_phdr(releaseObject, nullptr);
}

void ResidentPages::releaseMappedFiles(const std::set<std::string>& paths)
{
    if (paths.empty())
        return;
    // "start-end perms offset device inode path" per mapping.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos || !paths.contains(line.substr(slash)))
            continue;
        unsigned long start = 0;
        unsigned long end = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, perms) != 3 || perms[0] != 'r' || perms[1] != '-')
            continue;
        madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    }
}

void ResidentPages::releaseInPauses(const std::set<std::string>& paths)
{
    using Clock = std::chrono::steady_clock;
    // What work and the releasing thread share; left to the process's end, as is the thread.
    struct Releaser {
        std::set<std::string> paths; // a copy: the caller's may go at the process's exit first
        std::atomic<Clock::rep> lastWork { 0 };
        std::atomic<bool> pending { false }; // work came since the last release
        std::mutex mutex;
        std::condition_variable wake;
        unsigned long long releasedAtLoads { 0 };

        void run()
        {
            std::unique_lock lock(mutex);
            for (;;) {
                wake.wait(lock, [&] { return pending.load(); });
                // A quarter second after the last work, however much more came meanwhile.
                for (;;) {
                    const Clock::time_point due = Clock::time_point(Clock::duration(lastWork.load())) + std::chrono::milliseconds(250);
                    if (Clock::now() >= due)
                        break;
                    wake.wait_until(lock, due);
                }
                pending = false;
                lock.unlock();
                releaseMappedFiles(paths);
                // The code only after libraries were loaded since the last time (the program's
                // start, the media module's first video): what ran only to load and start them
                // goes. At every pause, the code in use would come back at once, at a few
                // milliseconds' cost to the work after it.
                const unsigned long long loads = loadsSoFar();
                if (std::exchange(releasedAtLoads, loads) != loads)
                    releaseLoadedCode();
                lock.lock();
            }
        }
    };
    static Releaser* releaser = [&paths] {
        auto* made = new Releaser;
        made->paths = paths;
        std::thread([made] { made->run(); }).detach();
        return made;
    }();
    releaser->lastWork = Clock::now().time_since_epoch().count();
    if (!releaser->pending.load()) {
        std::lock_guard lock(releaser->mutex);
        releaser->pending = true;
        releaser->wake.notify_one();
    }
}

}
