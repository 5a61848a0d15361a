#pragma once

#include "platform/gfx/Image.h"
#include "platform/gfx/Size.h"

#include <functional>
#include <memory>
#include <vector>

namespace services {

// One track of a video file.
struct MediaTrack {
    enum class Kind { Video, Audio, Other };
    Kind kind { Kind::Other };
    // The picture size of a video track; zero for the others.
    ui::Size naturalSize;
};

// A video the media engine has opened: what it read of it, and its pictures on demand. Used on
// the main thread once the engine handed it over.
class MediaSource {
public:
    virtual ~MediaSource() = default;

    // Told on the main loop when the pictures fall behind the times asked of frameAt (false: the
    // player waits) and when they caught up again (true).
    std::function<void(bool)> onKeepUpChange;
    // Whether the pictures kept up with the last time asked (what onKeepUpChange told last).
    virtual bool isKeepingUp() const { return true; }
    // Told once on the main loop when the video breaks off before its end (an unreadable part,
    // a server that stopped answering).
    std::function<void()> onFailure;

    // Seconds; 0 when the file does not tell.
    virtual double duration() const = 0;
    virtual std::vector<MediaTrack> tracks() const = 0;
    // The picture shown at `seconds` from the start (the last frame that begins at or before
    // it), or null when none can be decoded. It never waits: an engine that decodes elsewhere
    // answers with the nearest picture it has and tells onKeepUpChange when it is behind.
    virtual std::shared_ptr<ui::Image> frameAt(double seconds) = 0;

    bool hasVideo() const
    {
        for (const auto& track : tracks()) {
            if (track.kind == MediaTrack::Kind::Video)
                return true;
        }
        return false;
    }
};

}
