#pragma once

#include "Views/MPMediaPlayerDelegate.h"
#include "platform/services/MediaPlayer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The player of the video view: loads the video by its address, watches its item (status and
// keep-up) and its own rate, tells its delegate, and ticks every 0.5 s once the video is ready.
// Hold it by std::shared_ptr. Main thread only.
class MPMediaPlayer : public services::MediaPlayer {
public:
    static constexpr double tickInterval = 0.5;

    // Nothing loads until prepare.
    static std::shared_ptr<MPMediaPlayer> initWithItem_delegate(std::string url, std::weak_ptr<MPMediaPlayerDelegate> delegate);

    // Opens the address; the rest follows on the main loop (prepareToPlayAsset_withKeys).
    void prepare();
    void prepareToPlayAsset_withKeys(const std::shared_ptr<services::MediaAsset>& asset, const std::vector<std::string>& keys);
    // Forgets the delegate and the item.
    void destroy();

    void createTimer();
    void destroyTimer();
    void onTimer();

    // The rate is not 0.
    bool playing() const { return rate() != 0; }
    // The item's duration while it is ready; nothing (the invalid time) otherwise.
    std::optional<double> playerItemDuration() const;

    void beginScrubbing() { sliderScrubing = true; }
    void endScrubbing() { sliderScrubing = false; }
    bool isSliderScrubing() const { return sliderScrubing; }
    void beginVolumnScrubbing() { volumnScrubing = true; }
    void endVolumnScrubbing() { volumnScrubing = false; }

    void play();

    std::shared_ptr<services::MediaPlayerItem> mPlayerItem;
    std::optional<int> mTimeObserver;
    bool firstReadyToPlay { true };
    bool sliderScrubing { false };
    bool volumnScrubing { false };
    std::string mPlayUrl;
    std::weak_ptr<MPMediaPlayerDelegate> _delegate;

private:
    void observe(services::MediaPlayerItem& item);
    void stopObserving();
    void statusChanged(services::MediaPlayerItem::Status status);
    void dealAudioAction() { }
};
