#pragma once

namespace ui {
class PanGestureRecognizer;
}

// What the shell asks of the home screen, the root of the first tab's navigation stack inside the
// drawer frame. The home screen implements it; the shell finds it through
// AppDelegate::homeScreen() and never needs its class.
class HomeScreen {
public:
    virtual ~HomeScreen() = default;
    // Re-reads the stored channel subscription and rebuilds the channel pager when it holds any.
    virtual void loadLocalData() { }
    // Asks the first channel list to open the push message that waits to be opened.
    virtual void openPushMessage() { }
    // Told of every step of a pan that pulls the drawer frame's centre towards the left drawer
    // (direction false); an answer must change nothing.
    virtual void panMore_direction(ui::PanGestureRecognizer& /*recognizer*/, bool /*direction*/) { }
};
