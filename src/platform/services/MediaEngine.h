#pragma once

#include "platform/services/MediaSource.h"

#include <functional>
#include <memory>
#include <string>

namespace services {

// Opens videos by their address for the platform's player (MediaAsset, MediaPlayer). The
// program's engine reads them with FFmpeg's libraries (FfmpegMediaEngine), loaded as a module on
// the first video (LoadedMediaEngine); tests install a fake that they answer themselves. Main
// thread only.
class MediaEngine {
public:
    using Opened = std::function<void(std::shared_ptr<MediaSource>)>;

    virtual ~MediaEngine() = default;

    // The process context's engine; the FFmpeg module's unless another was installed.
    static MediaEngine& shared();

    // Opens the video at `url` (an http address or a file path) without blocking: `done` runs
    // later on the main run loop with the opened video, or with null when it cannot be read.
    virtual void open(const std::string& url, Opened done) = 0;
};

}
