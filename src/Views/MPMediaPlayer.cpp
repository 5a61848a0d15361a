/*
 * Loads a media address into a player item and passes the item's status, its buffering state and
 * the player's rate to a weakly held delegate. prepare starts an asynchronous load whose
 * completion goes to prepareToPlayAsset_withKeys, which builds the item, sets the callbacks and
 * makes it current. The first ready status starts the periodic ticks. destroy leaves the time
 * observer in place, so an owner winding down calls destroyTimer as well.
 */
#include "Views/MPMediaPlayer.h"

#include "platform/base/RunLoop.h"

using services::MediaAsset;
using services::MediaPlayerItem;

std::shared_ptr<MPMediaPlayer> MPMediaPlayer::initWithItem_delegate(std::string url, std::weak_ptr<MPMediaPlayerDelegate> delegate)
{
    auto player = std::make_shared<MPMediaPlayer>();
    player->_delegate = std::move(delegate);
    player->mPlayUrl = std::move(url);
    return player;
}

void MPMediaPlayer::prepare()
{
    if (mPlayUrl.empty())
        return;
    // Rearmed here so that the next ready status is announced again after a new prepare.
    firstReadyToPlay = true;
    auto asset = MediaAsset::assetWithURL(mPlayUrl);
    std::vector<std::string> keys { "tracks", "playable" };
    std::weak_ptr<MPMediaPlayer> weak = std::static_pointer_cast<MPMediaPlayer>(shared_from_this());
    std::weak_ptr<MediaAsset> weakAsset = asset;
    asset->loadValuesAsynchronouslyForKeys(keys, [weak, weakAsset, keys] {
        auto self = weak.lock();
        auto loaded = weakAsset.lock();
        if (self && loaded)
            self->prepareToPlayAsset_withKeys(loaded, keys);
    });
}

void MPMediaPlayer::prepareToPlayAsset_withKeys(const std::shared_ptr<MediaAsset>& asset, const std::vector<std::string>& keys)
{
    auto delegate = _delegate.lock();
    // A failed key, or an asset that cannot play, returns before the current item is touched, so
    // an earlier item stays in place.
    for (const auto& key : keys) {
        if (asset->statusOfValueForKey(key) == MediaAsset::KeyStatus::Failed) {
            if (delegate)
                delegate->failedToLoad(*this);
            return;
        }
    }
    if (!asset->isPlayable()) {
        if (delegate)
            delegate->failedToLoad(*this);
        return;
    }
    // Detaches the outgoing item, whose late changes would otherwise still reach the delegate.
    if (mPlayerItem)
        stopObserving();
    mPlayerItem = std::make_shared<MediaPlayerItem>(asset);
    // The callbacks are set before the item becomes current, so a status change set off by the
    // switch is not missed.
    observe(*mPlayerItem);
    if (currentItem() != mPlayerItem)
        replaceCurrentItemWithPlayerItem(mPlayerItem);
}

// Each observation is told the present value at once, and every change after.
void MPMediaPlayer::observe(MediaPlayerItem& item)
{
    std::weak_ptr<MPMediaPlayer> weak = std::static_pointer_cast<MPMediaPlayer>(shared_from_this());
    item.onStatusChange = [weak](MediaPlayerItem::Status status) {
        if (auto self = weak.lock())
            self->statusChanged(status);
    };
    item.onPlaybackLikelyToKeepUpChange = [weak](bool keepUp) {
        auto self = weak.lock();
        auto delegate = self ? self->_delegate.lock() : nullptr;
        if (delegate)
            delegate->playbackLikelyToKeepUp(keepUp);
    };
    onRateChange = [weak](double) {
        auto self = weak.lock();
        auto delegate = self ? self->_delegate.lock() : nullptr;
        if (delegate)
            delegate->playRateChanged();
    };
    statusChanged(item.status());
    item.onPlaybackLikelyToKeepUpChange(item.isPlaybackLikelyToKeepUp());
    onRateChange(rate());
}

void MPMediaPlayer::stopObserving()
{
    if (mPlayerItem) {
        mPlayerItem->onStatusChange = nullptr;
        mPlayerItem->onPlaybackLikelyToKeepUpChange = nullptr;
    }
    onRateChange = nullptr;
}

void MPMediaPlayer::statusChanged(MediaPlayerItem::Status status)
{
    auto delegate = _delegate.lock();
    if (status == MediaPlayerItem::Status::Failed) {
        if (delegate)
            delegate->failedToLoad(*this);
    } else if (status == MediaPlayerItem::Status::ReadyToPlay && firstReadyToPlay) {
        // Cleared before the delegate is told, so a repeated ready status neither adds a second
        // time observer nor announces the video again.
        firstReadyToPlay = false;
        createTimer();
        if (delegate)
            delegate->readyForPlay(*this);
    }
}

void MPMediaPlayer::destroy()
{
    // The delegate goes first, so nothing the teardown below sets off can reach it.
    _delegate.reset();
    if (mPlayerItem) {
        stopObserving();
        mPlayerItem.reset();
        replaceCurrentItemWithPlayerItem(nullptr);
    }
}

void MPMediaPlayer::createTimer()
{
    std::weak_ptr<MPMediaPlayer> weak = std::static_pointer_cast<MPMediaPlayer>(shared_from_this());
    mTimeObserver = addPeriodicTimeObserverForInterval(tickInterval, [weak](double) {
        if (auto self = weak.lock())
            self->onTimer();
    });
}

void MPMediaPlayer::destroyTimer()
{
    // Clearing the stored id makes a second call do nothing.
    if (mTimeObserver) {
        removeTimeObserver(*mTimeObserver);
        mTimeObserver.reset();
    }
}

void MPMediaPlayer::onTimer()
{
    if (auto delegate = _delegate.lock())
        delegate->syncSlider();
}

std::optional<double> MPMediaPlayer::playerItemDuration() const
{
    auto item = currentItem();
    if (!item || item->status() != MediaPlayerItem::Status::ReadyToPlay)
        return std::nullopt;
    return item->duration();
}

void MPMediaPlayer::play()
{
    // Qualified because a plain play() here would call this method again without end.
    services::MediaPlayer::play();
    dealAudioAction();
}
