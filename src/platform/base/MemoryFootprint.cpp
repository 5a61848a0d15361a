/*
 * Reads the process's own memory figures from Linux's /proc and tracks their peaks on a background
 * thread. MemoryUse::now hands the text of two files to parse, which adds the chosen lines up as
 * bytes. The sampler's thread takes a reading, reports it, then waits for the interval to pass or
 * for stop. Peaks, moment label and stop flag share one mutex, which is not held while files are
 * read or the callback runs.
 */
#include "platform/base/MemoryFootprint.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace base {

namespace {

// Adds the kilobytes of each line "Name:  123 kB" of `text` to the field `fieldOf` names for
// it; true when a line named `required` was read.
template<typename FieldOf>
bool addKilobyteLines(std::string_view text, FieldOf fieldOf, std::string_view required)
{
    bool found = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline still counts; start then passes the end of the text and
        // the loop finishes.
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(0, colon);
        uint64_t* field = fieldOf(name);
        if (!field)
            continue;
        // Copied because strtoull needs a terminated string, which a view into the text is not.
        const std::string value(line.substr(colon + 1));
        char* after = nullptr;
        // Skips the padding and stops at the unit: "  123 kB" gives 123, which is added as 125952
        // bytes.
        const unsigned long long kilobytes = std::strtoull(value.c_str(), &after, 10);
        if (after == value.c_str())
            continue;
        *field += uint64_t(kilobytes) * 1024;
        found = found || name == required;
    }
    return found;
}

std::string procFileText(const char* path)
{
    std::ifstream file(path);
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}

std::optional<MemoryUse> MemoryUse::parse(std::string_view rollup, std::string_view status)
{
    MemoryUse use;
    // Both dirty lines go to one field, so 8 kB private and 4 kB shared give 12288 dirty bytes.
    const bool found = addKilobyteLines(
        rollup,
        [&use](std::string_view name) {
            return name == "Rss"           ? &use.residentBytes
                : name == "Private_Dirty" ? &use.dirtyBytes
                : name == "Shared_Dirty"  ? &use.dirtyBytes
                : name == "Anonymous"     ? &use.anonymousBytes
                : name == "Swap"          ? &use.swapBytes
                                          : nullptr;
        },
        "Rss");
    if (!found)
        return std::nullopt;
    // The result is ignored: a status text without this line does not fail the reading, unlike a
    // rollup without "Rss".
    addKilobyteLines(status, [&use](std::string_view name) { return name == "RssShmem" ? &use.sharedMemoryBytes : nullptr; }, "RssShmem");
    return use;
}

std::optional<MemoryUse> MemoryUse::now()
{
    const std::string rollup = procFileText("/proc/self/smaps_rollup");
    if (rollup.empty())
        return std::nullopt;
    return parse(rollup, procFileText("/proc/self/status"));
}

std::optional<uint64_t> MemoryUse::anonymousResidentNow()
{
    // "size resident shared text lib data dt", in pages.
    std::ifstream file("/proc/self/statm");
    uint64_t size = 0;
    uint64_t resident = 0;
    uint64_t shared = 0;
    // The subtraction below is unsigned and would wrap if shared were the larger. With 4096-byte
    // pages, 500 resident and 200 shared give 1228800 bytes.
    if (!(file >> size >> resident >> shared) || shared > resident)
        return std::nullopt;
    return (resident - shared) * uint64_t(sysconf(_SC_PAGESIZE));
}

FootprintSampler::FootprintSampler(double intervalSeconds, std::function<void(const MemoryUse&)> onReading)
    : m_onReading(std::move(onReading))
{
    // Zero, negative and NaN intervals become 0.02 seconds, since without a pause the thread would
    // spin.
    const auto interval = std::chrono::duration<double>(intervalSeconds > 0 ? intervalSeconds : 0.02);
    // The thread uses this, so the sampler has to stay in place until stop has joined it.
    m_thread = std::thread([this, interval] {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            // sample locks the same non-recursive mutex, so it has to be free here.
            lock.unlock();
            sample();
            lock.lock();
            // The predicate ends the wait early on stop and ignores spurious wakeups.
            m_wake.wait_for(lock, interval, [this] { return m_stop; });
        }
    });
}

FootprintSampler::~FootprintSampler()
{
    stop();
}

// Must not be called from onReading, which runs on the very thread joined here. A later call finds
// nothing left to join.
void FootprintSampler::stop()
{
    {
        // Set under the mutex so that the change cannot fall between the thread's check of m_stop
        // and its wait, which would delay the join by a full interval.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void FootprintSampler::sample()
{
    // A reading is of the moment it began in: the other thread may name the next moment while
    // the system's figures are being read.
    std::string moment;
    {
        std::lock_guard lock(m_mutex);
        moment = m_moment;
    }
    const auto use = MemoryUse::now();
    if (!use)
        return;
    {
        std::lock_guard lock(m_mutex);
        // Strictly greater, so of equal peaks the earliest keeps its moment.
        if (use->footprintBytes() > m_peakFootprint) {
            m_peakFootprint = use->footprintBytes();
            m_peakMoment = std::move(moment);
        }
        // Tracked on its own, so the two peaks may come from different readings.
        m_peakResident = std::max(m_peakResident, use->residentBytes);
    }
    // Called without the lock, so the callback can use the peak getters and setMoment.
    if (m_onReading)
        m_onReading(*use);
}

uint64_t FootprintSampler::peakFootprintBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_peakFootprint;
}

uint64_t FootprintSampler::peakResidentBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_peakResident;
}

void FootprintSampler::setMoment(std::string moment)
{
    std::lock_guard lock(m_mutex);
    m_moment = std::move(moment);
}

std::string FootprintSampler::peakMoment() const
{
    std::lock_guard lock(m_mutex);
    return m_peakMoment;
}

}
