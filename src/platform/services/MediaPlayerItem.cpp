/*
 * Holds one video's readiness and keep-up state and derives its duration and time ranges from
 * them. Both setters go through change(), which calls the attached player before and after the
 * assignment and the observer last.
 */
#include "platform/services/MediaPlayerItem.h"

#include "platform/services/MediaPlayer.h"

namespace services {

MediaPlayerItem::MediaPlayerItem(std::shared_ptr<MediaAsset> asset)
    : m_asset(std::move(asset))
{
}

MediaPlayerItem::~MediaPlayerItem() = default;

std::optional<double> MediaPlayerItem::duration() const
{
    if (m_status != Status::ReadyToPlay || !m_asset || !m_asset->source())
        return std::nullopt;
    return m_asset->source()->duration();
}

std::vector<MediaTimeRange> MediaPlayerItem::seekableTimeRanges() const
{
    auto length = duration();
    // A source answers 0 when the file does not tell its length: nothing can be sought then, while
    // loadedTimeRanges() still gives the range {0, 0}.
    if (!length || *length <= 0)
        return {};
    return { { 0, *length } };
}

std::vector<MediaTimeRange> MediaPlayerItem::loadedTimeRanges() const
{
    auto length = duration();
    if (!length)
        return {};
    return { { 0, *length } };
}

// Folds the time played into the player's clock before the pace may change, then tells the
// observer.
template<typename T>
void MediaPlayerItem::change(T& field, T value, const std::function<void(T)>& told)
{
    // Setting the value it already has is silent for the player and the observer alike.
    if (value == field)
        return;
    if (m_player)
        m_player->itemStateWillChange();
    field = value;
    if (m_player)
        m_player->itemStateDidChange();
    if (told)
        told(value);
}

void MediaPlayerItem::setStatus(Status status)
{
    change(m_status, status, onStatusChange);
}

void MediaPlayerItem::setPlaybackLikelyToKeepUp(bool keepUp)
{
    change(m_keepUp, keepUp, onPlaybackLikelyToKeepUpChange);
}

}
