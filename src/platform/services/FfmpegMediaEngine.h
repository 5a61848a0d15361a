#pragma once

#include "platform/services/MediaEngine.h"

#include <atomic>
#include <memory>

namespace base {
class BackgroundQueue;
}

namespace services {

// The program's media engine, on FFmpeg's libraries: a video is opened (its container read, its
// duration and tracks found, the decoder of its first video track made ready) on a worker thread
// of its own, so that the main loop never waits for the network. The opened video then reads and
// decodes on a thread of its own, a few frames ahead of the time shown; the main loop only takes
// the newest finished picture. Letting the video go breaks off a read in progress at once.
class FfmpegMediaEngine final : public MediaEngine {
public:
    // Seconds a read may wait for the server before the video counts as unreadable.
    static constexpr double readTimeout = 10.0;

    FfmpegMediaEngine();
    // Breaks off an opening in progress and waits for the worker.
    ~FfmpegMediaEngine() override;

    void open(const std::string& url, Opened done) override;
    // The same work on the calling thread, for the worker and for tests.
    static std::shared_ptr<MediaSource> openNow(const std::string& url, std::shared_ptr<const std::atomic<bool>> cancelled = nullptr);

private:
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    std::unique_ptr<base::BackgroundQueue> m_worker;
};

}
