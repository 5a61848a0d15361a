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
    if (!length || *length <= 0)
        return {};
    return { { 0, *length } };
}

std::vector<MediaTimeRange> MediaPlayerItem::loadedTimeRanges() const
{
    auto length = duration();
    if (!length)
        return {};
    return { { 0, m_loaded.value_or(*length) } };
}

void MediaPlayerItem::setStatus(Status status)
{
    if (status == m_status)
        return;
    if (m_player)
        m_player->itemStateWillChange();
    m_status = status;
    if (m_player)
        m_player->itemStateDidChange();
    if (onStatusChange)
        onStatusChange(status);
}

void MediaPlayerItem::setPlaybackLikelyToKeepUp(bool keepUp)
{
    if (keepUp == m_keepUp)
        return;
    if (m_player)
        m_player->itemStateWillChange();
    m_keepUp = keepUp;
    if (m_player)
        m_player->itemStateDidChange();
    if (onPlaybackLikelyToKeepUpChange)
        onPlaybackLikelyToKeepUpChange(keepUp);
}

}
