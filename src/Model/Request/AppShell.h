#pragma once

#include <functional>

// What the model asks of the app shell above it: the channel synchronisation and the home
// screen's re-reading of the stored channels, which the reload after a VIP reader's login or
// logout needs. The shell puts its own in the process context when it launches; without one,
// the model asks nothing. Main thread only.
class AppShell {
public:
    virtual ~AppShell() = default;

    // Starts a channel synchronisation and later calls `finished` with true when it stored the
    // channels (false otherwise).
    virtual void synchroniseChannels(std::function<void(bool stored)> finished) = 0;
    // The home screen, when there is one, reads the stored channels again.
    virtual void reloadHomeChannels() = 0;
};
