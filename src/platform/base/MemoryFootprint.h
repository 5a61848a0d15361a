#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace base {

// The memory the process owns, as a phone's system judges an app by it: its anonymous pages (heap,
// stacks, and the pages of file mappings it wrote to, which became copies of its own), what of
// them went to swap, and the shared memory it made (the window's image segments, which the display
// server maps too). The pages of files it maps are the system's page cache and are left out, clean
// or dirty: the system writes them back and drops them itself, and a program file the linker has
// just written stays dirty in the cache for minutes without being any more the process's own.
// Read from /proc/self/smaps_rollup and /proc/self/status.
struct MemoryUse {
    uint64_t dirtyBytes { 0 }; // Private_Dirty + Shared_Dirty: anonymous pages and file pages not yet written back
    uint64_t anonymousBytes { 0 }; // Anonymous
    uint64_t swapBytes { 0 }; // Swap: anonymous pages and shared memory swapped out
    // RssShmem of the status: every page of shared memory the process maps, in full. The rollup's
    // Pss_Shmem divides a segment between the processes that map it, and so counts about half of
    // the window's segments, which the app made and keeps alive and the display server only maps.
    // Files of a memory file system (tmpfs) the process maps count here too: their pages cannot
    // be written back, only swapped.
    uint64_t sharedMemoryBytes { 0 };
    uint64_t residentBytes { 0 }; // Rss: every page in memory, file pages included

    // Each page counts once: anonymous and shared memory pages are apart, and swapped pages are
    // out of memory.
    uint64_t footprintBytes() const { return anonymousBytes + swapBytes + sharedMemoryBytes; }

    // The text of /proc/self/smaps_rollup and of /proc/self/status (lines "Name:  123 kB");
    // nothing when the rollup holds no "Rss:". Without the status no shared memory is counted.
    static std::optional<MemoryUse> parse(std::string_view rollup, std::string_view status = {});
    // This process's now; nothing when /proc cannot tell.
    static std::optional<MemoryUse> now();
    // The anonymous pages in memory now, from /proc/self/statm (resident less shared, where
    // shared is the file and shared memory pages): the part of the footprint that moves with the
    // heap, read at a small fraction of the cost of now(), which walks every mapping. Nothing
    // when /proc cannot tell.
    static std::optional<uint64_t> anonymousResidentNow();
};

// Samples the process's memory on a thread of its own, every `interval` seconds until it is
// destroyed, and keeps the largest footprint and the largest resident size seen, so that a peak
// between two steps of work is not missed. `sample` adds a reading at once, from any thread.
// `onReading`, when given, hears every reading on the thread that took it.
class FootprintSampler {
public:
    explicit FootprintSampler(double intervalSeconds = 0.02, std::function<void(const MemoryUse&)> onReading = {});
    ~FootprintSampler();
    FootprintSampler(const FootprintSampler&) = delete;
    FootprintSampler& operator=(const FootprintSampler&) = delete;

    void sample();
    // Ends the sampling thread (at the latest on destruction); readings stop.
    void stop();
    uint64_t peakFootprintBytes() const;
    uint64_t peakResidentBytes() const;
    // Names what the process is doing from now on (a step of a walk); the peak footprint keeps
    // the name it was reached under.
    void setMoment(std::string moment);
    std::string peakMoment() const;

private:
    std::function<void(const MemoryUse&)> m_onReading;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop { false };
    uint64_t m_peakFootprint { 0 };
    uint64_t m_peakResident { 0 };
    std::string m_moment;
    std::string m_peakMoment;
    std::thread m_thread;
};

}
