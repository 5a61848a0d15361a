#pragma once

class MPMediaPlayer;

// What the video player tells its view.
class MPMediaPlayerDelegate {
public:
    virtual ~MPMediaPlayerDelegate() = default;
    // Every 0.5 s once the video is ready.
    virtual void syncSlider() { }
    // The first time the item is ready.
    virtual void readyForPlay(MPMediaPlayer&) { }
    virtual void failedToLoad(MPMediaPlayer&) { }
    virtual void playbackLikelyToKeepUp(bool) { }
    virtual void playRateChanged() { }
};
