#pragma once

#include "platform/services/MediaSource.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// A video by its address, opened on demand through the process's media engine. Main thread only.
class MediaAsset : public std::enable_shared_from_this<MediaAsset> {
public:
    // The load state of one value; the numbers are the platform's.
    enum class KeyStatus { Unknown = 0, Loading = 1, Loaded = 2, Failed = 3, Cancelled = 4 };

    explicit MediaAsset(std::string url);
    static std::shared_ptr<MediaAsset> assetWithURL(std::string url) { return std::make_shared<MediaAsset>(std::move(url)); }

    const std::string& url() const { return m_url; }

    // Opens the video (once, whatever the keys) and runs `done` later on the main loop, when
    // every key has loaded or failed. The asset lives until then; `done` should hold it weakly. The keys it knows are "tracks", "playable" and "duration";
    // any other fails, as does every key of a video that cannot be read.
    void loadValuesAsynchronouslyForKeys(std::vector<std::string> keys, std::function<void()> done);
    KeyStatus statusOfValueForKey(std::string_view key) const;

    // Known once loaded: a video with a picture track is playable.
    bool isPlayable() const { return m_source && m_source->hasVideo(); }
    // The opened video, or null before it loaded or when it failed.
    const std::shared_ptr<MediaSource>& source() const { return m_source; }

private:
    enum class State { NotAsked, Opening, Opened, Failed };
    void opened(std::shared_ptr<MediaSource> source);

    std::string m_url;
    State m_state { State::NotAsked };
    std::shared_ptr<MediaSource> m_source;
    std::vector<std::function<void()>> m_waiting;
};

}
