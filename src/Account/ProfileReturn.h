#pragma once

class AppState;

// What a screen that sent the reader to the profile screen (after a "no_rights" reply) does when
// it comes back on screen: the profile was completed (`infoCommit`, taken here) and the screen
// reloads, clearing its own mark; or the reader backed out (its `goCommitInfo` mark still set) and
// the screen closes, clearing the mark; otherwise it just shows. Clearing the mark on a reload is
// what keeps a reloaded screen open on its later returns.
class ProfileReturn {
public:
    enum class Action { Show, Reload, Close };
    static Action appearing(AppState& state, bool& goCommitInfo);
};
