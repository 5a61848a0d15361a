/*
 * Opens a video at most once and lets all callers share the result. Requests made during the
 * opening wait in a list that opened empties; requests made after it are answered by a posted
 * task. Status is kept for the video as a whole, and the key matters only once the opening has
 * succeeded.
 */
#include "platform/services/MediaAsset.h"

#include "platform/base/RunLoop.h"
#include "platform/services/MediaEngine.h"

namespace services {

MediaAsset::MediaAsset(std::string url)
    : m_url(std::move(url))
{
}

void MediaAsset::loadValuesAsynchronouslyForKeys(std::vector<std::string>, std::function<void()> done)
{
    if (m_state == State::Opened || m_state == State::Failed) {
        base::RunLoop::main().post(std::move(done));
        return;
    }
    m_waiting.push_back(std::move(done));
    if (m_state == State::Opening)
        return;
    m_state = State::Opening;
    // The opening keeps the asset until it answers; the waiting closures must not (they may
    // refer to the asset themselves).
    MediaEngine::shared().open(m_url, [self = shared_from_this()](std::shared_ptr<MediaSource> source) {
        self->opened(std::move(source));
    });
}

// The state is settled before the callbacks run, so they read the final status. A callback that
// asks again is posted and does not touch the list being walked.
void MediaAsset::opened(std::shared_ptr<MediaSource> source)
{
    m_source = std::move(source);
    m_state = m_source ? State::Opened : State::Failed;
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& done : waiting) {
        if (done)
            done();
    }
}

MediaAsset::KeyStatus MediaAsset::statusOfValueForKey(std::string_view key) const
{
    switch (m_state) {
    case State::NotAsked:
        return KeyStatus::Unknown;
    case State::Opening:
        return KeyStatus::Loading;
    case State::Failed:
        return KeyStatus::Failed;
    case State::Opened:
        break;
    }
    return key == "tracks" || key == "playable" || key == "duration" ? KeyStatus::Loaded : KeyStatus::Failed;
}

}
