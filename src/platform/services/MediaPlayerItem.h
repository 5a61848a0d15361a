#pragma once

#include "platform/services/MediaAsset.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace services {

class MediaPlayer;

// A stretch of a video's time line, in seconds.
struct MediaTimeRange {
    double start { 0 };
    double duration { 0 };
    double end() const { return start + duration; }
};

// The state of one video in a player: whether it is ready, whether playback is likely to keep
// up, and how much of it can be sought and is loaded. Its player settles the status when the
// item becomes current; the setters below are the engine's side, which a test with a fake engine
// drives itself. Main thread only.
class MediaPlayerItem {
public:
    // The numbers are the platform's.
    enum class Status { Unknown = 0, ReadyToPlay = 1, Failed = 2 };

    explicit MediaPlayerItem(std::shared_ptr<MediaAsset> asset);
    ~MediaPlayerItem();
    MediaPlayerItem(const MediaPlayerItem&) = delete;
    MediaPlayerItem& operator=(const MediaPlayerItem&) = delete;

    const std::shared_ptr<MediaAsset>& asset() const { return m_asset; }
    Status status() const { return m_status; }
    bool isPlaybackLikelyToKeepUp() const { return m_keepUp; }
    // Seconds, known while ready; nothing otherwise (the platform's invalid time).
    std::optional<double> duration() const;
    // While ready: the whole video, both sought and loaded.
    std::vector<MediaTimeRange> seekableTimeRanges() const;
    std::vector<MediaTimeRange> loadedTimeRanges() const;

    // Told each change of the value, after it changed.
    std::function<void(Status)> onStatusChange;
    std::function<void(bool)> onPlaybackLikelyToKeepUpChange;

    // The engine's side. Playback stands still while it is not likely to keep up.
    void setStatus(Status status);
    void setPlaybackLikelyToKeepUp(bool keepUp);

private:
    friend class MediaPlayer;
    template<typename T>
    void change(T& field, T value, const std::function<void(T)>& told);

    std::shared_ptr<MediaAsset> m_asset;
    Status m_status { Status::Unknown };
    bool m_keepUp { false };
    MediaPlayer* m_player { nullptr }; // the player it is current in, which clears this when it lets go
};

}
