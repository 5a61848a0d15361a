/*
 * Gives back the memory of font files mapped into this process by walking its own mapping list and
 * dropping the pages of read-only private ones. The mappings stay in place, and a later read
 * brings the pages in from the file again. A throttled entry point shares one timestamp between
 * threads, so that frequent callers seldom pay for the walk.
 */
#include "platform/gfx/FontPages.h"

#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace ui {

namespace {

bool isFontFile(std::string_view path)
{
    for (std::string_view suffix : { ".ttc", ".otf", ".ttf" }) {
        if (path.size() > suffix.size() && path.substr(path.size() - suffix.size()) == suffix)
            return true;
    }
    return false;
}

}

int FontPages::release()
{
    // /proc/self/maps: "start-end perms offset device inode   path". Only private mappings
    // without write permission are released: their pages always equal the file's.
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return 0;
    int released = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        std::string_view text(line);
        if (!text.empty() && text.back() == '\n')
            text.remove_suffix(1);
        uintptr_t start = 0;
        uintptr_t end = 0;
        char perms[5] = {};
        int pathAt = 0;
        // Only the three stored fields count towards the result; %n does not, so pathAt staying 0
        // reveals a line that ended early.
        if (std::sscanf(line, "%lx-%lx %4s %*s %*s %*s %n", &start, &end, perms, &pathAt) < 3 || pathAt <= 0)
            continue;
        if (perms[0] != 'r' || perms[1] != '-' || perms[3] != 'p' || end <= start)
            continue;
        // For a mapping without a path, pathAt can lie past the trimmed newline; the min keeps
        // substr from throwing.
        if (!isFontFile(text.substr(std::min(text.size(), size_t(pathAt)))))
            continue;
        if (madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) == 0)
            ++released;
    }
    std::fclose(maps);
    return released;
}

void FontPages::releaseNowAndThen()
{
    using Clock = std::chrono::steady_clock;
    static std::atomic<int64_t> last { 0 };
    const int64_t now = Clock::now().time_since_epoch().count();
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kInterval)).count();
    int64_t seen = last.load(std::memory_order_relaxed);
    // When several threads find the interval over, the exchange succeeds for one and the others
    // return.
    if (now - seen < interval || !last.compare_exchange_strong(seen, now, std::memory_order_relaxed))
        return;
    release();
}

}
