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

// The process's memory as a phone's system counts it: the pages only the process holds and the
// system cannot take back without ending it, that is the dirty pages (written, private or shared)
// and the anonymous ones (heap, stacks), and what of them went to swap. The clean pages of files
// (code, libraries, fonts) are the system's page cache: it drops them itself when memory is short,
// so they are left out. Read from /proc/self/smaps_rollup.
struct MemoryUse {
    uint64_t dirtyBytes { 0 }; // Private_Dirty + Shared_Dirty
    uint64_t anonymousBytes { 0 }; // Anonymous
    uint64_t swapBytes { 0 }; // Swap
    uint64_t residentBytes { 0 }; // Rss: every page in memory, clean file pages included

    // Anonymous pages are nearly all dirty, so the two overlap: each page counts once.
    uint64_t footprintBytes() const { return (dirtyBytes > anonymousBytes ? dirtyBytes : anonymousBytes) + swapBytes; }

    // The text of /proc/self/smaps_rollup (lines "Name:  123 kB"); nothing when it holds no "Rss:".
    static std::optional<MemoryUse> parse(std::string_view rollup);
    // This process's now; nothing when /proc cannot tell.
    static std::optional<MemoryUse> now();
    // The anonymous pages in memory now, from /proc/self/statm (resident less shared): the part
    // of the footprint that moves with the heap, read at a small fraction of the cost of now(),
    // which walks every mapping. Nothing when /proc cannot tell.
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
