#pragma once


// The app-wide logged-in state: a flag kept in memory, the reader's choice not to be logged in
// again automatically (settings key "KNOLONGERAUTOLOGIN"), and the channel reload that follows
// the login or logout of a VIP reader.
//
// The reload needs the channel synchronisation of the app shell and the home screen, which sit
// above the model: it asks the process's AppShell for both. Main thread only.
class LoginedController {
public:
    static constexpr const char* kNoLongerAutoLoginKey = "KNOLONGERAUTOLOGIN";

    // The one shared state, made on first use.
    static LoginedController& shareInstance();

    // True when the flag is set; otherwise, when a user is stored, sets the flag and answers true.
    bool hasLogined();
    void setLoginedState(bool logined);

    // False when the key is absent.
    bool noLongerAutoLogin() const;
    // Stores the choice and writes the settings file at once, so that it survives a crash.
    void setNoLongerAutoLogin(bool noLonger);

    // Synchronises the channels and, once they are stored, makes the home screen re-read them.
    // Without an app shell in the process, nothing happens.
    void reloadTopForumsDataAfterVipLoginedOrLogOuted();

private:
    LoginedController() = default;

    bool m_logined = false;
};
