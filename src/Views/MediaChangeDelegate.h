#pragma once

// The owner of a video player view, which moves the view in and out of full screen.
class MediaChangeDelegate {
public:
    virtual ~MediaChangeDelegate() = default;
    // The reader asked for full screen (true) or to leave it (false); the owner moves the view
    // and then calls MPMediaPlayerView::resetToolsViewAction.
    virtual void changeViewFrameAction(bool fullScreen) = 0;
};
