#pragma once

#include <functional>

// The app-wide logged-in state: a flag kept in memory, the reader's choice not to be logged in
// again automatically (settings key "KNOLONGERAUTOLOGIN"), and the channel reload that follows
// the login or logout of a VIP reader.
//
// The reload needs the channel synchronisation of the app shell and the home screen, which sit
// above the model: each wires its part in through a hook below. Main thread only.
class LoginedController {
public:
    static constexpr const char* kNoLongerAutoLoginKey = "KNOLONGERAUTOLOGIN";

    // Starts a channel synchronisation and later calls `finished` with true when it stored the
    // channels (false otherwise).
    using ChannelSync = std::function<void(std::function<void(bool stored)> finished)>;

    // The one shared state, made on first use.
    static LoginedController& shareInstance();
    // Drops the shared state and its hooks, as a fresh process starts without them.
    static void resetForTesting();

    // True when the flag is set; otherwise, when a user is stored, sets the flag and answers true.
    bool hasLogined();
    void setLoginedState(bool logined);

    // False when the key is absent.
    bool noLongerAutoLogin() const;
    // Stores the choice and writes the settings file at once, so that it survives a crash.
    void setNoLongerAutoLogin(bool noLonger);

    // Synchronises the channels and, once they are stored, makes the home screen re-read them.
    // Without a channel synchronisation wired in, nothing happens.
    void reloadTopForumsDataAfterVipLoginedOrLogOuted();

    // Wired by the app shell to its channel synchronisation.
    void setChannelSync(ChannelSync sync) { m_channelSync = std::move(sync); }
    // Wired by the home screen to re-read its stored channels.
    void setHomeChannelsReload(std::function<void()> reload) { m_homeChannelsReload = std::move(reload); }

private:
    LoginedController() = default;

    bool m_logined = false;
    ChannelSync m_channelSync;
    std::function<void()> m_homeChannelsReload;
};
